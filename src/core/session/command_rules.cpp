/*
 * Decides whether a command is enabled by testing its entry in a fixed rule table against the
 * operator, his rights string and whether a document window is open. IsEnabledNow takes the state
 * from Current and hands it to IsEnabled, which finds the rule and tests its parts in order.
 * Current reads the session and the frame afresh unless a StateScope has stored a state. The
 * table, the stored state and the window probe are function-local statics, each built on first
 * use.
 */
#include "core/session/command_rules.h"

#include "core/app/kv_app.h"
#include "core/session/command_ids.h"
#include "core/session/operator.h"
#include "core/session/right_code.h"

namespace {

std::function<bool()>& ChildFrameProbe()
{
    static std::function<bool()> probe;
    return probe;
}

QStringList Rights(std::initializer_list<const char*> codes)
{
    QStringList out;
    for (const char* c : codes)
        out << QString::fromLatin1(c);
    return out;
}

CommandRule Always(int id, const char* text)
{
    // The braces fill CommandRule by position: id, noDocument, adminOnly, adminPasses, rights,
    // text. The three flags are neighbouring bools, so swapping those fields in the struct would
    // still compile and change the rules.
    return {id, false, false, false, {}, QString::fromUtf8(text)};
}

CommandRule AdminOnly(int id, const char* text)
{
    return {id, false, true, false, {}, QString::fromUtf8(text)};
}

CommandRule NeedsRight(int id, const char* text, QStringList rights, bool noDocument = false)
{
    return {id, noDocument, false, false, std::move(rights), QString::fromUtf8(text)};
}

QList<CommandRule> BuildRules()
{
    using namespace CommandId;
    return {
        // System and administration commands.
        Always(Calculator, "计算器\tF12"),
        {Login, true, false, false, {}, QStringLiteral("操作环境注册...")},
        Always(FileNew, "新建(&N)\tCtrl+N"),
        Always(FileOpen, "打开(&O)...\tCtrl+O"),
        AdminOnly(Operators, "操作员及操作权限 ..."),
        Always(Password, "操作员口令设置与更改..."),
        AdminOnly(NewYearFile, "建立新年度数据文件 ..."),
        AdminOnly(YearFileInfo, "年度文件信息 ..."),
        AdminOnly(YearEnd, "年末转账..."),
        AdminOnly(BusinessMonth, "设置业务月 ..."),
        AdminOnly(CompactDataFile, "整理当前年度数据文件"),
        AdminOnly(CompactLogFile, "整理当前年度日志文件"),
        AdminOnly(ViewLog, "查看日志 ..."),
        {Backup, true, false, true, Rights({"0006"}), QStringLiteral("数据备份 ...")},
        AdminOnly(Restore, "数据恢复 ..."),
        NeedsRight(DataCheck, "数据关系检测...", Rights({"0003", "0004"})),
        NeedsRight(SpecialPrintSetup, "特殊打印设置 ...", Rights({"0005"})),
        {SqlTool, true, false, true, Rights({"0007"}), QStringLiteral("SQL语言数据维护 ...")},
        AdminOnly(ImportInterfaceData, "导入标准接口数据 ..."),
        AdminOnly(ExportInterfaceData, "导出标准接口数据 ..."),
        Always(FilePrintSetup, "打印设置(&R)..."),
        // Basic-settings commands of the modules.
        NeedsRight(Warehouses, "仓库...", Rights({"0701"})),
        NeedsRight(GoodsCatalog, "存货目录设置...", Rights({"0702"})),
        NeedsRight(GoodsOpening, "存货年初余额...", Rights({"0705"})),
        NeedsRight(SalePrices, "销售价格设置...", Rights({"0703"})),
        NeedsRight(StockLimits, "储量设置...", Rights({"0704"})),
        NeedsRight(DataFormat, "数据格式...", Rights({"0706"}), true),
        NeedsRight(BillPriceKind, "开单价种(&P)...", Rights({"0707"})),
        NeedsRight(AccountingMethod, "核算方法...", Rights({"0708"})),
        NeedsRight(CustomerCatalog, "往来客户设置...", Rights({"0801"})),
        NeedsRight(MoneyAccounts, "货币资金帐户设置...", Rights({"0802"})),
        NeedsRight(AccountOpening, "往来帐年初余额...", Rights({"0803"})),
    };
}

} // namespace

namespace CommandRules {

const QList<CommandRule>& All()
{
    // Built once and const afterwards, so the pointers Find returns into it stay valid until
    // static destruction.
    static const QList<CommandRule> rules = BuildRules();
    return rules;
}

const CommandRule* Find(int commandId)
{
    // The first match wins, so a second entry with the same id would have no effect.
    for (const CommandRule& r : All())
        if (r.id == commandId)
            return &r;
    return nullptr;
}

QString Text(int commandId)
{
    const CommandRule* rule = Find(commandId);
    return rule ? rule->text : QString();
}

bool IsEnabled(int commandId, const CommandState& state)
{
    const CommandRule* rule = Find(commandId);
    if (!rule)
        return true;
    // Tested before the operator, so an open document window disables Backup even for the
    // administrator.
    if (rule->noDocument && state.hasActiveChildFrame)
        return false;
    const bool isAdmin = state.operatorNo == COperator::kAdministrator;
    if (rule->adminOnly)
        return isAdmin;
    if (rule->rights.isEmpty())
        return true;
    // Without adminPasses the administrator needs a listed code like anyone else: Warehouses stays
    // disabled for him unless his rights contain 0701.
    if (rule->adminPasses && isAdmin)
        return true;
    // One code is enough: DataCheck lists 0003 and 0004, and holding 0004 alone enables it.
    for (const QString& code : rule->rights)
        if (RightCodes::Contains(state.rights, code))
            return true;
    return false;
}

namespace {
struct HeldState
{
    int scopes = 0;
    CommandState state;
};

HeldState& Held()
{
    static HeldState held;
    return held;
}

CommandState ReadState()
{
    CommandState state;
    // Without an application object the operator number and the rights stay empty.
    if (CKvApp* app = KvApp()) {
        state.operatorNo = app->GetEnv().GetOperatorNo();
        state.rights = app->GetEnv().GetRights();
    }
    state.hasActiveChildFrame = HasActiveChildFrame();
    return state;
}
} // namespace

CommandState Current()
{
    const HeldState& held = Held();
    return held.scopes > 0 ? held.state : ReadState();
}

StateScope::StateScope()
{
    HeldState& held = Held();
    // Only the step from 0 to 1 reads the state; a nested scope raises the count to 2 and keeps
    // what the outer one read.
    if (held.scopes++ == 0)
        held.state = ReadState();
}

StateScope::~StateScope()
{
    // The stored state is left in place; at count 0 Current ignores it and the next outermost
    // scope overwrites it.
    --Held().scopes;
}

bool IsEnabledNow(int commandId)
{
    return IsEnabled(commandId, Current());
}

} // namespace CommandRules

bool HasActiveChildFrame()
{
    const auto& probe = ChildFrameProbe();
    // Calling an empty std::function throws, so the probe is tested first.
    return probe && probe();
}

void SetActiveChildFrameProbe(std::function<bool()> probe)
{
    ChildFrameProbe() = std::move(probe);
}
