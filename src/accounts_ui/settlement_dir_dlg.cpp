/*
 * Shows the stored settlement bills and lets the user narrow them by month, operator and party
 * before opening one. The dialog keeps no filter of its own: each handler hands the choice to the
 * shared directory object, and the list is filled again from that object when the directory's
 * setter answers true. Opening a bill ends in CheckInput, which passes the selected number to the
 * directory, where the caller finds it. The directory is held by reference and has to outlive the
 * dialog.
 */
#include "accounts_ui/settlement_dir_dlg.h"

#include "accounts/settlement_directory.h"
#include "accounts_ui/party_picker.h"
#include "accounts_ui/settlement_dir_list.h"
#include "core/session/operator.h"
#include "core/session/operator_array.h"
#include "ui/dialog/buddy_label.h"
#include "ui/dialog/ok_cancel_layout.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// The blank first entry makes the item index equal the month number: item 3 is 三  月 and item 0 is
// the blank month.
constexpr const char* kMonths[] = {"", "一  月", "二  月", "三  月", "四  月", "五  月", "六  月",
                                   "七  月", "八  月", "九  月", "十  月", "十一月", "十二月"};
} // namespace

CSettlementDirDlg::CSettlementDirDlg(CSettlementDirectory& directory, const QString& caption, int iconId,
                                     QWidget* parent)
    : CKvDlg(935, parent)
    , m_dir(directory)
    , m_pList(new CSettlementDirList(directory, iconId, this))
    , m_pMonth(new QComboBox(this))
    , m_pOperator(new QComboBox(this))
    , m_pParty(new QLineEdit(this))
    , m_pBrowse(new QPushButton(QStringLiteral("浏览客户"), this))
{
    setWindowTitle(caption);
    m_pMonth->setObjectName(QStringLiteral("1007"));
    m_pOperator->setObjectName(QStringLiteral("1010"));
    m_pParty->setObjectName(QStringLiteral("1008"));
    m_pBrowse->setObjectName(QStringLiteral("1051"));
    m_pParty->setReadOnly(true);
    // Without this, Enter pressed while the button has the focus would open the party pick instead
    // of pressing OK.
    m_pBrowse->setAutoDefault(false);

    auto* filters = new QGridLayout;
    filters->addWidget(KvBuddyLabel(QStringLiteral("&M月份"), m_pMonth), 0, 0);
    filters->addWidget(m_pMonth, 0, 1);
    filters->addWidget(KvBuddyLabel(QStringLiteral("&D操作"), m_pOperator), 0, 2);
    filters->addWidget(m_pOperator, 0, 3);
    filters->addWidget(KvBuddyLabel(QStringLiteral("&F客户"), m_pParty), 1, 0);
    filters->addWidget(m_pParty, 1, 1, 1, 2);
    filters->addWidget(m_pBrowse, 1, 3);
    auto* fields = new QVBoxLayout;
    fields->addWidget(m_pList);
    fields->addLayout(filters);
    KvLayOutWithOkCancel(this, fields, QStringLiteral("打开(&S)"), QStringLiteral("关闭(&X)"));
    resize(620, 380);

    for (const char* month : kMonths)
        m_pMonth->addItem(QString::fromUtf8(month));
    // The controls start from the filters already in the directory, so reopening the dialog with
    // the same directory shows them again.
    m_pMonth->setCurrentIndex(m_dir.m_nMonth);
    m_pOperator->addItem(QString());
    COperatorArray operators;
    COperator::LoadList(&operators, m_dir.m_pDb, false);
    int current = 0;
    for (const COperator& op : operators) {
        m_pOperator->addItem(op.m_sNumber + QLatin1Char('_') + op.m_sName);
        // The entry was just appended, so its index is count() - 1; without a match the blank
        // entry 0 stays current.
        if (!m_dir.m_sOperator.isEmpty() && op.m_sNumber.startsWith(m_dir.m_sOperator))
            current = m_pOperator->count() - 1;
    }
    m_pOperator->setCurrentIndex(current);
    m_pParty->setText(m_dir.m_sPartyText);

    // activated comes only from the user's choice, so setting an index in code does not refill the
    // list.
    connect(m_pMonth, &QComboBox::activated, this, &CSettlementDirDlg::OnMonthCloseUp);
    connect(m_pOperator, &QComboBox::activated, this, &CSettlementDirDlg::OnOperatorCloseUp);
    connect(m_pBrowse, &QPushButton::clicked, this, &CSettlementDirDlg::OnBrowseParty);
    connect(m_pList, &CSettlementDirList::chooseRequested, this, &CSettlementDirDlg::accept);
    m_pList->Fill();
    m_pList->setFocus();
}

bool CSettlementDirDlg::CheckInput()
{
    if (m_pList->SelectedCount() != 1)
        return false;
    // The directory may still turn the bill down; its answer becomes the result of the check.
    return m_dir.Choose(m_pList->NumberAt(m_pList->GetFirstSelected()));
}

void CSettlementDirDlg::OnMonthCloseUp(int item)
{
    if (m_dir.SetMonthItem(item < 0 ? 1 : item))
        m_pList->Fill();
}

void CSettlementDirDlg::OnOperatorCloseUp(int item)
{
    // The whole item text goes over, number and name joined by an underscore, or the blank of
    // entry 0.
    if (m_dir.SetOperatorItem(m_pOperator->itemText(item < 0 ? 0 : item)))
        m_pList->Fill();
}

// The start code is the filter cut before its last hyphen: 12-03-07 gives 12-03. A code without a
// hyphen makes lastIndexOf return -1, which is raised to 0 and so gives an empty code; left(-1)
// would return the whole string.
void CSettlementDirDlg::OnBrowseParty()
{
    // Start at the group above the party filter.
    QString code = m_dir.m_sParty.left(std::max<qsizetype>(m_dir.m_sParty.lastIndexOf(QLatin1Char('-')), 0));
    if (!PartyPicker::Pick(m_dir.m_pDb, this, PartyPicker::kAny, m_dir.m_nType, code))
        return;
    if (m_dir.SetParty(code)) {
        m_pParty->setText(m_dir.m_sPartyText);
        m_pList->Fill();
    }
}
