/*
 * Checks the business calendar kept under CS = 4, where items 1 to 12 hold the first day of each
 * month and item 13 the last day of the year. The tests write a plain calendar with
 * ResetBusinessMonths, change single rows by SQL, and then ask for month bounds, for the month of
 * a date or for a repair. Only the end of month 12 is stored; another month ends on the day before
 * the next one starts. KvDateIntoYear, tested last, works on date texts without a database.
 */
#include "core/calendar/business_month_array.h"
#include "core/calendar/business_months.h"
#include "core/calendar/local_date.h"
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_tab.h"
#include "db_test_fixture.h"

#include <functional>

// The table is created empty, so a test has to call ResetBusinessMonths before it reads or changes
// items.
class CalendarTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db.CreateTable(CSysCsTab::TableDef());
    }
    // This is a plain update: an item whose row is missing stays missing.
    void SetItem(int item, const QString& value)
    {
        db.Execute(QStringLiteral("UPDATE SysCsTab SET CSVAL = ? WHERE CS = 4 AND CSN = ?"), {value, item});
    }
    // Counts the stored rows themselves, so a rebuild that left doubles behind would show here.
    long Rows() { return DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM SysCsTab WHERE CS = 4")); }
};

TEST_F(CalendarTest, ResetWritesThirteenCalendarMonthRows)
{
    ResetBusinessMonths(&db, 2005);
    ResetBusinessMonths(&db, 2005); // replaces, never adds
    CBusinessMonthArray months;
    LoadBusinessMonths(&months, &db);
    ASSERT_EQ(months.GetSize(), 13);
    EXPECT_EQ(months.GetAt(0).nMonth, 1);
    EXPECT_EQ(months.GetAt(0).sName, QStringLiteral("一月起始日"));
    EXPECT_EQ(months.GetAt(0).sDate, QStringLiteral("20050101"));
    EXPECT_EQ(months.GetAt(9).sName, QStringLiteral("十月起始日"));
    EXPECT_EQ(months.GetAt(10).sName, QStringLiteral("十一月起始日"));
    EXPECT_EQ(months.GetAt(11).sName, QStringLiteral("十二月起始日"));
    EXPECT_EQ(months.GetAt(11).sDate, QStringLiteral("20051201"));
    // Item 13 is an inclusive last day, 20051231, and not the first day of the following year.
    EXPECT_EQ(months.GetAt(12).nMonth, 13);
    EXPECT_EQ(months.GetAt(12).sName, QStringLiteral("十二月结束日"));
    EXPECT_EQ(months.GetAt(12).sDate, QStringLiteral("20051231"));
}

TEST_F(CalendarTest, MonthRanges)
{
    struct Case {
        int year, n;
        bool end;
        const char* text;
    };
    // The end of month 3 is the start of month 4, 20050401, less one day. Month numbers outside 1
    // to 12 are pulled in: 0 answers as month 1 and 13 as month 12.
    const Case cases[] = {
        {2005, 3, false, "20050301"}, {2005, 3, true, "20050331"},  {2004, 2, true, "20040229"},
        {2005, 2, true, "20050228"},  {2005, 12, false, "20051201"}, {2005, 12, true, "20051231"},
        {2005, 0, false, "20050101"}, {2005, 0, true, "20050131"},  {2005, 13, true, "20051231"},
        {2005, 13, false, "20051201"},
    };
    for (const Case& c : cases) {
        ResetBusinessMonths(&db, c.year);
        EXPECT_EQ(GetDateText(&db, c.n, c.end), QLatin1String(c.text)) << c.year << " " << c.n << " " << c.end;
    }
    int y = 0, m = 0, d = 0;
    ASSERT_TRUE(GetBusinessMonthDate(&y, &m, &d, &db, 4, true));
    EXPECT_EQ(y * 10000 + m * 100 + d, 20050430);
}

