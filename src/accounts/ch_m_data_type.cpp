/*
 * Describes the current-accounts module to the form framework: its settings menu, form kinds,
 * rights, log operations, tables and default page settings. Register hands the fixed kind and
 * entry lists to the module's registry before the base class registers. For a year file,
 * CreateTables makes the tables and InsertInitialData stores the page settings that
 * GetDefaultPageSet works out. Rights and log operations are numbered by position in their name
 * arrays, so those arrays must keep their order.
 */
#include "accounts/ch_m_data_type.h"

#include "accounts/accounts_tables.h"
#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "core/pageset/page_set.h"
#include "core/session/command_ids.h"
#include "forms/form_kind_registry.h"

namespace {
// GetRights numbers these from 01, and the last two digits of an entry's code in Entries() are
// that number: "0804" is the fourth name, 应付账款结算. A name inserted in the middle would shift the
// rights behind it.
constexpr const char* kRightNames[] = {
    "往来客户设置",           "货币资金账户设置",       "往来账年初余额", "应付账款结算", "应收账款结算",
    "往来账",                 "货币资金账",             "应付账款余额及发生额表",
    "应收账款余额及发生额表", "供货客户查询",           "销货客户查询",   "零售点查询",   "存货领用单位查询",
};
// Written as the program has always written them, "帐" and "账" mixed.
constexpr const char* kLogNames[] = {
    "往来客户设置", "往来帐年初余额", "货币资金帐户设置", "货款结算方法", "应付帐款结算单", "应收帐款结算单",
};

using namespace ChMFormKinds;

// Every kind in registration order, installed or not.
const QList<FormKind>& Kinds()
{
    static const QList<FormKind> kinds = {{kSettlementBill, 0}, {kAccountLedger, 1}, {kPayables, 1},
                                          {kReceivables, 1},    {kMoneyLedger, 1},   {kPartyBrowse, 0}};
    return kinds;
}

// Every entry in the order the template box lists them, installed or not.
const QList<FormKindEntry>& Entries()
{
    static const QList<FormKindEntry> entries = {
        {kSettlementBill, 0, "应付账款结算单", "应付账款结算", 0, "0804", 315},
        {kSettlementBill, 1, "应收账款结算单", "应收账款结算", 0, "0805", 643},
        {kAccountLedger, 0, "往来账", "货款往来账", 1, "0806", 647},
        {kPayables, 0, "应付账款余额及发生额表", "应付账款余额及发生额表", 1, "0808", 648},
        {kReceivables, 0, "应收账款余额及发生额表", "应收账款余额及发生额表", 1, "0809", 649},
        {kMoneyLedger, 0, "货币资金账", "货币资金账", 1, "0807", 632},
        {kPartyBrowse, 0, "购货客户", "购货客户查询", 1, "0810", 662},
        {kPartyBrowse, 1, "销货客户", "销货客户查询", 1, "0811", 664},
        {kPartyBrowse, 2, "零售点", "零售点查询", 1, "0812", 651},
        {kPartyBrowse, 3, "存货领用单位", "存货领用单位查询", 1, "0813", 663},
    };
    return entries;
}
} // namespace

void CChMDataType::Register()
{
    m_nModuleId = kModuleId;
    m_nResourceId = kResourceId;
    m_sTabLabel = QStringLiteral("货款");
    m_aSettingsCommands = {CommandId::CustomerCatalog, CommandId::MoneyAccounts, 0, CommandId::AccountOpening};
    // The registry of this module must have its templates before CFormDataType::Register runs
    // below.
    CFormKindRegistry::OfModule(kModuleId).AddTemplates(kResourceId, m_nModuleId, Kinds(), Entries(), SessionSource());
    CFormDataType::Register();
}

void CChMDataType::CreateTables(CDaoDatabase* db)
{
    // Frd alone decides whether the file counts as set up; when it is there, no missing table is
    // created.
    if (db->TableExists(QStringLiteral("Frd"))) {
        // A year file that has the tables: they stay as they are; only the balance
        // tables' index is added to a MoneySheet that lacks it.
        const DaoIndexDef index = AccountsTables::BalanceIndex();
        // The index is looked up by name in sqlite_master first, so a second run on the same file
        // does not try to create it again.
        if (db->TableExists(QStringLiteral("MoneySheet"))
            && DaoSelectLong(db, QStringLiteral("Select Count(*) From sqlite_master Where type = 'index' And name = ?"),
                             {DaoIndexName(index.name)}) == 0)
            db->Execute(DaoCreateIndexSql(QStringLiteral("MoneySheet"), index));
        return;
    }
    CDaoTransaction tr(db);
    for (const DaoTableDef& def : AccountsTables::All())
        db->CreateTable(def);
    // Commit follows the last table, so the four become permanent together.
    tr.Commit();
}

void CChMDataType::InsertInitialData(CDaoDatabase* db, int)
{
    const QString layout = QStringLiteral("0");
    // SetDefaults comes first because GetDefaultPageSet changes just some of the fields; the rest
    // are saved with their general defaults.
    for (int kind = kFirstTemplate; kind <= kLastTemplate; ++kind) {
        CPageSet pageSet;
        pageSet.SetDefaults();
        GetDefaultPageSet(kind, layout, pageSet);
        pageSet.Save(db, kind, layout);
    }
}

void CChMDataType::GetRights(QStringList& items, QStringList& names)
{
    int i = 1;
    for (const char* name : kRightNames) {
        // Two digits padded with zero: the first name gets "01", the thirteenth "13".
        items << QStringLiteral("%1").arg(i++, 2, 10, QLatin1Char('0'));
        names << QString::fromUtf8(name);
    }
}

void CChMDataType::GetKeyReferences(const QString& keyTable, QStringList& tables, QStringList& columns)
{
    if (keyTable != QLatin1String("OPR"))
        return;
    // The two lists run in parallel: each table is added once per column, which gives four pairs,
    // MoneySheetDir with op2 being the first.
    for (const char* table : {"MoneySheetDir", "MoneySheet"}) {
        for (const char* column : {"op2", "op3"}) {
            tables << QString::fromLatin1(table);
            columns << QString::fromLatin1(column);
        }
    }
}

void CChMDataType::GetDefaultPageSet(int formKind, const QString&, CPageSet& pageSet)
{
    if (formKind < kFirstTemplate || formKind > kLastTemplate)
        return;
    // Kind 160 gets a length of 1250 and kinds 161 to 164 get 1650; kind 165 keeps the width and
    // length the caller's page set came with.
    if (formKind == kFirstTemplate) {
        pageSet.PageWidth = 2600;
        pageSet.PageLength = 1250;
    } else if (formKind < kLastTemplate) {
        pageSet.PageWidth = 2600;
        pageSet.PageLength = 1650;
    }
    pageSet.PageBottom = 150;
    pageSet.PageRow = 22;
    pageSet.Fonts[CPageSet::FontText].lfHeight = -14;
}

void CChMDataType::GetLogOperations(QList<int>& codes, QStringList& names)
{
    // Log codes start at 0, unlike the rights, which start at 1.
    int code = 0;
    for (const char* name : kLogNames) {
        codes << code++;
        names << QString::fromUtf8(name);
    }
}
