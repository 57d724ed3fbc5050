/*
 * Shows the stored bills of one kind as rows and runs the directory's commands on them. Fill() is
 * the centre: it turns m_state into a filter, loads the headers and rebuilds all the rows, so a
 * command changes the state or the bills and then calls it. A row is tied to its bill only by the
 * number in column 0, by which commands find the bill in the database. IsCommandAllowed() holds
 * the conditions of the commands, and UpdateChecks() keeps the menu's ticks in step with m_state.
 */
#include "inventory/bills_ui/goods_bill_dir_list.h"

#include "core/app/app_services.h"
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/session/command_ids.h"
#include "inventory/bills/cost_sheet.h"
#include "inventory/bills/goods_bill_kind.h"
#include "ui/dialog/command_menu.h"
#include "ui/frame/wait_popup.h"
#include "ui/list/list_grid_lines.h"

#include <QAbstractItemView>
#include <QStandardItemModel>
#include <QTreeView>

#include <memory>
#include <QMenu>

namespace {
namespace Dir = GoodsBillDirectory;

// Formats the leading eight characters, "20240315" as "2024_03_15"; whatever follows them is
// dropped.
QString DateText(const QString& pt)
{
    return pt.left(4) + u'_' + pt.mid(4, 2) + u'_' + pt.mid(6, 2);
}
} // namespace

// Sets the columns once, from the kind of bill. Fill() must add its cells in the same order and
// under the same HasParty() and HasVoucher() conditions, or the values land under the wrong
// titles.
CGoodsBillDirList::CGoodsBillDirList(const GoodsBillDirectory::State& state, const CKvSession& session, QWidget* parent)
    : CKvListCtrl(parent), m_state(state), m_pDb(session.Database()), m_session(session)
{
    setObjectName(QStringLiteral("1004"));
    // Read once; the receipt rules use these options for as long as the list lives.
    m_options.Load(m_pDb);
    KvShowGridLines(this);
    Init();
    const int kind = m_state.kind;
    QStringList titles{QStringLiteral("流水号"), QStringLiteral("开单日")};
    QList<int> widths{70, 140};
    if (Dir::HasParty(kind)) {
        titles << (kind == BILL_PURCHASE ? QStringLiteral("发货户") : QStringLiteral("收货户"));
        widths << 80;
    }
    titles << QStringLiteral("开单人") << QStringLiteral("仓管人");
    widths << 60 << 60;
    if (Dir::HasVoucher(kind)) {
        titles << QStringLiteral("会计处理");
        widths << 120;
    }
    QStringList captions;
    // The number of note columns depends on the captions found, so they stand last, where Fill()
    // appends the notes.
    CGoodsBillHeader::GetNoteCaptions(GoodsBill::StoredType(kind), captions, m_pDb);
    for (const QString& c : captions) {
        titles << c;
        widths << 80;
    }
    AddColumns(titles, widths);
}

// Asked for at each call instead of being kept, as the result decides whether a month's bills may
// still be changed.
int CGoodsBillDirList::LastCostedMonth() const
{
    return GetLastCostedMonth(m_pDb);
}

