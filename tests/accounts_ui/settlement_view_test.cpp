/*
 * Works settlement bills through the main window: opens them from the module's template list,
 * types into head and body fields, runs commands, and reads the outcome from the document, the
 * info box, the message sink and the database. The shared fixture fixes the date, the operator and
 * a few base records; a derived one adds the purchase bill's document kind, so that a real
 * purchase can be paid. Typed text is taken over when the cursor leaves the field, so the tests
 * type, move on with GoTo and only then check the result. Teardown closes the documents first,
 * then drops the form host, then the program.
 */
#include "accounts/ch_m_data_type.h"
#include "accounts/kvon_doc_money.h"
#include "accounts/settlement_line.h"
#include "accounts_ui/customer_catalog_dlg.h"
#include "accounts_ui/kvon_view_money.h"
#include "accounts_ui/money_account_list_dlg.h"
#include "accounts_ui/settlement_dir_dlg.h"
#include "accounts_ui/settlement_dir_list.h"
#include "accounts_ui_fixture.h"
#include "core/app/message_sink.h"
#include "core/calendar/local_date.h"
#include "core/db/kv_dbset.h"
#include "core/session/command_ids.h"
#include "forms/form_kind_registry.h"
#include "forms/kv_doc_template.h"
#include "forms/kv_doc_template_list.h"
#include "forms/null_form_frame.h"
#include "forms_ui/form_ui_host.h"
#include "forms_ui/template_list/kv_template_list.h"
#include "inventory/bills/kvon_doc_dj.h"
#include "inventory/catalogue/ch_data_type.h"
#include "open_form_docs.h"
#include "qstring_printer.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_template_box.h"
#include "ui/frame/mdi_client.h"
#include "ui/list/catalogue_browse_list.h"
#include "ui_test_util.h"
#include "when_modal.h"

#include <QAction>
#include <QTreeView>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>

