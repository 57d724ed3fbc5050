/*
 * Exercises the checks and the storing steps behind editing dated stock limits and sale prices.
 * Check works on the typed text and touches no database, while Save and Delete change GdNum, move
 * the in-use mark and write log lines. The fixture replaces the application's log writer with one
 * that collects lines, so a test can compare both the stored rows and what was logged.
 */
#include "core/app/app_services.h"
#include "inventory/catalogue/price_limit.h"
#include "inventory/catalogue/price_limit_edit.h"
#include "inventory_fixture.h"

#include <gtest/gtest.h>

namespace {

class PriceLimitEditTest : public InventoryYearTest
{
protected:
    void SetUp() override
    {
        InventoryYearTest::SetUp();
        // Module and operation are packed into one number, so module 7 with operation 4 gives
        // "704:". The lambda captures this fixture, which is why the earlier writer is kept for
        // TearDown.
        m_previous = AppServices::SetLogWriter([this](int module, int operation, const QString& note) {
            log << QString::number(module * 100 + operation) + u':' + note;
        });
    }
    void TearDown() override
    {
        // Put back before the fixture goes away; otherwise a later log call would write into a
        // destroyed list.
        AppServices::SetLogWriter(m_previous);
        InventoryYearTest::TearDown();
    }
    QStringList Limits() { return Rows("Select KNO, T, NU0, NU1, BISUSING From GdNum Order By T"); }

    QStringList log;
    AppServices::LogWriter m_previous;
};

} // namespace

TEST_F(PriceLimitEditTest, DateAndValueChecks)
{
    using namespace PriceLimitEdit;
    // valueIndex tells which value is at fault when field is kValue: {1, -1, 2} gives 1. It is 0
    // in the other cases. Equal low and high limits pass, as {10, 10} shows, and the message names
    // limits or prices according to kind.
    const struct
    {
        const char* title;
        int kind;
        const char* year;
        const char* month;
        const char* day;
        QList<double> values;
        Field field;
        int valueIndex;
        const char* message;
    } cases[] = {
        {"a good date", kStockLimits, "2005", "3", "7", {10, 10}, kNone, 0, ""},
        {"1989", kStockLimits, "1989", "3", "7", {0, 0}, kYear, 0, "年度不合理，请重新给定！"},
        {"no year", kStockLimits, "", "3", "7", {0, 0}, kYear, 0, "年度不合理，请重新给定！"},
        {"month 13", kStockLimits, "2005", "13", "7", {0, 0}, kMonth, 0, "月份不合理，请重新给定！"},
        {"29 February of a leap year", kStockLimits, "2004", "2", "29", {0, 0}, kNone, 0, ""},
        {"29 February otherwise", kStockLimits, "2005", "2", "29", {0, 0}, kDay, 0, "日期不合理，请重新给定！"},
        {"low above high", kStockLimits, "2005", "3", "7", {10.01, 10}, kValue, 0, "储量设置不合理，请重新给定！"},
        {"a negative limit", kStockLimits, "2005", "3", "7", {-1, 10}, kValue, 0, "储量设置不合理，请重新给定！"},
        {"a negative second price", kSalePrices, "2005", "3", "7", {1, -1, 2}, kValue, 1, "价格设置不合理，请重新给定！"},
        {"prices of zero", kSalePrices, "2005", "3", "7", {0, 0, 0}, kNone, 0, ""},
    };
    for (const auto& c : cases) {
        // Check takes month and day by pointer and may rewrite them, so each case works on its own
        // copies.
        QString month = QString::fromLatin1(c.month);
        QString day = QString::fromLatin1(c.day);
        const CheckResult r = Check(c.kind, QString::fromLatin1(c.year), &month, &day, c.values);
        EXPECT_EQ(r.field, c.field) << c.title;
        EXPECT_EQ(r.valueIndex, c.valueIndex) << c.title;
        EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.title;
    }
    QString month = QStringLiteral("3");
    QString day = QStringLiteral("7");
    // One-digit input is padded in place, "3" to "03" and "7" to "07", so that year, month and day
    // join into an eight-digit date such as 20050307.
    Check(kStockLimits, QStringLiteral("2005"), &month, &day, {1, 2});
    EXPECT_EQ(month + day, "0307");
}

TEST_F(PriceLimitEditTest, ModifyMovesTheInUseMarkAndFailsWhole)
{
    using namespace PriceLimitEdit;
    // An empty old date adds a setting; a date there names the setting to be changed. The last
    // column of the expected rows is the mark, which sits on the latest date.
    Save(kStockLimits, "1", QString(), "20050101", {1, 5}, db);
    Save(kStockLimits, "1", QString(), "20050301", {2, 6}, db);
    EXPECT_EQ(Limits(), (QStringList{"1|20050101|1|5|0", "1|20050301|2|6|1"}));

    // The setting in use moved before the other: the other is in use now.
    Save(kStockLimits, "1", "20050301", "20041201", {2, 6}, db);
    EXPECT_EQ(Limits(), (QStringList{"1|20041201|2|6|0", "1|20050101|1|5|1"}));

    // A failure inside the modify leaves the old setting.
    Exec("Create Trigger fail Before Insert On GdNum Begin Select Raise(Abort, 'injected'); End");
    // The trigger refuses the new row for 20050601, so the setting of 20050101 has to come back
    // with its values and its mark.
    EXPECT_ANY_THROW(Save(kStockLimits, "1", "20050101", "20050601", {9, 9}, db));
    Exec("Drop Trigger fail");
    EXPECT_EQ(Limits(), (QStringList{"1|20041201|2|6|0", "1|20050101|1|5|1"}));

    // A delete that fails on its second setting keeps both.
    Exec("Create Trigger fail Before Delete On GdNum When Old.T = '20050101' Begin Select Raise(Abort, 'injected'); End");
    // The first setting, 20041201, passes the trigger and the second aborts, so the delete of the
    // first has to be undone as well.
    EXPECT_ANY_THROW(Delete(kStockLimits, "1", {{0, "1", "20041201"}, {1, "1", "20050101"}}, db));
    Exec("Drop Trigger fail");
    EXPECT_EQ(Limits(), (QStringList{"1|20041201|2|6|0", "1|20050101|1|5|1"}));

    Delete(kStockLimits, "1", {{0, "1", "20041201"}, {1, "1", "20050101"}}, db);
    EXPECT_EQ(Limits(), QStringList{});
    // The two failed calls left no line. A modify logs the old and the new date, and one delete of
    // two settings gives a single entry with a line break in it.
    EXPECT_EQ(log, (QStringList{"704:储量设置：1_20050101", "704:储量设置：1_20050301", "704:储量修改：1:20050301为20041201",
                                "704:删除储量：  1:20041201\n  1:20050101"}));
}
