/*
 * Runs the steps that carry one year's books into the next, from a 2025 database into the 2026
 * year file, and compares the rows that result. A test fills both databases, then hands a step and
 * a query on the target to a helper that runs the step twice, so a carry-forward that doubled or
 * altered rows on repetition would fail. The progress lines gathered in the first run are compared
 * as well, because they show which keys the step visited even where it stored nothing. The last
 * test runs no step and looks only at which ones the module offers after installation.
 */
#include "../catalogue/inventory_fixture.h"

#include "accounts/ch_m_data_type.h"
#include "accounts/settlement_line.h"
#include "inventory/bills/ch_year_end_steps.h"

namespace {

// The year file 2026 (target) with the inventory and current-accounts
// tables, and the previous year's file 2025 (source) beside it.
class YearEndStepsTest : public InventoryYearTest
{
protected:
    void AddModules() override
    {
        // The accounts type is initialized before it is moved into the application, which owns it
        // from then on.
        InventoryYearTest::AddModules();
        auto accounts = std::make_unique<CChMDataType>();
        accounts->Initialize();
        app.AddDataType(std::move(accounts));
    }
    void SetUp() override
    {
        // The base goes first: the source file is created in its folder, and its tables come from
        // the same application object.
        InventoryYearTest::SetUp();
        source.Create(folder + QStringLiteral("/2025.chd"));
        CDaoTransaction tr(&source);
        app.CreateYearFileTables(&source);
        app.InsertInitialRows(&source, 2025);
        tr.Commit();
    }
    // Writes to last year's file; the inherited Exec writes to the new year's.
    void Src(const QString& sql, const QVariantList& params = {}) { source.Execute(sql, params); }

    // Runs a step twice and checks that the second run changes nothing.
    template <typename Step>
    QStringList RunTwice(Step step, const QString& select)
    {
        // A test may run several steps in turn, so the lines of the one before are dropped.
        progress.clear();
        EXPECT_TRUE(step(&source, db, [this](const QString& t) { progress << t; }));
        const QStringList first = Rows(select);
        // The second run gets an empty callback, so progress keeps the first run's lines only.
        EXPECT_TRUE(step(&source, db, {}));
        EXPECT_EQ(Rows(select), first) << "a second run changed the target";
        return first;
    }

    CDaoDatabase source;
    QStringList progress;
};

void AddNode(CDaoDatabase* db, const char* code, const char* name, const char* isGoods)
{
    // CLAS is the depth of the code, its dashes plus one: 1 gives 1, 1-1 gives 2.
    db->Execute(QStringLiteral("Insert Into CH (KNO, NA, ISGOODS, CLAS, NT0) Values (?, ?, ?, ?, ?)"),
                {QString::fromLatin1(code), QString::fromUtf8(name), QString::fromLatin1(isGoods),
                 int(QString::fromLatin1(code).count(u'-')) + 1, QStringLiteral("注") + QString::fromLatin1(code)});
}

} // namespace

TEST_F(YearEndStepsTest, CatalogueIsCopiedIntoAnEmptyTargetAndMergedIntoAFilledOne)
{
    AddNode(&source, "1", "五金", "0");
    AddNode(&source, "1-1", "螺钉", "1");
    AddNode(&source, "2", "油漆", "1");
    ASSERT_EQ(Count(QStringLiteral("Select Count(*) From CH")), 0);
    const QString select = QStringLiteral("Select KNO, NA, ISGOODS, CLAS, NT0 From CH Order By KNO");
    EXPECT_EQ(RunTwice(ChYearEndSteps::CarryForwardCatalogue, select),
              (QStringList{"1|五金|0|1|注1", "1-1|螺钉|1|2|注1-1", "2|油漆|1|1|注2"}));
    EXPECT_EQ(progress, (QStringList{"结转存货目录：1", "结转存货目录：1-1", "结转存货目录：2"}));

    // A filled target keeps its own nodes; missing ones are added node by node.
    Exec(QStringLiteral("Delete From CH"));
    // The names differ from the source's, so a step that overwrote existing nodes would show up in
    // the result.
    AddNode(db, "1", "新五金", "0");
    AddNode(db, "1-1", "新螺钉", "1");
    AddNode(&source, "1-2", "螺母", "1");
    EXPECT_EQ(RunTwice(ChYearEndSteps::CarryForwardCatalogue, select),
              (QStringList{"1|新五金|0|1|注1", "1-1|新螺钉|1|2|注1-1", "1-2|螺母|1|2|注1-2", "2|油漆|1|1|注2"}));
}

