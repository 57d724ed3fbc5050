#include "ledger_fixture.h"

#include "accounts/frd.h"
#include "accounts/yue_fa_doc.h"
#include "core/calendar/local_date.h"
#include "fake_accounts_ui.h"

#include <QDate>

#include <optional>

#include <sqlite3.h>

namespace {

using Doc = CYueFaDoc;

// The table with the direction column of the opening balance hidden.
class NoOpeningSideDoc : public CYueFaDoc
{
public:
    int GetColumnShowMode(CFormTemplate& t, int column) override
    {
        return t.m_aColumns.value(column).Id() == OpeningSide ? 0 : CYueFaDoc::GetColumnShowMode(t, column);
    }
};

// The table with its amount columns set otherwise: the debit turnover
// without decimals, the credit turnover in hundreds with one decimal and,
// when asked, the closing balance computed by a column formula (a third of
// the debit turnover).
class OwnDecimalsDoc : public CYueFaDoc
{
public:
    explicit OwnDecimalsDoc(bool formula) : m_formula(formula) {}
    void SetDefaultColumns(CFormTemplate& t) override
    {
        CYueFaDoc::SetDefaultColumns(t);
        for (CFormColumn& c : t.m_aColumns) {
            if (c.Id() == Debit)
                c.nLess = c.nMore = 0;
            if (c.Id() == Credit) {
                c.nLess = c.nMore = 1;
                c.sFormula = QStringLiteral("贷方发生额/NUMBER/RIGHT/10/-2");
            }
            if (c.Id() == Closing && m_formula)
                c.sFormula = QStringLiteral("期末余额/NUMBER/RIGHT/12//#c4/3");
        }
    }

private:
    bool m_formula;
};

// The table with the debit turnover's decimals as the test has them set
// when it is opened (its class the same whatever they are).
class DebitDecimalsDoc : public CYueFaDoc
{
public:
    explicit DebitDecimalsDoc(const int* decimals) : m_decimals(decimals) {}
    void OnTemplateLoaded(CFormTemplate& t) override
    {
        for (CFormColumn& c : t.m_aColumns)
            if (c.Id() == Debit)
                c.nLess = c.nMore = *m_decimals;
    }

private:
    const int* m_decimals;
};

class BalanceTableTest : public LedgerTest
{
protected:
    void InstallKinds() override
    {
        for (int id : {ChMFormKinds::kPayables, ChMFormKinds::kReceivables})
            Install(id, [this]() -> std::unique_ptr<CKvDoc> {
                if (hideOpeningSide)
                    return std::make_unique<NoOpeningSideDoc>();
                if (ownDecimals)
                    return std::make_unique<OwnDecimalsDoc>(*ownDecimals);
                if (debitDecimals >= 0)
                    return std::make_unique<DebitDecimalsDoc>(&debitDecimals);
                return std::make_unique<Doc>();
            });
    }
    void SetUp() override
    {
        m_previousClock = SetKvToday([] { return QDate(2026, 2, 15); });
        LedgerTest::SetUp();
        ui.askBalanceQuery = [this](CDaoDatabase*, Doc::Query& q) {
            shown.append(q);
            if (!answer)
                return false;
            q = *answer;
            return true;
        };
    }
    void TearDown() override
    {
        LedgerTest::TearDown();
        SetKvToday(m_previousClock);
    }
    Doc* Table(int templateId, const char* code, int nextLevel, int dropIdle, const char* start = "20260201",
               const char* end = "20260228")
    {
        answer = Doc::Query{QString(), QString::fromLatin1(start), QString::fromLatin1(end), QString::fromLatin1(code),
                            nextLevel, dropIdle};
        auto* doc = dynamic_cast<Doc*>(Open(templateId));
        if (!doc)
            ADD_FAILURE() << sink.Last().toStdString();
        return doc;
    }
    static QStringList Figures(const Doc* doc)
    {
        return Cells(doc, {Doc::Code, Doc::OpeningSide, Doc::Opening, Doc::Debit, Doc::Credit, Doc::ClosingSide,
                           Doc::Closing});
    }
    // The customers' group 01 with 01-1 (a sale in the period), 01-2 (no
    // rows) and 01-3 (a sale before the period only), and the customer 02.
    void Customers()
    {
        Party(1, "01", "华东", false);
        Party(1, "01-1", "甲店");
        Party(1, "01-2", "乙店");
        Party(1, "01-3", "丙店");
        Party(1, "02", "丁店");
        Line({"1", "20260210", "", "01-1", "", "2026", "000001", 1, 500});
        Line({"1", "20260110", "", "01-3", "", "2026", "000002", 1, 80});
        Line({"1", "20260301", "", "02", "", "2026", "000003", 1, 60});
    }

