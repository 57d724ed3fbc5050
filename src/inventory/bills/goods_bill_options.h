#pragma once

class CDaoDatabase;

// The accounting options a goods bill acts on, read from the year file's
// options (SysCsTab group 1): a missing or negative value takes the
// option's default. This is the one place the bills read them.
struct CGoodsBillOptions
{
    bool m_bSaleAtListPrice = true;        // 采用顺价销售吗: sale bills without discount columns
    bool m_bCostWithTax = true;            // 存货成本含税吗
    bool m_bSalePriceWithTax = true;       // 存货售价含税吗
    bool m_bInputTaxPerBill = true;        // 逐单计算进项税吗: purchases show their tax column
    bool m_bOutputTaxPerBill = true;       // 逐单计算销项税吗: sales show their tax column
    bool m_bIssueCostPerWarehouse = false; // 分库计算出库货物成本吗

    static CGoodsBillOptions Read(CDaoDatabase* db);
};
