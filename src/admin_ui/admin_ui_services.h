#pragma once

#include "admin/admin_ui_services.h"

// The administration documents' dialogs (installed by KvInstallWidgets).
class CAdminUiServices final : public IAdminUiServices
{
public:
    bool QueryLogTask(CKvLog& task, QStringList& filters) override;
};
