#pragma once

#include "core/app/ui_services.h"

#include <QStringList>

class CKvLog;

// What the administration documents ask of the user. The widget library
// derives the real services (CAdminUiServices) and start-up installs them;
// these defaults are a run without windows: the query is cancelled.
class IAdminUiServices
{
public:
    virtual ~IAdminUiServices() = default;

    // The operation-log query: shows the filters (date, machine, operator,
    // operation) and the tasks; on a choice sets the task number in task and
    // the filters and answers true.
    virtual bool QueryLogTask(CKvLog& task, QStringList& filters) { return false; }
};

inline IAdminUiServices& AdminUi()
{
    return KvUiServices<IAdminUiServices>::Get();
}