namespace {

using C = CKvonDocMoney;

// Takes a column id, not a position. "-" marks a column that is not shown, which keeps it apart
// from an empty cell.
QString CellText(C* doc, int row, int id)
{
    const int position = doc->GetShownColumnIndex(id);
    return position < 0 ? QStringLiteral("-") : doc->Rows().cell(row, position);
}

// GetNoteFieldText uses one string for both directions: it takes the field's name and leaves the
// field's text there. The copy keeps the caller's name intact.
QString Note(C* doc, const QString& name)
{
    QString text = name;
    doc->GetNoteFieldText(text);
    return text;
}

// The program started as operator 102 on 15 March 2005 with the current
// accounts' tab shown; supplier 1 "甲厂", customer 1 "丙店" and the money
// account 0001.
class SettlementViewTest : public AccountsUiTest
{
protected:
    void SetUp() override
    {
        AccountsUiTest::SetUp();
        // Set before the program starts, so everything from the start on sees March 2005. The
        // month shown first by the bill directory depends on it. The previous clock is kept for
        // TearDown.
        m_previousClock = SetKvToday([] { return QDate(2005, 3, 15); });
        CKvMainFrm* frame = Start(QStringLiteral("102"));
        ASSERT_TRUE(frame);
        // The host has to be installed before a form is opened. It also owns the access to the
        // info box that InfoLines reads.
        m_host = std::make_unique<CFormUiHost>(frame);
        m_host->Install();
        frame->TemplateBox()->SelectModule(AccountsTab());
        // Supplier and customer share the code 1 and differ in YW alone, so a lookup that mixed up
        // the two kinds would show the wrong name.
        Db()->Execute(QStringLiteral("Insert Into FRD (YW, KNO, NA, ISGOODS, CLAS) Values ('0', '1', '甲厂', '1', 1)"));
        Db()->Execute(QStringLiteral("Insert Into FRD (YW, KNO, NA, ISGOODS, CLAS) Values ('1', '1', '丙店', '1', 1)"));
        Db()->Execute(QStringLiteral("Insert Into MONEYDIR (KNO, NA, MNO) Values ('0001', '现金', '')"));
    }
    void TearDown() override
    {
        // Open documents go first, while host and frame still exist. The host was given the frame,
        // so it is dropped before the base fixture's teardown, and the clock is put back last.
        CloseAllFormDocs();
        m_host.reset();
        AccountsUiTest::TearDown();
        SetKvToday(m_previousClock);
    }
    // Gives nullptr if the module is not found or its list is of another type; OpenEntry checks
    // for that.
    CKvTemplateList* FormList()
    {
        auto* module = dynamic_cast<CFormDataType*>(m_app->FindDataType(CChMDataType::kModuleId));
        return module ? dynamic_cast<CKvTemplateList*>(module->FormList()) : nullptr;
    }
    // Opens the entry of the module's tab as a new bill (or the list of
    // stored ones), as the list's command does; the view of the new window.
    CKvonViewMoney* OpenEntry(const QString& name, int command = CommandId::New)
    {
        CKvTemplateList* list = FormList();
        EXPECT_NE(list, nullptr);
        if (!list)
            return nullptr;
        int row = -1;
        for (int i = 0; i < list->ItemCount(); ++i)
            if (list->ItemText(i, 0) == name)
                row = i;
        EXPECT_GE(row, 0) << name.toStdString();
        list->ClearSelection();
        list->SelectRow(row);
        // With Open, a modal dialog may come up inside this call, so its callback has to be
        // registered before OpenEntry.
        list->RunCommand(command);
        QMdiSubWindow* sub = m_frame->MdiClient()->activeSubWindow();
        // No sub window may be active, for instance when the main window itself is not. The first
        // one is taken then, and value(0) gives nullptr if there is none.
        if (!sub)
            sub = m_frame->MdiClient()->subWindowList().value(0);
        return sub ? sub->findChild<CKvonViewMoney*>() : nullptr;
    }
    // A purchase bill stored before: its payable line.
    void PutPurchase(const char* number, const char* date, double amount)
    {
        CSettlementHeader h;
        h.m_sYw = QStringLiteral("0");
        h.m_sJt = QString::fromLatin1(date);
        // The month is cut out of the date: "20050305" gives "03".
        h.m_sJtt = h.m_sJt.mid(4, 2);
        h.m_sFNo = QStringLiteral("1");
        h.m_sOp2 = QStringLiteral("102");
        CSettlementLine l;
        l.m_sPy = QStringLiteral("2005");
        l.m_sPtt = h.m_sJtt;
        l.m_sPt = h.m_sJt;
        l.m_sGNo = QString::fromLatin1(number);
        // -1 marks the amount owed; a saved payment line carries 1, as the query in the first test
        // shows.
        l.m_nF = -1;
        l.m_dMy = amount;
        CSettlementLine::Insert(h, l, Db());
    }
    static void Enter(CKvonViewMoney* view) { UiTest::Key(view, Qt::Key_Tab); }
    // Moves to a body cell by column id.
    static void GoTo(CKvonViewMoney* view, int row, int id)
    {
        // Translates the column id into its shown position. Leaving the current field is also what
        // makes the view take over the text typed there.
        view->MoveToCell(row, view->Doc()->GetShownColumnIndex(id), 0, FormArea::kText, 0, 0, true);
    }
    // Returns the info box's lines in order, so the tests find the newest message with last().
    // Without an info box the result is empty.
    QStringList InfoLines()
    {
        QStringList lines;
        if (QListWidget* list = m_host->InfoBoxList())
            for (int i = 0; i < list->count(); ++i)
                lines << list->item(i)->text();
        return lines;
    }