void CGoodsBillDirList::Fill(const QString& select)
{
    // A list on the screen shows the wait popup while it is filled.
    std::unique_ptr<CWaitPopup> wait;
    if (isVisible())
        wait = std::make_unique<CWaitPopup>();
    DeleteAllItems();
    CGoodsBillFilter filter = m_state.Filter();
    // The voucher condition is added to the filters of m_state, which still apply, so a bill of
    // the same voucher outside them is not listed.
    if (m_bUseExtra) {
        filter.sameVoucher = true;
        filter.voucherMonth = m_extra.voucherMonth;
        filter.voucherNumber = m_extra.voucherNumber;
    }
    CGoodsBillHeaderArray bills;
    CGoodsBillHeader::LoadAll(GoodsBill::StoredType(m_state.kind), filter, bills, m_pDb);
    const int kind = m_state.kind;
    int selected = -1;
    for (int i = 0; i < bills.size(); ++i) {
        const CGoodsBillHeader& b = bills[i];
        QStringList cells{b.m_sGNo, DateText(b.m_sPt)};
        if (Dir::HasParty(kind))
            cells << b.m_sFNo;
        cells << b.m_sOp0 << b.m_sOp1;
        if (Dir::HasVoucher(kind)) {
            // A sale has its voucher month and number in fields of its own. Month "03" with number
            // "15" shows as "03_15"; an empty month leaves the cell empty.
            const bool sale = b.m_sYw == QLatin1String("1");
            const QString& month = sale ? b.m_sStt : b.m_sTt;
            cells << (month.isEmpty() ? QString() : month + u'_' + (sale ? b.m_sSCer : b.m_sCer));
        }
        cells << b.m_aNotes;
        AddRow(cells, 0);
        // Row i is bill i, because the list was emptied first and gets one row for each bill.
        if (!select.isEmpty() && b.m_sGNo == select)
            selected = i;
    }
    // Nothing stays selected after a refill unless the wanted number is still listed.
    ClearSelection();
    if (selected >= 0) {
        SelectRow(selected);
        CurrentView()->scrollTo(Model()->index(selected, 0));
    }
}

QString CGoodsBillDirList::NumberAt(int row) const
{
    return ItemText(row, 0);
}

// Walks the rows from the top. The rows list is appended to, not emptied first; given an empty
// one, its entries match the returned numbers one to one.
QStringList CGoodsBillDirList::SelectedNumbers(QList<int>* rows) const
{
    QStringList numbers;
    for (int r = 0; r < ItemCount(); ++r) {
        if (!IsSelected(r))
            continue;
        numbers << NumberAt(r);
        if (rows)
            rows->append(r);
    }
    return numbers;
}

void CGoodsBillDirList::CustomizeContextMenu(QMenu* menu)
{
    // The cut entry serves only as the place to insert before, so the new entries keep the order
    // of the calls. Without it the pointer stays null and Qt appends them at the end.
    QAction* cut = nullptr;
    for (QAction* a : menu->actions())
        if (a->data().toInt() == CommandId::EditCut)
            cut = a;
    const auto insert = [&](const char* text, int id, bool checkable) {
        auto* a = new QAction(QString::fromUtf8(text), menu);
        // The command id is kept in data(), where the search for the cut entry above also looks.
        a->setData(id);
        a->setCheckable(checkable);
        menu->insertAction(cut, a);
        // Inserting replaces an earlier entry with the same id, so a menu built again takes over
        // from the last one.
        if (checkable)
            m_checks.insert(id, a);
    };
    const auto separator = [&] {
        auto* a = new QAction(menu);
        a->setSeparator(true);
        menu->insertAction(cut, a);
    };
    if (Dir::HasVoucher(m_state.kind)) {
        insert("显示已作会计凭证的单据", CommandId::ShowBookedBills, true);
        insert("显示未作会计凭证的单据", CommandId::ShowUnbookedBills, true);
        insert("显示与选项有相同会计证号的单据", CommandId::ShowSameVoucherBills, false);
        separator();
    }
    insert("显示已办理收发手续的单据", CommandId::ShowConfirmedBills, true);
    insert("显示未办理收发手续的单据", CommandId::ShowUnconfirmedBills, true);
    insert("收发手续的确认与取消", CommandId::ChangeReceipt, false);
    // Must follow the insertions, which need the cut entry as their anchor.
    RemoveMenuCommands(menu, {CommandId::EditCut, CommandId::EditCopy, CommandId::EditPaste, CommandId::New,
                              CommandId::Modify});
    UpdateChecks();
}