TEST_F(YearEndStepsTest, BalancesBecomeOpeningRowsOfExistingWarehousesAndLeafItems)
{
    // Target: warehouse 01 only; 1 is a class there, 2 and 3 are items.
    AddNode(db, "1", "五金", "0");
    AddNode(db, "1-1", "螺钉", "1");
    AddNode(db, "2", "油漆", "1");
    AddNode(db, "3", "胶水", "1");
    // This date returns as PT of the carried row, while its PTT is 01 although the date lies in
    // December.
    Exec(QStringLiteral("Update SysCsTab Set CSVAL = '20251228' Where CS = 4 And CSN = 1"));
    // An opening row typed into the new year for 3, whose balance is zero.
    Exec(QStringLiteral("Insert Into P3 (YW, GNO, PTT, PT, CNO, KNO, MRY, NU, F, MY) "
                        "Values ('', '', '01', '20260101', '01', '3', '手工', 5, 1, 50)"));
    // Item 2 leaves 10.1234567 - 4 = 6.1234567, stored as 6.123457, and 100.555 - 40 = 60.555,
    // stored as 60.56. Item 3 comes to zero in both quantity and amount.
    const P3Row rows[] = {
        {"0", "000001", "02", "01", "2", 1, 10.1234567, 100.555},
        {"1", "000001", "03", "01", "2", -1, 4, 40},
        {"0", "000002", "02", "01", "3", 1, 2, 20},
        {"1", "000002", "03", "01", "3", -1, 2, 20},
        {"0", "000003", "02", "01", "1", 1, 7, 70},   // 1 became a class
        {"0", "000004", "02", "09", "2", 1, 3, 30},   // warehouse 09 is gone
    };
    for (const P3Row& r : rows)
        InsertP3(&source, r);
    const QString select = QStringLiteral("Select YW, GNO, PTT, PT, TT, Rn, CNO, KNO, MRY, NU, F, MY, MYM, MYS, TAX "
                                          "From P3 Order By CNO, KNO");
    // The row typed in for item 3 is gone although no balance takes its place: the step clears
    // such opening rows before or while it writes its own, which also keeps a second run from
    // adding the balance twice.
    EXPECT_EQ(RunTwice(ChYearEndSteps::CarryForwardStockBalances, select),
              (QStringList{"||01|20251228|01|0|01|2|上年结转|6.123457|1|60.56|0|0|0"}));
    // Pairs are reported by warehouse, then item. A zero balance passes without a warning; a
    // balance that cannot be placed is named in one.
    EXPECT_EQ(progress, (QStringList{"结转存货明细账：01_1", "警告：存货“1”在本年度不存在或已是类别，仓库“01”中的余额未结转",
                                     "结转存货明细账：01_2", "结转存货明细账：01_3", "结转存货明细账：09_2",
                                     "警告：仓库“09”在本年度不存在，存货“2”的余额未结转"}));
}

