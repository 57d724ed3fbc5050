/*
 * Keeps the inventory module's two constant tables, kinds and entries, and the one registry of
 * installed document classes. An entry is tied to its kind only by the template id that opens its
 * row, and each id used in the entries also stands among the kinds.
 */
#include "inventory/catalogue/ch_form_kinds.h"

namespace ChFormKinds {

CFormKindRegistry& Installed()
{
    // Built on the first call, so installers need no earlier setup step, and all callers share
    // this one object.
    static CFormKindRegistry registry;
    return registry;
}

// Kinds 150 and 158 carry 0 and have several entries below; the others carry 1 and have one each.
const QList<Kind>& Kinds()
{
    // 155 is the cost sheet's page layout only: it has no documents.
    static const QList<Kind> kinds = {{150, 0}, {151, 1}, {152, 1}, {153, 1},
                                      {154, 1}, {156, 1}, {157, 1}, {158, 0}};
    return kinds;
}

const QList<Entry>& Entries()
{
    // The second number is not the row's position: under 150 it goes from 5 straight to 7.
    static const QList<Entry> entries = {
        {150, 0, "购货单", "购货业务", 0, "0713", 653},
        {150, 1, "销货单", "销货业务", 0, "0714", 654},
        {150, 2, "内部调拨单", "内部调拨业务(进价核算转售价核算)", 0, "0715", 647},
        {150, 3, "货物领用单", "货物领用业务", 0, "0716", 655},
        {150, 4, "移库单", "货物移库业务", 0, "0717", 656},
        {150, 5, "存货损溢单", "货物损溢处理业务", 0, "0718", 657},
        {150, 7, "销货成本单", "销货成本单", 1, "0729", 658},
        {150, 8, "内部调拨成本单", "内部调拨成本单", 1, "0730", 622},
        // A new cost sheet is how a month is costed the first time.
        {151, 0, "出库成本计算表", "出库成本计算表", 0, "0719", 659},
        {152, 0, "存货明细账", "存货明细账查询", 1, "0721", 633},
        {153, 0, "序时报表", "序时余额及发生额表查询", 1, "0722", 629},
        {154, 0, "分类报表", "分类余额及发生额表查询", 1, "0723", 630},
        {156, 0, "存货储量状态", "储量状态表", 1, "0725", 652},
        {157, 0, "存货目录", "存货目录查询", 1, "0726", 660},
        {158, 0, "存货储量查询", "存货储量查询", 1, "0727", 661},
        {158, 1, "存货价格查询", "存货价格查询", 1, "0728", 631},
    };
    return entries;
}

} // namespace ChFormKinds
