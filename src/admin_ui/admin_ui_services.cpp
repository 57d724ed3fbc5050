/*
 * Supplies the administration code with its windows: folder choice, wait popup, log query,
 * re-login and program exit. Plain and cancellable waits share one popup and one depth counter, so
 * nested waits show a single window that goes when the outermost one ends.
 */
#include "admin_ui/admin_ui_services.h"

#include "admin_ui/log_query_dlg.h"
#include "core/app/kv_app.h"
#include "ui/dialog/browse_folder_dlg.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/main_window_ref.h"
#include "ui/frame/wait_popup.h"

#include <QCoreApplication>

CAdminUiServices::CAdminUiServices() = default;

CAdminUiServices::~CAdminUiServices() = default;

QString CAdminUiServices::BrowseFolder(const QString& start)
{
    CBrowseFolderDlg dlg(start, KvMainWindow());
    return dlg.exec() == QDialog::Accepted ? dlg.GetFolder() : QString();
}

void CAdminUiServices::ShowWaitPopup(bool show)
{
    // Two nested shows give depth 1 and 2, and the popup goes only when the second hide reaches 0.
    // A hide too many is set back to 0, so the next show still works.
    m_waitDepth += show ? 1 : -1;
    if (m_waitDepth > 0 && !m_wait)
        m_wait = std::make_unique<CWaitPopup>();
    else if (m_waitDepth <= 0) {
        m_waitDepth = 0;
        m_wait.reset();
    }
}

void CAdminUiServices::ShowCancellableWait(bool show)
{
    if (show) {
        ++m_waitDepth;
        // A cancel button joins a popup that stands already.
        m_wait.reset();
        m_wait = std::make_unique<CWaitPopup>(true);
    } else {
        // The cancellable popup stays until the depth is 0, even when an outer plain wait began
        // first.
        ShowWaitPopup(false);
    }
}

bool CAdminUiServices::WaitCancelled()
{
    return m_wait && m_wait->Cancelled();
}

void CAdminUiServices::Login()
{
    if (m_login) {
        m_login();
    } else if (CKvApp* app = KvApp()) {
        CKvEnv& env = app->GetEnv();
        // Own copies, taken before Open works on the same session they come from.
        const QString file = env.GetFilePath();
        const QString operatorNo = env.GetOperatorNo();
        const QString ext = env.GetExtension();
        if (env.Open(file, operatorNo, true, ext))
            env.LoadRights();
    }
    // The frame is told even when the file could not be opened again.
    if (auto* frame = qobject_cast<CKvMainFrm*>(KvMainWindow()))
        frame->OnSessionChanged();
}

void CAdminUiServices::ExitProgram(int code)
{
    QCoreApplication::exit(code);
}

bool CAdminUiServices::QueryLogTask(CKvLog& task, QStringList& filters)
{
    return CLogQueryDlg::Run(task, filters);
}
