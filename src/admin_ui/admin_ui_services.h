#pragma once

#include "admin/admin_ui_services.h"

#include <functional>
#include <memory>

class CWaitPopup;

// The administration's dialogs and waits over the main window, and its
// re-login and end of the program (installed by KvInstallWidgets).
class CAdminUiServices final : public IAdminUiServices
{
public:
    CAdminUiServices();
    ~CAdminUiServices() override;

    // The re-login of the login dialogs. Without one, Login opens the
    // session's file again for the same operator.
    void SetLogin(std::function<void()> login) { m_login = std::move(login); }

    QString BrowseFolder(const QString& start) override;
    void ShowWaitPopup(bool show) override;
    void ShowCancellableWait(bool show) override;
    bool WaitCancelled() override;
    // The popup standing now, or null.
    CWaitPopup* WaitPopup() const { return m_wait.get(); }
    void Login() override;
    void ExitProgram(int code) override;
    bool QueryLogTask(CKvLog& task, QStringList& filters) override;

private:
    std::function<void()> m_login;
    std::unique_ptr<CWaitPopup> m_wait;
    int m_waitDepth = 0;
};
