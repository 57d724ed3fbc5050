/*
 * Checks what happens while a clerk fills in a settlement bill: looking up goods bills and
 * accounts, changing the party, generating lines and numbering the bill. Most tests write a cell
 * or head field and then call the matching handler themselves. The handler fills the dependent
 * cells and reports a fault through a mark on the cell, a beep or message in EntryResult, or a
 * line in the document's info list. Amounts depend on the party in the head, so that is set before
 * any row.
 */
#include "settlement_doc_fixture.h"

namespace {

using C = CKvonDocMoney;

class SettlementEntryTest : public SettlementDocTest
{
protected:
    void SetUp() override
    {
        SettlementDocTest::SetUp();
        // 000007 has 1000 due and 200 settled, so 800 is open; 000008 serves as the other
        // supplier's bill.
        PutGoodsBill(0, "000007", "20260305", "1", 1000);
        PutSettlement(0, "000001", "20260310", "1", "101", {{"000007", 200}});
        PutGoodsBill(0, "000008", "20260306", "2-1", 800);
    }
    CKvonDocMoney* Bill(const char* party)
    {
        CKvonDocMoney* doc = NewBill(0);
        // The field has to hold the party before rows are looked up, because a wrong head blocks
        // the look-up.
        SetNote(doc, QStringLiteral("收款方名称"), QString::fromLatin1(party));
        doc->OnPartyChanged(QString::fromLatin1(party));
        return doc;
    }
    static bool PartyMarked(CKvonDocMoney* doc)
    {
        // FindNoteField returns the field's row and position through its reference arguments;
        // Marks gives one character per field of that row, '1' for a marked one.
        int row = 0, position = 0;
        bool tail = false;
        doc->FindNoteField(doc->PartyFieldName(), row, position, tail);
        return doc->HeadNotes().Marks(row)[position] == u'1';
    }
    static QString Amounts(CKvonDocMoney* doc, int row)
    {
        // Number, due, settled before, paid now and mark joined by bars: "000007|1000|200|800|0"
        // is an unmarked row with 800 to pay.
        return CellText(doc, row, C::kGoodsNo) + QLatin1Char('|') + CellText(doc, row, C::kDue) + QLatin1Char('|')
               + CellText(doc, row, C::kSettledBefore) + QLatin1Char('|') + CellText(doc, row, C::kPaidNow)
               + QLatin1Char('|') + QString::number(doc->IsMarked(row, C::kGoodsNo));
    }
};

TEST_F(SettlementEntryTest, TypedGoodsBillNumberIsPaddedAndLookedUp)
{
    CKvonDocMoney* doc = Bill("1");
    struct Case
    {
        const char* typed;
        const char* now; // the paid-now cell before
        const char* shown;
        bool beep;
    };
    // An empty paid-now cell is filled with due less settled, 1000 - 200 = 800; a typed 300 stays.
    const Case cases[] = {
        {"7", "", "000007|1000|200|800|0", false},
        {"7", "300", "000007|1000|200|300|0", false}, // paid now kept
        {"0", "", "||||0", false},                   // no look-up
        {"9", "", "000009||||1", true},
        {"8", "", "000008||||1", true}, // another supplier's bill
    };
    for (const Case& c : cases) {
        // Due and settled are not reset between passes, so the empty cells expected for "0" show
        // that the handler clears what the "7" before it filled in.
        SetRow(doc, 0, {{C::kGoodsNo, c.typed}, {C::kPaidNow, c.now}});
        Info(doc);
        const int before = int(Info(doc).size());
        const C::EntryResult r = doc->OnGoodsBillChanged(0);
        EXPECT_EQ(Amounts(doc, 0), QString::fromLatin1(c.shown)) << c.typed;
        EXPECT_EQ(r.beep, c.beep) << c.typed;
        EXPECT_EQ(Info(doc).mid(before), c.beep ? QStringList{"输入的货单号不存在!"} : QStringList()) << c.typed;
    }
    // The year is part of the bill's key.
    SetRow(doc, 0, {{C::kGoodsYear, "2025"}, {C::kGoodsNo, "7"}, {C::kPaidNow, ""}});
    EXPECT_TRUE(doc->OnGoodsBillChanged(0).beep);
}

TEST_F(SettlementEntryTest, WrongHeaderBlocksTheLookUpAndMarksTheNumber)
{
    // 2 is a group and no valid payee. The head is checked before the number is touched, so 7
    // stays unpadded in the marked cell.
    CKvonDocMoney* doc = Bill("2");
    SetRow(doc, 0, {{C::kGoodsNo, "7"}});
    doc->OnGoodsBillChanged(0);
    EXPECT_EQ(Info(doc).last(), QStringLiteral("收款方客户代码不对！不能读出该单！"));
    EXPECT_EQ(Amounts(doc, 0), QStringLiteral("7||||1"));
}

TEST_F(SettlementEntryTest, AccountCodeIsPaddedAndNamed)
{
    CKvonDocMoney* doc = Bill("1");
    // Each entry holds the typed code, the code afterwards, the account name and "1" where a beep
    // and a mark are due. Zero empties the cell without a fault.
    const char* const cases[][4] = {{"1", "0001", "现金", "0"}, {"9999", "9999", "", "1"}, {"0", "", "", "0"}};
    for (const auto& c : cases) {
        SetRow(doc, 0, {{C::kAccountCode, c[0]}});
        const C::EntryResult r = doc->OnAccountCodeChanged(0);
        EXPECT_EQ(CellText(doc, 0, C::kAccountCode), QString::fromLatin1(c[1]));
        EXPECT_EQ(CellText(doc, 0, C::kAccountName), QString::fromUtf8(c[2]));
        EXPECT_EQ(r.beep, c[3][0] == '1') << c[0];
        EXPECT_EQ(doc->IsMarked(0, C::kAccountCode), c[3][0] == '1') << c[0];
    }
}

TEST_F(SettlementEntryTest, NewPartyRecomputesEveryRowAndKeepsPaidNow)
{
    CKvonDocMoney* doc = Bill("1");
    SetRow(doc, 0, {{C::kGoodsNo, "7"}});
    SetRow(doc, 1, {{C::kGoodsNo, "8"}, {C::kPaidNow, "50"}});
    doc->RecomputeAllRows();
    EXPECT_EQ(Amounts(doc, 0), QStringLiteral("000007|1000|200|800|0"));
    EXPECT_EQ(Amounts(doc, 1), QStringLiteral("000008|||50|1"));
    SetNote(doc, QStringLiteral("收款方名称"), QStringLiteral("2-1"));
    // The beep comes from row 0, whose 000007 is not a bill of 2-1. Its 800 stays although it was
    // computed for the old party, because a filled paid-now cell is left alone.
    const C::EntryResult r = doc->OnPartyChanged(QStringLiteral("2-1"));
    EXPECT_TRUE(r.beep);
    EXPECT_FALSE(PartyMarked(doc));
    EXPECT_EQ(doc->ShownPartyName(), QStringLiteral("乙厂"));
    EXPECT_EQ(Amounts(doc, 0), QStringLiteral("000007|||800|1"));
    EXPECT_EQ(Amounts(doc, 1), QStringLiteral("000008|800||50|0"));
    // An unknown party: no name, the field marked, every number marked.
    doc->OnPartyChanged(QStringLiteral("9"));
    EXPECT_EQ(doc->ShownPartyName(), QString());
    EXPECT_TRUE(PartyMarked(doc));
    EXPECT_TRUE(doc->IsMarked(0, C::kGoodsNo));
    EXPECT_TRUE(doc->IsMarked(1, C::kGoodsNo));
    // A group is named but marked.
    doc->OnPartyChanged(QStringLiteral("2"));
    EXPECT_EQ(doc->ShownPartyName(), QStringLiteral("乙组"));
    EXPECT_TRUE(PartyMarked(doc));
}

TEST_F(SettlementEntryTest, AutomaticGenerationFillsTheBlankRowsAndAppendsTheUnsettledBillsWithTwoDecimals)
{
    PutGoodsBill(0, "000009", "20260307", "1", 300);
    PutSettlement(0, "000002", "20260311", "1", "101", {{"000009", 300}}); // settled
    PutGoodsBill(0, "000010", "20260308", "1", 100);
    PutSettlement(0, "000003", "20260311", "1", "101", {{"000010", 99.9999995}}); // within 1e-6
    PutGoodsBill(0, "000011", "20260320", "1", 70); // after the bill's date
    PutGoodsBill(0, "000003", "20250620", "1", 40, "2025"); // an opening balance
    CKvonDocMoney* doc = Bill("1");
    C::EntryResult r;
    // Of supplier 1's five goods bills, two are both unsettled and dated no later than the bill's
    // 15 March; the 2025 one comes first.
    EXPECT_EQ(doc->AutoGenerate(r), 2);
    EXPECT_TRUE(r.message.isEmpty());
    // The new bill's blank first row takes the first bill.
    ASSERT_EQ(doc->GetRowCount(), 2);
    EXPECT_EQ(CellText(doc, 0, C::kGoodsYear) + QLatin1Char('|') + Amounts(doc, 0),
              QStringLiteral("2025|000003|40.00||40.00|0"));
    EXPECT_EQ(CellText(doc, 1, C::kGoodsYear) + QLatin1Char('|') + Amounts(doc, 1),
              QStringLiteral("2026|000007|1000.00|200.00|800.00|0"));
    // Twice appends twice.
    EXPECT_EQ(doc->AutoGenerate(r), 2);
    EXPECT_EQ(doc->GetRowCount(), 4);

    CKvonDocMoney* nothing = Bill("2-1");
    // This puts the bill on 1 March, before 000008 of 6 March, the one goods bill of 2-1.
    SetNote(nothing, QStringLiteral("结算日"), QStringLiteral("1"));
    EXPECT_EQ(nothing->AutoGenerate(r), 0);
    EXPECT_EQ(r.message, QStringLiteral("无此客户的待结算货单！"));
    EXPECT_EQ(nothing->GetRowCount(), 1);
    CKvonDocMoney* wrong = Bill("");
    EXPECT_EQ(wrong->AutoGenerate(r), 0);
    EXPECT_EQ(r.message, QStringLiteral("收款方客户代码不对！"));
}

TEST_F(SettlementEntryTest, SerialNumbersFirstFreeOrAfterTheLargest)
{
    PutSettlement(0, "000002", "20260310", "1", "101", {});
    PutSettlement(0, "000004", "20260310", "1", "101", {});
    CKvonDocMoney* doc = Bill("1");
    C::EntryResult r;
    // false takes the largest number plus one, 4 + 1; true takes the first gap, 3, as SetUp stored
    // 000001.
    ASSERT_TRUE(doc->FillSerialNumber(false, r));
    EXPECT_EQ(Note(doc, QStringLiteral("流水号")), QStringLiteral("000005"));
    ASSERT_TRUE(doc->FillSerialNumber(true, r));
    EXPECT_EQ(Note(doc, QStringLiteral("流水号")), QStringLiteral("000003"));
    SetNote(doc, QStringLiteral("流水号"), QStringLiteral("12"));
    doc->OnSerialNoChanged();
    EXPECT_EQ(Note(doc, QStringLiteral("流水号")), QStringLiteral("000012"));
    // 2027 lies outside the year file, so no number can be made and the field keeps 000012.
    SetNote(doc, QStringLiteral("结算年"), QStringLiteral("2027"));
    EXPECT_FALSE(doc->FillSerialNumber(true, r));
    EXPECT_EQ(r.message, QStringLiteral("时间不在本年度内\n无法产生流水号！"));
    EXPECT_EQ(Info(doc).mid(Info(doc).size() - 2), (QStringList{"时间不在本年度内", "无法产生流水号！"}));
    EXPECT_EQ(Note(doc, QStringLiteral("流水号")), QStringLiteral("000012"));
}

TEST_F(SettlementEntryTest, PartyInformationLines)
{
    Exec(QStringLiteral("Update FRD Set FNO = '2121', NT0 = '北街1号' Where YW = '0' And KNO = '1'"));
    CKvonDocMoney* doc = Bill("1");
    // The first caption labels the party's NT0 text, which gives the line 地址：北街1号.
    doc->SetPartyNoteCaptions(QStringList{QStringLiteral("地址")});
    bool found = false;
    const QStringList lines = doc->PartyInfo(QStringLiteral("1"), found);
    EXPECT_TRUE(found);
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"代码：1", "名称：甲厂", "会计科目：2121", "地址：北街1号"}));
    doc->PartyInfo(QStringLiteral("9"), found);
    EXPECT_FALSE(found);
}

} // namespace
