/*
 * Turns the typed dates and party code into two eight-digit date texts, or into the first error
 * found with the control to focus. Check tests the start date, the end date, the business year,
 * the order of the two and last the party group, stopping at the first failure. The later string
 * comparisons rely on CheckDate having made both texts the same length.
 */
#include "accounts/balance_query.h"

#include "accounts/frd.h"
#include "core/calendar/business_months.h"
#include "core/text/date_text.h"

namespace BalanceQuery {

namespace {

// Text that is not a whole number, an empty field included, becomes 0, which the range tests in
// CheckDate refuse.
int Number(const QString& text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

Result Fail(const QString& message, int focus)
{
    Result r;
    r.message = message;
    r.focus = focus;
    return r;
}

// Checks one date; the empty text when it is sound.
struct DateCheck
{
    QString message;
    int focus = 0;
    QString text;
};

DateCheck CheckDate(const QString& y, const QString& m, const QString& d, const char* which, int yearId)
{
    const QString w = QString::fromUtf8(which);
    const int year = Number(y), month = Number(m), day = Number(d);
    if (year < 1990 || year > 9999)
        return {w + QStringLiteral("年度不合理，请重输！"), yearId, {}};
    if (month < 1 || month > 12)
        return {w + QStringLiteral("月份不合理，请重输！"), yearId + 1, {}};
    if (day < 1 || day > DaysInMonth(year, month))
        return {w + QStringLiteral("日不合理，请重输！"), yearId + 2, {}};
    // Blank padding first, then zeros: 2024, 3 and 5 give "2024 3 5" and then "20240305".
    const QString text =
        QStringLiteral("%1%2%3").arg(year, 4).arg(month, 2).arg(day, 2).replace(QLatin1Char(' '), QLatin1Char('0'));
    return {{}, 0, text};
}

} // namespace

Result Check(const Input& in, const QString& partyType, CDaoDatabase* db)
{
    const DateCheck start = CheckDate(in.startYear, in.startMonth, in.startDay, "起始", StartYear);
    if (!start.message.isEmpty())
        return Fail(start.message, start.focus);
    const DateCheck end = CheckDate(in.endYear, in.endMonth, in.endDay, "终止", EndYear);
    if (!end.message.isEmpty())
        return Fail(end.message, end.focus);

    const QString first = GetDateText(db, 1, false);
    const QString last = GetDateText(db, 12, true);
    if (start.text < first || end.text > last || start.text > last || end.text < first)
        return Fail(QStringLiteral("输入时间已不在当前年度内，请重输！"), StartYear);
    if (start.text > end.text)
        return Fail(QStringLiteral("起始时间大于终止时间，请重输！"), StartYear);

    const QString code = in.partyCode.trimmed();
    if (!code.isEmpty()) {
        // The subtree includes the code's own record, so a count of 1 is a code with nothing below
        // it and 0 an unknown one; both are refused.
        CFrd group(partyType.toInt(), code);
        if (group.Select(db, kvWhereSubtree, false) <= 1)
            return Fail(QStringLiteral("代码“") + code + QStringLiteral("”不是一个客户组，请重输！"), PartyCode);
    }
    Result r;
    r.ok = true;
    r.start = start.text;
    r.end = end.text;
    return r;
}

} // namespace BalanceQuery
