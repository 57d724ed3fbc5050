/*
 * Tests goods bill saves while a second connection works on the same database file. A test
 * prepares a document, hands OtherProgram a piece of work through Interleave and then saves, so
 * that the work lands after the document was filled but before the save has its write lock. The
 * save must judge the state it finds then: it refuses, or takes another number, and leaves the
 * other side's rows standing. Ran() confirms that the work took place, without which a result
 * would prove nothing. Further tests count reads through an SQLite trace, look for locks held
 * while a message is shown, and try cells that are not usable numbers.
 */
#include "bills_fixture.h"

#include "accounts/settlement_line.h"
#include "core/app/message_sink.h"
#include "inventory/bills/cost_sheet.h"
#include "inventory/bills/month_costing.h"
#include "other_program.h"

#include <functional>
#include <memory>

namespace {

using Col = CKvonDocDj;

// Two programs on one year file: this one saves goods bills through the
// document, the other works on its own connection; OtherProgram puts the
// other's work where the save waits for the write lock its checks and its
// store run under.
class GoodsBillTwoProgramsTest : public BillsTest
{
protected:
    // The second connection opens the file that the base class sets up, so it is made afterwards.
    void SetUp() override
    {
        BillsTest::SetUp();
        other = std::make_unique<OtherProgram>(file);
    }
    // The reverse order of SetUp: the second connection is closed before the base class takes down
    // what it uses.
    void TearDown() override
    {
        other.reset();
        BillsTest::TearDown();
    }
    // A stored purchase of supplier 1 (2 of item 1-1 for 10) with its
    // payable line, made by op0.
    void PutPurchase(const char* number, const char* op0 = "101", const char* date = "20260315")
    {
        // PutBill writes header and lines but no settlement line. The header is therefore loaded
        // back from the database and used to create one, which gives the bill the same three parts
        // a save leaves.
        PutBill(BILL_PURCHASE, number, date, op0, "1", {Line("01", "1-1", 1, 2, 10)});
        CGoodsBillHeader h;
        ASSERT_TRUE(h.Load(BILL_PURCHASE, QString::fromLatin1(number), db));
        h.CreateSettlementLine(2026, db);
    }
    // A new bill of the kind with one row of item 1-1.
    CKvonDocDj* NewWithRow(int kind, const char* quantity = "2", const char* amount = "10")
    {
        // Purchases and sales get party 1, the other kinds none. With the default row the document
        // is ready to be saved, so a refusal in a test comes from what that test changes. A failed
        // NewBill is recorded here and returned as null for the caller to stop on.
        CKvonDocDj* doc = NewBill(kind);
        EXPECT_NE(doc, nullptr);
        if (doc && (kind == BILL_PURCHASE || kind == BILL_SALE))
            SetNote(doc, kind == BILL_PURCHASE ? QStringLiteral("供货方名称") : QStringLiteral("收货方名称"),
                    QStringLiteral("1"));
        if (doc)
            SetRow(
                doc, 0,
                {{Col::kWarehouse, "1"}, {Col::kItemCode, "1-1"}, {Col::kQuantity, quantity}, {Col::kAmount, amount}});
        return doc;
    }
    // The other program stores a purchase bill of that number the way a
    // save does.
    static void OtherSavesPurchase(CDaoDatabase& o, const char* number, double quantity = 4)
    {
        // The parts go in as header, lines, settlement line, through the connection passed in.
        // Operator 102 marks the bill as the other program's, since this one saves as 101. It
        // opens no transaction of its own; a caller that wants the three parts stored as one has
        // to provide it.
        CGoodsBillHeader h;
        h.m_sYw = QStringLiteral("0");
        h.m_sGNo = QString::fromLatin1(number);
        h.m_sPt = QStringLiteral("20260316");
        h.m_sPtt = QStringLiteral("03");
        h.m_sDpy = QStringLiteral("2026");
        h.m_sOp0 = QStringLiteral("102");
        h.m_sFNo = QStringLiteral("1");
        ASSERT_TRUE(h.Insert(&o));
        CGoodsBillLineArray lines{Line("01", "1-1", 1, quantity, 20)};
        CGoodsBillLine::InsertLines(h, lines, &o);
        h.CreateSettlementLine(2026, &o);
    }
    // An Update of an existing option row; it adds none. Item 1 at 0 gives sales the discount
    // column.
    void SetOption(int item, const char* value)
    {
        Exec(QStringLiteral("Update SysCsTab Set CSVAL = ? Where CS = 1 And CSN = ?"),
             {QString::fromLatin1(value), item});
    }
    QStringList Bills()
    {
        // coalesce makes an unconfirmed bill, whose OP1 may be null, read as empty text.
        return Rows(QStringLiteral("Select YW, GNO, OP0, coalesce(OP1, '') From GDDIR Order By YW, GNO"));
    }
    QStringList Lines()
    {
        // Rows of P3 without a bill number are left out, so the list holds the lines of bills
        // alone.
        return Rows(QStringLiteral("Select YW, GNO, Rn, NU, MY From P3 Where GNO <> '' Order By YW, GNO, Rn"));
    }

