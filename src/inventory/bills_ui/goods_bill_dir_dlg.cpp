/*
 * Builds the bill directory dialog around a CGoodsBillDirList and lets the user narrow and open
 * its bills. The filters live in the list, not in the dialog: the handlers write into
 * m_pList->State() and then call Fill(), which reads them. A bill is opened through CheckInput(),
 * which puts its stored header into m_chosen. Run() wraps the whole cycle, from query strings to
 * modal dialog and back to the strings and the chosen header.
 */
#include "inventory/bills_ui/goods_bill_dir_dlg.h"

#include "accounts/frd.h"
#include "core/session/operator.h"
#include "core/session/operator_array.h"
#include "inventory/bills/goods_bill_kind.h"
#include "inventory/bills/kvon_doc_dj.h"
#include "inventory/bills_ui/goods_bill_dir_list.h"
#include "inventory/bills_ui/goods_bill_pickers.h"
#include "ui/dialog/buddy_label.h"
#include "ui/dialog/ok_cancel_layout.h"
#include "ui/frame/main_window_ref.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
namespace Dir = GoodsBillDirectory;

// The operator number of a list item ("101_管理员"); empty for the empty item.
QString OperatorOf(const QString& item)
{
    // Only the part before the first underscore is taken, so a name that contains one does not
    // matter.
    return item.section(u'_', 0, 0);
}

void FillOperators(QComboBox* box, const COperatorArray& operators, const QString& current)
{
    // The empty first item means no filter; it becomes current when added and stays so if no
    // operator has the number.
    box->addItem(QString());
    for (const COperator& op : operators) {
        box->addItem(op.m_sNumber + u'_' + op.m_sName);
        if (op.m_sNumber == current)
            box->setCurrentIndex(box->count() - 1);
    }
}
} // namespace

CGoodsBillDirDlg::CGoodsBillDirDlg(int kind, const QStringList& strings, const QString& caption,
                                   const CKvSession& session, QWidget* parent)
    : CKvDlg(927, parent, 128)
    , m_nKind(kind)
    , m_pDb(session.Database())
    , m_pList(new CGoodsBillDirList(Dir::State::FromStrings(kind, strings), session, this))
    , m_pMonth(new QComboBox(this))
    , m_pBiller(new QComboBox(this))
    , m_pKeeper(new QComboBox(this))
    , m_pParty(new QLineEdit(this))
    , m_pBrowse(new QPushButton(QStringLiteral("浏览客户"), this))
{
    setWindowTitle(caption);
    // A reference into the list, so what ShowParty() changes below is what Fill() reads at the
    // end.
    Dir::State& state = m_pList->State();
    m_pMonth->setObjectName(QStringLiteral("1007"));
    m_pBiller->setObjectName(QStringLiteral("1010"));
    m_pKeeper->setObjectName(QStringLiteral("1009"));
    m_pParty->setObjectName(QStringLiteral("1008"));
    m_pBrowse->setObjectName(QStringLiteral("1050"));
    // Otherwise Enter in the dialog could press this button instead of opening the bill.
    m_pBrowse->setAutoDefault(false);

    // The empty item takes index 0, so that an index equals its month number: 3 is March.
    m_pMonth->addItem(QString());
    for (const char* m : {"一  月", "二  月", "三  月", "四  月", "五  月", "六  月", "七  月", "八  月", "九  月",
                          "十  月", "十一月", "十二月"})
        m_pMonth->addItem(QString::fromUtf8(m));
    m_pMonth->setCurrentIndex(state.MonthNumber());
    COperatorArray operators;
    COperator::LoadList(&operators, m_pDb, true);
    FillOperators(m_pBiller, operators, state.biller);
    FillOperators(m_pKeeper, operators, state.keeper);
    m_pParty->setReadOnly(true);
    ShowParty();
    const bool party = Dir::HasParty(kind);
    m_pParty->setVisible(party);
    m_pParty->setEnabled(party);
    m_pBrowse->setVisible(party);
    m_pBrowse->setEnabled(party);

    auto* fields = new QVBoxLayout;
    auto* filters = new QGridLayout;
    filters->addWidget(KvBuddyLabel(QStringLiteral("&M月份"), m_pMonth), 0, 0);
    filters->addWidget(m_pMonth, 0, 1);
    filters->addWidget(KvBuddyLabel(QStringLiteral("&D开单"), m_pBiller), 0, 2);
    filters->addWidget(m_pBiller, 0, 3);
    filters->addWidget(KvBuddyLabel(QStringLiteral("&K仓管"), m_pKeeper), 0, 4);
    filters->addWidget(m_pKeeper, 0, 5);
    const QString partyLabel = kind == BILL_PURCHASE ? QStringLiteral("&F发货")
                               : party               ? QStringLiteral("&F收货")
                                                     : QString();
    // Tied to the button, as the party text is read-only and is changed only through the browse
    // dialog.
    QLabel* label = KvBuddyLabel(partyLabel, m_pBrowse);
    label->setObjectName(QStringLiteral("1011"));
    filters->addWidget(label, 1, 0);
    filters->addWidget(m_pParty, 1, 1, 1, 4);
    filters->addWidget(m_pBrowse, 1, 5);
    fields->addLayout(filters);
    fields->addWidget(m_pList);
    KvLayOutWithOkCancel(this, fields, QStringLiteral("&S打开"), QStringLiteral("&X关闭"));
    resize(760, 420);

    // activated comes from the user's choice only; setting an index from code does not refill the
    // list.
    connect(m_pMonth, &QComboBox::activated, this, &CGoodsBillDirDlg::OnMonthChanged);
    // The state's own field is passed by reference, which lets one handler serve both operator
    // boxes.
    connect(m_pBiller, &QComboBox::activated, this, [this] { OnOperatorChanged(m_pBiller, m_pList->State().biller); });
    connect(m_pKeeper, &QComboBox::activated, this, [this] { OnOperatorChanged(m_pKeeper, m_pList->State().keeper); });
    connect(m_pBrowse, &QPushButton::clicked, this, &CGoodsBillDirDlg::OnBrowseParty);
    // Accepting only after CheckInput() ensures that Chosen() holds the bill that was opened.
    connect(m_pList, &CGoodsBillDirList::OpenRequested, this, [this] {
        if (CheckInput())
            accept();
    });
    // The rows are loaded last, once ShowParty() has settled the party filter.
    m_pList->Fill(state.number);
    m_pList->setFocus();
}

