/*
 * Checks the dated stock limits and sale prices of catalogue items, where the setting with the
 * latest date is the one in use. Writing and marking are separate steps: InsertSetting or
 * DeleteSetting changes the rows, then UpdateInUse puts the mark on the right one. The readers are
 * tested for which codes and dates they select, and CStockStatus for comparing the stock in P3
 * with the limits. Failures are forced with triggers to show that a broken write leaves the rows
 * as they were.
 */
#include "core/db/dao_exception.h"
#include "inventory/catalogue/price_limit.h"
#include "inventory/catalogue/stock_status.h"
#include "inventory_fixture.h"

namespace {

class PriceLimitTest : public InventoryYearTest
{
protected:
    void SetUp() override
    {
        InventoryYearTest::SetUp();
        // Class 01 holds item 01-1 and class 01-2 with item 01-2-1. Item 011 begins with the same
        // two characters but is not below 01, so it shows up wherever a class is matched by a bare
        // prefix.
        Exec(QStringLiteral("Insert Into CH (KNO, NA, ISGOODS, CLAS, NT0, NT1, NT2) Values "
                            "('01', '类', '0', 1, '', '', ''), ('01-1', '螺钉', '1', 2, 'M6', '上海', '只'), "
                            "('01-2', '类二', '0', 2, '', '', ''), ('01-2-1', '垫圈', '1', 3, 'A', '', '个'), "
                            "('011', '别类', '1', 1, '', '', '')"));
    }
    // Sets the values alone; item and date reach InsertSetting as separate arguments.
    static CPriceLimit Values(const QList<double>& values)
    {
        CPriceLimit r;
        r.m_dValues = values;
        return r;
    }
    // Insert or delete, then the in-use mark, as the dialogs do.
    void Store(int kind, const char* item, const char* date, const QList<double>& values)
    {
        CPriceLimit::InsertSetting(kind, QString::fromLatin1(item), QString::fromLatin1(date), Values(values), db);
        CPriceLimit::UpdateInUse(kind, QString::fromLatin1(item), db);
    }
    void Remove(int kind, const char* item, const char* date)
    {
        // The date must exist, as a delete that finds nothing would fail the test here. The mark
        // then goes to the latest date left, if there is one.
        EXPECT_TRUE(CPriceLimit::DeleteSetting(kind, QString::fromLatin1(item), QString::fromLatin1(date), db));
        CPriceLimit::UpdateInUse(kind, QString::fromLatin1(item), db);
    }
    QStringList Limits() { return Rows(QStringLiteral("Select KNO, T, BISUSING, NU0, NU1 From GdNum Order By KNO, T")); }
    // One text per record: item, date, mark, state, item text, then the values joined by commas.
    // State and item text stay empty for readers that don't fill them.
    static QStringList Shown(const QList<CPriceLimit>& records)
    {
        QStringList out;
        for (const CPriceLimit& r : records) {
            QStringList values;
            for (double v : r.m_dValues)
                values << QString::number(v);
            out << QStringList{r.m_sKNo, r.m_sT, QString::number(r.m_nIsUsing), r.m_sState, r.m_sItemText,
                               values.join(u',')}
                       .join(u'|');
        }
        return out;
    }
};

} // namespace

TEST_F(PriceLimitTest, TheLatestSettingOfAnItemIsInUse)
{
    // Each step starts from the rows the one before left. Adding 20260201 after 20260301 leaves
    // the mark on the later date; deleting 20260401 hands it back to 20260301. A second insert for
    // the same date replaces the values, 2 and 20 becoming 3 and 30, without a second row.
    const struct { const char* step; bool insert; const char* date; QList<double> values; QStringList rows; } steps[] = {
        {"a first setting", true, "20260301", {5, 50}, {"01-1|20260301|1|5|50"}},
        {"an earlier one", true, "20260201", {1, 10}, {"01-1|20260201|0|1|10", "01-1|20260301|1|5|50"}},
        {"a later one", true, "20260401", {2, 20},
         {"01-1|20260201|0|1|10", "01-1|20260301|0|5|50", "01-1|20260401|1|2|20"}},
        {"the same date again replaces it", true, "20260401", {3, 30},
         {"01-1|20260201|0|1|10", "01-1|20260301|0|5|50", "01-1|20260401|1|3|30"}},
        {"deleting the latest", false, "20260401", {}, {"01-1|20260201|0|1|10", "01-1|20260301|1|5|50"}},
        {"deleting an earlier one", false, "20260201", {}, {"01-1|20260301|1|5|50"}},
        {"deleting the last", false, "20260301", {}, {}},
    };
    // Another item's settings are never touched.
    Store(kStockLimits, "011", "20260101", {7, 70});
    for (const auto& k : steps) {
        SCOPED_TRACE(k.step);
        if (k.insert)
            Store(kStockLimits, "01-1", k.date, k.values);
        else
            Remove(kStockLimits, "01-1", k.date);
        // '-' sorts before '1', so the rows of 01-1 come ahead of the one of 011, which can simply
        // be appended.
        EXPECT_EQ(Limits(), k.rows + QStringList{"011|20260101|1|7|70"});
    }
}