    std::unique_ptr<OtherProgram> other;
};

// Each document could be saved when it was filled; the obstacle arises while the save waits for
// its lock. Checks made before the lock would still see the old state and let the save through, so
// the refusals show that the checks run under it.
TEST_F(GoodsBillTwoProgramsTest, ChecksRunInsideTheSavesTransaction)
{
    struct Case
    {
        const char* name;
        bool opened; // the stored purchase 000001, edited; else a new sale
        OtherProgram::Work work;
        const char* reason;
        const char* marks; // the stored purchase's OP1 and TT afterwards
    };
    // Closes March with a price of 2.5 for item 1-1. The bills here are of March, so this makes
    // their month a costed one.
    const auto close = [](CDaoDatabase& o) {
        MonthCosting::Close(false, 3, {{QString(), QStringLiteral("1-1"), 2.5}}, QStringLiteral("101"), &o);
    };
    const Case cases[] = {
        {"the month is closed", false, close, "本月已计算存成本，不能再做开单业务！\n\n不能存盘！", "|"},
        {"the stored bill's month is closed", true, close, "本月已计算存成本，不能再做开单业务！\n\n不能存盘！", "|"},
        {"the keeper confirms the bill", true,
         [](CDaoDatabase& o) {
             CGoodsBillHeader::SetKeeper(BILL_PURCHASE, QStringLiteral("000001"), true, QStringLiteral("102"), &o);
         },
         "该文档是只读的，不能存盘！", "102|"},
        {"the bill is booked on a voucher", true,
         [](CDaoDatabase& o) {
             o.Execute(QStringLiteral("Update GDDIR Set TT = '03', CER = '0007' Where YW = '0' And GNO = '000001'"));
         },
         "该文档是只读的，不能存盘！", "|03"},
    };
    for (const Case& c : cases) {
        // The cases share one database, so each starts from empty tables. The costed months, rows
        // with CS = 6, go too, because the first two cases close March and the later ones would
        // otherwise be refused for that.
        for (const char* table : {"GDDIR", "P3", "MoneySheet"})
            Exec(QStringLiteral("Delete From %1").arg(QLatin1String(table)));
        Exec(QStringLiteral("Delete From SysCsTab Where CS = 6"));
        PutPurchase("000001");
        // The purchase is stored in either case. For the new sale it is a bystander, which
        // explains why one bill is expected in the end whichever document was saved.
        CKvonDocDj* doc = c.opened ? OpenBill(BILL_PURCHASE, QStringLiteral("000001")) : NewWithRow(BILL_SALE);
        ASSERT_NE(doc, nullptr) << c.name;
        if (c.opened)
            SetRow(doc, 0, {{Col::kQuantity, "5"}, {Col::kAmount, "25"}});
        // Read before the save and the other program's work. None of the four pieces of work
        // changes a line, so the same list must come back.
        const QStringList lines = Lines();

        // Arranged last, when the document is open and edited, so that the work meets this save
        // and not an earlier access.
        other->Interleave(db, c.work);
        CRecordingSink box;
        EXPECT_FALSE(doc->SaveDocument(false)) << c.name;
        EXPECT_TRUE(other->Ran()) << c.name;
        EXPECT_EQ(box.Texts(), QStringList{QString::fromUtf8(c.reason)}) << c.name;
        EXPECT_EQ(Info(doc).last(), QStringLiteral("存盘失败！")) << c.name;
        EXPECT_EQ(db->TransactionDepth(), 0);
        // Nothing of this save is stored; what the other program did stays.
        EXPECT_EQ(Bills().size(), 1) << c.name;
        EXPECT_EQ(Lines(), lines) << c.name;
        // Shows the other program's change itself: 102| after the keeper's confirmation, |03 after
        // the voucher, and a bare | where the month was closed, which marks nothing on the bill.
        EXPECT_EQ(Rows(QStringLiteral("Select coalesce(OP1, '') || '|' || coalesce(TT, '') From GDDIR")),
                  QStringList{QString::fromLatin1(c.marks)})
            << c.name;
        ExpectBooksWhole();
        other->Release();
        doc->OnCloseDocument();
    }
}

// A number the program proposed may be exchanged for the next free one, with a message; a number
// typed by the clerk may not, because the bill would then be stored under a number nobody chose.
TEST_F(GoodsBillTwoProgramsTest, AProposedNumberTakenMeanwhileGivesWayToTheNextFreeOne)
{
    PutPurchase("000001");
    // Taken while the save waits for its lock, or before the save began.
    for (bool meanwhile : {true, false}) {
        // First round: 000001 is stored, 000002 is proposed and taken during the save, and the
        // bill goes to 000003. Second round: 000004 is proposed, taken before the save begins, and
        // the bill goes to 000005.
        CKvonDocDj* doc = NewWithRow(BILL_PURCHASE);
        ASSERT_NE(doc, nullptr);
        const QString proposed = Note(doc, QStringLiteral("流水号"));
        ASSERT_EQ(proposed, meanwhile ? QStringLiteral("000002") : QStringLiteral("000004"));
        if (meanwhile)
            other->Interleave(db, [](CDaoDatabase& o) { OtherSavesPurchase(o, "000002"); });
        else
            OtherSavesPurchase(other->Db(), "000004");
        CRecordingSink box;
        ASSERT_TRUE(doc->SaveDocument(false)) << Info(doc).join(u'\n').toStdString();
        if (meanwhile) {
            EXPECT_TRUE(other->Ran());
        }
        const QString taken = meanwhile ? QStringLiteral("000002") : QStringLiteral("000004");
        const QString next = meanwhile ? QStringLiteral("000003") : QStringLiteral("000005");
        const QString said = QStringLiteral("流水号%1已被其他单据占用，本单改用流水号%2存盘！").arg(taken, next);
        EXPECT_EQ(box.Texts(), QStringList{said});
        EXPECT_TRUE(Info(doc).contains(said));
        EXPECT_EQ(Info(doc).last(), QStringLiteral("存盘成功！"));
        // The new number has to reach the screen, the stored header and the template as well as
        // the tables, or a later save of this document would work with the number it gave up.
        EXPECT_EQ(Note(doc, QStringLiteral("流水号")), next);
        EXPECT_EQ(doc->StoredHeader().m_sGNo, next);
        EXPECT_EQ(m_template->m_aQueryStrings.value(0), next);
        // The maker tells the two bills apart: 102 still owns the number that was taken, and 101
        // has the one after it.
        EXPECT_EQ(Rows(QStringLiteral("Select OP0 From GDDIR Where GNO = ?"), {taken}),
                  QStringList{QStringLiteral("102")});
        EXPECT_EQ(Rows(QStringLiteral("Select OP0 From GDDIR Where GNO = ?"), {next}),
                  QStringList{QStringLiteral("101")});
        other->Release();
        doc->OnCloseDocument();
    }
    ExpectBooksWhole();

    // A number the clerk typed is refused, nothing stored.
    CKvonDocDj* doc = NewWithRow(BILL_PURCHASE);
    // The typed 9 stands for 000009, the number the other program then stores.
    SetNote(doc, QStringLiteral("流水号"), QStringLiteral("9"));
    other->Interleave(db, [](CDaoDatabase& o) { OtherSavesPurchase(o, "000009"); });
    const QStringList lines = Lines();
    CRecordingSink box;
    EXPECT_FALSE(doc->SaveDocument(false));
    EXPECT_TRUE(other->Ran());
    EXPECT_EQ(box.Texts(), QStringList{QStringLiteral("该流水号已存在，不能存盘！")});
    EXPECT_EQ(Rows(QStringLiteral("Select OP0 From GDDIR Where GNO = '000009'")), QStringList{QStringLiteral("102")});
    EXPECT_EQ(Lines().size(), lines.size() + 1); // the other program's line only
    ExpectBooksWhole();
}

// A save replaces the whole stored bill, so it must first establish that this is still the bill
// the document was opened from or last saved as. Otherwise it would wipe out another's changes
// without a word.
TEST_F(GoodsBillTwoProgramsTest, AStoredBillChangedByAnotherSaveIsNotOverwritten)
{
    PutPurchase("000001");
    const QString changed = QStringLiteral("该单据已被其他操作修改，请重新打开！");
    // Another program saves the bill while this one is saving it.
    CKvonDocDj* doc = OpenBill(BILL_PURCHASE, QStringLiteral("000001"));
    ASSERT_NE(doc, nullptr);
    SetRow(doc, 0, {{Col::kQuantity, "5"}, {Col::kAmount, "25"}});
    // The work replaces the lines and merely loads the header to insert them under. A change of
    // lines alone must therefore be noticed as well.
    other->Interleave(db, [](CDaoDatabase& o) {
        CGoodsBillLine::DeleteLines(BILL_PURCHASE, QStringLiteral("000001"), &o);
        CGoodsBillHeader h;
        ASSERT_TRUE(h.Load(BILL_PURCHASE, QStringLiteral("000001"), &o));
        CGoodsBillLineArray lines{Line("01", "1-1", 1, 7, 35)};
        CGoodsBillLine::InsertLines(h, lines, &o);
    });
    CRecordingSink box;
    EXPECT_FALSE(doc->SaveDocument(false));
    EXPECT_TRUE(other->Ran());
    EXPECT_EQ(box.Texts(), QStringList{changed});
    EXPECT_EQ(Info(doc).mid(Info(doc).size() - 2), (QStringList{changed, QStringLiteral("存盘失败！")}));
    // Quantity 7 for 35 is the other program's line; the 5 for 25 of this document was not stored.
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("0|000001|1|7|35")});
    other->Release();
    doc->OnCloseDocument();

    // The same bill open in two windows of this program: the later save is refused.
    CKvonDocDj* first = OpenBill(BILL_PURCHASE, QStringLiteral("000001"));
    // Both documents are opened before either saves, so they start from the same stored state. The
    // first save makes the second document's state outdated, even though both use one connection.
    CKvonDocDj* second = OpenBill(BILL_PURCHASE, QStringLiteral("000001"));
    ASSERT_TRUE(first && second);
    SetRow(first, 0, {{Col::kQuantity, "3"}, {Col::kAmount, "15"}});
    SetRow(second, 0, {{Col::kQuantity, "4"}, {Col::kAmount, "20"}});
    ASSERT_TRUE(first->SaveDocument(false));
    EXPECT_TRUE(first->SaveDocument(false)); // its own save is no change of another
    box.Clear();
    EXPECT_FALSE(second->SaveDocument(false));
    EXPECT_EQ(box.Texts(), QStringList{changed});
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("0|000001|1|3|15")});
    second->OnCloseDocument();
    // Opened again, it saves.
    CKvonDocDj* again = OpenBill(BILL_PURCHASE, QStringLiteral("000001"));
    SetRow(again, 0, {{Col::kQuantity, "4"}, {Col::kAmount, "20"}});
    EXPECT_TRUE(again->SaveDocument(false));
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("0|000001|1|4|20")});
    ExpectBooksWhole();
}

