/*
 * Validates what the price and stock-limit dialogs collect and carries out their saves and
 * deletions. Check comes first, since Save uses the date and values as given and tests nothing
 * itself. Save and Delete wrap the CPriceLimit calls in one transaction that ends with
 * UpdateInUse, and write the log after the commit, so a failed write leaves no log entry.
 */
#include "inventory/catalogue/price_limit_edit.h"

#include "core/app/app_services.h"
#include "core/db/dao_database.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "inventory/catalogue/ch_data_type.h"
#include "inventory/catalogue/price_limit.h"

#include <QDate>

namespace PriceLimitEdit {

namespace {
int LogOperation(int kind)
{
    return kind == kStockLimits ? 4 : 3;
}

QString TwoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

int ReadInt(const QString& text)
{
    // Text that is not a number becomes 0, which lies outside the year, month and day ranges, so
    // Check needs no separate test for it.
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}
} // namespace

CheckResult Check(int kind, const QString& year, QString* month, QString* day, const QList<double>& values)
{
    const int y = ReadInt(year);
    if (y < 1990 || y > 9999)
        return {kYear, 0, QStringLiteral("年度不合理，请重新给定！")};
    const int m = ReadInt(*month);
    if (m < 1 || m > 12)
        return {kMonth, 0, QStringLiteral("月份不合理，请重新给定！")};
    const int d = ReadInt(*day);
    // Year and month are already known to be valid here, which daysInMonth relies on: day 29 of
    // month 2 passes for 2024 and fails for 2023.
    if (d < 1 || d > QDate(y, m, 1).daysInMonth())
        return {kDay, 0, QStringLiteral("日期不合理，请重新给定！")};
    *month = TwoDigits(m);
    *day = TwoDigits(d);
    // Small tolerances absorb floating-point noise: low 10.000001 against high 10 passes, low 10.1
    // does not. A missing limit is read as 0.
    if (kind == kStockLimits) {
        const double low = values.value(0);
        const double high = values.value(1);
        if (low < -1e-6 || high < -1e-6 || low - high > 1e-5)
            return {kValue, 0, QStringLiteral("储量设置不合理，请重新给定！")};
        return {};
    }
    for (int i = 0; i < values.size(); ++i)
        if (values[i] < -1e-6)
            return {kValue, i, QStringLiteral("价格设置不合理，请重新给定！")};
    return {};
}

int ValueCount(int kind, CDaoDatabase* db)
{
    return kind == kStockLimits ? 2 : CPriceLimit::PriceKindCount(db);
}

QStringList ValueTitles(int kind, CDaoDatabase* db)
{
    if (kind == kStockLimits)
        return {QStringLiteral("最低储量"), QStringLiteral("最高储量")};
    QStringList captions;
    CSysCsTab(db).GetList(SysCsGroup::SalePriceKinds, captions);
    // Cuts the captions to the configured number of kinds, so there are no more titles than
    // values.
    return captions.mid(0, ValueCount(kind, db));
}

void Save(int kind, const QString& item, const QString& oldDate, const QString& date, const QList<double>& values,
          CDaoDatabase* db)
{
    CPriceLimit setting;
    setting.m_dValues = values;
    // The transactions opened inside InsertSetting and UpdateInUse run within this one, so a
    // changed date cannot end up with the old row gone and the new one missing.
    CDaoTransaction tr(db);
    // InsertSetting removes a row of the new date, not of the old one. Without this step, moving a
    // setting from 20240101 to 20240201 would leave both.
    if (!oldDate.isEmpty())
        CPriceLimit::DeleteSetting(kind, item, oldDate, db);
    CPriceLimit::InsertSetting(kind, item, date, setting, db);
    CPriceLimit::UpdateInUse(kind, item, db);
    tr.Commit();
    const bool limits = kind == kStockLimits;
    const QString note = oldDate.isEmpty()
                             ? (limits ? QStringLiteral("储量设置：%1_%2") : QStringLiteral("价格设置：%1_%2")).arg(item, date)
                             : (limits ? QStringLiteral("储量修改：%1:%2为%3") : QStringLiteral("价格修改：%1:%2为%3"))
                                   .arg(item, oldDate, date);
    AppServices::WriteLog(CChDataType::kModuleId, LogOperation(kind), note);
}

void Delete(int kind, const QString& item, const QList<Listed>& settings, CDaoDatabase* db)
{
    if (settings.isEmpty())
        return;
    QString note;
    {
        // The inner block ends the transaction before the log is written, while note outlives it.
        CDaoTransaction tr(db);
        for (const Listed& s : settings) {
            CPriceLimit::DeleteSetting(kind, s.item, s.date, db);
            note += QStringLiteral("  ") + s.item + u':' + s.date;
            // The break follows the row number in the list, not the number of deletions: deleting
            // rows 10 and 12 breaks after the first.
            if (s.row % 10 == 0)
                note += u'\n';
        }
        // One call after the loop is enough, provided the listed settings belong to item; other
        // codes are not marked again.
        CPriceLimit::UpdateInUse(kind, item, db);
        tr.Commit();
    }
    AppServices::WriteLog(CChDataType::kModuleId, LogOperation(kind),
                          (kind == kStockLimits ? QStringLiteral("删除储量：") : QStringLiteral("删除价格：")) + note);
}

} // namespace PriceLimitEdit
