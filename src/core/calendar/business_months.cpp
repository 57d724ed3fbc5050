/*
 * Reads, answers from and rewrites the 13 boundary dates of a business year. Only the month starts
 * and the year end are stored, so MonthDate works out a month's last day as the day before the
 * next start. It gets its items through a callable: GetBusinessMonthDate reads the one it needs
 * from the database at each call, while CBusinessDates loads them all once and does not see later
 * changes. Dates are stored as 8-character text, which SplitDate and DateText turn into numbers
 * and back.
 */
#include "core/calendar/business_months.h"

#include "core/calendar/business_month_array.h"
#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_groups.h"

#include <QDate>

namespace {

const char* const kNumerals[12] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "十一", "十二"};

// "%4d%2d%2d" with every blank written as "0".
QString DateText(int year, int month, int day)
{
    // 5 March 2024 first gives "2024 3 5", then "20240305".
    return QString::asprintf("%4d%2d%2d", year, month, day).replace(QLatin1Char(' '), QLatin1Char('0'));
}

// The stored value of one calendar item, trimmed; no value when the row is missing.
bool ReadItem(CDaoDatabase* db, int item, QString* value)
{
    KV_Dbset rs(0, 0, 1, db);
    rs.m_sNames[0] = QStringLiteral("Expr1000");
    rs.Open(QStringLiteral("SELECT rtrim(CSVAL) FROM SysCsTab WHERE CS = ? AND CSN = ?"),
            {qint64(SysCsGroup::BusinessMonths), item});
    if (rs.IsEOF())
        return false;
    *value = rs.m_sValues[0].trimmed();
    return true;
}

// Fixed columns of 4, 2 and 2 characters; a blank-padded "2024 3 5" reads as 2024, 3, 5, and a
// part that is no number as 0.
void SplitDate(const QString& text, int* year, int* month, int* day)
{
    *year = text.mid(0, 4).trimmed().toInt();
    *month = text.mid(4, 2).trimmed().toInt();
    *day = text.mid(6, 2).trimmed().toInt();
}

} // namespace

void LoadBusinessMonths(CBusinessMonthArray* out, CDaoDatabase* db)
{
    out->RemoveAll();
    KV_Dbset rs(1, 0, 2, db);
    rs.SetNames({QStringLiteral("CSN")}, {}, {QStringLiteral("Expr1001"), QStringLiteral("Expr1002")});
    rs.Open(QStringLiteral("SELECT CSN, trim(CSNA), trim(CSVAL) FROM SysCsTab WHERE CS = ? ORDER BY CSN"),
            {qint64(SysCsGroup::BusinessMonths)});
    for (; !rs.IsEOF(); rs.MoveNext())
        out->Add(CBusinessMonth{int(rs.m_lValues[0]), rs.m_sValues[0], rs.m_sValues[1]});
}

namespace {

// GetBusinessMonthDate over the calendar's items as read reads them (an
// item's trimmed value; false when its row is missing).
template <typename Read>
bool MonthDate(int* year, int* month, int* day, int n, bool bEnd, const Read& read)
{
    // 0 counts as month 1 and 13 as month 12, so n + 1 below stays within the stored items.
    n = qBound(1, n, 12);
    *year = *month = *day = 0;
    QString text;
    // Item 13 is itself a last day, unlike items 2 to 12, which are the day after a month's end;
    // so no day is taken off here.
    if (bEnd && n == 12) {
        if (!read(13, &text))
            return false;
        SplitDate(text, year, month, day);
        return true;
    }
    if (!read(bEnd ? n + 1 : n, &text))
        return false;
    SplitDate(text, year, month, day);
    if (!bEnd)
        return true;
    // The day before the next month's start.
    if (*day > 1) {
        --*day;
        return true;
    }
    // With item 4 at "20240401" month 3 ends on 20240331; with a next start of "20240101" the
    // month drops to 0, becomes December 2023, and the end is 20231231.
    if (--*month < 1) {
        *month = 12;
        --*year;
    }
    *day = QDate(*year, *month, 1).daysInMonth();
    return true;
}

} // namespace

