/*
 * Supplies the default parameter rows of a year file and writes them. Defaults gathers the groups,
 * ListLengths holds the counts among them, and InsertInitialRows puts everything in through
 * InsertRow. ListLengths is public because the upgrade in InventoryTables fills gaps in older
 * files from the same rows.
 */
#include "inventory/catalogue/inventory_params.h"

#include "core/db/dao_database.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"

#include <QString>

namespace InventoryParams {

namespace {

struct Group
{
    long group;
    QList<Row> rows;
};

// One caption text for every entry of a caption list.
QList<Row> CaptionList(const char* caption, std::initializer_list<const char*> values)
{
    QList<Row> rows;
    // Items are numbered from 0 in list order, so reordering the values changes which note column
    // a caption belongs to.
    long item = 0;
    for (const char* v : values)
        rows.append({item++, caption, v});
    return rows;
}

QList<Group> Defaults()
{
    // Six captions, used for groups 20 and 21. The length of each caption list must equal its
    // count in ListLengths: 6 here, 3 for groups 10, 11 and 12.
    const auto partyNotes = {"地址", "电话", "税号", "银行户名", "开户行", "银行账号"};
    return {
        {SysCsGroup::LogSwitchOrBookPattern, {{0, "对应会计账务文件", ".\\*.CWD"}}},
        {SysCsGroup::AccountingOptions,
         {{0, "会计核算在仓库收发之后吗", "0"},
          {1, "采用顺价销售吗", "1"},
          {2, "存货成本含税吗", "1"},
          {3, "存货售价含税吗", "1"},
          {4, "逐单计算进项税吗", "1"},
          {5, "逐单计算销项税吗", "1"},
          {6, "应付账款含税吗", "1"},
          {7, "应收账款含税吗", "1"},
          {8, "开单时进行储量监控吗", "0"},
          {10, "开单价种", "-1"}}},
        {SysCsGroup::ListLengths, ListLengths()},
        {SysCsGroup::WarehouseCaptions, CaptionList("存货仓库说明项", {"地址", "电话", "仓管员"})},
        {SysCsGroup::ItemCaptions, CaptionList("存货说明项", {"规格", "产地", "计量单位"})},
        {SysCsGroup::SalePriceKinds, CaptionList("存货售价", {"调拨价", "批发价", "零售价"})},
        {SysCsGroup::PartyCaptionsFirst, CaptionList("应付货款客户说明项数", partyNotes)},
        {SysCsGroup::PartyCaptionsFirst + 1, CaptionList("应收货款客户说明项数", partyNotes)},
    };
}

} // namespace

const QList<Row>& ListLengths()
{
    static const QList<Row> rows = {
        {10, "存货仓库说明项数", "3"},   {11, "存货说明项数", "3"},       {12, "存货售价种类数", "3"},
        {20, "应付货款客户说明项数", "6"}, {21, "应收货款客户说明项数", "6"}, {22, "零售点说明项数", "0"},
        {23, "货物领用部门说明项数", "0"}, {40, "购货单说明项数", "0"},     {41, "销货单说明项数", "0"},
        {42, "内部调拨单说明项数", "0"}, {43, "货物领用单说明项数", "0"},   {44, "移库单说明项数", "0"},
        {45, "损溢单说明项数", "0"},
    };
    return rows;
}

// Opens no transaction of its own; callers that add several rows wrap the calls in one.
void InsertRow(CDaoDatabase* db, long group, const Row& row)
{
    CSysCsTab r;
    // The literals hold Chinese text and are decoded as UTF-8, so the source must be compiled with
    // that encoding.
    r.SetValues(group, row.item, QString::fromUtf8(row.caption), QString::fromUtf8(row.value));
    CSysCsTab().InsertRow(r, db, dbFailOnError);
}

void InsertInitialRows(CDaoDatabase* db)
{
    // Nothing here looks for existing rows, so call it once for each new file, after SysCsTab and
    // GDLIB have been created.
    CDaoTransaction tr(db);
    for (const Group& g : Defaults())
        for (const Row& row : g.rows)
            InsertRow(db, g.group, row);
    // The first warehouse with sample notes; the other notes stay Null.
    db->Execute(QStringLiteral("Insert Into GDLIB (KNO, NA, NT0, NT1, NT2) Values (?, ?, ?, ?, ?)"),
                {QStringLiteral("01"), QStringLiteral("仓库(一)"), QStringLiteral("本公司内"), QString(),
                 QStringLiteral("×××")});
    tr.Commit();
}

} // namespace InventoryParams
