/*
 * Checks how a settlement bill document comes up and behaves before it is saved: a new bill's
 * defaults, a stored bill's computed cells, the read-only state, the column headings and the texts
 * of amounts. Tests store bills directly in the tables, open or create a CKvonDocMoney of kind 0
 * (payable) or 1 (receivable), and read the result back through its cells, notes and header. Typed
 * notes reach the header through ExchangeNoteFields, which copies in the direction its argument
 * names.
 */
#include "settlement_doc_fixture.h"

namespace {

class SettlementBillDocTest : public SettlementDocTest
{
};

TEST_F(SettlementBillDocTest, NewPayableBillIsDatedTodayWithTheFirstFreeNumberAndABlankRowOfTheYear)
{
    PutSettlement(0, "000001", "20260301", "1", "101", {});
    PutSettlement(0, "000002", "20260301", "1", "101", {});
    // Leaving out 000003 makes a gap, which the new bill must take rather than 000005.
    PutSettlement(0, "000004", "20260301", "1", "101", {});
    CKvonDocMoney* doc = NewBill(0);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("应付账款结算单"));
    EXPECT_EQ(doc->FormTemplate().m_aHeadNotes[0].sWords, QStringLiteral("收款方："));
    EXPECT_EQ(Note(doc, QStringLiteral("结算年")) + Note(doc, QStringLiteral("结算月")) + Note(doc, QStringLiteral("结算日")),
              QStringLiteral("20260315"));
    EXPECT_EQ(Note(doc, QStringLiteral("流水号")), QStringLiteral("000003"));
    ASSERT_EQ(doc->GetRowCount(), 1);
    EXPECT_EQ(CellText(doc, 0, CKvonDocMoney::kGoodsYear), QStringLiteral("2026"));
    EXPECT_EQ(doc->OperatorText(), QStringLiteral("%1(101)").arg(app.GetEnv().GetOperatorName()));
    EXPECT_FALSE(doc->IsReadOnlyNow());
    // The receivable bill names the other side and counts its own numbers.
    CKvonDocMoney* receivable = NewBill(1);
    EXPECT_EQ(receivable->FormTemplate().m_aHeadNotes[0].sWords, QStringLiteral("付款方："));
    EXPECT_EQ(receivable->FormTemplate().m_aHeadNotes[1].sNote, QStringLiteral("付款方名称"));
    EXPECT_EQ(Note(receivable, QStringLiteral("流水号")), QStringLiteral("000001"));
}

TEST_F(SettlementBillDocTest, TwentyNinthOfFebruaryIsCarriedIntoTheDataYearAsTheTwentyEighth)
{
    // Today's month and day are put into the data year 2026, which has no 29 February, so an
    // unadjusted 20260229 would fail CheckDate. The day drops to 28 and the month string stays 02.
    m_today = QDate(2028, 2, 29);
    CKvonDocMoney* doc = NewBill(0);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->BillHeader().m_sJt, QStringLiteral("20260228"));
    EXPECT_EQ(doc->CheckDate(), QString());
    EXPECT_EQ(doc->QueryStrings()[1], QStringLiteral("02"));
}

TEST_F(SettlementBillDocTest, NoteFieldsTypeIntoTheHeaderPadded)
{
    CKvonDocMoney* doc = NewBill(0);
    // A December date with a two-digit day makes sure that typing 7 replaces just the month:
    // 20261213 becomes 20260713.
    doc->EditBillHeader().m_sJt = QStringLiteral("20261213");
    doc->ExchangeNoteFields(CKvonDocMoney::kToFields);
    SetNote(doc, QStringLiteral("结算月"), QStringLiteral("7"));
    SetNote(doc, QStringLiteral("流水号"), QStringLiteral("3"));
    SetNote(doc, QStringLiteral("收款方名称"), QStringLiteral("2-1"));
    doc->ExchangeNoteFields(CKvonDocMoney::kToDocument);
    EXPECT_EQ(doc->BillHeader().m_sJt, QStringLiteral("20260713"));
    EXPECT_EQ(doc->BillHeader().m_sJNo, QStringLiteral("000003"));
    EXPECT_EQ(doc->BillHeader().m_sFNo, QStringLiteral("2-1"));
    // Zero counts as no number and gives an empty text, not 000000.
    SetNote(doc, QStringLiteral("流水号"), QStringLiteral("0"));
    doc->ExchangeNoteFields(CKvonDocMoney::kToDocument);
    EXPECT_EQ(doc->BillHeader().m_sJNo, QString());
}

TEST_F(SettlementBillDocTest, ReadOnlyForAnotherOperatorsBillAndForABookedOne)
{
    struct Case
    {
        const char* op;
        const char* tt;
        bool readOnly;
    };
    const Case cases[] = {{"102", "", true}, {"101", "05", true}, {"101", "", false}};
    int n = 1;
    for (const Case& c : cases) {
        // The byte array must outlive the PutSettlement call, which takes a plain pointer into it.
        const QByteArray number = CSettlementHeader::FormatNumber(n++).toLatin1();
        PutSettlement(0, number.constData(), "20260310", "1", c.op, {}, c.tt);
        CKvonDocMoney* doc = OpenBill(0, QString::fromLatin1(number));
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->UpdateReadOnly(), c.readOnly) << c.op << c.tt;
    }
    // A stored bill that has gone is saved anew.
    CKvonDocMoney* doc = OpenBill(0, QStringLiteral("000001"));
    // 000001 belongs to operator 102 and was read-only in the first case; once its header row is
    // gone the open document turns writable.
    Exec(QStringLiteral("Delete From MoneySheetDir"));
    EXPECT_FALSE(doc->UpdateReadOnly());
}

