/*
 * Turns a row selection into SQL text with "?" placeholders and a matching list of values. Each
 * condition appends its values as its text is added, so text and values must keep the same order.
 * The two static conditions also serve other report tables with an sSubNo column.
 */
#include "report/engine/bb_catalog_filter.h"

#include "report/engine/kvar_support.h"

#include <QStringList>

QString CBbCatalogFilter::Sql(QVariantList* params) const
{
    QStringList where;
    if (m_nNo >= 0) {
        where << QStringLiteral("nNo = ?");
        *params << m_nNo;
    }
    switch (m_rows) {
    case Rows::All: break;
    case Rows::Reports: where << QStringLiteral("sSubNo = ''"); break;
    case Rows::SubTables: where << QStringLiteral("sSubNo <> ''"); break;
    case Rows::FirstLevel: where << QStringLiteral("sSubNo <> '' AND instr(sSubNo, '\\') = 0"); break;
    case Rows::Descendants: where << DescendantCondition(m_prefix, params); break;
    case Rows::Matching:
        where << QStringLiteral("nNo BETWEEN ? AND ? AND sSubNo <> '' AND rtrim(sSubNo) LIKE ?");
        *params << m_from << m_to << m_prefix;
        break;
    }
    QString sql;
    if (!where.isEmpty())
        sql = QStringLiteral("WHERE ") + where.join(QStringLiteral(" AND ")) + QLatin1Char(' ');
    return sql + QStringLiteral("ORDER BY nNo, sSubNo");
}

QString CBbCatalogFilter::DescendantCondition(const QString& subNo, QVariantList* params)
{
    // The head compared as it stands: no pattern characters, no case folding.
    const QString head = KvarSupport::StoredSubNo(subNo) + QLatin1Char('\\');
    *params << int(head.toUcs4().size()) << head;
    // For "3" the head is "3\" with length 2, which matches "3\1" but neither "3" nor "31".
    return QStringLiteral("substr(sSubNo, 1, ?) = ?");
}

QString CBbCatalogFilter::SubtreeCondition(const QString& subNo, QVariantList* params)
{
    *params << KvarSupport::StoredSubNo(subNo);
    // The node's own value was appended before this call, as its placeholder comes first.
    return QStringLiteral("(sSubNo = ? OR ") + DescendantCondition(subNo, params) + QLatin1Char(')');
}