void CGoodsBillDirList::UpdateChecks()
{
    const auto check = [this](int id, bool on) {
        // Kinds without vouchers have no voucher entries in the menu, so the lookup can give null.
        if (QAction* a = m_checks.value(id))
            a->setChecked(on);
    };
    // Each pair reads one field, so at most one of its two entries is ticked, and neither when
    // that filter is off.
    check(CommandId::ShowConfirmedBills, m_state.receipt == CGoodsBillFilter::Confirmed);
    check(CommandId::ShowUnconfirmedBills, m_state.receipt == CGoodsBillFilter::NotConfirmed);
    check(CommandId::ShowBookedBills, m_state.voucher == CGoodsBillFilter::WithVoucher);
    check(CommandId::ShowUnbookedBills, m_state.voucher == CGoodsBillFilter::WithoutVoucher);
}

bool CGoodsBillDirList::IsCommandAllowed(int command)
{
    const int selected = SelectedCount();
    const int kind = m_state.kind;
    switch (command) {
    case CommandId::Open:
        // Opening is allowed with no row selected too; the dialog's CheckInput() then insists on
        // exactly one.
        return selected <= 1;
    case CommandId::Delete:
    case CommandId::ChangeReceipt: {
        // Deleting and changing receipts share their steps: a selection, for receipts the
        // operator's right, a month still open, and for a single bill its own conditions.
        if (selected == 0)
            return false;
        const bool receipt = command == CommandId::ChangeReceipt;
        // The keeper's receipt needs the right of receipts and issues.
        if (receipt && !(KvApp() && KvApp()->HasRight(QStringLiteral("0720"))))
            return false;
        const bool after = m_options.IsOn(CAccountingMethod::CostAfterWarehouse);
        const bool open = receipt ? Dir::IsReceiptOpen(kind, m_state.MonthNumber(), LastCostedMonth(), after)
                                  : Dir::IsDeleteOpen(kind, m_state.MonthNumber(), LastCostedMonth());
        if (!open)
            return false;
        // Several bills are not loaded one by one here; the command itself sorts out the refused
        // ones and reports them in its Outcome.
        if (selected > 1)
            return true;
        CGoodsBillHeader bill;
        if (!bill.Load(GoodsBill::StoredType(kind), NumberAt(GetFirstSelected()), m_pDb))
            return false;
        return receipt ? Dir::MayChangeReceipt(bill, m_session.OperatorNo(), after)
                       : Dir::MayDelete(bill, m_session.OperatorNo());
    }
    case CommandId::ShowSameVoucherBills: {
        if (selected != 1 || !Dir::HasVoucher(kind))
            return false;
        CGoodsBillHeader bill;
        // The stored bill has to be read, as m_sOp3 is not among the columns.
        return bill.Load(GoodsBill::StoredType(kind), NumberAt(GetFirstSelected()), m_pDb) && !bill.m_sOp3.isEmpty();
    }
    case CommandId::ShowBookedBills:
    case CommandId::ShowUnbookedBills:
        return Dir::HasVoucher(kind);
    default:
        return true;
    }
}

QString CGoodsBillDirList::GetDatabaseName()
{
    return m_pDb ? m_pDb->GetName() : QString();
}

void CGoodsBillDirList::OnOpen()
{
    // The list does not open the bill itself; the dialog answers the signal by checking the
    // selection and closing.
    Q_EMIT OpenRequested();
}

void CGoodsBillDirList::RunCommand(int command)
{
    switch (command) {
    case CommandId::ChangeReceipt: OnChangeReceipt(); break;
    case CommandId::ShowConfirmedBills:
    case CommandId::ShowUnconfirmedBills:
    case CommandId::ShowBookedBills:
    case CommandId::ShowUnbookedBills: ToggleFilter(command); break;
    case CommandId::ShowSameVoucherBills: OnSameVoucher(); break;
    default: CKvListCtrl::RunCommand(command); break;
    }
}

