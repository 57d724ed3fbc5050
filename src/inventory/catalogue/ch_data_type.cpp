#include "inventory/catalogue/ch_data_type.h"

namespace {
struct Entry {
    const char* code;
    const char* name;
};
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
constexpr LogOp kLogOps[] = {
    {0, "存货仓库设置"}, {1, "存货目录设置"}, {2, "存货年初余额"}, {3, "销售价格设"},  {4, "储量设置"},
    {5, "数据格式"},     {6, "开单价种"},     {7, "核算方法"},     {9, "购货单据"},    {10, "销货单据"},
    {11, "存货领用单据"}, {12, "移库单据"},   {13, "损溢单据"},    {14, "成本计算单"}, {15, "内部调拨单据"},
};
} // namespace

void CChDataType::Register()
{
    m_nModuleId = kModuleId;
    m_nResourceId = kResourceId;
    m_sTabLabel = QStringLiteral("存货");
    CKvDataType::Register();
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
    if (keyTable != QLatin1String("OPR"))
        return;
    for (const char* table : {"GdDir", "P3"}) {
        for (const char* column : {"op0", "op1", "op2"}) {
            tables << QString::fromLatin1(table);
            columns << QString::fromLatin1(column);
        }
    }
}

void CChDataType::GetLogOperations(QList<int>& codes, QStringList& names)
{
    for (const LogOp& op : kLogOps) {
        codes << op.code;
        names << QString::fromUtf8(op.name);
    }
}