TEST_F(SettlementBillDocTest, StoredLineShowsDueSettledBeforeAndPaidNow)
{
    PutGoodsBill(0, "000012", "20260305", "1", 1000);
    PutSettlement(0, "000001", "20260310", "1", "101", {{"000012", 200}});
    PutSettlement(0, "000002", "20260312", "1", "104", {{"000012", 300}});
    CKvonDocMoney* doc = OpenBill(0, QStringLiteral("000002"));
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetRowCount(), 1);
    EXPECT_EQ(CellText(doc, 0, CKvonDocMoney::kGoodsNo), QStringLiteral("000012"));
    EXPECT_EQ(CellText(doc, 0, CKvonDocMoney::kAccountName), QStringLiteral("现金"));
    EXPECT_EQ(CellText(doc, 0, CKvonDocMoney::kDue), QStringLiteral("1000"));
    // The bill's own 300 is left out of the settled amount, so the 200 of 000001 remains.
    EXPECT_EQ(CellText(doc, 0, CKvonDocMoney::kSettledBefore), QStringLiteral("200"));
    EXPECT_EQ(CellText(doc, 0, CKvonDocMoney::kPaidNow), QStringLiteral("300"));
    EXPECT_EQ(doc->OperatorText(), QStringLiteral("出纳甲(104)"));
    EXPECT_EQ(doc->ShownPartyName(), QStringLiteral("甲厂"));
}

TEST_F(SettlementBillDocTest, HiddenAccountNameColumnKeepsTheNameInTheRowsExtraText)
{
    PutGoodsBill(0, "000012", "20260305", "1", 1000);
    PutSettlement(0, "000001", "20260310", "1", "101", {{"000012", 200}});
    CKvonDocMoney* first = NewBill(0);
    // A copy is taken because it is edited and saved after first has been closed and must not be
    // used any more.
    CFormTemplate t = first->FormTemplate();
    const int accountName = first->FindColumn(CKvonDocMoney::kAccountName, &t);
    first->OnCloseDocument(); // the document is gone now
    t.m_aColumns[accountName].nType = CKvonDocMoney::kAccountName;
    t.Save();
    CKvonDocMoney* doc = OpenBill(0, QStringLiteral("000001"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetShownColumnIndex(CKvonDocMoney::kAccountName), -1);
    // The extra text sits one cell past the last shown column, at index ShownCount().
    EXPECT_EQ(doc->Rows().cell(0, doc->Columns().ShownCount()), QStringLiteral("现金"));
    // Typed codes too.
    SetRow(doc, 1, {{CKvonDocMoney::kAccountCode, "1"}});
    doc->OnAccountCodeChanged(1);
    EXPECT_EQ(CellText(doc, 1, CKvonDocMoney::kAccountCode), QStringLiteral("0001"));
    EXPECT_EQ(doc->Rows().cell(1, doc->Columns().ShownCount()), QStringLiteral("现金"));
}

TEST_F(SettlementBillDocTest, HeadingWordsForOneAndFourHeadingRows)
{
    CKvonDocMoney* doc = NewBill(0);
    const auto words = [](const CFormTemplate& t) {
        QStringList out;
        // Each heading becomes "first column,first row-last column,last row words", counted from
        // 1.
        for (const CFormTopWord& w : t.m_aTopWords)
            out << QStringLiteral("%1,%2-%3,%4 %5").arg(w.nCol1).arg(w.nRow1).arg(w.nCol2).arg(w.nRow2).arg(w.sWords);
        return out;
    };
    CFormTemplate one = doc->FormTemplate();
    one.nTopNum = 1;
    doc->SetDefaultTopWords(one);
    EXPECT_EQ(words(one), (QStringList{"1,1-1,1 存货单年度", "2,1-2,1 存货单号", "3,1-3,1 付款账户代码",
                                       "4,1-4,1 付款账户名称", "5,1-5,1 应付金额", "6,1-6,1 已付金额",
                                       "7,1-7,1 本次实付金额"}));
    CFormTemplate four = doc->FormTemplate();
    four.nTopNum = 4;
    // With four rows, two pairs of columns get a shared heading in rows 1-2 above their own words
    // in rows 3-4; the amount columns span all four rows.
    doc->SetDefaultTopWords(four);
    EXPECT_EQ(words(four), (QStringList{"1,1-2,2 货  单", "1,3-1,4 年度", "2,3-2,4 单号", "3,1-4,2 货币资金账户",
                                        "3,3-3,4 代码", "4,3-4,4 名称", "5,1-5,4 应付金额", "6,1-6,4 已付金额",
                                        "7,1-7,4 本次实\\付金额"}));
}

TEST_F(SettlementBillDocTest, AmountTextsDropTrailingZerosOrKeepTwoDecimals)
{
    EXPECT_EQ(CKvonDocMoney::AmountText(1200.0), QStringLiteral("1200"));
    EXPECT_EQ(CKvonDocMoney::AmountText(12.5), QStringLiteral("12.5"));
    EXPECT_EQ(CKvonDocMoney::AmountText(0.0), QString());
    // A decimals argument fixes the number of places: 100 keeps its zeros, and 1234567.891 is cut
    // to 1234567.89.
    EXPECT_EQ(CKvonDocMoney::AmountText(100.0, 2), QStringLiteral("100.00"));
    EXPECT_EQ(CKvonDocMoney::AmountText(1234567.891, 2), QStringLiteral("1234567.89"));
}

} // namespace
