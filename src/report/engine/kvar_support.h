#pragma once

#include "report/engine/kvar_data.h"
#include "report/engine/report_cell_text.h"

#include <QList>
#include <QString>
#include <QStringList>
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

// Whether two lists of cell texts hold the same first three parts in every
// cell (the report's own; the child-table values apart).
inline bool SameStoredTexts(const QStringList& a, const QStringList& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i) != b.at(i)
            && ReportCellText::WithoutChildValue(a.at(i)) != ReportCellText::WithoutChildValue(b.at(i)))
            return false;
    return true;
}

// The zoom a sheet is drawn at on the screen: the stored one brought into
// 25..200, so that a stored zoom outside is drawn (and a dragged size read
// back) at the nearest limit and never divided by.
inline int ScreenZoomOf(int percent)
{
    return qBound(25, percent, 200);
}

// An area with its corners ordered: left <= right, top <= bottom.
inline KvarRect Normalized(const KvarRect& r)
{
    return {qMin(r.left, r.right), qMin(r.top, r.bottom), qMax(r.left, r.right), qMax(r.top, r.bottom)};
}

// The area normalised and cut to the sheet; false when nothing of it lies
// inside.
inline bool CutToSheet(KvarRect* area, const CKvarData& d)
{
    *area = Normalized(*area);
    area->left = qMax(area->left, 0);
    area->top = qMax(area->top, 0);
    area->right = qMin(area->right, d.nColNum - 1);
    area->bottom = qMin(area->bottom, d.nRowNum - 1);
    return area->left <= area->right && area->top <= area->bottom;
}

} // namespace KvarSupport
