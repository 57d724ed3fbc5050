#pragma once

#include "core/login/login_ui.h"

class CKvApp;
class CKvMainFrm;

// The login's windows: the two login forms shown modally over the main
// window, and the main window's parts that follow a login (title, template
// box). Installed on the application by KvInstallLogin.
class CKvLoginUi : public IKvLoginUi
{
public:
    CKvLoginUi(CKvApp& app, CKvMainFrm* frame);

    bool RunAccountSetForm(const KvLoginRequest& request, KvLoginChoice& choice) override;
    bool RunFileDialogForm(const KvLoginRequest& request, KvLoginChoice& choice) override;
    void OnSessionOpened() override;
    void RestoreTemplateBox() override;
    void ShowTemplateBox() override;

private:
    CKvApp& m_app;
    CKvMainFrm* m_frame;
};
