/*
 * Checks how a start date is changed in the business calendar of 2005. The calendar has 13
 * entries: indexes 0 to 11 are the month starts and 12 is the end of the year. After Reload() has
 * read them, SetMonthStart() has to pass the date checks and the modules' consent, and the new
 * date is then stored together with the modules' follow-up changes. A test module writes to the
 * Goods table, so a row there tells whether its part was kept or undone.
 */
#include "admin_fixture.h"
#include "admin/business_month_edit.h"
#include "core/calendar/business_months.h"

namespace {

// A module that may refuse a change, and whose follow-up change writes a
// goods row and may then fail.
class CalendarModule : public CKvDataType
{
public:
    CalendarModule() { m_nModuleId = 8; }
    bool CanChangeMonthStart(int, const QString&, const QString&) override { return !veto; }
    void OnMonthStartChanged(int entry, const QString& newDate, const QString&) override
    {
        // The row is written before the exception, so a count of 0 afterwards proves that it was
        // rolled back.
        KvApp()->GetEnv().GetDatabase()->Execute(
            QStringLiteral("INSERT INTO Goods (Code, Name, Qty) VALUES (?, ?, 0)"), {QString::number(entry), newDate});
        if (fail)
            throw CDaoException(QStringLiteral("磁盘已满"));
    }
    bool veto = false;
    bool fail = false;
};

class BusinessMonthEditTest : public AdminTest
{
protected:
    void SetUp() override
    {
        AdminTest::SetUp();
        // The application owns the module; the raw pointer is kept for switching veto and fail.
        auto owned = std::make_unique<CalendarModule>();
        module = owned.get();
        app.AddDataType(std::move(owned));
    }
    // Stored entries count from 1 while the edit's indexes count from 0: index 2, March, is the
    // row with CSN 3.
    QString Stored(int entry)
    {
        return DaoSelectString(Db(), QStringLiteral("SELECT CSVAL FROM SysCsTab WHERE CS = 4 AND CSN = ?"), {entry});
    }
    CalendarModule* module = nullptr;
};

} // namespace

TEST_F(BusinessMonthEditTest, DatesAreCheckedAgainstTheYearAndBothNeighbours)
{
    struct Case
    {
        int index;
        const char* date;
        const char* message; // empty: stored
    };
    // The first entry may lie in 2004 and the last in 2006, while index 1 is refused a date in
    // 2004. A date equal to a neighbour's is refused as well: index 2 takes neither 20050201 nor
    // 20050401, the starts of February and April.
    const Case cases[] = {
        {0, "2004122", "设置无效,时期应为8位数字!"},
        {0, "2004l226", "设置无效,时期应为8位数字!"},
        {0, "20041226", ""},
        {0, "20031226", "所设置的年份无效!"},
        {12, "20060105", ""},
        {12, "20070105", "所设置的年份无效!"},
        {1, "20040205", "所设置的年份无效!"},
        {1, "20050230", "设置无效\n2005年2月份的有效时期范围是1日～28日"},
        {1, "20051301", "设置无效\n2005年13月份的有效时期范围是1日～-1日"},
        {1, "20050200", "设置无效\n2005年2月份的有效时期范围是1日～28日"},
        {2, "20050401", "设置无效\n本月份起始日已大于或等于所设置的下月起始!"},
        {11, "20051231", "设置无效\n12月份起始日已大于或等于所设置的年终日!"},
        {12, "20051201", "设置无效\n12月结束日已小于或等于12月份起始日!"},
        {2, "20050201", "设置无效\n本月份起始日已小于或等于上月起始日!"},
        {2, "20050305", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date);
        // Accepted cases change the calendar, so it is rebuilt for each one.
        ResetBusinessMonths(Db(), 2005);
        CBusinessMonthEdit edit(app, Db(), 2005);
        ASSERT_EQ(edit.Reload(), CBusinessMonthEdit::Complete);
        sink.Clear();
        host.notes.clear();
        host.logged.clear();
        const QString old = edit.Months().GetAt(c.index).sDate;
        const bool stored = *c.message == '\0';
        EXPECT_EQ(edit.SetMonthStart(c.index, QString::fromUtf8(c.date)), stored);
        EXPECT_EQ(Stored(c.index + 1), stored ? QString::fromUtf8(c.date) : old);
        EXPECT_EQ(edit.Months().GetAt(c.index).sDate, stored ? QString::fromUtf8(c.date) : old);
        if (stored) {
            EXPECT_TRUE(sink.Texts().isEmpty());
            EXPECT_EQ(host.notes, QStringList{QStringLiteral("修改业务月%1为：%2").arg(old, QString::fromUtf8(c.date))});
            EXPECT_EQ(host.logged, QList<int>{7});
        } else {
            EXPECT_EQ(sink.Texts(), QStringList{QString::fromUtf8(c.message)});
            EXPECT_TRUE(host.notes.isEmpty());
        }
    }
}