void CGoodsBillDirList::OnDelete()
{
    // Checked again when the command runs, before the user is asked to confirm.
    if (!IsCommandEnabled(CommandId::Delete))
        return;
    if (KvMessageBox(QStringLiteral("真的要删除此单据吗？"), MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    const Dir::Outcome out =
        Dir::DeleteBills(m_state.kind, SelectedNumbers(), m_session.OperatorNo(), m_session.DataYear(), m_pDb);
    // With nothing deleted there is no log entry and the rows need no refresh.
    if (out.done == 0) {
        KvMessageBox(QStringLiteral("所选单据都不能删除！"), MsgIcon::Warning);
        return;
    }
    AppServices::WriteLog(GoodsBill::kModuleId, GoodsBill::LogOperation(m_state.kind), out.log);
    // Some bills were deleted and others refused: the deletion is logged first, then the refusal
    // is shown.
    if (!out.refusal.isEmpty())
        KvMessageBox(out.refusal, MsgIcon::Warning);
    Fill();
}

void CGoodsBillDirList::OnChangeReceipt()
{
    if (!IsCommandEnabled(CommandId::ChangeReceipt))
        return;
    const Dir::Outcome out = Dir::ChangeReceipts(m_state.kind, SelectedNumbers(), m_session.OperatorNo(),
                                                 m_options.IsOn(CAccountingMethod::CostAfterWarehouse), m_pDb);
    if (out.done == 0) {
        KvMessageBox(QStringLiteral("所选单据都不能变动！"), MsgIcon::Warning);
        return;
    }
    if (!out.refusal.isEmpty())
        KvMessageBox(out.refusal, MsgIcon::Warning);
    // Unlike after a deletion the bills still exist, so the last one changed is selected again, if
    // the filters still let it through.
    Fill(out.lastDone);
}

void CGoodsBillDirList::ToggleFilter(int command)
{
    if (!IsCommandEnabled(command))
        return;
    // Choosing the active filter switches it off, any other choice replaces it: from NotConfirmed,
    // the confirmed entry gives Confirmed, and once more gives AnyReceipt. The generic parameters
    // let it serve both filter types.
    const auto toggle = [](auto& value, auto on, auto off) { value = value == on ? off : on; };
    switch (command) {
    case CommandId::ShowConfirmedBills:
        toggle(m_state.receipt, CGoodsBillFilter::Confirmed, CGoodsBillFilter::AnyReceipt);
        break;
    case CommandId::ShowUnconfirmedBills:
        toggle(m_state.receipt, CGoodsBillFilter::NotConfirmed, CGoodsBillFilter::AnyReceipt);
        break;
    case CommandId::ShowBookedBills:
        toggle(m_state.voucher, CGoodsBillFilter::WithVoucher, CGoodsBillFilter::AnyVoucher);
        break;
    case CommandId::ShowUnbookedBills:
        toggle(m_state.voucher, CGoodsBillFilter::WithoutVoucher, CGoodsBillFilter::AnyVoucher);
        break;
    default:
        return;
    }
    // Ticks and rows are both derived from m_state, so both are renewed after it changes.
    UpdateChecks();
    Fill();
}

void CGoodsBillDirList::OnSameVoucher()
{
    if (!IsCommandEnabled(CommandId::ShowSameVoucherBills))
        return;
    CGoodsBillHeader bill;
    if (!bill.Load(GoodsBill::StoredType(m_state.kind), NumberAt(GetFirstSelected()), m_pDb))
        return;
    // The same split as in the voucher column: sales use m_sStt and m_sSCer, other bills m_sTt and
    // m_sCer.
    const bool sale = GoodsBill::StoredType(m_state.kind) == BILL_SALE;
    m_extra.voucherMonth = sale ? bill.m_sStt : bill.m_sTt;
    m_extra.voucherNumber = sale ? bill.m_sSCer : bill.m_sCer;
    // The flag is on only during this one Fill(). m_state is not changed, so the next refill
    // brings the ordinary list back.
    m_bUseExtra = true;
    Fill(bill.m_sGNo);
    m_bUseExtra = false;
}
