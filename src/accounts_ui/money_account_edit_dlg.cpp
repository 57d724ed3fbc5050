/*
 * Edits the code and name of one money account, new or existing. The masks restrict typing, while
 * MoneyAccountEdit::Save does the checking and storing when the input is confirmed. Its outcome
 * flows back into the fields and the focus, and callers read the result through Code() and Name().
 */
#include "accounts_ui/money_account_edit_dlg.h"

#include "accounts/money_account.h"
#include "accounts/money_account_edit.h"
#include "ui/dialog/ok_cancel_layout.h"
#include "ui/edit/mask_edit.h"

#include <QFormLayout>

CMoneyAccountEditDlg::CMoneyAccountEditDlg(CDaoDatabase* db, bool isNew, const QString& code, const QString& name,
                                           const QString& oldCode, const QPoint& point, QWidget* parent)
    : CPlacedDlg(937, parent)
    , m_pDb(db)
    , m_bNew(isNew)
    , m_sOldCode(oldCode)
    , m_point(point)
    , m_pCode(new CMaskEdit(this))
    , m_pName(new CMaskEdit(this))
{
    setWindowTitle(isNew ? QStringLiteral("新增...") : QStringLiteral("修改..."));
    m_pCode->setObjectName(QStringLiteral("1025"));
    m_pCode->SetMask(QStringLiteral("STRING DIGIT"), CMoneyAccount::kCodeWidth);
    m_pCode->setText(code);
    // Names are limited in characters (the column's width), which OK checks
    // with its own message.
    m_pName->setObjectName(QStringLiteral("1026"));
    m_pName->SetMask(QStringLiteral("STRING NOT |[]'"));
    m_pName->setText(name);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("账户代码："), m_pCode);
    form->addRow(QStringLiteral("账户名称："), m_pName);
    KvLayOutWithOkCancel(this, form);
}

QString CMoneyAccountEditDlg::Code() const
{
    return m_pCode->text();
}

QString CMoneyAccountEditDlg::Name() const
{
    return m_pName->text();
}

void CMoneyAccountEditDlg::OnInitDialog()
{
    CPlacedDlg::OnInitDialog();
    // The base places the dialog first, so a given point overrides that placement. QPoint(0, 0)
    // counts as null and therefore cannot be requested as a position.
    if (!m_point.isNull())
        move(m_point);
}

bool CMoneyAccountEditDlg::CheckInput()
{
    const MoneyAccountEdit::Outcome out = MoneyAccountEdit::Save(m_bNew, m_sOldCode, Code(), Name(), m_pDb);
    // The code returned by Save replaces the typed one, even on a refusal, so Code() afterwards
    // gives callers the form that Save settled on.
    if (!out.code.isEmpty())
        m_pCode->setText(out.code);
    if (out.focus == MoneyAccountEdit::Field::Code)
        m_pCode->setFocus();
    else if (out.focus == MoneyAccountEdit::Field::Name)
        m_pName->setFocus();
    return out.stored;
}