    std::optional<Doc::Query> answer;
    CFakeAccountsUi ui;
    QList<Doc::Query> shown;
    bool hideOpeningSide = false;
    std::optional<bool> ownDecimals; // with the closing balance's formula
    int debitDecimals = -1;          // when set, DebitDecimalsDoc
    std::function<QDate()> m_previousClock;
};

} // namespace

TEST_F(BalanceTableTest, NextLevelListsTheGroupsPartiesAndDropsTheIdleOnes)
{
    Customers();
    Doc* doc = Table(ChMFormKinds::kReceivables, "01", 1, 0);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->ShownPartyName(), QStringLiteral("华东"));
    EXPECT_TRUE(doc->ShowsTotals());
    EXPECT_EQ(Figures(doc), (QStringList{"01-1|平||500||借|500", "01-2|平||||平|", "01-3|借|80|||借|80"}));

    Doc* idle = Table(ChMFormKinds::kReceivables, "01", 1, 1);
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(Figures(idle), QStringList{"01-1|平||500||借|500"});
}

TEST_F(BalanceTableTest, NextLevelRowsComeInTheCataloguesOrderOfChildren)
{
    // Groups before parties, each by the number of their own segment, then
    // by code; at the top and below a group.
    for (const char* code : {"10", "2", "02", "9", "002"})
        Party(0, code, "厂");
    for (const char* code : {"30", "4"})
        Party(0, code, "组", false);
    for (const char* code : {"4-12", "4-3", "4-20", "4-1"})
        Party(0, code, "分厂");
    for (const auto& [group, expected] : {std::pair<const char*, QStringList>{"", {"4", "30", "002", "02", "2", "9",
                                                                                  "10"}},
                                          {"4", {"4-1", "4-3", "4-12", "4-20"}}}) {
        Doc* doc = Table(ChMFormKinds::kPayables, group, 1, 0);
        ASSERT_NE(doc, nullptr);
        QStringList codes, catalogue;
        for (int r = 0; r < doc->GetRowCount(); ++r)
            codes << doc->RowCode(r);
        EXPECT_EQ(codes, expected) << group;
        // The same order as the catalogue's own ordered select.
        CKvDataArray children;
        CFrd(0, QString::fromLatin1(group)).SelectAll(db, &children, kvWhereChildren);
        for (const CKvData& c : children)
            catalogue << c.Text(CFrd::kCode);
        EXPECT_EQ(codes, catalogue) << group;
    }
}

TEST_F(BalanceTableTest, AllLevelsIndentsRollsUpAndHasNoTotalsRow)
{
    Customers();
    Party(1, "01-1-1", "甲店一部");
    Line({"1", "20260211", "", "01-1-1", "", "2026", "000004", 1, 20});
    Doc* doc = Table(ChMFormKinds::kReceivables, "", 0, 0);
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->ShowsTotals());
    EXPECT_EQ(Figures(doc), (QStringList{"01|借|80|520||借|600", "01-1|平||520||借|520", "01-1-1|平||20||借|20",
                                         "01-2|平||||平|", "01-3|借|80|||借|80", "02|平||||平|"}));
    // The name column is hidden by default: the names, indented two blanks
    // per level, are the rows' extra texts.
    QStringList names;
    for (const QStringList& row : doc->Rows())
        names << row.value(doc->Columns().ShownCount() + Doc::ExtraName);
    EXPECT_EQ(names, (QStringList{"华东", "  甲店", "    甲店一部", "  乙店", "  丙店", "丁店"}));
}