bool GetBusinessMonthDate(int* year, int* month, int* day, CDaoDatabase* db, int n, bool bEnd)
{
    return MonthDate(year, month, day, n, bEnd,
                     [db](int item, QString* text) { return ReadItem(db, item, text); });
}

CBusinessDates::CBusinessDates(CDaoDatabase* db)
{
    // Of two rows for one item the first stored counts, as for ReadItem.
    KV_Dbset rs(1, 0, 1, db);
    rs.SetNames({QStringLiteral("CSN")}, {}, {QStringLiteral("Expr1001")});
    // The IN list keeps item within the 14 elements of m_items and m_found; a row with another
    // item number could index past them.
    rs.Open(QStringLiteral("SELECT CSN, rtrim(CSVAL) FROM SysCsTab WHERE CS = ? "
                           "AND CSN IN (1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13) ORDER BY CSN, rowid"),
            {qint64(SysCsGroup::BusinessMonths)});
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const int item = rs.m_lValues[0];
        if (!m_found[item]) {
            m_found[item] = true;
            m_items[item] = rs.m_sValues[0].trimmed();
        }
    }
}

QString CBusinessDates::DateText(int n, bool bEnd) const
{
    int y = 0, m = 0, d = 0;
    const auto read = [this](int item, QString* text) {
        *text = m_items[item];
        return m_found[item];
    };
    if (!MonthDate(&y, &m, &d, n, bEnd, read))
        return QString();
    return ::DateText(y, m, d);
}

QString GetDateText(CDaoDatabase* db, int n, bool bEnd)
{
    int y = 0, m = 0, d = 0;
    if (!GetBusinessMonthDate(&y, &m, &d, db, n, bEnd))
        return QString();
    return DateText(y, m, d);
}

int GetBusinessMonth(CDaoDatabase* db, const QString& date)
{
    // Only the dates count, in any order: they are read alone, unsorted.
    CBusinessMonthArray months;
    CDaoStatement st(db, QStringLiteral("SELECT trim(CSVAL) FROM SysCsTab WHERE CS = ?"));
    st.Bind({qint64(SysCsGroup::BusinessMonths)});
    while (st.Step())
        months.Add(CBusinessMonth{0, QString(), KvRightTrim(st.ColumnText(0))});
    // With months starting on the 1st, "20240315" has 3 boundaries not after it and gives 3;
    // "20241231" equals the year end and gives 12, "20250101" gives 13.
    return months.GetMonthOfDate(date);
}

void ResetBusinessMonths(CDaoDatabase* db, int year)
{
    const qint64 group = SysCsGroup::BusinessMonths;
    const QString insert = QStringLiteral("INSERT INTO SysCsTab (CS, CSN, CSNA, CSVAL) VALUES (?, ?, ?, ?)");
    CDaoTransaction tr(db);
    // Clearing the whole group first removes surplus rows too, so just the 13 that
    // IsBusinessMonthsComplete asks for remain.
    db->Execute(QStringLiteral("DELETE FROM SysCsTab WHERE CS = ?"), {group});
    for (int m = 1; m <= 12; ++m) {
        db->Execute(insert, {group, m, QString::fromUtf8(kNumerals[m - 1]) + QStringLiteral("月起始日"),
                             DateText(year, m, 1)});
    }
    db->Execute(insert, {group, 13, QStringLiteral("十二月结束日"), DateText(year, 12, 31)});
    tr.Commit();
}

bool IsBusinessMonthsComplete(CDaoDatabase* db)
{
    return QueryLong(QStringLiteral("SELECT count(*) FROM SysCsTab WHERE CS = ? AND length(rtrim(CSVAL)) = 8"), db,
                     {qint64(SysCsGroup::BusinessMonths)})
           == 13;
}

bool RepairBusinessMonths(CDaoDatabase* db, int year)
{
    if (IsBusinessMonthsComplete(db))
        return false;
    // One missing or wrong-length entry is enough to replace the whole calendar, including dates
    // and captions that were changed by hand.
    ResetBusinessMonths(db, year);
    return true;
}

long QueryLong(const QString& sql, CDaoDatabase* db, const QVariantList& params)
{
    return DaoSelectLong(db, sql, params);
}