// Runs refused and accepted saves one after another on the same file and checks the books after
// the steps, so that a leftover of one save would come to light in a later one.
TEST_F(GoodsBillTwoProgramsTest, BillsSavedBesideAnotherProgramLeaveTheBooksWhole)
{
    // Purchases in February and March and a sale of March; then the other
    // program closes March while this one saves an issue, a sale, a move
    // and a transfer of March; it confirms a purchase this one re-saves; and
    // both store new bills on the numbers they were offered.
    PutPurchase("000001", "101", "20260210");
    PutPurchase("000002");
    CKvonDocDj* sale = NewWithRow(BILL_SALE, "1", "3");
    ASSERT_TRUE(sale->SaveDocument(false));
    sale->OnCloseDocument();
    const auto close = [](CDaoDatabase& o) {
        MonthCosting::Close(false, 3, {{QString(), QStringLiteral("1-1"), 2.5}}, QStringLiteral("101"), &o);
    };
    for (int kind : {BILL_ISSUE, BILL_SALE, BILL_MOVE, BILL_TRANSFER}) {
        // Reopens March for each kind. The month closed by the round before would otherwise refuse
        // the bill without the work having any part in it.
        Exec(QStringLiteral("Delete From SysCsTab Where CS = 6"));
        CKvonDocDj* doc = NewWithRow(kind, "1", "3");
        ASSERT_NE(doc, nullptr);
        if (kind == BILL_MOVE)
            SetRow(doc, 0, {{Col::kTargetWarehouse, "2"}});
        other->Interleave(db, close);
        EXPECT_FALSE(doc->SaveDocument(false)) << kind;
        EXPECT_TRUE(other->Ran());
        other->Release();
        ExpectBooksWhole();
        doc->OnCloseDocument();
    }

    Exec(QStringLiteral("Delete From SysCsTab Where CS = 6"));
    // March was reopened just above, so the keeper's confirmation is the one obstacle to this
    // save.
    CKvonDocDj* doc = OpenBill(BILL_PURCHASE, QStringLiteral("000002"));
    ASSERT_NE(doc, nullptr);
    SetRow(doc, 0, {{Col::kQuantity, "6"}, {Col::kAmount, "30"}});
    other->Interleave(db, [](CDaoDatabase& o) {
        CGoodsBillHeader::SetKeeper(BILL_PURCHASE, QStringLiteral("000002"), true, QStringLiteral("102"), &o);
    });
    EXPECT_FALSE(doc->SaveDocument(false));
    other->Release();
    doc->OnCloseDocument();
    ExpectBooksWhole();

    for (int kind : {BILL_PURCHASE, BILL_SALE}) {
        CKvonDocDj* fresh = NewWithRow(kind);
        ASSERT_NE(fresh, nullptr);
        const QString offered = Note(fresh, QStringLiteral("流水号"));
        // Both values are captured by copy because the work runs later, inside SaveDocument. The
        // other program's bill takes exactly the number this document was offered, so the save has
        // to move on to the next one.
        other->Interleave(db, [kind, offered](CDaoDatabase& o) {
            CGoodsBillHeader b;
            b.m_sYw = QString::number(kind);
            b.m_sGNo = offered;
            b.m_sPt = QStringLiteral("20260316");
            b.m_sPtt = QStringLiteral("03");
            b.m_sDpy = QStringLiteral("2026");
            b.m_sOp0 = QStringLiteral("102");
            b.m_sFNo = QStringLiteral("1");
            ASSERT_TRUE(b.Insert(&o));
            const bool purchase = kind == BILL_PURCHASE;
            // A purchase line comes in with F 1 and a cost of 5. A sale line goes out with F -1
            // and cost 0, as a sale has no cost until its month is closed.
            CGoodsBillLineArray lines{Line("01", "1-1", purchase ? 1 : -1, 1, purchase ? 5 : 0, 0, purchase ? 0 : 8)};
            CGoodsBillLine::InsertLines(b, lines, &o);
            b.CreateSettlementLine(2026, &o);
        });
        EXPECT_TRUE(fresh->SaveDocument(false)) << kind;
        EXPECT_TRUE(other->Ran());
        other->Release();
        fresh->OnCloseDocument();
    }
    ExpectBooksWhole();
    // Two purchases and one sale at the start make three. The five refused saves add none, and the
    // last loop adds two bills for each of two kinds: 3 + 4 = 7.
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From GDDIR")), 7);
    // The sale made before the close was priced by it.
    EXPECT_EQ(Rows(QStringLiteral("Select MY From P3 Where YW = '1' And GNO = '000001'")),
              QStringList{QStringLiteral("2.5")});
}

