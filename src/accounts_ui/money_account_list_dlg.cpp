/*
 * Wraps the account list in a dialog without buttons: the list's open request is wired to accept,
 * and CheckInput decides whether that picks or modifies.
 */
#include "accounts_ui/money_account_list_dlg.h"

#include "accounts_ui/money_account_list.h"

#include <QVBoxLayout>

CMoneyAccountListDlg::CMoneyAccountListDlg(CDaoDatabase* db, const QString& code, bool picking, QWidget* parent)
    : CKvDlg(936, parent)
    , m_sCode(code)
    , m_bPicking(picking)
    , m_pList(new CMoneyAccountList(db, picking, this))
{
    setWindowTitle(QStringLiteral("货币资金帐户目录..."));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList);
    resize(440, 320);
    connect(m_pList, &CMoneyAccountList::openRequested, this, &CMoneyAccountListDlg::accept);
    m_pList->Fill(code);
    m_pList->setFocus();
}

bool CMoneyAccountListDlg::CheckInput()
{
    // Returning false keeps the dialog open. m_sCode changes only on a successful pick, so until
    // then Code() returns the caller's code.
    if (!m_bPicking) {
        m_pList->OnModify();
        return false;
    }
    const QString code = m_pList->SelectedCode();
    if (code.isEmpty())
        return false;
    m_sCode = code;
    return true;
}
