/*
 * Checks the ledger of one stock item at two levels: the rows that BuildLedgerRows returns, and
 * the form that shows them. Rows run by date, each bill line changing a running balance, and total
 * rows close each month that has movements. A start month later than January folds what came
 * before into the opening row. A sale shows its amount only once its month is costed, so the
 * fixture costs January and February and leaves March open.
 */
#include "ledger_fixture.h"

#include "fake_inventory_ui.h"
#include "inventory/bills/item_ledger.h"
#include "inventory/bills/kvon_goods_doc.h"
#include "inventory/bills/ledger_kinds.h"

#include <gtest/gtest.h>

using namespace ItemLedger;

namespace {
struct Figures
{
    const char* abstract;
    double inQ, inA, outQ, outA, balQ, balA;
};
} // namespace

// The item 1-2-5: an opening balance in 01; January a purchase; February a
// sale and a purchase into 02 (both costed); March, not yet costed, a move
// from 01 to 02, a gain and a sale.
class ItemLedgerTest : public LedgerTest
{
protected:
    // Ties the template number to CKvonGoodsDoc, which is what lets the tests below cast the
    // document from OpenForm to that class.
    void InstallKinds() override { InstallKind<CKvonGoodsDoc>(TEMPLATE_ITEM_LEDGER); }
    void SetUp() override
    {
        LedgerTest::SetUp();
        // A row holds bill type, number, month, day, warehouse, item, direction, quantity and
        // amount, then for some the income and tax, and last the line number that tells the two
        // sides of the move apart.
        AddAll({
            {"", "", 1, 1, "01", "1-2-5", 1, 10, 100},
            {"0", "000001", 1, 10, "01", "1-2-5", 1, 5, 60, 0, 10.2},
            {"1", "000001", 2, 5, "01", "1-2-5", -1, 3, 30, 50, 8.5},
            {"0", "000002", 2, 6, "02", "1-2-5", 1, 2, 26, 0, 4.42},
            {"4", "000001", 3, 15, "01", "1-2-5", -1, 4, 40, 0, 0, "", 1},
            {"4", "000001", 3, 15, "02", "1-2-5", 1, 4, 40, 0, 0, "", 2},
            {"5", "000001", 3, 20, "01", "1-2-5", 1, 1, 9},
            {"1", "000002", 3, 25, "01", "1-2-5", -1, 1, 10, 15, 2.55},
            {"0", "000001", 3, 1, "01", "2", 1, 7, 7}, // another item
        });
        // March stays uncosted, so its sale takes 1 piece off the balance but shows no amount,
        // although the line stores 10.
        SetCosted(1);
        SetCosted(2);
    }
    QList<LedgerRow> Build(const char* start, const char* warehouse = "")
    {
        QList<LedgerRow> rows;
        BuildLedgerRows(QString::fromLatin1(warehouse), QStringLiteral("1-2-5"), QString::fromLatin1(start),
                        QStringLiteral("12"), &rows, QStringLiteral("02"), db);
        return rows;
    }
    static void Expect(const QList<LedgerRow>& rows, const QList<Figures>& expected)
    {
        // The sizes must agree before expected[i] is read. ASSERT leaves this function only, so
        // the caller goes on with its own checks after a mismatch.
        ASSERT_EQ(rows.size(), expected.size());
        for (int i = 0; i < rows.size(); ++i) {
            const LedgerRow& r = rows[i];
            const Figures& e = expected[i];
            const QString abstract = QString::fromUtf8(e.abstract);
            EXPECT_EQ(r.abstract, abstract) << i;
            // Opening and total rows have spaces in their titles and no bill number, bill rows the
            // reverse, so a space in the abstract tells them apart.
            EXPECT_EQ(r.billNumber.isEmpty(), abstract.contains(u' ')) << i;
            EXPECT_DOUBLE_EQ(r.inQuantity, e.inQ) << i;
            EXPECT_DOUBLE_EQ(r.inAmount, e.inA) << i;
            EXPECT_DOUBLE_EQ(r.outQuantity, e.outQ) << i;
            EXPECT_DOUBLE_EQ(r.outAmount, e.outA) << i;
            EXPECT_DOUBLE_EQ(r.balanceQuantity, e.balQ) << i;
            EXPECT_DOUBLE_EQ(r.balanceAmount, e.balA) << i;
        }
    }
};