TEST_F(BalanceTableTest, ASupplierAcrossThePeriod)
{
    Party(0, "1", "甲厂");
    Line({"0", "20260105", "", "1", "", "2026", "000001", -1, 1000});
    Line({"0", "20260210", "000001", "1", "0001", "2026", "000001", 1, 400});
    // After the period: not counted.
    Line({"0", "20260305", "000002", "1", "0001", "2026", "000001", 1, 100});
    Doc* doc = Table(ChMFormKinds::kPayables, "", 1, 0);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Figures(doc), QStringList{"1|贷|1000|400||贷|600"});
    EXPECT_EQ(Cells(doc, {Doc::OpeningCredit, Doc::ClosingDebit, Doc::ClosingCredit}), QStringList{"-|-|-"});
    const QStringList& row = doc->Rows().row(0);
    EXPECT_EQ(row.mid(doc->Columns().ShownCount()), (QStringList{"甲厂", "-1000", "-600"}));

    hideOpeningSide = true;
    Doc* signedDoc = Table(ChMFormKinds::kPayables, "", 1, 0);
    ASSERT_NE(signedDoc, nullptr);
    EXPECT_EQ(Figures(signedDoc), QStringList{"1|-|-1000|400||贷|600"});
}

TEST_F(BalanceTableTest, AmountsAsTheirColumnsShowThem)
{
    Party(0, "1", "甲厂");
    Line({"0", "20260105", "", "1", "", "2026", "000001", -1, 1000});
    Line({"0", "20260210", "000001", "1", "0001", "2026", "000001", 1, 1234.5});
    Line({"0", "20260212", "", "1", "", "2026", "000002", -1, 987.65});
    // Written as the rows are built: the debit rounded to whole yuan, the
    // credit in hundreds, the closing balance at two decimals.
    ownDecimals = false;
    Doc* doc = Table(ChMFormKinds::kPayables, "", 1, 0);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(Figures(doc), QStringList{"1|贷|1000|1235|9.9|贷|753.15"});
    EXPECT_EQ(doc->Rows().row(0).mid(doc->Columns().ShownCount()), (QStringList{"甲厂", "-1000", "-753.15"}));
    // A column formula reads the amounts as built, before their columns'
    // decimals apply: a third of 1234.5, not of 1235.
    Party(1, "2", "乙店");
    Line({"1", "20260210", "", "2", "", "2026", "000003", 1, 1234.5});
    ownDecimals = true;
    Doc* computed = Table(ChMFormKinds::kReceivables, "", 1, 0);
    ASSERT_NE(computed, nullptr);
    EXPECT_EQ(Figures(computed), QStringList{"2|平||1235||借|411.5"});
}

// The rows of an unchanged book are taken as built before only for the same
// layout: the same columns shown, one column's decimals changed between
// the opens.
TEST_F(BalanceTableTest, RowsBuiltBeforeServeTheSameLayoutOnly)
{
    Party(0, "1", "甲厂");
    Line({"0", "20260210", "000001", "1", "0001", "2026", "000001", 1, 1234.5});
    QStringList debits;
    for (int decimals : {2, 0, 2}) {
        debitDecimals = decimals;
        Doc* doc = Table(ChMFormKinds::kPayables, "", 1, 0);
        ASSERT_NE(doc, nullptr);
        debits << Cells(doc, {Doc::Debit});
    }
    EXPECT_EQ(debits, (QStringList{"1234.5", "1235", "1234.5"}));
}

