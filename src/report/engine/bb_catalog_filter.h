#pragma once

#include <QString>
#include <QVariantList>

// Which rows of the report catalogue (bbInfo7) a query reads, as a
// condition with its values bound. Rows come ordered by report number and
// sub-number, so a sub-table's parent comes before it.
class CBbCatalogFilter
{
public:
    enum class Rows {
        All,         // every row
        Reports,     // the reports' own rows (empty sub-number)
        SubTables,   // every sub-table row
        FirstLevel,  // sub-table rows without a "\" in their sub-number
        Descendants, // rows whose sub-number begins with the prefix and "\"
        Matching,    // sub-table rows of a range of reports, sub-number LIKE a pattern
    };

    // Every row of every report.
    CBbCatalogFilter() = default;
    // The rows of one kind; of one report when nNo is 0 or more.
    CBbCatalogFilter(Rows rows, int nNo = -1, const QString& prefix = QString())
        : m_rows(rows), m_nNo(nNo), m_prefix(prefix)
    {
    }

    static CBbCatalogFilter Reports() { return CBbCatalogFilter(Rows::Reports); }
    static CBbCatalogFilter SubTablesOf(int nNo) { return CBbCatalogFilter(Rows::SubTables, nNo); }
    static CBbCatalogFilter FirstLevelOf(int nNo) { return CBbCatalogFilter(Rows::FirstLevel, nNo); }
    // The sub-tables below a node of a report (an empty sub-number: below
    // the report itself, that is every sub-table).
    static CBbCatalogFilter Below(int nNo, const QString& sSubNo)
    {
        return sSubNo.isEmpty() ? SubTablesOf(nNo) : CBbCatalogFilter(Rows::Descendants, nNo, sSubNo);
    }

    // The sub-table rows of reports from..to whose sub-number, trailing
    // blanks removed, matches the LIKE pattern ("%" any text, "_" one
    // character).
    static CBbCatalogFilter Matching(qint64 from, qint64 to, const QString& pattern)
    {
        CBbCatalogFilter f(Rows::Matching, -1, pattern);
        f.m_from = from;
        f.m_to = to;
        return f;
    }

    // The text after "FROM bbInfo7" (a WHERE and an ORDER BY) and its values.
    QString Sql(QVariantList* params) const;

    // A condition on sSubNo of any report table: the node subNo itself or
    // one of its descendants. Its values are appended to params.
    static QString SubtreeCondition(const QString& subNo, QVariantList* params);
    // A condition on sSubNo: the descendants of subNo only.
    static QString DescendantCondition(const QString& subNo, QVariantList* params);

private:
    Rows m_rows = Rows::All;
    int m_nNo = -1;
    QString m_prefix;
    qint64 m_from = 0;
    qint64 m_to = -1;
};
