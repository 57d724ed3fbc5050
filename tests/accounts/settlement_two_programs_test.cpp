/*
 * Runs a save of a settlement bill against changes made by a second connection to the same year
 * file. A test prepares a document, hands the other connection its work through Interleave, and
 * then calls SaveDocument, during which that work is done. The results are judged from the message
 * sink, the document's own notes and the rows left in the tables. The checks under the write lock
 * must see the other side's changes: a conflicting save is refused, except that a number the
 * program itself proposed is replaced by a free one.
 */
#include "settlement_doc_fixture.h"

#include "core/app/message_sink.h"
#include "other_program.h"

#include <memory>

namespace {

using C = CKvonDocMoney;

// Two programs on one year file: this one saves settlement bills through the
// document, the other works on its own connection while the save waits for
// the write lock its checks and its store run under (OtherProgram).
class SettlementTwoProgramsTest : public SettlementDocTest
{
protected:
    void SetUp() override
    {
        SettlementDocTest::SetUp();
        PutGoodsBill(0, "000012", "20260305", "1", 1000);
        PutSettlement(0, "000001", "20260310", "1", "101", {{"000012", 100}});
        // Opened last, once the goods bill and settlement 000001 that the tests rely on are in the
        // file.
        other = std::make_unique<OtherProgram>(file);
    }
    void TearDown() override
    {
        // The second connection has to be gone before the base fixture takes down what it set up.
        other.reset();
        SettlementDocTest::TearDown();
    }
    // A new payable bill of supplier 1 paying 5 on goods bill 12.
    CKvonDocMoney* NewPayment(const char* paid = "5")
    {
        CKvonDocMoney* doc = NewBill(0);
        EXPECT_NE(doc, nullptr);
        // EXPECT does not stop the function, so the null pointer is turned away here before it is
        // used.
        if (!doc)
            return nullptr;
        SetNote(doc, QStringLiteral("收款方名称"), QStringLiteral("1"));
        SetRow(doc, 0, {{C::kGoodsNo, "12"}, {C::kAccountCode, "0001"}, {C::kPaidNow, paid}});
        return doc;
    }
    // The other program stores a payable bill of that number.
    static void OtherSavesPayment(CDaoDatabase& o, const QString& number)
    {
        CSettlementHeader h;
        h.m_sYw = QStringLiteral("0");
        h.m_sJt = QStringLiteral("20260311");
        h.m_sJtt = QStringLiteral("03");
        // Operator 104 and the amount 40 differ from what the document under test would store, so
        // the rows show which side wrote them.
        h.m_sJNo = number;
        h.m_sFNo = QStringLiteral("1");
        h.m_sOp2 = QStringLiteral("104");
        ASSERT_TRUE(h.Insert(&o));
        CSettlementLine l;
        l.m_sKNo = QStringLiteral("0001");
        l.m_sPy = QStringLiteral("2026");
        l.m_sGNo = QStringLiteral("000012");
        l.m_nF = 1;
        l.m_dMy = 40;
        CSettlementLine::Insert(h, l, &o);
    }
    QStringList Bills()
    {
        // In SQL a null part makes the whole joined text null, hence the coalesce for bills
        // without a voucher.
        return Rows(QStringLiteral("Select JNo||'|'||Op2||'|'||coalesce(TT, '') From MoneySheetDir Order By JNo"));
    }
    QStringList Lines()
    {
        // Leaves out the lines generated from goods bills, which have an empty JNo.
        return Rows(QStringLiteral("Select JNo||'|'||printf('%.2f', MY) From MoneySheet Where JNo <> '' Order By JNo"));
    }

    std::unique_ptr<OtherProgram> other;
    CRecordingSink m_sink;
};

TEST_F(SettlementTwoProgramsTest, AVoucherMadeMeanwhileKeepsTheBillAsBooked)
{
    CKvonDocMoney* doc = OpenBill(0, QStringLiteral("000001"));
    ASSERT_NE(doc, nullptr);
    SetRow(doc, 0, {{C::kPaidNow, "150"}});
    // Has to be set up before SaveDocument, since the work runs while that call waits; Ran() then
    // proves that it really took place.
    other->Interleave(db, [](CDaoDatabase& o) {
        o.Execute(QStringLiteral("Update MoneySheetDir Set TT = '03', CER = '0007', Op3 = '104' Where JNo = '000001'"));
    });
    EXPECT_FALSE(doc->SaveDocument(false));
    EXPECT_TRUE(other->Ran());
    EXPECT_EQ(m_sink.Texts(), QStringList{QStringLiteral("该文档是只读的，不能存盘！")});
    EXPECT_EQ(Info(doc).last(), QStringLiteral("存盘失败！"));
    // The voucher and the original operator stand, the amount is still 100.00 rather than 150.00,
    // and nothing is logged for the refused save.
    EXPECT_EQ(Bills(), QStringList{QStringLiteral("000001|101|03")});
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("000001|100.00")});
    EXPECT_TRUE(Logged().isEmpty());
}

