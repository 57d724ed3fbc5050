#pragma once

// The kinds of goods bills: the form number of a goods-bill entry. Bills are
// stored under their business type, the kind modulo 6; kinds 7 and 8 show
// the stored sales and transfers with their issue costs and are never
// stored themselves.
enum GoodsBillKind {
    BILL_PURCHASE = 0,      // 购货单, party: a supplier
    BILL_SALE = 1,          // 销货单, party: a customer
    BILL_TRANSFER = 2,      // 内部调拨单, party: a retail point
    BILL_ISSUE = 3,         // 货物领用单, party: a consuming department
    BILL_MOVE = 4,          // 移库单, no party
    BILL_LOSSGAIN = 5,      // 存货损溢单, no party
    BILL_SALE_COST = 7,     // 销货成本单
    BILL_TRANSFER_COST = 8, // 内部调拨成本单
};

// The form kind (template id) of the goods bills.
constexpr int TEMPLATE_GOODS_BILL = 150;

namespace GoodsBill {

// The inventory module's number, for its log lines.
constexpr int kModuleId = 7;

// The business type stored for a kind.
constexpr int StoredType(int kind) { return kind % 6; }

// True for the types whose bills name a party (FNO).
constexpr bool HasParty(int type) { return type >= BILL_PURCHASE && type <= BILL_ISSUE; }

// The module's log operation of a kind's bills: 9 purchase, 10 sale, 15
// internal transfer, 11 requisition, 12 move, 13 loss or gain.
constexpr int LogOperation(int kind)
{
    constexpr int operations[] = {9, 10, 15, 11, 12, 13};
    return operations[StoredType(kind)];
}

} // namespace GoodsBill
