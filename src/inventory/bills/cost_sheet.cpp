/*
 * Reads, checks and deletes the cost-sheet rows, which all sit in one group of the parameter table
 * with the month as key. Delete passes through CheckCostSheetChange, which in turn asks
 * GetLastCostedMonth whether a later month is costed. No result is kept between calls, so each one
 * queries the table afresh.
 */
#include "inventory/bills/cost_sheet.h"

#include "core/app/app_services.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "core/text/number_text.h"
#include "inventory/bills/goods_bill_kind.h"

namespace {
constexpr int kVouchers = 4;
constexpr int kVoucherWidth = 7;
// The inventory module's log operation of cost sheets.
constexpr int kLogCostSheet = 14;
} // namespace

int GetLastCostedMonth(CDaoDatabase* db)
{
    // A text sorts above every number: one damaged row must not stand for
    // the last month (its value as a number is 0, which would open every
    // costed month).
    return int(DaoSelectLong(db,
                             QStringLiteral("Select Max(CSN) From SysCsTab Where CS = ? And typeof(CSN) = 'integer'"),
                             {qint64(SysCsGroup::CostedMonths)}));
}

QString DamagedCostSheetMessage(CDaoDatabase* db)
{
    // The exact complement of the filter in GetLastCostedMonth: a row is either counted there or
    // named here.
    CDaoStatement st(db, QStringLiteral("Select CSN From SysCsTab Where CS = ? And typeof(CSN) <> 'integer'"));
    st.Bind({qint64(SysCsGroup::CostedMonths)});
    QStringList months;
    while (st.Step())
        months << QStringLiteral("“%1”").arg(st.ColumnText(0));
    if (months.isEmpty())
        return QString();
    return QStringLiteral("参数表中成本单记录的月份%1不是整数，这些记录已损坏，不计入已计算成本的月份！")
        .arg(months.join(QStringLiteral("、")));
}

bool CheckCostSheetChange(int month, QString& reason, bool checkLater, const QString& operatorNo,
                          CDaoDatabase* db)
{
    reason.clear();
    CSysCsTab row;
    // A month without a row passes with an empty reason, so true does not mean that a cost sheet
    // exists.
    if (CSysCsTab().SelectRow(SysCsGroup::CostedMonths, month, &row, db) != 1)
        return true;
    // The first ground that applies gives the message; a booked sheet is refused even to the
    // operator who saved it.
    if (!row.CsNa.trimmed().isEmpty())
        reason = QStringLiteral("本月成本单已作会计处理！");
    else if (row.CsVal.trimmed() != operatorNo.trimmed())
        reason = QStringLiteral("操作员不一致！");
    else if (checkLater && month < GetLastCostedMonth(db))
        reason = QStringLiteral("不能删除中间月份的成本单！");
    return reason.isEmpty();
}

namespace CostSheets {

QList<CCostSheetRow> LoadRows(CDaoDatabase* db)
{
    QList<CSysCsTab> rows;
    CSysCsTab().SelectRows(SysCsGroup::CostedMonths, &rows, db);
    QList<CCostSheetRow> out;
    for (const CSysCsTab& r : rows)
        out.append({int(r.CsN), r.CsVal, SplitVouchers(r.CsNa)});
    return out;
}

QStringList SplitVouchers(const QString& caption)
{
    // An empty caption passes this test and gives four empty pieces; 14 characters give two filled
    // and two empty ones, while 10 characters appear whole in all four columns.
    if (caption.size() % kVoucherWidth != 0)
        return QStringList(kVouchers, caption);
    QStringList pieces;
    for (int i = 0; i < kVouchers; ++i)
        pieces << KvRightTrim(caption.mid(i * kVoucherWidth, kVoucherWidth));
    return pieces;
}

QString MonthText(int month)
{
    return QString::number(month).leftJustified(3, u' ') + QStringLiteral("月");
}

int MonthOfText(const QString& text)
{
    // Two characters cover both forms MonthText writes: "5  月" yields "5 " and thus 5, "12 月"
    // yields 12.
    return TextToInt(text.left(2).trimmed());
}

bool Delete(int month, const QString& operatorNo, CDaoDatabase* db)
{
    CSysCsTab row;
    QString reason;
    // The row is looked up first because CheckCostSheetChange also allows a month that has none;
    // without this test such a month would be logged as deleted.
    if (CSysCsTab().SelectRow(SysCsGroup::CostedMonths, month, &row, db) != 1
        || !CheckCostSheetChange(month, reason, true, operatorNo, db))
        return false;
    CSysCsTab().DeleteRow(SysCsGroup::CostedMonths, month, db);
    AppServices::WriteLog(GoodsBill::kModuleId, kLogCostSheet, QStringLiteral("删除 %1 月份成本计算单。").arg(month));
    return true;
}

} // namespace CostSheets
