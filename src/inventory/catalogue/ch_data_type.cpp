/*
 * Describes the inventory module to the program: its rights, log operations, form kinds, tables,
 * page defaults and year-end items, mostly from the constant tables at the top. Register sets the
 * module's identity and hands the form kinds to the registry, and RefreshModuleWindow later takes
 * the billing price kind from the open year file. The work itself is passed on to ChCarryForward,
 * BillPriceKind, InventoryTables and ChStockFunction. Methods that need the year file get it
 * through OpenYearFileOf and must cope with null.
 */
#include "inventory/catalogue/ch_data_type.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "core/pageset/page_set.h"
#include "core/session/command_ids.h"
#include "forms/form_kind_registry.h"
#include "inventory/catalogue/bill_price_kind.h"
#include "inventory/catalogue/ch_carry_forward.h"
#include "inventory/catalogue/ch_stock_function.h"
#include "inventory/catalogue/inventory_params.h"
#include "inventory/catalogue/inventory_tables.h"

#include <algorithm>

namespace {
struct Entry {
    const char* code;
    const char* name;
};
// The codes are not in numerical order and have gaps, so look an entry up by its code, not by its
// position.
constexpr Entry kRights[] = {
    {"01", "仓库设置"},       {"02", "存货目录设置"},     {"03", "销售价格设置"},     {"04", "储量设置"},
    {"05", "存货年初余额"},   {"06", "数据格式"},         {"07", "开单价种设置"},     {"08", "会计核算方法设置"},
    {"13", "购货单"},         {"14", "销货单"},           {"15", "内部调拨单"},       {"16", "领用单"},
    {"17", "移库单"},         {"18", "损溢单"},           {"29", "销售成本单"},       {"30", "内部调拨成本单"},
    {"19", "出库成本计算表"}, {"20", "存货收发"},         {"21", "存货明细账"},       {"22", "余额及发生额表(1)"},
    {"23", "余额及发生额表(2)"}, {"25", "存货储量状态"}, {"26", "存货目录查询"},     {"27", "存货储量查询"},
    {"28", "存货销售价格查询"},
};
struct LogOp {
    int code;
    const char* name;
};
// BillPriceKind::Store logs under code 6, so that entry must keep its number.
constexpr LogOp kLogOps[] = {
    {0, "存货仓库设置"}, {1, "存货目录设置"}, {2, "存货年初余额"}, {3, "销售价格设"},  {4, "储量设置"},
    {5, "数据格式"},     {6, "开单价种"},     {7, "核算方法"},     {9, "购货单据"},    {10, "销货单据"},
    {11, "存货领用单据"}, {12, "移库单据"},   {13, "损溢单据"},    {14, "成本计算单"}, {15, "内部调拨单据"},
};

// The calendar item that CanChangeMonthStart treats as the year end.
constexpr int kYearEndItem = 13;

// Every kind in registration order, installed or not.
const QList<FormKind>& Kinds()
{
    // 155 is the cost sheet's page layout only: it has no documents.
    static const QList<FormKind> kinds = {{150, 0}, {151, 1}, {152, 1}, {153, 1},
                                          {154, 1}, {156, 1}, {157, 1}, {158, 0}};
    return kinds;
}

// Every entry in the order the template box lists them, installed or not.
const QList<FormKindEntry>& Entries()
{
    // The first number must be a kind listed in Kinds(), and the second tells the entries of one
    // kind apart; for 150 it skips 6. The last two digits of the four-digit strings repeat a code
    // of kRights: "0713" ends in 13, which is 购货单 there too. Change the two tables together.
    static const QList<FormKindEntry> entries = {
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

// The session's year file while it is open, else null.
CDaoDatabase* OpenYearFileOf(const CKvSession& session)
{
    CDaoDatabase* db = session.Database();
    return db && db->IsOpen() ? db : nullptr;
}
} // namespace

void CChDataType::Register()
{
    m_nModuleId = kModuleId;
    m_nResourceId = kResourceId;
    m_sTabLabel = QStringLiteral("存货");
    using namespace CommandId;
    // CommandId::BillPriceKind must stay qualified: with the using directive, the bare name would
    // be ambiguous with the namespace BillPriceKind.
    m_aSettingsCommands = {Warehouses, GoodsCatalog,  SalePrices, StockLimits,     0, GoodsOpening,
                           0,          DataFormat,    CommandId::BillPriceKind, 0,            AccountingMethod};
    // The templates are added before the base class registers, and they need the module id set
    // above.
    CFormKindRegistry::OfModule(kModuleId).AddTemplates(kResourceId, m_nModuleId, Kinds(), Entries(), SessionSource());
    CFormDataType::Register();
}

void CChDataType::RefreshModuleWindow()
{
    CFormDataType::RefreshModuleWindow();
    CDaoDatabase* db = OpenYearFileOf(Session());
    // Without an open year file the kind goes back to -1, so a choice from a file opened earlier
    // does not linger.
    m_nBillPriceKind = db ? BillPriceKind::Stored(db) : -1;
}

void CChDataType::CreateTables(CDaoDatabase* db)
{
    InventoryTables::CreateOrUpgrade(db);
}

void CChDataType::InsertInitialData(CDaoDatabase* db, int)
{
    InventoryParams::InsertInitialRows(db);
}

void CChDataType::GetRights(QStringList& items, QStringList& names)
{
    for (const Entry& e : kRights) {
        items << QString::fromUtf8(e.code);
        names << QString::fromUtf8(e.name);
    }
}

void CChDataType::GetKeyReferences(const QString& keyTable, QStringList& tables, QStringList& columns)
{
    // For other key tables both lists stay as they came.
    if (keyTable != QLatin1String("OPR"))
        return;
    // The two lists run in parallel, one table and one column per reference: GdDir with op0, op1
    // and op2, then P3 with the same three.
    for (const char* table : {"GdDir", "P3"}) {
        for (const char* column : {"op0", "op1", "op2"}) {
            tables << QString::fromLatin1(table);
            columns << QString::fromLatin1(column);
        }
    }
}

void CChDataType::GetDefaultPageSet(int formKind, const QString&, CPageSet& pageSet)
{
    // Page settings of kinds outside the inventory range are left untouched.
    if (formKind < 150 || formKind > 158)
        return;
    pageSet.PageBottom = 150;
    pageSet.PageRow = 22;
    // A common text height for the whole range; kind 152 replaces it with -10 below. Kinds that
    // reach the default branch keep the page width and length they came with.
    pageSet.Fonts[CPageSet::FontText].lfHeight = -14;
    switch (formKind) {
    case 150:
        pageSet.PageWidth = 2600;
        pageSet.PageLength = 1250;
        break;
    case 151:
    case 155:
        pageSet.PageWidth = 2600;
        pageSet.PageLength = 1650;
        break;
    case 152:
        pageSet.PageWidth = 2600;
        pageSet.PageLength = 1650;
        pageSet.Fonts[CPageSet::FontHead].lfHeight = -12;
        pageSet.Fonts[CPageSet::FontText].lfHeight = -10;
        pageSet.Fonts[CPageSet::FontTail].lfHeight = -12;
        CPageSet::SetColumnWidths(pageSet, {3, 3, 4, 36, 12, 12, 12, 12, 12, 12, 2, 12, 12, 12});
        break;
    default:
        break;
    }
}

void CChDataType::GetCarryForwardItems(QList<int>& items, QStringList& names, QStringList& tableLists)
{
    for (const ChCarryForward::Item& item : ChCarryForward::Items()) {
        // Items 0, 2 and 5 always pass, the others only once their step is installed, so the steps
        // must be in place before this list is asked for.
        if (!ChCarryForward::HasStep(item.number))
            continue;
        items << item.number;
        names << QString::fromUtf8(item.caption);
        tableLists << QString::fromLatin1(item.table);
    }
}

int CChDataType::CarryForward(int group, int item, CDaoDatabase* previous, CDaoDatabase* current,
                              const std::function<void(const QString&)>& progress)
{
    // Group 0 item 3 is carry-forward item 3. Group 1 item 0 gives 100, which no item has, so Run
    // returns 100 unchanged.
    return ChCarryForward::Run(group * 100 + item, previous, current, progress);
}

bool CChDataType::CanChangeMonthStart(int calendarItem, const QString& newDate, const QString& oldDate)
{
    // Dates are compared as text, here and in the query below, so they must be written in a form
    // whose text order is the date order.
    if (calendarItem == kYearEndItem && newDate > oldDate)
        return true;
    CDaoDatabase* db = OpenYearFileOf(Session());
    // With no year file open there are no bills to protect.
    if (!db)
        return true;
    // The smaller date comes first whichever way the start moves, as the condition would match
    // nothing with the bounds reversed. Both ends are included, so a bill dated on the old or the
    // new start also blocks the change.
    const long bills = DaoSelectLong(db, QStringLiteral("Select Count(*) From GDDIR Where PT >= ? And PT <= ?"),
                                     {std::min(newDate, oldDate), std::max(newDate, oldDate)});
    if (bills <= 0)
        return true;
    KvMessageBox(QStringLiteral("在修改的范围内已有会计记录，修改失败!"), MsgIcon::Warning);
    return false;
}

void CChDataType::OnMonthStartChanged(int calendarItem, const QString& newDate, const QString&)
{
    CDaoDatabase* db = OpenYearFileOf(Session());
    // Only the start of month 1 moves the opening rows; changes to other calendar items need no
    // update here.
    if (calendarItem != 1 || !db)
        return;
    // The new date is the only value bound, so OpeningRowCondition must not bring a placeholder of
    // its own.
    db->Execute(QStringLiteral("Update P3 Set PT = ? Where ") + InventoryTables::OpeningRowCondition(), {newDate});
}

int CChDataType::EvalFunction(CCaculate* evaluator, const QString& name, const QString& args, QString& value,
                              int& valueType)
{
    return ChStockFunction::Eval(evaluator, name, args, value, valueType);
}

void CChDataType::GetLogOperations(QList<int>& codes, QStringList& names)
{
    // Codes and names are filled in step, so an entry has the same position in both lists.
    for (const LogOp& op : kLogOps) {
        codes << op.code;
        names << QString::fromUtf8(op.name);
    }
}
