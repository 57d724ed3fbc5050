#include "core/session/command_rules.h"

#include "core/app/kv_app.h"
#include "core/session/command_ids.h"
#include "core/session/right_code.h"

namespace {

std::function<bool()>& ChildFrameProbe()
{
    static std::function<bool()> probe;
    return probe;
}

CommandRule AdminOnly(int id)
{
    return {id, false, true, false, {}};
}

CommandRule NeedsRight(int id, const QStringList& rights, bool noDocument = false)
{
    return {id, noDocument, false, false, rights};
}

QList<CommandRule> BuildRules()
{
    using namespace CommandId;
    return {
        {Login, true, false, false, {}},
        AdminOnly(Operators),
        AdminOnly(NewYearFile),
        AdminOnly(YearFileInfo),
        AdminOnly(YearEnd),
        AdminOnly(BusinessMonth),
        AdminOnly(CompactDataFile),
        AdminOnly(CompactLogFile),
        AdminOnly(ViewLog),
        AdminOnly(Restore),
        AdminOnly(ImportInterfaceData),
        AdminOnly(ExportInterfaceData),
        {Backup, true, false, true, {QStringLiteral("0006")}},
        {SqlTool, true, false, true, {QStringLiteral("0007")}},
        NeedsRight(DataCheck, {QStringLiteral("0003"), QStringLiteral("0004")}),
        NeedsRight(SpecialPrintSetup, {QStringLiteral("0005")}),
        NeedsRight(Warehouses, {QStringLiteral("0701")}),
        NeedsRight(GoodsCatalog, {QStringLiteral("0702")}),
        NeedsRight(SalePrices, {QStringLiteral("0703")}),
        NeedsRight(StockLimits, {QStringLiteral("0704")}),
        NeedsRight(GoodsOpening, {QStringLiteral("0705")}),
        NeedsRight(DataFormat, {QStringLiteral("0706")}, true),
        NeedsRight(BillPriceKind, {QStringLiteral("0707")}),
        NeedsRight(AccountingMethod, {QStringLiteral("0708")}),
        NeedsRight(CustomerCatalog, {QStringLiteral("0801")}),
        NeedsRight(MoneyAccounts, {QStringLiteral("0802")}),
        NeedsRight(AccountOpening, {QStringLiteral("0803")}),
    };
}

} // namespace

namespace CommandRules {

const QList<CommandRule>& All()
{
    static const QList<CommandRule> rules = BuildRules();
    return rules;
}

const CommandRule* Find(int commandId)
{
    for (const CommandRule& r : All())
        if (r.id == commandId)
            return &r;
    return nullptr;
}

bool IsEnabled(int commandId, const CommandState& state)
{
    const CommandRule* rule = Find(commandId);
    if (!rule)
        return true;
    if (rule->noDocument && state.hasActiveChildFrame)
        return false;
    const bool isAdmin = state.operatorNo == Administrator;
    if (rule->adminOnly)
        return isAdmin;
    if (rule->rights.isEmpty())
        return true;
    if (rule->adminPasses && isAdmin)
        return true;
    for (const QString& code : rule->rights)
        if (RightCodes::Contains(state.rights, code))
            return true;
    return false;
}

CommandState Current()
{
    CommandState state;
    if (CKvApp* app = KvApp()) {
        state.operatorNo = app->GetEnv().GetOperatorNo();
        state.rights = app->GetEnv().GetRights();
    }
    state.hasActiveChildFrame = HasActiveChildFrame();
    return state;
}

bool IsEnabledNow(int commandId)
{
    return IsEnabled(commandId, Current());
}

} // namespace CommandRules

bool HasActiveChildFrame()
{
    const auto& probe = ChildFrameProbe();
    return probe && probe();
}

void SetActiveChildFrameProbe(std::function<bool()> probe)
{
    ChildFrameProbe() = std::move(probe);
}