TEST_F(BalanceTableTest, TheTotalsOfTheRowsShown)
{
    Customers();
    Doc* doc = Table(ChMFormKinds::kReceivables, "01", 1, 0);
    ASSERT_NE(doc, nullptr);
    const QStringList totals = doc->ComputeTotals(0, doc->GetRowCount());
    QStringList shown;
    for (int id : {Doc::OpeningSide, Doc::Opening, Doc::Debit, Doc::Credit, Doc::ClosingSide, Doc::Closing})
        shown << totals.value(doc->GetShownColumnIndex(id));
    EXPECT_EQ(shown, (QStringList{"借", "80.00", "500.00", "", "借", "580.00"}));
    EXPECT_EQ(doc->ComputeTotals(0, 0).value(doc->GetShownColumnIndex(Doc::OpeningSide)), QStringLiteral("平"));

    // Totals of thousands and more keep their separators, as the body
    // cells show them.
    Line({"1", "20260212", "", "01-2", "", "2026", "000005", 1, 1234567.891});
    Line({"1", "20260213", "", "01-2", "", "2026", "000006", -1, 1000});
    Doc* large = Table(ChMFormKinds::kReceivables, "01", 1, 0);
    ASSERT_NE(large, nullptr);
    const QStringList big = large->ComputeTotals(0, large->GetRowCount());
    EXPECT_EQ(big.value(large->GetShownColumnIndex(Doc::Debit)), QStringLiteral("1,235,067.89"));
    EXPECT_EQ(big.value(large->GetShownColumnIndex(Doc::Credit)), QStringLiteral("1,000.00"));
    EXPECT_EQ(big.value(large->GetShownColumnIndex(Doc::Closing)), QStringLiteral("1,234,147.89"));
}

TEST_F(BalanceTableTest, BackAndDrillDown)
{
    Customers();
    Party(1, "01-1-1", "甲店一部");
    Doc* doc = Table(ChMFormKinds::kReceivables, "", 1, 0);
    ASSERT_NE(doc, nullptr);
    // The top level: no way back; 02 has nothing below it.
    EXPECT_EQ(doc->RowCode(0), QStringLiteral("01"));
    EXPECT_FALSE(doc->CanGoBack(0));
    EXPECT_EQ(doc->GoBack(0), -1);
    EXPECT_FALSE(doc->CanDrillDown(1));
    EXPECT_FALSE(doc->DrillDown(1));
    EXPECT_TRUE(doc->CanDrillDown(0));

    ASSERT_TRUE(doc->DrillDown(0));
    EXPECT_EQ(doc->PartyCode(), QStringLiteral("01"));
    ASSERT_TRUE(doc->DrillDown(0));
    EXPECT_EQ(doc->PartyCode(), QStringLiteral("01-1"));
    EXPECT_EQ(Figures(doc), QStringList{"01-1-1|平||||平|"});
    // Back to 01 with its row 01-1 current, then to the top with 01 current.
    EXPECT_EQ(doc->GoBack(0), 0);
    EXPECT_EQ(doc->PartyCode(), QStringLiteral("01"));
    ASSERT_TRUE(doc->CanGoBack(2));
    EXPECT_EQ(doc->GoBack(2), 0);
    EXPECT_EQ(doc->PartyCode(), QString());
}