TEST_F(CalendarTest, MonthTwoStartingOnNewYearsDayEndsMonthOneInThePreviousYear)
{
    ResetBusinessMonths(&db, 2005);
    SetItem(2, QStringLiteral("20050101"));
    // One day before 20050101 is 20041231. The end is not held back to the month's own start, so
    // month 1 ends before it begins.
    EXPECT_EQ(GetDateText(&db, 1, true), QStringLiteral("20041231"));
    // Month 6 starting on 1 March ends month 5 on the last day of February.
    SetItem(6, QStringLiteral("20040301"));
    EXPECT_EQ(GetDateText(&db, 5, true), QStringLiteral("20040229"));
}

TEST_F(CalendarTest, MissingBoundaryGivesNoDate)
{
    ResetBusinessMonths(&db, 2005);
    // Only the end of month 12 is taken from item 13, so its start can still be read below.
    db.Execute(QStringLiteral("DELETE FROM SysCsTab WHERE CS = 4 AND CSN = 13"));
    EXPECT_EQ(GetDateText(&db, 12, true), QString());
    // The parts begin at 1 so that the sum of 0 proves that a failed call clears them.
    int y = 1, m = 1, d = 1;
    EXPECT_FALSE(GetBusinessMonthDate(&y, &m, &d, &db, 12, true));
    EXPECT_EQ(y + m + d, 0);
    EXPECT_EQ(GetDateText(&db, 12, false), QStringLiteral("20051201"));
}

// The dates read at once answer as each date read alone, on calendars as a
// user or another program may leave them.
TEST_F(CalendarTest, DatesReadAtOnceAnswerAsEachDateReadAlone)
{
    // Each change is applied to a freshly reset calendar, so the cases do not add up.
    const std::pair<const char*, std::function<void()>> calendars[] = {
        {"calendar months", [] {}},
        {"month 2 on new year's day", [&] { SetItem(2, QStringLiteral("20050101")); }},
        {"padded and blank values",
         [&] {
             SetItem(3, QStringLiteral(" 20050305 "));
             SetItem(7, QString());
             db.Execute(QStringLiteral("UPDATE SysCsTab SET CSVAL = NULL WHERE CS = 4 AND CSN = 9"));
         }},
        {"rows missing", [&] { db.Execute(QStringLiteral("DELETE FROM SysCsTab WHERE CS = 4 AND CSN IN (5, 13)")); }},
        {"an item stored twice, and items out of range",
         [&] {
             // Besides the doubled item 4 there are items 0, 14 and 6.5, which are no months, and
             // a row with CS = 5, which belongs to another group.
             db.Execute(QStringLiteral("INSERT INTO SysCsTab (CS, CSN, CSNA, CSVAL) VALUES (4, 4, 'x', '20050420'), "
                                       "(4, 0, 'x', '20040101'), (4, 14, 'x', '20060101'), (4, 6.5, 'x', '20050610'), "
                                       "(5, 6, 'x', '20050611')"));
         }},
    };
    for (const auto& [title, change] : calendars) {
        SCOPED_TRACE(title);
        ResetBusinessMonths(&db, 2005);
        change();
        // The dates are read when the object is built, so it has to come after the change.
        const CBusinessDates dates(&db);
        for (int n = 0; n <= 13; ++n)
            for (bool end : {false, true})
                EXPECT_EQ(dates.DateText(n, end), GetDateText(&db, n, end)) << n << " " << end;
    }
}

