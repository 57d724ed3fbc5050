#pragma once

// The commands of the goods bill view and the bill directory.
namespace GoodsBillCommand {
constexpr int FindFirstFreeNumber = 44245; // 查找连续最大流水号
constexpr int FindMaxNumber = 43202;       // 查找最大流水号, Ctrl+F2
constexpr int PartyCatalog = 44203;        // 往来客户...
constexpr int Warehouses = 44201;          // 存货仓库...
constexpr int GoodsCatalog = 44202;        // 存货目录...
constexpr int QueryItemLedger = 43111;     // 查询明细账
constexpr int StockQuantity = 44247;       // 存货库存数量
constexpr int QueryAccountLedger = 44239;  // 查询往来账
constexpr int PickKey = 43201;             // F2

// The bill directory's list.
constexpr int ChangeReceipt = 44221;    // 收发手续的确认与取消
constexpr int ShowConfirmed = 44223;    // 显示已办理收发手续的单据
constexpr int ShowUnconfirmed = 44224;  // 显示未办理收发手续的单据
constexpr int ShowWithVoucher = 44226;  // 显示已作会计凭证的单据
constexpr int ShowWithoutVoucher = 44228; // 显示未作会计凭证的单据
constexpr int ShowSameVoucher = 44233;  // 显示与选项有相同会计证号的单据
} // namespace GoodsBillCommand
