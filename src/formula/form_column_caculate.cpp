/*
 * Puts the column values of a form row in front of the evaluator's own variables. Names like
 * "#c12" live in a list indexed by their number and other names in a hash; SetColumnValue and Find
 * both choose through ColumnNumber, so writes and reads agree. A number cell stays raw text until
 * GetVariable first reads it.
 */
#include "formula/form_column_caculate.h"

#include "core/text/c_format.h"
#include "formula/calc_number.h"

namespace {

// The number of a "#cN" name written as the forms write it (no leading
// zero), or -1.
int ColumnNumber(const QString& name)
{
    const qsizetype n = name.size();
    // At most five digits pass, which bounds the list at 99999 and keeps the sum within int. "#c0"
    // and "#c01" give -1 and live in the hash, so "#c01" is not mistaken for "#c1".
    if (n < 3 || n > 7 || name[0] != u'#' || name[1] != u'c' || name[2] == u'0')
        return -1;
    int value = 0;
    for (qsizetype i = 2; i < n; ++i) {
        const char16_t c = name[i].unicode();
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

QString CellNumber(const QString& cell)
{
    if (!cell.contains(QLatin1Char(',')))
        return CalcNumber::Canonical(ScanDouble(cell));
    QString plain = cell;
    plain.remove(QLatin1Char(','));
    return CalcNumber::Canonical(ScanDouble(plain));
}

} // namespace

void CFormColumnCaculate::SetColumnValue(const QString& name, const QString& value, int type)
{
    const int number = ColumnNumber(name);
    if (number < 0) {
        m_columns.insert(name, ColumnValue{value, type, true});
        return;
    }
    // Growing the list leaves unset entries in the gaps, which Find treats as undefined.
    if (number >= m_numbered.size())
        m_numbered.resize(number + 1);
    m_numbered[number] = ColumnValue{value, type, true};
}

// The number must not be negative, as it indexes the list directly. Formulas reach the cell by
// name only for 1 to 99999.
void CFormColumnCaculate::SetColumnCell(int number, const QString& cell, int type)
{
    if (number >= m_numbered.size())
        m_numbered.resize(number + 1);
    ColumnValue& column = m_numbered[number];
    column.text = cell;
    column.type = type;
    column.set = true;
    column.cellText = type == CALC_TYPE_NUMBER;
}

void CFormColumnCaculate::ClearColumnValues()
{
    m_numbered.clear();
    m_columns.clear();
}

const CFormColumnCaculate::ColumnValue* CFormColumnCaculate::Find(const QString& name) const
{
    const int number = ColumnNumber(name);
    if (number >= 0)
        return number < m_numbered.size() && m_numbered[number].set ? &m_numbered[number] : nullptr;
    const auto it = m_columns.constFind(name);
    return it == m_columns.constEnd() ? nullptr : &*it;
}

bool CFormColumnCaculate::GetVariable(const QString& name, QString* value, int* type)
{
    auto* column = const_cast<ColumnValue*>(Find(name));
    if (!column)
        return CCaculateChild::GetVariable(name, value, type);
    // The converted text replaces the cell, so further reads of the same column skip the parsing.
    // The flag must fall with it, or the number would be converted again.
    if (column->cellText) {
        column->text = CellNumber(column->text);
        column->cellText = false;
    }
    *value = column->text;
    *type = column->type;
    return true;
}

bool CFormColumnCaculate::IsBoundVariable(const QString& name) const
{
    return Find(name) != nullptr;
}

void CFormColumnCaculate::CopySettingsTo(CCaculate* other)
{
    CCaculateChild::CopySettingsTo(other);
    // Cells not yet read are copied with their flag, and each evaluator then converts its own
    // copy.
    if (auto* o = dynamic_cast<CFormColumnCaculate*>(other)) {
        o->m_numbered = m_numbered;
        o->m_columns = m_columns;
    }
}

std::unique_ptr<CCaculate> CFormColumnCaculate::Clone() const
{
    // The clone starts without column values; they reach it only through CopySettingsTo.
    return std::make_unique<CFormColumnCaculate>();
}