    std::unique_ptr<CFormUiHost> m_host;
    // Records messages and questions during the whole test; it is not cleared between steps, so
    // the tests look for one text or for the last one.
    CRecordingSink m_sink;
    std::function<QDate()> m_previousClock;
};

TEST_F(SettlementViewTest, NewPayableBillStartsOnThePartyFieldAndPaysABillTypedByHand)
{
    // Stored before the bill is opened, so there is an open payable to be found by its number.
    PutPurchase("000012", "20050305", 1000);
    CKvonViewMoney* view = OpenEntry(QStringLiteral("应付账款结算单"));
    ASSERT_NE(view, nullptr);
    C* doc = view->Doc();
    EXPECT_EQ(view->CurrentArea(), FormArea::kHead);
    EXPECT_EQ(view->CurrentNoteName(), QStringLiteral("收款方名称"));
    EXPECT_TRUE(view->IsEditable());
    // Party codes take their 14 characters, any text.
    QString text, mask;
    int limit = 0, limit2 = 0;
    view->GetCellData(view->CurrentRow(), view->CurrentColumn(), view->CurrentArea(), text, mask, limit, limit2, true);
    // Mask and limit are joined to compare both at once: CLASSSTRING and 14.
    EXPECT_EQ(mask + QString::number(limit), QStringLiteral("CLASSSTRING14"));

    // The cursor already stands in the party field, so the code goes there. Moving into the body
    // looks up the supplier, whose open bills the next cell depends on.
    UiTest::Type(view, QStringLiteral("1"));
    GoTo(view, 0, C::kGoodsNo);
    EXPECT_EQ(doc->ShownPartyName(), QStringLiteral("甲厂"));
    // Leaving the cell pads 12 to 000012 and finds the stored bill. Its open 1000 becomes the due
    // amount and also the proposed payment.
    UiTest::Type(view, QStringLiteral("12"));
    GoTo(view, 0, C::kAccountCode);
    EXPECT_EQ(CellText(doc, 0, C::kGoodsNo), QStringLiteral("000012"));
    EXPECT_EQ(CellText(doc, 0, C::kDue), QStringLiteral("1000"));
    EXPECT_EQ(CellText(doc, 0, C::kPaidNow), QStringLiteral("1000"));
    UiTest::Type(view, QStringLiteral("1"));
    GoTo(view, 0, C::kPaidNow);
    EXPECT_EQ(CellText(doc, 0, C::kAccountCode), QStringLiteral("0001"));
    EXPECT_EQ(CellText(doc, 0, C::kAccountName), QStringLiteral("现金"));
    // The amount columns between take no typing.
    EXPECT_FALSE(view->IsCellEditable(0, doc->GetShownColumnIndex(C::kDue), FormArea::kText));
    EXPECT_TRUE(view->IsCellEditable(0, doc->GetShownColumnIndex(C::kPaidNow), FormArea::kText));

    ASSERT_TRUE(view->RunCommand(CommandId::FileSave));
    EXPECT_EQ(InfoLines().last(), QStringLiteral("存盘成功！"));
    // The payment line has to carry the bill's serial number, the full amount and the number of
    // the purchase bill it pays.
    EXPECT_EQ(DaoSelectLong(Db(), QStringLiteral("Select Count(*) From MoneySheet Where JNo = '000001' And F = 1 "
                                                 "And MY = 1000 And GNo = '000012'")),
              1);
    EXPECT_TRUE(m_log.contains(QStringLiteral("804:操作 000001")));
}

TEST_F(SettlementViewTest, AutomaticGenerationFromTheContextMenuSettlesTheSuppliersOpenBills)
{
    PutPurchase("000012", "20050305", 1000);
    PutPurchase("000013", "20050306", 250.5);
    CKvonViewMoney* view = OpenEntry(QStringLiteral("应付账款结算单"));
    ASSERT_NE(view, nullptr);
    C* doc = view->Doc();
    UiTest::Type(view, QStringLiteral("1"));
    // Takes over the supplier and puts the cursor into the body, both of which the generation
    // needs.
    GoTo(view, 0, C::kAccountCode);
    // Only in the body of an editable bill.
    QMenu* menu = view->ContextMenu();
    QAction* generate = nullptr;
    QStringList texts;
    for (QAction* a : menu->actions()) {
        texts << a->text();
        if (a->data().toInt() == CommandId::AutoSettle)
            generate = a;
    }
    ASSERT_NE(generate, nullptr);
    EXPECT_TRUE(texts.contains(QStringLiteral("往来客户...")));
    EXPECT_TRUE(texts.contains(QStringLiteral("货币资金账户...")));
    // Brings the entries' states up to date with the cursor's place before isEnabled is read.
    view->UpdateContextMenu();
    ASSERT_TRUE(generate->isEnabled());
    generate->trigger();
    // The bill's blank first row takes the first bill.
    ASSERT_EQ(doc->GetRowCount(), 2);
    // Generated amounts are written with two decimals, 1000.00, whereas the bill typed by hand
    // above shows 1000.
    EXPECT_EQ(CellText(doc, 0, C::kGoodsNo) + QLatin1Char('|') + CellText(doc, 0, C::kPaidNow),
              QStringLiteral("000012|1000.00"));
    EXPECT_EQ(CellText(doc, 1, C::kGoodsNo) + QLatin1Char('|') + CellText(doc, 1, C::kPaidNow),
              QStringLiteral("000013|250.50"));
    EXPECT_EQ(view->CurrentRow(), 1);
    EXPECT_TRUE(view->IsModified());
    // The accounts are typed in by hand. Moving to row 1 takes over the text of row 0, and the
    // move after the loop takes over that of row 1.
    for (int r = 0; r <= 1; ++r) {
        GoTo(view, r, C::kAccountCode);
        UiTest::Type(view, QStringLiteral("1"));
    }
    GoTo(view, 0, C::kPaidNow);
    ASSERT_TRUE(view->RunCommand(CommandId::FileSave));
    EXPECT_EQ(InfoLines().last(), QStringLiteral("存盘成功！"));
    // Both purchase bills are settled now.
    QList<CSettlementLine::UnsettledBill> open;
    // Asks for supplier 1's open bills up to the end of 2005. Nothing may be left, since 1000 and
    // 250.5 were both paid in full.
    EXPECT_EQ(CSettlementLine::ListUnsettledGoodsBills(0, open, QStringLiteral("20051231"), QStringLiteral("1"), Db()),
              0);
    // A second run finds nothing to settle.
    GoTo(view, 0, C::kGoodsNo);
    view->RunCommand(CommandId::AutoSettle);
    EXPECT_EQ(m_sink.Last(), QStringLiteral("无此客户的待结算货单！"));
}

TEST_F(SettlementViewTest, SerialNumberKeysOnlyOnTheSerialField)
{
    // A stored bill with number 000002 leaves a gap at 000001, so the lowest free number and the
    // one after the highest differ.
    Db()->Execute(QStringLiteral("Insert Into MoneySheetDir (Yw, JT, JTT, JNo, FNo, Op2) Values ('0', '20050301', '03', '000002', '1', '102')"));
    CKvonViewMoney* view = OpenEntry(QStringLiteral("应付账款结算单"));
    ASSERT_NE(view, nullptr);
    C* doc = view->Doc();
    EXPECT_EQ(Note(doc, QStringLiteral("流水号")), QStringLiteral("000001"));
    GoTo(view, 0, C::kGoodsNo);
    // In the body the command is disabled, and its key must leave the number alone as well.
    EXPECT_FALSE(view->Commands().IsEnabled(CommandId::FindMaxNumber));
    UiTest::Key(view, Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(Note(doc, QStringLiteral("流水号")), QStringLiteral("000001"));
    int row = 0, position = 0;
    bool tail = false;
    // The field's place is returned through row and position, which the move into the head then
    // uses.
    ASSERT_TRUE(doc->FindNoteField(QStringLiteral("流水号"), row, position, tail));
    view->MoveToCell(row, position, 0, FormArea::kHead, 0, 0, true);
    EXPECT_TRUE(view->Commands().IsEnabled(CommandId::FindMaxNumber));
    UiTest::Key(view, Qt::Key_F2, Qt::ControlModifier);
    // Ctrl+F2 takes the highest number plus one: 2 gives 000003. F2 alone goes back to the first
    // free one, 000001.
    EXPECT_EQ(Note(doc, QStringLiteral("流水号")), QStringLiteral("000003"));
    UiTest::Key(view, Qt::Key_F2);
    EXPECT_EQ(Note(doc, QStringLiteral("流水号")), QStringLiteral("000001"));
    // The receivable bill starts on its own party field.
    CKvonViewMoney* receivable = OpenEntry(QStringLiteral("应收账款结算单"));
    // The payable bill's window is still open here, so this also shows that OpenEntry returned the
    // view of the newer one.
    ASSERT_NE(receivable, nullptr);
    EXPECT_EQ(receivable->CurrentNoteName(), QStringLiteral("付款方名称"));
}

TEST_F(SettlementViewTest, EnterOnAnUnknownAccountOpensThePickerAndTakesTheChosenAccount)
{
    CKvonViewMoney* view = OpenEntry(QStringLiteral("应付账款结算单"));
    ASSERT_NE(view, nullptr);
    C* doc = view->Doc();
    GoTo(view, 0, C::kAccountCode);
    // No account 0007 exists, so Return cannot complete the code and opens the picker instead.
    UiTest::Type(view, QStringLiteral("7"));
    WhenModal<CMoneyAccountListDlg>([](CMoneyAccountListDlg* dlg) {
        EXPECT_TRUE(dlg->IsPicking());
        // Accepted without choosing a row: the unknown code makes the picker start on its first
        // row, account 0001.
        dlg->accept();
    });
    UiTest::Key(view, Qt::Key_Return);
    EXPECT_EQ(CellText(doc, 0, C::kAccountCode), QStringLiteral("0001"));
    EXPECT_EQ(CellText(doc, 0, C::kAccountName), QStringLiteral("现金"));
}

TEST_F(SettlementViewTest, OpeningShowsTheDirectoryWhichFiltersDeletesAndOpensTheChosenBill)
{
    // Stores a directory entry directly. A non-empty tt makes the bill a booked one and also fills
    // CER and OP3; an empty one leaves all three empty. JTT is the month taken from the date.
    const auto put = [this](const char* number, const char* date, const char* op, const char* tt) {
        Db()->Execute(QStringLiteral("Insert Into MoneySheetDir (Yw, JT, JTT, JNo, FNo, Op2, TT, CER, OP3) "
                                     "Values ('0', ?, ?, ?, '1', ?, ?, ?, ?)"),
                      {QString::fromLatin1(date), QString::fromLatin1(date).mid(4, 2), QString::fromLatin1(number),
                       QString::fromLatin1(op), QString::fromLatin1(tt), QString::fromLatin1(*tt ? "0012" : ""),
                       QString::fromLatin1(*tt ? "103" : "")});
    };
    // The four bills differ in what the filters and the deletion look at: one from January, one of
    // March by the operator, one of March by operator 103, and one booked.
    put("000001", "20050105", "102", "");
    put("000002", "20050301", "102", "");
    put("000003", "20050302", "103", "");
    put("000004", "20050303", "102", "05");
    const auto rows = [](CSettlementDirList* list) {
        QStringList out;
        for (int i = 0; i < list->ItemCount(); ++i)
            out << list->NumberAt(i);
        return out;
    };
    // Takes the window title and then the rows after each step, seven entries in all. They are
    // compared after the dialog has closed.
    QStringList seen;
    WhenModal<CSettlementDirDlg>([&](CSettlementDirDlg* dlg) {
        CSettlementDirList* list = dlg->List();
        // The dialog starts with the current month, so the January bill 000001 is not in the first
        // list.
        seen << dlg->windowTitle() << rows(list).join(u',');
        // 一月 from March, then every month.
        dlg->MonthList()->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt keeps for choices made by the user, so
        // the test emits it itself.
        Q_EMIT dlg->MonthList()->activated(1);
        seen << rows(list).join(u',');
        dlg->MonthList()->setCurrentIndex(0);
        Q_EMIT dlg->MonthList()->activated(0);
        seen << rows(list).join(u',');
        list->RunCommand(CommandId::ShowBookedBills);
        seen << rows(list).join(u',');
        // The unbooked bills of every month are listed: 000001, 000002 and 000003. The row numbers
        // used below count in this list.
        list->RunCommand(CommandId::ShowUnbookedBills);
        seen << rows(list).join(u',');
        // Delete 000002 and 000003: the second is another operator's.
        list->ClearSelection();
        list->SelectRow(1);
        list->SelectRow(2);
        list->RunCommand(CommandId::Delete);
        // 000002 is gone and 000003 has stayed, so one refused bill does not stop the others from
        // being deleted.
        seen << rows(list).join(u',');
        list->ClearSelection();
        // After the deletion row 0 is still 000001, the bill expected in the opened window.
        list->SelectRow(0);
        dlg->accept();
    });
    CKvonViewMoney* view = OpenEntry(QStringLiteral("应付账款结算单"), CommandId::Open);
    ASSERT_EQ(seen.size(), 7);
    EXPECT_EQ(seen, (QStringList{"应付账款结算单", "000002,000003,000004", "000001",
                                 "000001,000002,000003,000004", "000004", "000001,000002,000003", "000001,000003"}));
    EXPECT_TRUE(m_sink.Texts().contains(QStringLiteral("真的要删除此结算吗？")));
    EXPECT_TRUE(m_sink.Texts().contains(QStringLiteral("下列单据不能删除：\n  000003")));
    EXPECT_TRUE(m_log.contains(QStringLiteral("804:删除：000002 ")));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->Doc()->BillHeader().m_sJNo, QStringLiteral("000001"));
    EXPECT_TRUE(view->Doc()->IsOpened());
}

TEST_F(SettlementViewTest, F2OnThePartyFieldPicksFromThePartyCatalogue)
{
    CKvonViewMoney* view = OpenEntry(QStringLiteral("应付账款结算单"));
    ASSERT_NE(view, nullptr);
    int type = -1;
    WhenModal<CCustomerCatalogDlg>([&type](CCustomerCatalogDlg* dlg) {
        type = dlg->Type();
        // Return picks the row the catalogue starts on. The dialog was asked for type 0, the
        // suppliers, so that is 甲厂.
        UiTest::Key(dlg->List()->DetailsView(), Qt::Key_Return);
    });
    UiTest::Key(view, Qt::Key_F2);
    EXPECT_EQ(type, 0);
    // The field itself holds the party's code; the name belonging to it is read separately.
    EXPECT_EQ(Note(view->Doc(), QStringLiteral("收款方名称")), QStringLiteral("1"));
    EXPECT_EQ(view->Doc()->ShownPartyName(), QStringLiteral("甲厂"));
    EXPECT_TRUE(view->IsModified());
    // The picker items show no key of another command.
    for (QAction* a : view->ContextMenu()->actions())
        if (a->data().toInt() == CommandId::CustomerCatalog || a->data().toInt() == CommandId::MoneyAccounts) {
            // In an action's text a tab starts the shortcut column, so no tab means no key is
            // shown.
            EXPECT_FALSE(a->text().contains(u'\t')) << a->text().toStdString();
        }
}

// The purchase bill is saved by its own document (without a window); the
// settlement bill then pays it in the main window.
class PurchaseThenPaymentTest : public SettlementViewTest
{
protected:
    void SetUp() override
    {
        // Registered before the base SetUp, so the document kind is in place when the program
        // starts. The registry is given the address of m_frames.
        CFormKindRegistry::OfModule(CChDataType::kModuleId)
            .Install(TEMPLATE_GOODS_BILL, [] { return std::unique_ptr<CKvDoc>(new CKvonDocDj); }, &m_frames);
        SettlementViewTest::SetUp();
    }
    void TearDown() override
    {
        // The base closes the open documents first; the kind is removed after that, while m_frames
        // still exists.
        SettlementViewTest::TearDown();
        CFormKindRegistry::OfModule(CChDataType::kModuleId).UninstallAll();
    }
    NullFrameFactory m_frames;
};

TEST_F(PurchaseThenPaymentTest, PayingAPurchaseBillByAutomaticGenerationSettlesItsPayableLine)
{
    Db()->Execute(QStringLiteral("Insert Into CH (KNO, NA, ISGOODS, CLAS, TaxRate) Values ('1', '螺钉', '1', 1, 17)"));
    auto* inventory = dynamic_cast<CFormDataType*>(m_app->FindDataType(7));
    ASSERT_NE(inventory, nullptr);
    CFormEntry entry;
    // Fills entry with the form's description and returns the template that opens it; both are
    // needed for OpenForm.
    CKvDocTemplate* bills = inventory->FindFormEntry(entry, TEMPLATE_GOODS_BILL, BILL_PURCHASE);
    ASSERT_NE(bills, nullptr);
    // The cast relies on the factory registered in SetUp, which creates a CKvonDocDj for this
    // kind.
    auto* purchase = static_cast<CKvonDocDj*>(bills->OpenForm(entry, 0, false, false));
    ASSERT_NE(purchase, nullptr);
    int noteRow = 0, position = 0;
    bool tail = false;
    ASSERT_TRUE(purchase->FindNoteField(QStringLiteral("供货方名称"), noteRow, position, tail));
    // Writes the supplier's code directly into the document, since there is no window to type in.
    purchase->SetNoteText(false, noteRow, position, QStringLiteral("1"));
    const std::pair<int, const char*> cells[] = {{CKvonDocDj::kItemCode, "1"}, {CKvonDocDj::kQuantity, "10"},
                                                  {CKvonDocDj::kAmount, "640"}};
    for (const auto& [id, text] : cells)
        purchase->SetCellText(0, purchase->GetShownColumnIndex(id), QString::fromLatin1(text));
    ASSERT_TRUE(purchase->SaveDocument(false));
    // Copied while the document is still open; the checks on the settlement bill build on this
    // number.
    const QString number = purchase->BillHeader().m_sGNo;
    purchase->OnCloseDocument();

    CKvonViewMoney* view = OpenEntry(QStringLiteral("应付账款结算单"));
    ASSERT_NE(view, nullptr);
    UiTest::Type(view, QStringLiteral("1"));
    GoTo(view, 0, C::kAccountCode);
    ASSERT_TRUE(view->RunCommand(CommandId::AutoSettle));
    C* doc = view->Doc();
    // The saved purchase is the only open bill of this supplier, so one row is expected, with the
    // purchase's number and its whole amount.
    ASSERT_EQ(doc->GetRowCount(), 1);
    EXPECT_EQ(CellText(doc, 0, C::kGoodsNo) + QLatin1Char('|') + CellText(doc, 0, C::kPaidNow),
              number + QStringLiteral("|640.00"));
    GoTo(view, 0, C::kAccountCode);
    UiTest::Type(view, QStringLiteral("1"));
    // Leaves the account cell so that its text is taken over before the bill is saved.
    GoTo(view, 0, C::kGoodsNo);
    ASSERT_TRUE(view->RunCommand(CommandId::FileSave));
    EXPECT_EQ(InfoLines().last(), QStringLiteral("存盘成功！"));
    double due = 0, settled = 0;
    // Both amounts come back through reference parameters. Due and settled are each 640, so
    // nothing of the purchase remains open.
    EXPECT_EQ(CSettlementLine::GetPaidOfGoodsBill(0, QStringLiteral("2005"), number, QStringLiteral("20051231"), due,
                                                  settled, QStringLiteral("1"), Db()),
              2);
    EXPECT_DOUBLE_EQ(due, 640);
    EXPECT_DOUBLE_EQ(settled, 640);
}

} // namespace
