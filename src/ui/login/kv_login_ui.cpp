/*
 * Shows one of the two login forms modally and hands its choice back only after OK, leaving the
 * caller's choice untouched on cancel. What follows a login is passed on to the main window, if
 * there is one.
 */
#include "ui/login/kv_login_ui.h"

#include "core/app/kv_app.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/kv_template_box.h"
#include "ui/login/kvim_file_dlg.h"
#include "ui/login/open_data_file_dlg.h"

CKvLoginUi::CKvLoginUi(CKvApp& app, CKvMainFrm* frame) : m_app(app), m_frame(frame) {}

bool CKvLoginUi::RunAccountSetForm(const KvLoginRequest& request, KvLoginChoice& choice)
{
    COpenDataFileDlg dlg(m_app, request, m_frame);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    choice = dlg.Choice();
    return true;
}

bool CKvLoginUi::RunFileDialogForm(const KvLoginRequest& request, KvLoginChoice& choice)
{
    CKvimFileDlg dlg(m_app, request, m_frame);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    // Copied field by field, so that rootFolder and listStyle keep the values the caller already
    // had.
    const KvLoginChoice c = dlg.Choice();
    choice.file = c.file;
    choice.operatorNo = c.operatorNo;
    choice.loginMode = c.loginMode;
    choice.session = c.session;
    return true;
}

void CKvLoginUi::OnSessionOpened()
{
    if (m_frame)
        m_frame->OnSessionChanged();
}

void CKvLoginUi::RestoreTemplateBox()
{
    if (m_frame)
        m_frame->RestoreLayout();
}

void CKvLoginUi::ShowTemplateBox()
{
    // The frame can exist without a template box, so both pointers are checked.
    if (m_frame && m_frame->TemplateBox())
        m_frame->TemplateBox()->show();
}