TEST_F(PriceLimitTest, PricesOfTheConfiguredKinds)
{
    // Four values are given but three prices are in use, so the 9 is dropped and its column holds
    // 0 like the remaining price columns.
    Store(kSalePrices, "01-1", "20260105", {1.5, 2.5, 3.5, 9});
    EXPECT_EQ(Rows(QStringLiteral("Select * From GdPrice")),
              QStringList{"01-1|20260105|1|1.5|2.5|3.5|0|0|0|0|0|0|0"});
    QList<CPriceLimit> read;
    EXPECT_EQ(CPriceLimit::ReadItemSettings(kSalePrices, QStringLiteral("01-1"), &read, db), 1);
    EXPECT_EQ(Shown(read), QStringList{"01-1|20260105|1|||1.5,2.5,3.5"});

    CPriceLimit one;
    CPriceLimit::ReadSetting(kSalePrices, QStringLiteral("01-1"), QStringLiteral("20260105"), &one, db);
    EXPECT_EQ(Shown({one}), QStringList{"01-1|20260105|1|||1.5,2.5,3.5"});
    // The record still holds the price read above. No stock limit exists for that date, so the
    // read must clear the date and leave two zeros, one for each limit, instead of the three old
    // prices.
    CPriceLimit::ReadSetting(kStockLimits, QStringLiteral("01-1"), QStringLiteral("20260105"), &one, db);
    EXPECT_EQ(one.m_sT, QString());
    EXPECT_EQ(one.m_dValues, (QList<double>{0, 0}));
}

TEST_F(PriceLimitTest, SelectionsOfTheReaders)
{
    // Settings can also sit on a class, as here on 01, and on a code the catalogue lacks, as on 09
    // below.
    Store(kStockLimits, "01", "20260101", {0, 1});
    Store(kStockLimits, "01-1", "20260101", {1, 10});
    Store(kStockLimits, "01-1", "20260201", {2, 20});
    Store(kStockLimits, "01-2-1", "20260101", {3, 30});
    Store(kStockLimits, "011", "20260101", {4, 40});
    Store(kStockLimits, "09", "20260101", {5, 50});
    // With allDates false and inUse true, a code selects itself and what lies below it, marked
    // settings only, and an empty code selects every item. With allDates true, inUse makes no
    // difference: item 01-1 gives both its dates, but class 01 gives nothing although it has a
    // setting. With both flags false nothing is read. The item text joins the name and three notes
    // with blanks, so an empty note leaves two blanks in a row and 09 shows three blanks.
    const struct { const char* code; bool inUse, allDates; QStringList read; } cases[] = {
        {"01", true, false,
         {"01|20260101|1|在使用|类   |0,1", "01-1|20260201|1|在使用|螺钉 M6 上海 只|2,20",
          "01-2-1|20260101|1|在使用|垫圈 A  个|3,30"}},
        {"", true, false,
         {"01|20260101|1|在使用|类   |0,1", "01-1|20260201|1|在使用|螺钉 M6 上海 只|2,20",
          "01-2-1|20260101|1|在使用|垫圈 A  个|3,30", "011|20260101|1|在使用|别类   |4,40",
          "09|20260101|1|在使用|   |5,50"}},
        {"01-1", false, true,
         {"01-1|20260101|0|未使用|螺钉 M6 上海 只|1,10", "01-1|20260201|1|在使用|螺钉 M6 上海 只|2,20"}},
        {"01-1", true, true,
         {"01-1|20260101|0|未使用|螺钉 M6 上海 只|1,10", "01-1|20260201|1|在使用|螺钉 M6 上海 只|2,20"}},
        {"01", false, true, {}},
        {"01-1", false, false, {}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.code << k.inUse << k.allDates);
        QList<CPriceLimit> read;
        EXPECT_EQ(CPriceLimit::ReadLimits(QString::fromLatin1(k.code), k.inUse, k.allDates, &read, db), k.read.size());
        EXPECT_EQ(Shown(read), k.read);
    }
    // A class, an empty code and a code missing from the catalogue all count as no goods.
    const struct { const char* code; int goods; } kinds[] = {{"01-1", 1}, {"01", 0}, {"", 0}, {"09", 0}};
    for (const auto& k : kinds)
        EXPECT_EQ(CPriceLimit::IsGoods(QString::fromLatin1(k.code), db), k.goods) << k.code;
}

