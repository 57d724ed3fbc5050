/*
 * Holds the menu texts and the rule table of the commands against each other in both directions.
 * Every listed id must give its exact text, ids must not repeat among the rules, and both lists
 * must be equally long, so a command added on one side alone fails here.
 */
#include "core/session/command_ids.h"
#include "core/session/command_rules.h"

#include <QSet>

#include <gtest/gtest.h>

TEST(CommandTable, EveryCommandHasItsMenuTextOnce)
{
    using namespace CommandId;
    const struct
    {
        int id;
        const char* text;
    } cases[] = {
        {Calculator, "计算器\tF12"},
        {Login, "操作环境注册..."},
        {FileNew, "新建(&N)\tCtrl+N"},
        {FileOpen, "打开(&O)...\tCtrl+O"},
        {Operators, "操作员及操作权限 ..."},
        {Password, "操作员口令设置与更改..."},
        {NewYearFile, "建立新年度数据文件 ..."},
        {YearFileInfo, "年度文件信息 ..."},
        {YearEnd, "年末转账..."},
        {BusinessMonth, "设置业务月 ..."},
        {CompactDataFile, "整理当前年度数据文件"},
        {CompactLogFile, "整理当前年度日志文件"},
        {ViewLog, "查看日志 ..."},
        {Backup, "数据备份 ..."},
        {Restore, "数据恢复 ..."},
        {DataCheck, "数据关系检测..."},
        {SpecialPrintSetup, "特殊打印设置 ..."},
        {SqlTool, "SQL语言数据维护 ..."},
        {ImportInterfaceData, "导入标准接口数据 ..."},
        {ExportInterfaceData, "导出标准接口数据 ..."},
        {FilePrintSetup, "打印设置(&R)..."},
        {Warehouses, "仓库..."},
        {GoodsCatalog, "存货目录设置..."},
        {GoodsOpening, "存货年初余额..."},
        {SalePrices, "销售价格设置..."},
        {StockLimits, "储量设置..."},
        {DataFormat, "数据格式..."},
        {BillPriceKind, "开单价种(&P)..."},
        {AccountingMethod, "核算方法..."},
        {CustomerCatalog, "往来客户设置..."},
        {MoneyAccounts, "货币资金帐户设置..."},
        {AccountOpening, "往来帐年初余额..."},
    };
    // The whole text counts, with the & before the access key and the tab before the shortcut, as
    // in 新建(&N), tab, Ctrl+N.
    for (const auto& c : cases)
        EXPECT_EQ(CommandRules::Text(c.id), QString::fromUtf8(c.text)) << c.id;
    QSet<int> ids;
    for (const CommandRule& r : CommandRules::All())
    {
        EXPECT_FALSE(ids.contains(r.id)) << r.id;
        ids.insert(r.id);
    }
    // Since ids are unique and each listed text was found, equal sizes leave no rule without a
    // case above.
    EXPECT_EQ(CommandRules::All().size(), qsizetype(std::size(cases)));
    // An id that no rule has gives an empty text.
    EXPECT_EQ(CommandRules::Text(12345), QString());

    // The commands without a rule of their own are open to every operator,
    // also with a document window open.
    for (int id : {Calculator, FileNew, FileOpen, Password, FilePrintSetup})
        EXPECT_TRUE(CommandRules::IsEnabled(id, {QStringLiteral("102"), QString(), true})) << id;
}