TEST_F(CalendarTest, BusinessMonthOfADate)
{
    ResetBusinessMonths(&db, 2005);
    SetItem(2, QStringLiteral("20050126")); // month 1 ends on the 25th
    // A date before the calendar gives 0 and one after it 13. With month 2 starting on 20050126,
    // 20050125 still falls in month 1, and 20051231 falls in month 12 because the last day counts
    // as inside.
    const struct {
        const char* date;
        int month;
    } cases[] = {
        {"20041231", 0}, {"20050101", 1}, {"20050125", 1}, {"20050126", 2}, {"20050315", 3},
        {"20051201", 12}, {"20051230", 12}, {"20051231", 12}, {"20060101", 13},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetBusinessMonth(&db, QLatin1String(c.date)), c.month) << c.date;

    // The same calendar stored in reverse item order, one date padded with
    // blanks: the same months.
    CBusinessMonthArray stored;
    // The calendar is loaded into memory before its rows are deleted, as the loop below writes it
    // back from there.
    LoadBusinessMonths(&stored, &db);
    db.Execute(QStringLiteral("DELETE FROM SysCsTab WHERE CS = 4"));
    for (int i = stored.GetSize() - 1; i >= 0; --i) {
        const CBusinessMonth m = stored.GetAt(i);
        db.Execute(QStringLiteral("INSERT INTO SysCsTab (CS, CSN, CSNA, CSVAL) VALUES (4, ?, ?, ?)"),
                   {m.nMonth, m.sName, m.nMonth == 3 ? QStringLiteral(" ") + m.sDate + QStringLiteral("  ") : m.sDate});
    }
    for (const auto& c : cases)
        EXPECT_EQ(GetBusinessMonth(&db, QLatin1String(c.date)), c.month) << c.date;
}

TEST_F(CalendarTest, IncompleteCalendarIsRebuiltForTheYear)
{
    ResetBusinessMonths(&db, 2005);
    // The shifted start serves as a mark: 20050320 survives if the calendar is kept and turns into
    // 20050301 if it is rebuilt.
    SetItem(3, QStringLiteral("20050320"));
    EXPECT_FALSE(RepairBusinessMonths(&db, 2005));
    EXPECT_EQ(GetDateText(&db, 3, false), QStringLiteral("20050320")); // a complete calendar is kept

    db.Execute(QStringLiteral("DELETE FROM SysCsTab WHERE CS = 4 AND CSN = 7"));
    EXPECT_TRUE(RepairBusinessMonths(&db, 2005));
    EXPECT_EQ(Rows(), 13);
    EXPECT_EQ(GetDateText(&db, 3, false), QStringLiteral("20050301"));

    // All thirteen rows exist, but this value has seven digits, so completeness depends on the
    // form of the dates and not just on the count.
    SetItem(5, QStringLiteral("2005051"));
    EXPECT_TRUE(RepairBusinessMonths(&db, 2005));
    EXPECT_EQ(Rows(), 13);
    EXPECT_TRUE(IsBusinessMonthsComplete(&db));
}

TEST(RememberedDates, ADateOutsideTheOpenYearTakesItsMonthAndDayThere)
{
    struct Case
    {
        const char* date;
        const char* start;
        const char* end;
        const char* expected;
    };
    // Month and day are tried in the years the range touches, and 29 February becomes the 28th
    // where there is none. For 20251230 in 20261226..20271225 the day in 2027 lies past the end,
    // so 20261230 is taken. If no year fits, the nearer bound is used, as 20270201 before 20270401
    // gives 20270401.
    const Case cases[] = {
        // Inside the year: kept.
        {"20270315", "20270101", "20271231", "20270315"},
        // Last year's and next year's dates take their day in the open year.
        {"20261101", "20270101", "20271231", "20271101"},
        {"20261231", "20270101", "20271231", "20271231"},
        {"20280101", "20270101", "20271231", "20270101"},
        {"20240229", "20270101", "20271231", "20270228"},
        {"20230228", "20240101", "20241231", "20240228"},
        // A year across two calendar years: the day where it lies inside.
        {"20251101", "20261226", "20271225", "20271101"},
        {"20251230", "20261226", "20271225", "20261230"},
        // A day the year does not hold: the bound it falls beyond.
        {"20260201", "20270401", "20271231", "20270401"},
        {"20261101", "20270101", "20270930", "20270930"},
        // Not dates, or no year to bring them into: left alone.
        {"", "20270101", "20271231", ""},
        {"2026", "20270101", "20271231", "2026"},
        {"20261301", "20270101", "20271231", "20261301"},
        {"202611011", "20270101", "20271231", "202611011"},
        {"20261101", "", "", "20261101"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KvDateIntoYear(QString::fromLatin1(c.date), QString::fromLatin1(c.start), QString::fromLatin1(c.end)),
                  QString::fromLatin1(c.expected))
            << c.date << " in " << c.start << ".." << c.end;
}
