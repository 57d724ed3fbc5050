/*
 * Holds the decoded columns of a layout and the order in which the shown ones appear.
 * SetShownOrder and DecodeAttributes fill these two halves separately, so both need the same
 * column list for the positions to agree. Readers reach the attributes through At, which answers
 * bad positions with a default column.
 */
#include "forms/form_column_model.h"

#include "formula/column_formula.h"

#include <QStringList>

namespace {
// At returns a reference, and so do readers such as Align and Formula, so the fallback must
// outlive the call.
const CFormColumnModel::Column kNoColumn;
} // namespace

void CFormColumnModel::Clear()
{
    m_columns.clear();
    m_shownOrder.clear();
    m_shownWidths.clear();
}

// The two lists grow in step, one width for each shown position. Columns with nType 101, 2 and 103
// give the order 0, 2.
void CFormColumnModel::SetShownOrder(const QList<CFormColumn>& columns)
{
    m_shownOrder.clear();
    m_shownWidths.clear();
    for (int i = 0; i < columns.size(); ++i) {
        if (columns[i].IsShown()) {
            m_shownWidths.append(columns[i].DisplayWidth());
            m_shownOrder.append(i);
        }
    }
}

// Rebuilds the attributes from scratch, which also discards changes made through SetTotalKind,
// SetMoreDecimals or SetFormula.
void CFormColumnModel::DecodeAttributes(const QList<CFormColumn>& columns)
{
    m_columns.clear();
    m_columns.reserve(columns.size());
    QStringList formulas;
    for (const CFormColumn& c : columns) {
        Column a;
        QString name;
        c.ParseSpec(&name, &a.valueType, &a.align, &a.kind, &a.formula, &a.scale, &a.totalKind);
        a.id = c.Id();
        a.editWidth = c.EditWidth();
        a.moreDecimals = c.nMore;
        a.lessDecimals = c.nLess;
        // The formulas are collected first and expanded together after the loop, since a reference
        // can point to a column that comes later.
        formulas.append(a.formula);
        m_columns.append(a);
    }
    const QList<int> overlong = ColumnFormula::ExpandReferences(formulas);
    for (int k = 0; k < m_columns.size(); ++k)
        m_columns[k].formula = formulas[k];
    for (int k : overlong)
        if (k >= 0 && k < m_columns.size())
            m_columns[k].overlong = true;
}

// The size before the append is the position the new column will get, so the order entry has to be
// added first.
void CFormColumnModel::AppendShown(const Column& column, int shownWidth)
{
    m_shownOrder.append(int(m_columns.size()));
    m_shownWidths.append(shownWidth);
    m_columns.append(column);
}

void CFormColumnModel::SetTotalKind(int templatePosition, int total)
{
    if (templatePosition >= 0 && templatePosition < m_columns.size())
        m_columns[templatePosition].totalKind = total;
}

void CFormColumnModel::SetMoreDecimals(int templatePosition, int decimals)
{
    if (templatePosition >= 0 && templatePosition < m_columns.size())
        m_columns[templatePosition].moreDecimals = decimals;
}

void CFormColumnModel::SetFormula(int templatePosition, const QString& formula)
{
    if (templatePosition >= 0 && templatePosition < m_columns.size())
        m_columns[templatePosition].formula = formula;
}

const CFormColumnModel::Column& CFormColumnModel::At(int templatePosition) const
{
    if (templatePosition < 0 || templatePosition >= m_columns.size())
        return kNoColumn;
    return m_columns[templatePosition];
}

// This is a prefix test, whereas ParseSpec compares the whole type. A type such as "NUMBER NOT"
// counts as a number here, yet its total kind was decoded as 0.
bool CFormColumnModel::IsNumber(int templatePosition) const
{
    return At(templatePosition).valueType.startsWith(QLatin1String("NUMBER"));
}

QList<int> CFormColumnModel::OverlongFormulas() const
{
    QList<int> positions;
    for (int k = 0; k < m_columns.size(); ++k)
        if (m_columns[k].overlong)
            positions.append(k);
    return positions;
}
