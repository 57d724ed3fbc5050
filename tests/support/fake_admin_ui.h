#pragma once

#include "admin/admin_ui_services.h"

#include <functional>

// The administration's user-interface services answered by the functions a
// test sets (an unset query is cancelled); installed while it lives.
class CFakeAdminUi final : public IAdminUiServices
{
public:
    std::function<bool(CKvLog& task, QStringList& filters)> queryLogTask;

    bool QueryLogTask(CKvLog& task, QStringList& filters) override
    {
        return queryLogTask && queryLogTask(task, filters);
    }

private:
    KvScopedUiServices<IAdminUiServices> m_installed{*this};
};