TEST_F(ItemLedgerTest, FromMonthOneTheLinesRunFromTheOpeningBalances)
{
    // The balance amount runs 100 + 60 = 160, - 30 = 130, + 26 = 156. January has a single line
    // and gets the year's total alone; February and March have more and get the month's total as
    // well. The year's totals add up movements without the opening stock: 5 + 2 + 5 = 12 pieces
    // in.
    const QList<LedgerRow> rows = Build("01");
    Expect(rows, {
        {"期 初 余 额", 0, 0, 0, 0, 10, 100},
        {"摘要000001", 5, 60, 0, 0, 15, 160},
        {"  本 年 累 计", 5, 60, 0, 0, 15, 160},
        {"摘要000001", 0, 0, 3, 30, 12, 130},
        {"摘要000002", 2, 26, 0, 0, 14, 156},
        {"  本 月 合 计", 2, 26, 3, 30, 14, 156},
        {"  本 年 累 计", 7, 86, 3, 30, 14, 156},
        // The move's incoming line first; uncosted, the sale has no amount.
        {"摘要000001", 4, 40, 0, 0, 18, 196},
        {"摘要000001", 0, 0, 4, 40, 14, 156},
        {"摘要000001", 1, 9, 0, 0, 15, 165},
        {"摘要000002", 0, 0, 1, 0, 14, 165},
        {"  本 月 合 计", 5, 49, 5, 40, 14, 165},
        {"  本 年 累 计", 12, 135, 8, 70, 14, 165},
    });
    EXPECT_EQ(rows[0].billDate, QStringLiteral("20260101"));
    EXPECT_EQ(rows[2].billDate, QStringLiteral("20260131"));
    EXPECT_EQ(rows[7].kind, QStringLiteral("4"));
    EXPECT_EQ(rows[7].warehouse, QStringLiteral("02"));
    // Income and tax on sales only, the tax with the line's sign.
    EXPECT_DOUBLE_EQ(rows[3].income, 50);
    EXPECT_DOUBLE_EQ(rows[3].tax, -8.5);
    // The purchase stores a tax of 10.2, which must not appear.
    EXPECT_DOUBLE_EQ(rows[1].tax, 0);
    EXPECT_DOUBLE_EQ(rows[6].income, 50);
}

TEST_F(ItemLedgerTest, ALaterStartGivesTheSameBalances)
{
    // From March: the opening balances in the in column, the stock after
    // February as the balance.
    QList<LedgerRow> rows = Build("03");
    ASSERT_FALSE(rows.isEmpty());
    // The in columns repeat the year's opening 10 and 100, while the balance has January and
    // February worked in: 10 + 5 - 3 + 2 = 14.
    Expect(rows.mid(0, 1), {{"期 初 余 额", 10, 100, 0, 0, 14, 156}});
    // The opening row also brings along the income and tax of February's sale, which lies before
    // the start.
    EXPECT_DOUBLE_EQ(rows[0].income, 50);
    EXPECT_DOUBLE_EQ(rows[0].tax, -8.5);
    EXPECT_DOUBLE_EQ(rows.last().balanceAmount, 165);
    // The uncosted move, gain and sale count alike before the start month.
    for (const char* start : {"04", "12"}) {
        rows = Build(start);
        // Nothing moves from April on, so only the opening row is left. March's sale has lowered
        // the quantity to 14 but not the amount, as in the run from January.
        ASSERT_EQ(rows.size(), 1) << start;
        EXPECT_DOUBLE_EQ(rows[0].balanceQuantity, 14) << start;
        EXPECT_DOUBLE_EQ(rows[0].balanceAmount, 165) << start;
    }
}

TEST_F(ItemLedgerTest, AWarehouseLeavesOutTheOthersLinesAndOpening)
{
    QList<LedgerRow> rows = Build("01", "02");
    // Purchase, total, move, total: each month has one line here, and 02 has no opening stock, so
    // no opening row comes first. The balance ends at 2 + 4 = 6 pieces and 26 + 40 = 66.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].billNumber, QStringLiteral("000002"));
    EXPECT_DOUBLE_EQ(rows.last().balanceQuantity, 6);
    EXPECT_DOUBLE_EQ(rows.last().balanceAmount, 66);
    rows = Build("03", "02");
    Expect(rows.mid(0, 1), {{"期 初 余 额", 0, 0, 0, 0, 2, 26}});
    // Nothing at all: no line.
    LedgerRow opening;
    EXPECT_EQ(GetLedgerOpening(QString(), QStringLiteral("1-10"), QStringLiteral("01"), &opening,
                               QStringLiteral("02"), db), 0);
}