TEST_F(SettlementTwoProgramsTest, AProposedNumberTakenMeanwhileGivesWayToTheNextFreeOne)
{
    CKvonDocMoney* doc = NewPayment();
    // Bill 000001 is stored by the fixture, so 000002 is the number proposed, and the one the
    // other program then takes.
    ASSERT_EQ(Note(doc, QStringLiteral("流水号")), QStringLiteral("000002"));
    other->Interleave(db, [](CDaoDatabase& o) { OtherSavesPayment(o, QStringLiteral("000002")); });
    ASSERT_TRUE(doc->SaveDocument(false)) << Info(doc).join(u'\n').toStdString();
    EXPECT_TRUE(other->Ran());
    const QString said = QStringLiteral("流水号000002已被其他单据占用，本单改用流水号000003存盘！");
    EXPECT_EQ(m_sink.Texts(), QStringList{said});
    EXPECT_TRUE(Info(doc).contains(said));
    EXPECT_EQ(Note(doc, QStringLiteral("流水号")), QStringLiteral("000003"));
    EXPECT_EQ(Bills(), (QStringList{QStringLiteral("000001|101|"), QStringLiteral("000002|104|"),
                                    QStringLiteral("000003|101|")}));
    // The log must carry the number finally used, not the one first proposed.
    EXPECT_EQ(Logged(), QStringList{QStringLiteral("804:操作 000003")});
    other->Release();

    // A number asked for (the largest plus one) is the program's too; a
    // typed one is refused.
    C::EntryResult r;
    CKvonDocMoney* asked = NewPayment();
    ASSERT_TRUE(asked->FillSerialNumber(false, r));
    ASSERT_EQ(Note(asked, QStringLiteral("流水号")), QStringLiteral("000004"));
    // Written directly between asking and saving, without Interleave: 000004 was free when asked
    // for but is taken by the time of the save, which moves on to 000005.
    OtherSavesPayment(other->Db(), QStringLiteral("000004"));
    ASSERT_TRUE(asked->SaveDocument(false));
    EXPECT_EQ(asked->StoredHeader().m_sJNo, QStringLiteral("000005"));

    CKvonDocMoney* typed = NewPayment();
    // Typed by the user, so the program may not swap it for another; "9" collides with the stored
    // form 000009.
    SetNote(typed, QStringLiteral("流水号"), QStringLiteral("9"));
    other->Interleave(db, [](CDaoDatabase& o) { OtherSavesPayment(o, QStringLiteral("000009")); });
    // Drops the messages of the earlier saves so that only the refusal is compared.
    m_sink.Clear();
    EXPECT_FALSE(typed->SaveDocument(false));
    EXPECT_EQ(m_sink.Texts(), QStringList{QStringLiteral("该流水号已存在，不能存盘！")});
    // One line of 40.00, the other program's; the refused bill left none of its own.
    EXPECT_EQ(Lines().filter(QStringLiteral("000009")), QStringList{QStringLiteral("000009|40.00")});
}

// The document was read when the line held 100.00, so saving it over the 300.00 written since
// would silently undo that change. The way out is to open the bill again and repeat the edit.
TEST_F(SettlementTwoProgramsTest, AStoredBillChangedByAnotherSaveIsNotOverwritten)
{
    CKvonDocMoney* doc = OpenBill(0, QStringLiteral("000001"));
    ASSERT_NE(doc, nullptr);
    SetRow(doc, 0, {{C::kPaidNow, "150"}});
    other->Interleave(
        db, [](CDaoDatabase& o) { o.Execute(QStringLiteral("Update MoneySheet Set MY = 300 Where JNo = '000001'")); });
    EXPECT_FALSE(doc->SaveDocument(false));
    EXPECT_TRUE(other->Ran());
    EXPECT_EQ(m_sink.Texts(), QStringList{QStringLiteral("该单据已被其他操作修改，请重新打开！")});
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("000001|300.00")});
    other->Release();
    doc->OnCloseDocument();

    CKvonDocMoney* again = OpenBill(0, QStringLiteral("000001"));
    SetRow(again, 0, {{C::kPaidNow, "150"}});
    EXPECT_TRUE(again->SaveDocument(false));
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("000001|150.00")});
}

// An amount must be plain digits with an optional decimal part: exponents, thousands separators
// and full-width digits are rejected. Twelve digits before the point still fit, thirteen do not.
TEST_F(SettlementTwoProgramsTest, APaidAmountThatIsNotANumberOrTooWideMakesItsRowFaulty)
{
    const char* const cases[][2] = {
        {"1e3", "第1行：本次实付金额不是数字！"},
        {"1,000", "第1行：本次实付金额不是数字！"},
        {"１０", "第1行：本次实付金额不是数字！"},
        {"1234567890123", "第1行：本次实付金额超出栏宽！"},
        {"999999999999.99", ""},
    };
    for (const auto& c : cases) {
        CKvonDocMoney* doc = NewPayment(c[0]);
        CSettlementLineArray lines;
        const bool faulty = *c[1] != 0;
        // The header has to pass first, so that the fault found next belongs to the row alone.
        ASSERT_EQ(doc->CheckHeader(), QString());
        // Returns the number of faulty rows; such a row is reported and left out of lines.
        EXPECT_EQ(doc->CheckLines(lines), faulty ? 1 : 0) << c[0];
        EXPECT_EQ(lines.size(), faulty ? 0 : 1) << c[0];
        if (faulty) {
            EXPECT_EQ(Info(doc).last(), QString::fromUtf8(c[1])) << c[0];
        }
        doc->OnCloseDocument();
    }
}

} // namespace
