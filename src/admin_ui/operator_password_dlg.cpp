/*
 * Lets the logged-in operator change the password in a single window that passes through two
 * stages. Each OK hands both texts to m_change, which decides the stage, and CheckInput turns its
 * answer into focus, labels and visible fields. The dialog closes with success only on a result
 * that is neither a refusal nor the step to the second stage.
 */
#include "admin_ui/operator_password_dlg.h"

#include "admin_ui/admin_step.h"
#include "ui/dialog/ok_cancel_layout.h"
#include "ui/edit/mask_edit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {
constexpr int kPasswordLength = 10;

CMaskEdit* MakePasswordEdit(QWidget* parent, const char* id)
{
    auto* edit = new CMaskEdit(parent);
    edit->setObjectName(QString::fromLatin1(id));
    edit->setEchoMode(QLineEdit::Password);
    edit->SetMask(QStringLiteral("STRING 0123456789abcdefghijklmnopqrstuvwxyz"), kPasswordLength);
    edit->setMaxLength(kPasswordLength);
    return edit;
}
} // namespace

COperatorPasswordDlg::COperatorPasswordDlg(CKvApp& app, QWidget* parent)
    : CKvDlg(kDialogId, parent)
    , m_change(app)
    , m_pFirstLabel(new QLabel(QStringLiteral("输入口令："), this))
    , m_pSecondLabel(new QLabel(QStringLiteral("确认口令："), this))
    , m_pFirst(MakePasswordEdit(this, "1005"))
    , m_pSecond(MakePasswordEdit(this, "1006"))
{
    setWindowTitle(QStringLiteral("操作员口令设置"));
    m_pFirstLabel->setObjectName(QStringLiteral("1065"));
    m_pSecondLabel->setObjectName(QStringLiteral("1066"));
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    auto* fields = new QGridLayout;
    fields->addWidget(icon, 0, 0);
    fields->addWidget(new QLabel(QStringLiteral("设置口令是保护操作员身份的有效手段"), this), 0, 1, Qt::AlignCenter);
    fields->addWidget(m_pFirstLabel, 1, 0);
    fields->addWidget(m_pFirst, 1, 1);
    fields->addWidget(m_pSecondLabel, 2, 0);
    fields->addWidget(m_pSecond, 2, 1);
    KvLayOutWithOkCancel(this, fields);
    OkButton()->setText(QStringLiteral("&S.确定"));
}

void COperatorPasswordDlg::OnInitDialog()
{
    CKvDlg::OnInitDialog();
    // The constructor's labels are those of the second stage; here the window is put back to the
    // first, with the confirmation hidden and disabled.
    m_pFirstLabel->setText(QStringLiteral("输入老口令："));
    m_pSecondLabel->hide();
    m_pSecond->setEnabled(false);
    m_pSecond->hide();
    m_pFirst->setFocus();
}

bool COperatorPasswordDlg::CheckInput()
{
    using Result = COperatorPasswordChange::Result;
    Result result = Result::WrongOld;
    // A failed step keeps the dialog open with both fields as typed.
    if (!RunAdminStep([&] { result = m_change.Submit(m_pFirst->text(), m_pSecond->text()); }))
        return false;
    switch (result) {
    case Result::WrongOld: m_pFirst->setFocus(); return false;
    // The old password was right. The first field now takes the new one, so it is emptied and
    // relabelled, and false keeps the dialog open for the second round.
    case Result::NewStage:
        m_pSecond->show();
        m_pSecond->setEnabled(true);
        m_pFirstLabel->setText(QStringLiteral("输入口令："));
        m_pSecondLabel->show();
        m_pFirst->clear();
        m_pFirst->setFocus();
        return false;
    case Result::Mismatch: m_pSecond->setFocus(); return false;
    default: return true;
    }
}

void COperatorPasswordDlg::done(int result)
{
    // QDialog ends through done for accept and reject alike, so the typed passwords are cleared on
    // both ways out.
    m_pFirst->clear();
    m_pSecond->clear();
    CKvDlg::done(result);
}