TEST_F(ItemLedgerTest, StoredTextsShowTrimmedAndSortByTheirTrimmedBillNumbers)
{
    // Two bills of one day, the second's number stored after a space and its
    // summary between spaces and a tab: the trimmed numbers give the order.
    AddAll({
        {"0", "00001", 5, 3, "01", "1-10", 1, 1, 10},
        {"0", "00002", 5, 3, "01", "1-10", 1, 2, 20},
    });
    // A space sorts before the digits, so the stored ' 00002' would come ahead of '00001'; only
    // the trimmed number keeps the bills in order.
    db->Execute(QStringLiteral("Update P3 Set GNO = ' ' || GNO, MRY = '  ' || MRY || ' ' || char(9) "
                               "Where KNO = '1-10' And GNO = '00002'"));
    QList<LedgerRow> rows;
    BuildLedgerRows(QString(), QStringLiteral("1-10"), QStringLiteral("01"), QStringLiteral("12"), &rows,
                    QStringLiteral("02"), db);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].billNumber, QStringLiteral("00001"));
    EXPECT_EQ(rows[1].billNumber, QStringLiteral("00002"));
    EXPECT_EQ(rows[1].abstract, QStringLiteral("摘要00002"));
    EXPECT_EQ(rows[1].billDate, QStringLiteral("20260503"));
    EXPECT_DOUBLE_EQ(rows[1].balanceQuantity, 3);
    EXPECT_EQ(rows[2].abstract, kMonthAbstract);
}

TEST_F(ItemLedgerTest, TheLedgerFormShowsPricesOnlyForCostedMonthsAndMarksTotals)
{
    CKvDoc* doc = OpenForm(TEMPLATE_ITEM_LEDGER, 0, {QStringLiteral("1-2-5")});
    ASSERT_NE(doc, nullptr);
    // These are the 13 rows that the run from January gives, so the row numbers below are those of
    // the first test.
    ASSERT_EQ(doc->GetRowCount(), 13);
    using C = CKvonGoodsDoc;
    EXPECT_EQ(Cell(doc, 0, C::Abstract), QStringLiteral("期 初 余 额"));
    EXPECT_EQ(Cell(doc, 0, C::BalancePrice).toDouble(), 10);
    EXPECT_EQ(Cell(doc, 3, C::OutPrice).toDouble(), 10);
    EXPECT_EQ(Cell(doc, 3, C::Month), QStringLiteral("02"));
    EXPECT_EQ(Cell(doc, 3, C::Day), QStringLiteral("05"));
    // March: the move keeps its amount but shows no price; the sale shows
    // its quantity only.
    EXPECT_EQ(Cell(doc, 7, C::InAmount).toDouble(), 40);
    EXPECT_EQ(Cell(doc, 7, C::InPrice), QString());
    EXPECT_EQ(Cell(doc, 10, C::OutQuantity).toDouble(), 1);
    EXPECT_EQ(Cell(doc, 10, C::OutAmount), QString());
    EXPECT_EQ(Cell(doc, 10, C::BalancePrice), QString());
    // The opening and total lines are marked on their numbers only.
    const int quantity = doc->GetShownColumnIndex(C::BalanceQuantity);
    // Marks are kept one character per shown column, so a field has to be turned into its position
    // first.
    EXPECT_EQ(doc->Rows().mark(0)[quantity], u'1');
    EXPECT_EQ(doc->Rows().mark(0)[doc->GetShownColumnIndex(C::Abstract)], u'0');
    EXPECT_EQ(doc->Rows().mark(1)[quantity], u'0');

    auto* ledger = static_cast<CKvonGoodsDoc*>(doc);
    QString words;
    ASSERT_TRUE(ledger->FormatNoteField(QStringLiteral("存货前导"), words));
    EXPECT_EQ(words, QStringLiteral("存货：(1-2-5)螺钉"));
    ASSERT_TRUE(ledger->FormatNoteField(QStringLiteral("参考成本"), words));
    EXPECT_EQ(words, QStringLiteral("参考成本：        1.50"));
    ASSERT_TRUE(ledger->FormatNoteField(QStringLiteral("时间"), words));
    EXPECT_EQ(words, QStringLiteral("时间：2026 年01 月至 12 月"));
}