const GoodsBillDirectory::State& CGoodsBillDirDlg::State() const
{
    return m_pList->State();
}

// Looks the party code up and shows it with its name. A code that is not found is cleared in the
// state as well, so the list is not filtered by a party the user cannot see; hence it must run
// before Fill().
void CGoodsBillDirDlg::ShowParty()
{
    QString& code = m_pList->State().party;
    CFrd party(GoodsBill::StoredType(m_nKind), code);
    if (!code.isEmpty() && party.Select(m_pDb, kvWhereSelf, false) > 0) {
        m_pParty->setText(code + u' ' + party.Name());
    } else {
        code.clear();
        m_pParty->clear();
    }
}

void CGoodsBillDirDlg::OnMonthChanged(int index)
{
    // Index 3 gives "03" and 12 gives "12"; the empty item gives an empty string, which lifts the
    // month filter.
    m_pList->State().month = index <= 0 ? QString() : QString::asprintf("%02d", index);
    m_pList->Fill();
}

void CGoodsBillDirDlg::OnOperatorChanged(QComboBox* box, QString& filter)
{
    const QString chosen = OperatorOf(box->currentText());
    // Choosing the same operator again would only reload the same rows.
    if (chosen == filter)
        return;
    filter = chosen;
    m_pList->Fill();
}

void CGoodsBillDirDlg::OnBrowseParty()
{
    Dir::State& state = m_pList->State();
    // Browsing starts at the parent of the present party: "12-03-01" gives "12-03", and a code
    // without a dash gives an empty start.
    const qsizetype dash = state.party.lastIndexOf(u'-');
    QString code = dash < 0 ? QString() : state.party.left(dash);
    // The state is still unchanged here, so cancelling or picking the same party again leaves the
    // list as it is.
    if (!GoodsBillPickers::PickParty(m_pDb, GoodsBill::StoredType(m_nKind), code, true, this) || code == state.party)
        return;
    state.party = code;
    ShowParty();
    m_pList->Fill();
}

bool CGoodsBillDirDlg::CheckInput()
{
    if (m_pList->SelectedCount() != 1)
        return false;
    // Read from the database again, since the row may be older than the stored bill. The local
    // copy keeps m_chosen unchanged when loading fails.
    CGoodsBillHeader bill;
    if (!bill.Load(GoodsBill::StoredType(m_nKind), m_pList->NumberAt(m_pList->GetFirstSelected()), m_pDb))
        return false;
    m_chosen = bill;
    return true;
}

bool CGoodsBillDirDlg::Run(CKvonDocDj& doc, QStringList& strings, CGoodsBillHeader& chosen)
{
    CGoodsBillDirDlg dlg(doc.Kind(), strings, doc.FormEntry().sName, doc.Session(), KvMainWindow());
    // On cancel neither strings nor chosen is touched, so changed filters are dropped with the
    // dialog.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    chosen = dlg.Chosen();
    dlg.State().ToStrings(strings, chosen.m_sGNo);
    return true;
}
