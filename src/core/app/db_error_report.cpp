/*
 * Only CDaoException is caught; whatever the callback finished before the throw is not undone
 * here.
 */
#include "core/app/db_error_report.h"

#include "core/app/message_sink.h"
#include "core/db/dao_exception.h"

bool KvRunReportingDbErrors(const std::function<void()>& work)
{
    try {
        work();
        return true;
    } catch (const CDaoException& e) {
        KvMessageBox(e.message(), MsgIcon::Error);
        return false;
    }
}
