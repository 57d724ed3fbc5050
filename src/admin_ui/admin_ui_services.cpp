#include "admin_ui/admin_ui_services.h"

#include "admin_ui/log_query_dlg.h"

bool CAdminUiServices::QueryLogTask(CKvLog& task, QStringList& filters)
{
    return CLogQueryDlg::Run(task, filters);
}