TEST_F(BalanceTableTest, DrillDownIsOfferedAsTheCatalogueWasWhenTheRowsWereBuilt)
{
    Customers();
    Doc* doc = Table(ChMFormKinds::kReceivables, "", 1, 0);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->RowCode(1), QStringLiteral("02"));
    EXPECT_TRUE(doc->CanDrillDown(0));
    EXPECT_FALSE(doc->CanDrillDown(1));
    // Parties added below 02 and the last one below 01 removed: the offer
    // stays as the rows show the catalogue, the command itself reads it now.
    Party(1, "02-1", "丁店一部");
    db->Execute(QStringLiteral("Delete From FRD Where YW = '1' And KNO Like '01-%'"));
    EXPECT_TRUE(doc->CanDrillDown(0));
    EXPECT_FALSE(doc->CanDrillDown(1));
    EXPECT_FALSE(doc->DrillDown(0));
    EXPECT_EQ(doc->PartyCode(), QString());
    // Built again, the rows answer from the catalogue as it is.
    doc->BuildRows();
    ASSERT_EQ(doc->RowCode(1), QStringLiteral("02"));
    EXPECT_FALSE(doc->CanDrillDown(0));
    EXPECT_TRUE(doc->CanDrillDown(1));
    ASSERT_TRUE(doc->DrillDown(1));
    EXPECT_EQ(doc->PartyCode(), QStringLiteral("02"));
    EXPECT_EQ(doc->RowCode(0), QStringLiteral("02-1"));
}

TEST_F(BalanceTableTest, BackFromADeepRowInAllLevelsGoesToTheParentOfTheGroupShown)
{
    Customers();
    Party(1, "01-1-1", "甲店一部");
    Party(1, "01-1-1-1", "甲店一部一组");
    Doc* doc = Table(ChMFormKinds::kReceivables, "01-1", 0, 0);
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->RowCode(1), QStringLiteral("01-1-1-1"));
    // Not to 01-1-1 (the parent of the row's parent) but to 01, the group
    // above 01-1, with the row of 01-1 current.
    const int row = doc->GoBack(1);
    EXPECT_EQ(doc->PartyCode(), QStringLiteral("01"));
    ASSERT_GE(row, 0);
    EXPECT_EQ(doc->RowCode(row), QStringLiteral("01-1"));
}

TEST_F(BalanceTableTest, TheQueryStringsAndTheDateLine)
{
    // Nothing saved: the business month of today's month, the top level,
    // next level, idle parties kept.
    Doc* doc = Table(ChMFormKinds::kPayables, "", 0, 1, "20260301", "20260331");
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].kind, QStringLiteral("0"));
    EXPECT_EQ(QStringList({shown[0].start, shown[0].end, shown[0].partyCode}),
              (QStringList{"20260201", "20260228", ""}));
    EXPECT_EQ(shown[0].nextLevel, 1);
    EXPECT_EQ(shown[0].dropIdle, 0);
    EXPECT_EQ(module->FindTemplate(ChMFormKinds::kPayables)->m_aQueryStrings,
              (QStringList{"20260301", "20260331", "", "0", "1"}));
    QString words;
    ASSERT_TRUE(doc->FormatNoteField(QStringLiteral("日期"), words));
    EXPECT_EQ(words, QStringLiteral("2026年03月01日至2026年03月31日"));
    EXPECT_EQ(doc->FormTemplate().sFna, QStringLiteral("应付账款余额及发生额表"));

    // Cancel: nothing opens.
    answer.reset();
    EXPECT_EQ(Open(ChMFormKinds::kReceivables), nullptr);
}

TEST_F(BalanceTableTest, TheHeadingWordsOfTheDefaultLayout)
{
    Doc* doc = Table(ChMFormKinds::kPayables, "", 1, 0);
    ASSERT_NE(doc, nullptr);
    QStringList words;
    for (const CFormTopWord& w : doc->FormTemplate().m_aTopWords)
        words << QStringLiteral("%1,%2-%3,%4 %5").arg(w.nCol1).arg(w.nRow1).arg(w.nCol2).arg(w.nRow2).arg(w.sWords);
    // Shown: code, opening side and balance, debit, credit, closing side
    // and balance; the name column is hidden.
    EXPECT_EQ(words, (QStringList{"1,1-1,2 账    户", "2,1-3,2 期初余额", "4,1-5,1 发  生  额", "4,2-4,2 借方",
                                  "5,2-5,2 贷方", "6,1-7,2 期末余额"}));
}

