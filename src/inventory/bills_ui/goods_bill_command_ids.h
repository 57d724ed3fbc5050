/*
 * Gives commands of CommandId a second set of names for the goods bill code. The values are
 * aliases, so a menu entry made under one name matches a switch on the other.
 */
#pragma once

#include "core/session/command_ids.h"

// The goods bill view's and the bill directory's commands by their short
// names here.
namespace GoodsBillCommand {
constexpr int FindFirstFreeNumber = CommandId::FindFirstFreeSerialNo;
constexpr int FindMaxNumber = CommandId::FindMaxSerialNo;
constexpr int PartyCatalog = CommandId::CustomerCatalog;
constexpr int Warehouses = CommandId::Warehouses;
constexpr int GoodsCatalog = CommandId::GoodsCatalog;
constexpr int QueryItemLedger = CommandId::QueryItemLedger;
constexpr int StockQuantity = CommandId::StockQuantity;
constexpr int QueryAccountLedger = CommandId::QueryAccountLedger;
constexpr int PickKey = CommandId::BillPickKey;

constexpr int ChangeReceipt = CommandId::ChangeReceipt;
constexpr int ShowConfirmed = CommandId::ShowConfirmedBills;
constexpr int ShowUnconfirmed = CommandId::ShowUnconfirmedBills;
// What CommandId calls booked is here with a voucher, and unbooked is without one.
constexpr int ShowWithVoucher = CommandId::ShowBookedBills;
constexpr int ShowWithoutVoucher = CommandId::ShowUnbookedBills;
constexpr int ShowSameVoucher = CommandId::ShowSameVoucherBills;
} // namespace GoodsBillCommand
