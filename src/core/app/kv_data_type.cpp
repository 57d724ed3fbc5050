/*
 * Restores a module's tab label from the user settings and saves it there; an empty stored label
 * leaves the current one unchanged.
 */
#include "core/app/kv_data_type.h"

#include "core/app/user_settings.h"

void CKvDataType::Initialize()
{
    Register();
}

void CKvDataType::Register()
{
    const QString label = KvUserSettings::Value(KvUserSettings::TabLabelKey(m_nModuleId)).toString();
    if (!label.isEmpty())
        m_sTabLabel = label;
}

void CKvDataType::SaveTabLabel()
{
    KvUserSettings::SetValue(KvUserSettings::TabLabelKey(m_nModuleId), m_sTabLabel);
}
