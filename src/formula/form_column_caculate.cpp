#include "formula/form_column_caculate.h"

void CFormColumnCaculate::SetColumnValue(const QString& name, const QString& value, int type)
{
    m_columns.insert(name, ColumnValue{value, type});
}

bool CFormColumnCaculate::GetVariable(const QString& name, QString* value, int* type)
{
    const auto it = m_columns.constFind(name);
    if (it == m_columns.constEnd())
        return CCaculateChild::GetVariable(name, value, type);
    *value = it->text;
    *type = it->type;
    return true;
}

void CFormColumnCaculate::CopySettingsTo(CCaculate* other)
{
    CCaculateChild::CopySettingsTo(other);
    if (auto* o = dynamic_cast<CFormColumnCaculate*>(other))
        o->m_columns = m_columns;
}

std::unique_ptr<CCaculate> CFormColumnCaculate::Clone() const
{
    return std::make_unique<CFormColumnCaculate>();
}
