#include "formula/form_column_caculate.h"

namespace {

// The number of a "#cN" name written as the forms write it (no leading
// zero), or -1.
int ColumnNumber(const QString& name)
{
    const qsizetype n = name.size();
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

} // namespace

void CFormColumnCaculate::SetColumnValue(const QString& name, const QString& value, int type)
{
    const int number = ColumnNumber(name);
    if (number < 0) {
        m_columns.insert(name, ColumnValue{value, type, true});
        return;
    }
    if (number >= m_numbered.size())
        m_numbered.resize(number + 1);
    m_numbered[number] = ColumnValue{value, type, true};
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
    const ColumnValue* column = Find(name);
    if (!column)
        return CCaculateChild::GetVariable(name, value, type);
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
    if (auto* o = dynamic_cast<CFormColumnCaculate*>(other)) {
        o->m_numbered = m_numbered;
        o->m_columns = m_columns;
    }
}

std::unique_ptr<CCaculate> CFormColumnCaculate::Clone() const
{
    return std::make_unique<CFormColumnCaculate>();
}