// Shows each message to a function first: what the user does while the
// box is up.
class CSinkWhileShown final : public IMessageSink
{
public:
    // Installs itself as the message sink and remembers the one before. The members are set in the
    // order of their declaration, so the function is in place before the sink can receive a
    // message.
    explicit CSinkWhileShown(std::function<void()> whileShown)
        : m_whileShown(std::move(whileShown)), m_previous(SetKvMessageSink(this))
    {
    }
    // Puts the previous sink back, so sinks that overlap have to be destroyed in the reverse order
    // of their making.
    ~CSinkWhileShown() override { SetKvMessageSink(m_previous); }
    MsgAnswer Show(const KvMessage& message) override
    {
        // The text is noted before the function runs, so it is kept whatever the function does.
        // The save goes on once Ok is returned, which means that the function runs while
        // SaveDocument is still on the stack.
        texts << message.text;
        m_whileShown();
        return MsgAnswer::Ok;
    }
    QStringList texts;

private:
    std::function<void()> m_whileShown;
    // The sink to go back to; it is not owned and must outlive this one.
    IMessageSink* m_previous;
};

// CheckHeader and CheckLines both need the party, the first to accept it and the second to put its
// name in the summary. One read should serve both, yet a write from either connection must make
// the next check read again.
TEST_F(GoodsBillTwoProgramsTest, ThePartyIsReadOnceForTheChecksAndAgainAfterAnyWrite)
{
    struct Reads
    {
        int count = 0;
        // SQLite calls this as a statement starts to run and passes the prepared statement as the
        // third argument. The search includes the quotation marks, so it finds statements that
        // quote the table name and not the test's own updates, which write Frd without them.
        static int On(unsigned, void* self, void* stmt, void*)
        {
            if (QByteArray(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))).contains("\"Frd\""))
                ++static_cast<Reads*>(self)->count;
            return 0;
        }
    } reads;
    sqlite3_trace_v2(db->Handle(), SQLITE_TRACE_STMT, &Reads::On, &reads);
    CKvonDocDj* doc = NewWithRow(BILL_PURCHASE);
    ASSERT_NE(doc, nullptr);
    CGoodsBillLineArray lines;
    // Runs the two checks as one unit and returns the summary of the first line. The summary
    // contains the supplier's name, so it tells which state of the party was used, while the count
    // tells how often it was read.
    const auto check = [&] {
        reads.count = 0;
        EXPECT_EQ(doc->CheckHeader(), QString());
        doc->CheckLines(lines);
        return lines.isEmpty() ? QString() : lines[0].m_sMry;
    };
    EXPECT_EQ(check(), QStringLiteral("从甲厂购进"));
    EXPECT_EQ(reads.count, 1);
    // Renamed by the other program, by this one, or renamed and put back in
    // one transaction: read again each time.
    other->Db().Execute(QStringLiteral("Update Frd Set NA = '丙厂' Where KNO = '1'"));
    EXPECT_EQ(check(), QStringLiteral("从丙厂购进"));
    EXPECT_EQ(reads.count, 1);
    Exec(QStringLiteral("Update Frd Set NA = '丁厂' Where KNO = '1'"));
    EXPECT_EQ(check(), QStringLiteral("从丁厂购进"));
    {
        // Inside the transaction the check has to see the new name. After the rollback that name
        // was never stored, so a copy kept from the check inside would be wrong.
        CDaoTransaction tr(db);
        Exec(QStringLiteral("Update Frd Set NA = '戊厂' Where KNO = '1'"));
        EXPECT_EQ(check(), QStringLiteral("从戊厂购进"));
        tr.Rollback();
    }
    EXPECT_EQ(check(), QStringLiteral("从丁厂购进"));
    EXPECT_EQ(reads.count, 1);
    // The trace holds a pointer to reads, a local variable, and the connection is used again after
    // this test body ends, so the trace is taken off here.
    sqlite3_trace_v2(db->Handle(), 0, nullptr, nullptr);
    doc->OnCloseDocument();
}

