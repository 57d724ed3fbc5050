/*
 * Asks for one password and accepts it only when BbPasswordCheck gives no refusal. The constructor
 * builds the prompt and the masked field, CheckInput tests the typed text against the stored one
 * and on a mismatch shows the refusal and keeps the dialog open, and done empties the field as the
 * dialog ends.
 */
#include "report/engine_ui/bb_password_check_dlg.h"

#include "core/app/message_sink.h"
#include "report/engine/bb_password_check.h"
#include "ui/dialog/ok_cancel_layout.h"
#include "ui/edit/mask_edit.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
}

CBbPasswordCheckDlg::CBbPasswordCheckDlg(const QString& name, const QString& stored, QWidget* parent)
    : CKvDlg(kDialogId, parent)
    , m_sStored(stored)
    , m_pPrompt(new QLabel(BbPasswordCheck::Prompt(name), this))
    , m_pEdit(new CMaskEdit(this))
{
    setWindowTitle(QStringLiteral("密码"));
    m_pPrompt->setObjectName(QStringLiteral("1013"));
    m_pPrompt->setWordWrap(true);
    m_pEdit->setObjectName(QStringLiteral("1045"));
    m_pEdit->setEchoMode(QLineEdit::Password);
    m_pEdit->SetMask(BbPasswordCheck::Mask(), BbPasswordCheck::kMaxLength);
    m_pEdit->setMaxLength(BbPasswordCheck::kMaxLength);
    auto* fields = new QVBoxLayout;
    fields->addWidget(m_pPrompt);
    fields->addWidget(m_pEdit);
    KvLayOutWithOkCancel(this, fields, QStringLiteral("确认"), QStringLiteral("取消"));
    // One field: Enter in it presses 确认.
    SetEnterMovesFocus(false);
    m_pEdit->setFocus();
}

bool CBbPasswordCheckDlg::CheckInput()
{
    const QString refusal = BbPasswordCheck::Refusal(m_pEdit->text(), m_sStored);
    if (refusal.isEmpty())
        return true;
    KvMessage message;
    message.text = refusal;
    message.icon = MsgIcon::Error;
    message.caption = QStringLiteral("朔禾岚软件");
    KvMessageBox(message);
    m_pEdit->setFocus();
    m_pEdit->selectAll();
    return false;
}

void CBbPasswordCheckDlg::done(int result)
{
    // QDialog's accept and reject both end in done, so one clear covers 确认 and 取消; the caller
    // finds the field empty afterwards.
    m_pEdit->clear();
    CKvDlg::done(result);
}
