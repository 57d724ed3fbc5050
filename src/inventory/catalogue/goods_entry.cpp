/*
 * Checks and formats what the entry editor takes in, then stores it. Store inserts or modifies a
 * catalogue node, and WriteBalance hands an opening balance to WriteOpeningBalance. Each logs only
 * after its write is done.
 */
#include "inventory/catalogue/goods_entry.h"

#include "core/app/app_services.h"
#include "core/calendar/business_months.h"
#include "core/db/dao_database.h"
#include "core/text/number_format.h"
#include "inventory/catalogue/ch_data_type.h"
#include "inventory/catalogue/opening_balance.h"

#include <cmath>

namespace GoodsEntry {

namespace {
constexpr int kLogCatalogue = 1; // 701
constexpr int kLogBalance = 2;   // 702
} // namespace

bool IsTaxRateValid(double rate)
{
    // A rate of 100.0005 passes and 100.01 does not; NaN fails both comparisons and is refused.
    return rate >= -0.000001 && rate <= 100.001;
}

QString PriceText(double quantity, double amount)
{
    // Quantity 4 and amount 10 give "2.5000"; a zero quantity or opposite signs leave the price
    // empty.
    if (std::fabs(quantity) > 0.000001 && quantity * amount > 0.000001)
        return FormatPlainNumber(amount / quantity, 4, 4);
    return {};
}

QString AmountText(double price, double quantity)
{
    return FormatPlainNumber(price * quantity, 2, 2);
}

bool Store(CChSubt& entry, const CChSubt& old, bool isNew, CDaoDatabase* db)
{
    if (isNew) {
        if (!entry.Insert(db, true))
            return false;
        AppServices::WriteLog(CChDataType::kModuleId, kLogCatalogue, QStringLiteral("增加：%1").arg(entry.Code()));
        return true;
    }
    {
        // The class and the tax rate of its subtree change together.
        CDaoTransaction tr(db);
        // Modify comes first because SetClassTaxRate looks for descendants under the entry's new
        // code. A refusal returns before Commit.
        if (!entry.Modify(db, old, true))
            return false;
        // Descendants are overwritten only when the class's rate really moved, so saving a new
        // name keeps rates set on single items.
        if (!entry.IsGoods() && std::fabs(entry.TaxRate() - old.TaxRate()) > 0.0001)
            entry.SetClassTaxRate(db);
        tr.Commit();
    }
    AppServices::WriteLog(CChDataType::kModuleId, kLogCatalogue,
                          QStringLiteral("修改：%1->%2").arg(old.Code(), entry.Code()));
    return true;
}

void WriteBalance(const Balance& balance, CDaoDatabase* db)
{
    COpeningBalance b;
    b.warehouse = balance.warehouse;
    b.item = balance.item;
    // The balance is dated by the first business month of this file; the linked book's start goes
    // in separately as secondDate.
    b.date = GetDateText(db, 1, false);
    b.secondDate = balance.bookStart;
    b.operatorNo = balance.operatorNo;
    b.quantity = balance.quantity;
    b.amount = balance.amount;
    WriteOpeningBalance(b, db);
    AppServices::WriteLog(CChDataType::kModuleId, kLogBalance,
                          QStringLiteral("修改余额：%1_%2").arg(balance.warehouse, balance.item));
}

} // namespace GoodsEntry
