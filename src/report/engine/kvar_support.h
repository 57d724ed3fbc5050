#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// Small helpers the sheet's storage and the document share.
namespace KvarSupport {

// An entry of a per-cell or per-point list, or `missing` when the list is
// shorter (a sheet whose lists are out of step with its counts).
template <typename T>
T At(const QList<T>& list, qsizetype i, T missing = T())
{
    return i >= 0 && i < list.size() ? list.at(i) : missing;
}

// A stored zoom in percent brought into 10..400; none at all is 100.
inline int ZoomOf(int percent)
{
    return percent <= 0 ? 100 : qBound(10, percent, 400);
}

// The stored form of a sub-table's number path: levels joined by "\" ("/"
// is read as "\").
inline QString StoredSubNo(const QString& sSubNo)
{
    QString s = sSubNo;
    s.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return s;
}

} // namespace KvarSupport