TEST_F(ItemLedgerTest, AClassCodeAsksForTheItem)
{
    int asked = 0;
    CFakeInventoryUi ui;
    ui.askItemLedger = [&](CKvonGoodsDoc&, CKvonGoodsDoc::Query& q) {
        ++asked;
        q.item = QStringLiteral("1-10");
        q.startMonth = q.endMonth = QStringLiteral("04");
        // Declined at the first question, so OpenForm gives no document; accepted at the second.
        return asked > 1;
    };
    EXPECT_EQ(OpenForm(TEMPLATE_ITEM_LEDGER, 0, {QStringLiteral("1-2")}), nullptr);
    EXPECT_EQ(asked, 1);
    CKvDoc* doc = OpenForm(TEMPLATE_ITEM_LEDGER, 0, {QStringLiteral("1-99")});
    ASSERT_NE(doc, nullptr);
    // No movement: one empty line; one month in the title.
    EXPECT_EQ(doc->GetRowCount(), 1);
    EXPECT_EQ(static_cast<CKvonGoodsDoc*>(doc)->TitleText(), QStringLiteral("时间：2026 年04 月"));
    // The answers replace the code passed in: start month, end month, warehouse and item, with
    // 1-10 in place of 1-99.
    EXPECT_EQ(doc->GetDocTemplate()->m_aQueryStrings,
              (QStringList{"04", "04", "", "1-10"}));
}

// The ledger of an unchanged book is answered as read before; whatever is
// written to the file, by this program or another, shows at the next open:
// the lines, the item, the notes' captions and the stored layout.
TEST_F(ItemLedgerTest, TheNextOpenSeesEveryWriteOfThisProgramOrAnother)
{
    using C = CKvonGoodsDoc;
    CDaoDatabase other;
    other.Open(db->GetName());
    const auto open = [this] { return static_cast<C*>(OpenForm(TEMPLATE_ITEM_LEDGER, 0, {QStringLiteral("1-2-5")})); };
    const auto balance = [](C* doc) { return Cell(doc, doc->GetRowCount() - 1, C::BalanceQuantity).toDouble(); };
    const auto lead = [](C* doc) {
        QString words;
        doc->FormatNoteField(QStringLiteral("存货前导"), words);
        return words;
    };
    C* doc = open();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(balance(doc), 14);
    // Nothing was written in between, so this open must give the same figures as the first.
    doc = open();
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(balance(doc), 14);
    EXPECT_EQ(lead(doc), QStringLiteral("存货：(1-2-5)螺钉"));

    // day gives each round values of its own: names ending in 1 and 2, nTopNum 3 and 4. A value
    // left over from the first round can't pass for the second round's write.
    int day = 0;
    for (CDaoDatabase* by : {db, &other}) {
        SCOPED_TRACE(by == db ? "this program" : "another program");
        const double before = balance(doc);
        Add({"0", "000009", 4, ++day, "01", "1-2-5", 1, 2, 20}, by);
        doc = open();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(balance(doc), before + 2);

        const QString name = QStringLiteral("螺钉%1").arg(day);
        by->Execute(QStringLiteral("Update CH Set NA = ? Where KNO = '1-2-5'"), {name});
        doc = open();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(lead(doc), QStringLiteral("存货：(1-2-5)") + name);

        const QStringList captions{QStringLiteral("产地%1").arg(day)};
        // Each kind of write is followed by its own open, so a stale part can't be hidden by a
        // refresh that a different write set off.
        TestBook(by).DescriptionList(11, captions);
        doc = open();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->NoteCaptions(), captions);

        by->Execute(QStringLiteral("Update KvFormList Set nTopNum = ? Where nFlag = ?"), {2 + day, TEMPLATE_ITEM_LEDGER});
        doc = open();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(doc->FormTemplate().nTopNum, 2 + day);
    }
}
