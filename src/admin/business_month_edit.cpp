/*
 * Changes one date of the business-month calendar at a time. SetMonthStart works on the array that
 * Reload or Reset filled, lets CheckDate test the date against its neighbours there and hands it
 * to ChangeMonthStart for the database. The array and the log follow only after that call
 * succeeded, so a refused date leaves the loaded calendar matching the file. Dates are eight-digit
 * yyyymmdd texts, so comparing them as strings orders them in time.
 */
#include "admin/business_month_edit.h"

#include "admin/admin_ui_services.h"
#include "core/app/app_services.h"
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/calendar/business_months.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/param/sys_cs_groups.h"
#include "core/text/date_text.h"

namespace {

constexpr int kLogBusinessMonth = 7;
constexpr int kYearEndEntry = 13;
constexpr int kCalendarSize = 13;

// An empty text passes, so the caller tests the length as well.
bool IsDigits(const QString& text)
{
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

CBusinessMonthEdit::CBusinessMonthEdit(CKvApp& app, CDaoDatabase* db, int year) : m_app(app), m_pDb(db), m_nYear(year)
{
}

CBusinessMonthEdit::LoadState CBusinessMonthEdit::Reload()
{
    LoadBusinessMonths(&m_months, m_pDb);
    if (m_months.GetSize() == 0)
        return Empty;
    return m_months.GetSize() == kCalendarSize ? Complete : Damaged;
}

void CBusinessMonthEdit::Reset()
{
    ResetBusinessMonths(m_pDb, m_nYear);
    Reload();
}

QString CBusinessMonthEdit::CheckDate(int index, const QString& date) const
{
    const int year = date.mid(0, 4).toInt();
    const int month = date.mid(4, 2).toInt();
    const int day = date.mid(6, 2).toInt();
    const int last = m_months.GetSize() - 1;
    // The first entry may start in the year before and the last may end in the year after: for
    // 2003, 20021226 passes at index 0 and 20040105 at index 12, but neither passes at index 5.
    const bool yearOk = index == 0    ? (year == m_nYear || year == m_nYear - 1)
                        : index == 12 ? (year == m_nYear || year == m_nYear + 1)
                                      : year == m_nYear;
    if (!yearOk)
        return QStringLiteral("所设置的年份无效!");
    const int days = DaysInMonth(year, month);
    if (day < 1 || day > days)
        return QStringLiteral("设置无效\n%1年%2月份的有效时期范围是1日～%3日").arg(year).arg(month).arg(days);

    const int entry = m_months.GetAt(index).nMonth;
    // Entry 13 holds the end of December, not a start, so it is compared with the start at index
    // 11 only. The test on last keeps a damaged, shorter calendar from being read past its end.
    if (entry == kYearEndEntry) {
        if (last >= 11 && date <= m_months.GetAt(11).sDate)
            return QStringLiteral("设置无效\n12月结束日已小于或等于12月份起始日!");
        return QString();
    }
    // Equal dates are refused too, which keeps the starts strictly ascending: with the next start
    // at 20030301, 20030228 passes and 20030301 does not.
    if (index < last && date >= m_months.GetAt(index + 1).sDate) {
        return entry == 12 ? QStringLiteral("设置无效\n12月份起始日已大于或等于所设置的年终日!")
                           : QStringLiteral("设置无效\n本月份起始日已大于或等于所设置的下月起始!");
    }
    if (index > 0 && date <= m_months.GetAt(index - 1).sDate)
        return QStringLiteral("设置无效\n本月份起始日已小于或等于上月起始日!");
    return QString();
}

bool CBusinessMonthEdit::SetMonthStart(int index, const QString& date)
{
    if (index < 0 || index >= m_months.GetSize())
        return false;
    if (date.size() != 8 || !IsDigits(date)) {
        KvMessageBox(QStringLiteral("设置无效,时期应为8位数字!"), MsgIcon::Information);
        return false;
    }
    CBusinessMonth entry = m_months.GetAt(index);
    // An unchanged date ends here, before any check, module call or log entry.
    if (date == entry.sDate)
        return false;
    const QString refusal = CheckDate(index, date);
    if (!refusal.isEmpty()) {
        KvMessageBox(refusal, MsgIcon::Information);
        return false;
    }
    const QString old = entry.sDate;
    if (!ChangeMonthStart(entry.nMonth, date, old))
        return false;
    AppServices::WriteLog(AppServices::kFrameworkModule, kLogBusinessMonth,
                          QStringLiteral("修改业务月%1为：%2").arg(old, date));
    entry.sDate = date;
    m_months.SetAt(index, entry);
    return true;
}

bool CBusinessMonthEdit::ChangeMonthStart(int entry, const QString& newDate, const QString& oldDate)
{
    // The modules are asked before the transaction opens, so a refusal has nothing to undo.
    if (!m_app.CanChangeMonthStart(entry, newDate, oldDate))
        return false;
    try {
        CDaoTransaction tr(m_pDb);
        // The modules' changes and the calendar row share this transaction; an exception from
        // either skips Commit and drops both.
        m_app.OnMonthStartChanged(entry, newDate, oldDate);
        m_pDb->Execute(QStringLiteral("Update SysCsTab Set CsVal = ? Where CS = ? And CSN = ?"),
                       {newDate, qint64(SysCsGroup::BusinessMonths), entry});
        tr.Commit();
    } catch (const CDaoException& e) {
        KvMessageBox(QStringLiteral("业务月未能修改，数据未改变！\n%1").arg(e.message()), MsgIcon::Error);
        return false;
    }
    return true;
}