TEST_F(BusinessMonthEditTest, UnchangedRefusedOrFailedChangesLeaveCalendarAndDataAsBefore)
{
    CBusinessMonthEdit edit(app, Db(), 2005);
    ASSERT_EQ(edit.Reload(), CBusinessMonthEdit::Complete);
    // The date it already has: nothing at all.
    EXPECT_FALSE(edit.SetMonthStart(2, QStringLiteral("20050301")));
    EXPECT_FALSE(edit.SetMonthStart(13, QStringLiteral("20050301")));
    EXPECT_TRUE(sink.Texts().isEmpty());
    EXPECT_EQ(GoodsCount(), 0);

    module->veto = true;
    // A refusal by the module adds no message of the editor's own: the texts checked below hold
    // just the one from the failure that follows.
    EXPECT_FALSE(edit.SetMonthStart(2, QStringLiteral("20050305")));
    module->veto = false;
    module->fail = true;
    EXPECT_FALSE(edit.SetMonthStart(2, QStringLiteral("20050305")));
    EXPECT_EQ(sink.Texts(), QStringList{"业务月未能修改，数据未改变！\n磁盘已满"});
    EXPECT_EQ(Stored(3), QStringLiteral("20050301"));
    // The list in memory has to keep the old date too, or the edit would show one that is not
    // stored.
    EXPECT_EQ(edit.Months().GetAt(2).sDate, QStringLiteral("20050301"));
    EXPECT_EQ(GoodsCount(), 0);
    EXPECT_TRUE(host.notes.isEmpty());

    // The module's change and the calendar row are stored together.
    module->fail = false;
    EXPECT_TRUE(edit.SetMonthStart(2, QStringLiteral("20050305")));
    EXPECT_EQ(GoodsCount(), 1);
    EXPECT_EQ(Stored(3), QStringLiteral("20050305"));
}

TEST_F(BusinessMonthEditTest, DamagedAndEmptyCalendarsAreRecognised)
{
    CBusinessMonthEdit edit(app, Db(), 2005);
    // Leaves 5 of the 13 rows. Some rows but too few is Damaged, none at all is Empty, and Reset()
    // rebuilds the calendar from there.
    Db()->Execute(QStringLiteral("DELETE FROM SysCsTab WHERE CS = 4 AND CSN > 5"));
    EXPECT_EQ(edit.Reload(), CBusinessMonthEdit::Damaged);
    EXPECT_EQ(edit.Months().GetSize(), 5);
    Db()->Execute(QStringLiteral("DELETE FROM SysCsTab WHERE CS = 4"));
    EXPECT_EQ(edit.Reload(), CBusinessMonthEdit::Empty);
    edit.Reset();
    EXPECT_EQ(edit.Months().GetSize(), 13);
    EXPECT_EQ(edit.Months().GetAt(12).sDate, QStringLiteral("20051231"));
}
