/*
 * Carries out the requests of administrative code in the running program: log calls go to the
 * application and CKvLog, the others to dialogs, the popup and the main window. Wait requests may
 * nest, so m_waitDepth counts them, and m_wait holds a popup as long as the count is above zero.
 */
#include "admin_ui/frame_admin_host.h"

#include "core/app/kv_app.h"
#include "core/log/kv_log.h"
#include "ui/dialog/browse_folder_dlg.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/wait_popup.h"

#include <QCoreApplication>

CFrameAdminHost::CFrameAdminHost(CKvApp& app, CKvMainFrm& frame)
    : m_app(app), m_frame(frame)
{
}

CFrameAdminHost::~CFrameAdminHost() = default;

bool CFrameAdminHost::IsLogSwitchOn()
{
    return m_app.IsLogOn();
}

CDaoDatabase* CFrameAdminHost::GetLogDatabase()
{
    return m_app.GetLogDatabase();
}

void CFrameAdminHost::CreateLogTables(CDaoDatabase* log)
{
    CKvLog::CreateLogTables(log);
}

void CFrameAdminHost::WriteLog(int category, const QString& note)
{
    CKvLog::Write(category, note);
}

QString CFrameAdminHost::BrowseFolder()
{
    CBrowseFolderDlg dlg(QString(), &m_frame);
    return dlg.exec() == QDialog::Accepted ? dlg.GetFolder() : QString();
}

void CFrameAdminHost::ShowWaitPopup(bool show)
{
    // Show, show, hide leaves a depth of 1 and the popup stays; one more hide brings 0 and
    // destroys it.
    m_waitDepth += show ? 1 : -1;
    if (m_waitDepth > 0 && !m_wait)
        m_wait = std::make_unique<CWaitPopup>();
    else if (m_waitDepth <= 0) {
        // A hide without a matching show would leave -1, and the next show would then reach only 0
        // and open no popup.
        m_waitDepth = 0;
        m_wait.reset();
    }
}

void CFrameAdminHost::ShowCancellableWait(bool show)
{
    if (show) {
        ++m_waitDepth;
        // A cancel button joins a popup that stands already.
        m_wait.reset();
        m_wait = std::make_unique<CWaitPopup>(true);
    } else {
        // Both kinds of wait share one counter, so either hide call can end either kind.
        ShowWaitPopup(false);
    }
}

bool CFrameAdminHost::WaitCancelled()
{
    return m_wait && m_wait->Cancelled();
}

void CFrameAdminHost::Login()
{
    if (m_login) {
        m_login();
    } else {
        CKvEnv& env = m_app.GetEnv();
        // The values are copied out first, so the arguments do not depend on env while Open works
        // on it.
        const QString file = env.GetFilePath();
        const QString operatorNo = env.GetOperatorNo();
        const QString ext = env.GetExtension();
        if (env.Open(file, operatorNo, true, ext))
            env.LoadRights();
    }
    // The frame is told after both ways of logging in, also when Open fails.
    m_frame.OnSessionChanged();
}

void CFrameAdminHost::ExitProgram(int code)
{
    QCoreApplication::exit(code);
}