TEST_F(YearEndStepsTest, TheUnsettledRestOfAGoodsBillIsCarried)
{
    Exec(QStringLiteral("Insert Into FRD (YW, KNO, NA, ISGOODS, CLAS) Values ('0', '1', '甲厂', '1', 1)"));
    // Adds one settlement line to the source. An empty jno marks the bill's own line, a filled one
    // a payment against it; the two meet through the bill number.
    auto add = [this](const char* party, const char* jno, const char* account, const char* gno, int f, double my) {
        CSettlementHeader h;
        h.m_sYw = QStringLiteral("0");
        h.m_sJt = QStringLiteral("20250310");
        h.m_sJtt = QStringLiteral("03");
        h.m_sJNo = QString::fromLatin1(jno);
        h.m_sFNo = QString::fromLatin1(party);
        CSettlementLine l;
        l.m_sKNo = QString::fromLatin1(account);
        l.m_sPy = QStringLiteral("2025");
        l.m_sPtt = QStringLiteral("03");
        l.m_sPt = QStringLiteral("20250301");
        l.m_sGNo = QString::fromLatin1(gno);
        l.m_nF = f;
        l.m_dMy = my;
        CSettlementLine::Insert(h, l, &source);
    };
    // -1000 + 400 leaves -600, carried as F -1 and MY 600 in a single line without JNo or KNo. It
    // keeps the bill's date 20250301, not the 20250310 of the header.
    add("1", "", "", "000001", -1, 1000);      // payable of purchase 000001
    add("1", "000001", "01", "000001", 1, 400); // paid of it
    add("2", "", "", "000002", -1, 300);       // party 2 is not in the new year
    add("1", "", "", "000003", -1, 50);        // settled in full
    add("1", "000002", "01", "000003", 1, 50);
    // The new year already holds lines of bills 000002 and 000003.
    CSettlementHeader old;
    // Both old lines belong to party 2, though bill 000003 is party 1's in the source. Both
    // disappear, so old lines are matched by the bill and not by its party.
    old.m_sYw = QStringLiteral("0");
    old.m_sFNo = QStringLiteral("2");
    CSettlementLine oldLine;
    oldLine.m_sPy = QStringLiteral("2025");
    oldLine.m_nF = -1;
    oldLine.m_dMy = 1;
    for (const char* gno : {"000002", "000003"}) {
        oldLine.m_sGNo = QString::fromLatin1(gno);
        CSettlementLine::Insert(old, oldLine, db);
    }

    const QString select = QStringLiteral("Select Yw, FNO, JNo, KNo, Py, PTT, PT, GNo, F, MY From MoneySheet Order By GNo");
    EXPECT_EQ(RunTwice(ChYearEndSteps::CarryForwardSettlements, select),
              (QStringList{"0|1|||2025|03|20250301|000001|-1|600"}));
    // The keys join Yw, Py and GNo. Settled bills and those of an absent party are reported too,
    // though nothing is stored for them.
    EXPECT_EQ(progress, (QStringList{"结转往来账：0_2025_000001", "结转往来账：0_2025_000002",
                                     "结转往来账：0_2025_000003"}));
}

TEST_F(YearEndStepsTest, InUsePricesAndLimitsComeOnlyForItemsWithoutOwnSettings)
{
    // Only the in-use row of 1-1 qualifies, and it keeps its date. Item 2 has an in-use price here
    // but also a row in the target, and even a row not in use there blocks the copy.
    Src(QStringLiteral("Insert Into GDPRICE (KNO, T, BISUSING, NT0, NT1) Values "
                       "('1-1', '20250101', '0', 1, 1), ('1-1', '20250601', '1', 2.5, 3), ('2', '20250101', '1', 9, 9)"));
    // Item 2 has no limits in use, so it is neither carried nor reported; item 3 is reported but
    // keeps the target's own row.
    Src(QStringLiteral("Insert Into GDNUM (KNO, T, BISUSING, NU0, NU1) Values "
                       "('1-1', '20250601', '1', 5, 50), ('2', '20250101', '0', 1, 1), ('3', '20250101', '1', 7, 70)"));
    Exec(QStringLiteral("Insert Into GDPRICE (KNO, T, BISUSING, NT0) Values ('2', '20260101', '0', 8)"));
    Exec(QStringLiteral("Insert Into GDNUM (KNO, T, BISUSING, NU0, NU1) Values ('3', '20260101', '0', 1, 2)"));

    // A tilde stands for null: the target's own row keeps its nulls, while the carried row has 0
    // in NT9, which the source was never given.
    EXPECT_EQ(RunTwice(ChYearEndSteps::CarryForwardPrices,
                       QStringLiteral("Select KNO, T, BISUSING, NT0, NT1, NT9 From GDPRICE Order By KNO, T")),
              (QStringList{"1-1|20250601|1|2.5|3|0", "2|20260101|0|8|~|~"}));
    EXPECT_EQ(progress, (QStringList{"结转价目：1-1", "结转价目：2"}));
    EXPECT_EQ(RunTwice(ChYearEndSteps::CarryForwardStockLimits,
                       QStringLiteral("Select KNO, T, BISUSING, NU0, NU1 From GDNUM Order By KNO, T")),
              (QStringList{"1-1|20250601|1|5|50", "3|20260101|0|1|2"}));
    EXPECT_EQ(progress, (QStringList{"结转储量：1-1", "结转储量：3"}));
}

TEST_F(YearEndStepsTest, InstalledStepsAreOfferedByTheModule)
{
    // Installation comes before the query, whose item numbers are compared in order as well as in
    // value.
    ChYearEndSteps::Install();
    QList<int> items;
    QStringList names, tables;
    module->GetCarryForwardItems(items, names, tables);
    EXPECT_EQ(items, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}
