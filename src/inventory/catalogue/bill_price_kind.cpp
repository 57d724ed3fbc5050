/*
 * Keeps the billing price kind in two places, the year file's parameter table and the inventory
 * descriptor, and checks it against the current number of sale-price kinds on reading. Current
 * prefers the descriptor's copy and falls back to the file, while Store updates both.
 */
#include "inventory/catalogue/bill_price_kind.h"

#include "core/app/app_services.h"
#include "core/app/kv_app.h"
#include "core/db/dao_database.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "inventory/catalogue/ch_data_type.h"

#include <climits>

namespace BillPriceKind {

namespace {
constexpr long kItem = 10;
// Operation "开单价种" of the module's log.
constexpr int kLogOperation = 6;

CChDataType* Module()
{
    // Null without an application or an inventory descriptor; callers then work with the file
    // alone.
    CKvApp* app = KvApp();
    return app ? dynamic_cast<CChDataType*>(app->FindDataType(CChDataType::kModuleId)) : nullptr;
}
} // namespace

QStringList Names(CDaoDatabase* db)
{
    QStringList names;
    CSysCsTab(db).GetList(SysCsGroup::SalePriceKinds, names);
    return names;
}

int InRange(int kind, CDaoDatabase* db)
{
    const double count = CSysCsTab(db).GetNumber(SysCsGroup::ListLengths, SysCsGroup::SalePriceKinds);
    // With three kinds, 0 to 2 pass, while 3 and negative numbers become -1.
    return kind >= 0 && kind < count ? kind : -1;
}

int Stored(CDaoDatabase* db)
{
    return InRange(CSysCsTab(db).GetInt(SysCsGroup::AccountingOptions, kItem, -1, INT_MAX), db);
}

int Current(CDaoDatabase* db)
{
    const CChDataType* module = Module();
    const int cached = module ? InRange(module->m_nBillPriceKind, db) : -1;
    return cached >= 0 ? cached : Stored(db);
}

void Store(int kind, CDaoDatabase* db)
{
    const QString name = kind >= 0 ? Names(db).value(kind) : QString();
    CSysCsTab row;
    row.SetValues(SysCsGroup::AccountingOptions, kItem, QStringLiteral("开单价种"), QString::number(kind));
    // The row is written before the log and the descriptor, so an exception here leaves the
    // descriptor's choice unchanged.
    CSysCsTab(db).ReplaceRow(row);
    AppServices::WriteLog(CChDataType::kModuleId, kLogOperation, QStringLiteral("设置开单价种：") + name);
    if (CChDataType* module = Module())
        module->m_nBillPriceKind = kind;
}

} // namespace BillPriceKind