// The checks of one save read the last costed month and the party once;
// the next save of the same document reads them again, and finds what the
// other program changed in between.
TEST_F(GoodsBillTwoProgramsTest, EachSaveReadsTheCostedMonthAndThePartyAnew)
{
    struct Reads
    {
        int costed = 0;
        int party = 0;
        // Each contains() adds 0 or 1. The patterns must match the text of the program's
        // statements: if the query for the costed month is worded differently, the count drops to
        // 0 and the test fails.
        static int On(unsigned, void* self, void* stmt, void*)
        {
            const QByteArray sql(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)));
            auto* r = static_cast<Reads*>(self);
            r->costed += sql.contains("Max(CSN) From SysCsTab");
            r->party += sql.contains("\"Frd\"");
            return 0;
        }
    };
    struct Case
    {
        const char* name;
        OtherProgram::Work work;
        const char* reason;
    };
    const Case cases[] = {
        {"the month is costed",
         [](CDaoDatabase& o) {
             MonthCosting::Close(false, 3, {{QString(), QStringLiteral("1-1"), 2.5}}, QStringLiteral("101"), &o);
         },
         "本月已计算存成本，不能再做开单业务！\n\n不能存盘！"},
        {"the supplier is no party any more",
         [](CDaoDatabase& o) { o.Execute(QStringLiteral("Update Frd Set ISGOODS = '0' Where KNO = '1'")); },
         "供货方客户代码不对！\n\n不能存盘！"},
    };
    for (const Case& c : cases) {
        // Undoes what the case before left behind, a costed March or a supplier that no longer
        // counts as one.
        Exec(QStringLiteral("Delete From SysCsTab Where CS = 6"));
        Exec(QStringLiteral("Update Frd Set ISGOODS = '1' Where KNO = '1'"));
        CKvonDocDj* doc = NewWithRow(BILL_PURCHASE);
        ASSERT_NE(doc, nullptr) << c.name;
        // Refused after every check ran: an item the catalogue lacks.
        SetRow(doc, 0, {{Col::kItemCode, "9-9"}});
        Reads reads;
        sqlite3_trace_v2(db->Handle(), SQLITE_TRACE_STMT, &Reads::On, &reads);
        CRecordingSink box;
        EXPECT_FALSE(doc->SaveDocument(false)) << c.name;
        // Taken off after the first save, so the counts below belong to that save alone.
        sqlite3_trace_v2(db->Handle(), 0, nullptr, nullptr);
        // The only row is faulty: the warning box names it.
        ASSERT_EQ(box.Texts().size(), 1) << c.name;
        EXPECT_TRUE(box.Last().startsWith(QStringLiteral("无有效记录！存盘失败！"))) << c.name;
        box.Clear();
        EXPECT_EQ(Info(doc).last(), QStringLiteral("存盘失败！")) << c.name;
        // The costed month must be read exactly once in a save, while for the party no read at all
        // passes as well.
        EXPECT_EQ(reads.costed, 1) << c.name;
        EXPECT_LE(reads.party, 1) << c.name;

        other->Interleave(db, c.work);
        // The row is put right, so the second save can be refused only for what the other program
        // has just changed. Had the first save's answers been kept, it would go through.
        SetRow(doc, 0, {{Col::kItemCode, "1-1"}});
        EXPECT_FALSE(doc->SaveDocument(false)) << c.name;
        EXPECT_TRUE(other->Ran()) << c.name;
        EXPECT_EQ(box.Texts(), QStringList{QString::fromUtf8(c.reason)}) << c.name;
        EXPECT_EQ(Count(QStringLiteral("Select Count(*) From GDDIR")), 0) << c.name;
        other->Release();
        doc->OnCloseDocument();
    }
}