// The same question of an unchanged book is answered as read before;
// whatever is written to the file, by this program or another, shows at the
// next build: the figures, the parties and their names, the group's name.
TEST_F(BalanceTableTest, TheNextBuildSeesEveryWriteOfThisProgramOrAnother)
{
    Customers();
    CDaoDatabase other;
    other.Open(db->GetName());
    const auto names = [](const Doc* doc) {
        QStringList out;
        for (const QStringList& row : doc->Rows())
            out << row.value(doc->Columns().ShownCount() + Doc::ExtraName);
        return out;
    };
    Doc* doc = Table(ChMFormKinds::kReceivables, "01", 1, 0);
    ASSERT_NE(doc, nullptr);
    Doc* again = Table(ChMFormKinds::kReceivables, "01", 1, 0);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(Figures(again), Figures(doc));
    EXPECT_EQ(names(again), (QStringList{"甲店", "乙店", "丙店"}));
    EXPECT_FALSE(again->CanDrillDown(0));

    for (CDaoDatabase* by : {db, &other}) {
        SCOPED_TRACE(by == db ? "this program" : "another program");
        const bool here = by == db;
        TestBook(by).SettlementRow({"1", "20260220", "", "01-2", "", "2026", here ? "000005" : "000006", 1, 7});
        doc = Table(ChMFormKinds::kReceivables, "01", 1, 0);
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(Figures(doc).value(1), here ? QStringLiteral("01-2|平||7||借|7") : QStringLiteral("01-2|平||14||借|14"));

        by->Execute(QStringLiteral("Update FRD Set NA = ? Where YW = '1' And KNO = '01-3'"),
                    {here ? QStringLiteral("丙店甲") : QStringLiteral("丙店乙")});
        by->Execute(QStringLiteral("Update FRD Set NA = ? Where YW = '1' And KNO = '01'"),
                    {here ? QStringLiteral("华东甲") : QStringLiteral("华东乙")});
        TestBook(by).Party(1, here ? QStringLiteral("01-4") : QStringLiteral("01-5"), QStringLiteral("新店"));
        // A party below the first row, added by one and removed by the other.
        if (here)
            TestBook(by).Party(1, QStringLiteral("01-1-1"), QStringLiteral("甲店一部"));
        else
            by->Execute(QStringLiteral("Delete From FRD Where YW = '1' And KNO = '01-1-1'"));
        doc->BuildRows();
        EXPECT_EQ(doc->CanDrillDown(0), here);
        EXPECT_EQ(doc->ShownPartyName(), here ? QStringLiteral("华东甲") : QStringLiteral("华东乙"));
        EXPECT_EQ(names(doc), here ? (QStringList{"甲店", "乙店", "丙店甲", "新店"})
                                   : (QStringList{"甲店", "乙店", "丙店乙", "新店", "新店"}));
    }
}

// The rows and the view's page settings are read under one lock of the year
// file; an open that fails while reading leaves no lock behind, so another
// program can write at once.
TEST_F(BalanceTableTest, AnOpenThatFailsReadingLeavesTheFileFreeForAnotherWriter)
{
    Customers();
    db->Execute(QStringLiteral("Alter Table MoneySheet Rename To MoneySheetAway"));
    answer = Doc::Query{QString(), QStringLiteral("20260201"), QStringLiteral("20260228"), QStringLiteral("01"), 1, 0};
    EXPECT_EQ(Open(ChMFormKinds::kReceivables), nullptr);
    EXPECT_TRUE(sqlite3_get_autocommit(db->Handle()));
    CDaoDatabase other;
    other.Open(db->GetName());
    EXPECT_NO_THROW(TestBook(&other).Party(1, QStringLiteral("03"), QStringLiteral("戊店")));

    db->Execute(QStringLiteral("Alter Table MoneySheetAway Rename To MoneySheet"));
    ASSERT_NE(Table(ChMFormKinds::kReceivables, "01", 1, 0), nullptr);
    EXPECT_TRUE(sqlite3_get_autocommit(db->Handle()));
}