TEST_F(PriceLimitTest, AFailedWriteKeepsTheStoredSettings)
{
    Store(kStockLimits, "01-1", "20260101", {1, 10});
    Store(kStockLimits, "01-1", "20260201", {2, 20});
    const QStringList before = Limits();

    Exec(QStringLiteral("Create Trigger fail Before Insert On GdNum Begin Select Raise(Abort, 'injected'); End"));
    // The date is already stored, so this insert is a replacement; when the new row is refused,
    // the old 2 and 20 must remain.
    EXPECT_THROW(CPriceLimit::InsertSetting(kStockLimits, QStringLiteral("01-1"), QStringLiteral("20260201"),
                                            Values({9, 90}), db),
                 CDaoException);
    EXPECT_EQ(Limits(), before);
    Exec(QStringLiteral("Drop Trigger fail"));

    // The mark moves in two updates: a failure in the second leaves the
    // mark where it was, not on no row at all.
    Exec(QStringLiteral("Delete From GdNum Where T = '20260201'"));
    // The row deleted above carried the mark, and a plain SQL delete doesn't move it, so it is set
    // here by hand on the one row left.
    Exec(QStringLiteral("Update GdNum Set BISUSING = '1'"));
    Exec(QStringLiteral("Insert Into GdNum (KNO, T, NU0, NU1, BISUSING) Values ('01-1', '20260301', 3, 30, '0')"));
    // The condition lets the update that clears the old mark pass and stops the one that sets the
    // new mark, so the failure falls between the two.
    Exec(QStringLiteral("Create Trigger fail Before Update On GdNum When New.BISUSING = '1' "
                        "Begin Select Raise(Abort, 'injected'); End"));
    const QStringList marked = Limits();
    // The start must be out of date, with 20260301 later but unmarked; otherwise UpdateInUse would
    // have no mark to move.
    ASSERT_EQ(marked, (QStringList{"01-1|20260101|1|1|10", "01-1|20260301|0|3|30"}));
    EXPECT_THROW(CPriceLimit::UpdateInUse(kStockLimits, QStringLiteral("01-1"), db), CDaoException);
    EXPECT_EQ(Limits(), marked);
}

TEST_F(PriceLimitTest, StockAgainstItsLimits)
{
    Store(kStockLimits, "01-1", "20260101", {5, 10});  // 5 in stock
    Store(kStockLimits, "01-2-1", "20260101", {2, 8}); // 9 in stock
    Store(kStockLimits, "011", "20260101", {5, 3});    // 4: below the low limit, above the high one
    Store(kStockLimits, "09", "20260101", {1, 2});     // no rows: 0
    // Stock is summed over the warehouses and includes opening rows, with the sixth value as the
    // sign: 3 + 4 - 2 = 5 for 01-1.
    InsertP3(db, {"", "", "01", "01", "01-1", 1, 3, 30});
    InsertP3(db, {"0", "000001", "02", "02", "01-1", 1, 4, 40});
    InsertP3(db, {"1", "000001", "03", "01", "01-1", -1, 2, 0});
    InsertP3(db, {"0", "000002", "02", "01", "01-2-1", 1, 9, 0});
    InsertP3(db, {"", nullptr, "01", "01", "011", 1, 4, 0});
    QList<CStockStatus> all;
    EXPECT_EQ(CStockStatus::ReadAll(QString(), &all, db), 4);
    QStringList shown;
    for (const CStockStatus& s : all)
        shown << QStringLiteral("%1 %2 %3 %4 %5").arg(s.m_sKNo, s.m_sStatus).arg(s.m_dLow).arg(s.m_dHigh).arg(s.m_dQuantity);
    // A stock of 5 equal to the low limit 5 is still normal. For 011 the stock of 4 breaks both
    // limits, 5 and 3, and the low one decides. Item 09 has no movements and counts as 0, below
    // its low limit 1.
    EXPECT_EQ(shown, (QStringList{"01-1 正常 5 10 5", "01-2-1 偏高 2 8 9", "011 偏低 5 3 4", "09 偏低 1 2 0"}));

    QList<CStockStatus> ofClass;
    // Class 01 takes in 01-1 and 01-2-1 but not 011.
    EXPECT_EQ(CStockStatus::ReadAll(QStringLiteral("01"), &ofClass, db), 2);
    EXPECT_EQ(ofClass[1].m_sKNo, QStringLiteral("01-2-1"));
}