// A message box can stay up for as long as the user likes. A save that showed its refusal before
// ending its transaction would block the other program for all that time.
TEST_F(GoodsBillTwoProgramsTest, TheSaveHoldsNoLockWhileItsRefusalIsShown)
{
    PutPurchase("000001");
    // The other program saves a bill while the box is up, and would fail at
    // once on a lock this program still held.
    sqlite3_busy_timeout(other->Db().Handle(), 0);
    int saved = 0;
    CSinkWhileShown sink([&] {
        // Gives 900 and then 901, a fresh number for each box. The counter rises before the
        // attempt, so it counts the boxes shown and not the bills stored.
        const QByteArray number = QByteArray::number(900 + saved++);
        // Caught here so that a failure is reported as the other program's and does not travel up
        // through the message box into the save being tested.
        try {
            CDaoTransaction tr(&other->Db(), true);
            OtherSavesPurchase(other->Db(), number.constData());
            tr.Commit();
        } catch (const CDaoException& e) {
            ADD_FAILURE() << "the other program could not save: " << e.message().toStdString();
        }
    });
    struct Case
    {
        const char* name;
        const char* note;  // a note field set before the save
        const char* value;
        const char* reason;
    };
    const Case cases[] = {
        {"an unknown supplier", "供货方名称", "77", "供货方客户代码不对！\n\n不能存盘！"},
        {"a typed number another bill has", "流水号", "1", "该流水号已存在，不能存盘！"},
    };
    for (const Case& c : cases) {
        CKvonDocDj* doc = NewWithRow(BILL_PURCHASE);
        ASSERT_NE(doc, nullptr) << c.name;
        SetNote(doc, QString::fromUtf8(c.note), QString::fromUtf8(c.value));
        // One sink serves both cases, so its texts are emptied before each save.
        sink.texts.clear();
        EXPECT_FALSE(doc->SaveDocument(false)) << c.name;
        EXPECT_EQ(sink.texts, QStringList{QString::fromUtf8(c.reason)}) << c.name;
        EXPECT_EQ(db->TransactionDepth(), 0) << c.name;
        doc->OnCloseDocument();
    }
    EXPECT_EQ(saved, 2);
    // The purchase from the start and one bill for each of the two boxes; this count, not saved,
    // shows that the other program's transactions went through.
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From GDDIR")), 3);
    ExpectBooksWhole();
}

