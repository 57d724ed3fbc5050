/*
 * Turns numeric entries of the accounting options into flags, starting from the defaults in the
 * struct's member initialisers.
 */
#include "inventory/bills/goods_bill_options.h"

#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"

CGoodsBillOptions CGoodsBillOptions::Read(CDaoDatabase* db)
{
    const CSysCsTab options(db);
    const auto option = [&](long item, bool fallback) {
        const double value = options.GetNumber(SysCsGroup::AccountingOptions, item);
        // A negative value keeps the default passed in; otherwise 0 is false and any other number,
        // such as 2, is true.
        return value < 0 ? fallback : value != 0;
    };
    CGoodsBillOptions o;
    o.m_bSaleAtListPrice = option(1, o.m_bSaleAtListPrice);
    o.m_bCostWithTax = option(2, o.m_bCostWithTax);
    o.m_bSalePriceWithTax = option(3, o.m_bSalePriceWithTax);
    o.m_bInputTaxPerBill = option(4, o.m_bInputTaxPerBill);
    o.m_bOutputTaxPerBill = option(5, o.m_bOutputTaxPerBill);
    o.m_bIssueCostPerWarehouse = option(9, o.m_bIssueCostPerWarehouse);
    return o;
}