// Texts that a lenient conversion might accept or cut short count as no number: an exponent, NaN,
// a thousands comma, full-width digits, and a letter O in place of a zero.
TEST_F(GoodsBillTwoProgramsTest, ACellThatIsNotANumberOrTooWideMakesItsRowFaulty)
{
    SetOption(1, "0"); // sales with discounts
    struct Case
    {
        int kind;
        int column;
        const char* text;
        const char* reason; // empty: the row is valid
    };
    // The widths count the digits before the decimal point. An amount may have 12, so
    // 999999999999.99 passes and 1234567890123 does not; a quantity may have 10, so 9999999999.5
    // passes and 12345678901 does not. The negative amount also clashes with quantity 2, but its
    // width is what gets reported, so the width is tested before the signs.
    const Case cases[] = {
        {BILL_PURCHASE, Col::kQuantity, "1e15", "第1行：数量不是数字！"},
        {BILL_PURCHASE, Col::kAmount, "NaN", "第1行：金额不是数字！"},
        {BILL_PURCHASE, Col::kAmount, "1,000", "第1行：金额不是数字！"},
        {BILL_PURCHASE, Col::kQuantity, "１２", "第1行：数量不是数字！"},
        {BILL_PURCHASE, Col::kTax, "abc", "第1行：税款不是数字！"},
        {BILL_SALE, Col::kDiscount, "1O", "第1行：扣率不是数字！"},
        {BILL_PURCHASE, Col::kAmount, "1234567890123", "第1行：金额超出栏宽！"},
        {BILL_PURCHASE, Col::kAmount, "-1234567890123", "第1行：金额超出栏宽！"},
        {BILL_PURCHASE, Col::kQuantity, "12345678901", "第1行：数量超出栏宽！"},
        {BILL_PURCHASE, Col::kTax, "9999999999999", "第1行：税款超出栏宽！"},
        {BILL_PURCHASE, Col::kAmount, "999999999999.99", ""},
        {BILL_PURCHASE, Col::kQuantity, "9999999999.5", ""},
        {BILL_SALE, Col::kDiscount, "100", ""},
    };
    for (const Case& c : cases) {
        CKvonDocDj* doc = NewWithRow(c.kind, "2", "10");
        ASSERT_NE(doc, nullptr);
        // Replaces or adds a single cell in a row that is otherwise valid, so the reason can come
        // from this cell alone.
        SetRow(doc, 0, {{c.column, c.text}});
        CGoodsBillLineArray lines;
        const bool faulty = *c.reason != 0;
        EXPECT_EQ(doc->CheckLines(lines), faulty ? 1 : 0) << c.text;
        EXPECT_EQ(lines.size(), faulty ? 0 : 1) << c.text;
        if (faulty) {
            EXPECT_EQ(Info(doc).last(), QString::fromUtf8(c.reason)) << c.text;
        }
        doc->OnCloseDocument();
    }

    // Saved, such a row is reported and nothing stored.
    CKvonDocDj* doc = NewWithRow(BILL_PURCHASE, "1e15", "10");
    CRecordingSink box;
    EXPECT_FALSE(doc->SaveDocument(false));
    EXPECT_EQ(Info(doc), (QStringList{QStringLiteral("文档存盘信息："), QStringLiteral("第1行：数量不是数字！"),
                                      QStringLiteral("一共有 1 行记录有问题"), QStringLiteral("无有效记录！"),
                                      QStringLiteral("存盘失败！")}));
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From GDDIR")), 0);
}

} // namespace
