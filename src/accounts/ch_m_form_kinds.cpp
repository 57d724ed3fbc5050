#include "accounts/ch_m_form_kinds.h"

#include <QHash>

namespace ChMFormKinds {

namespace {

struct Installed
{
    CKvDocTemplate::DocFactory docFactory;
    IFormFrameFactory* frames = nullptr;
};

QHash<int, Installed>& Registry()
{
    static QHash<int, Installed> registry;
    return registry;
}

} // namespace

const QList<Kind>& Kinds()
{
    static const QList<Kind> kinds = {{160, 0}, {161, 1}, {162, 1}, {163, 1}, {164, 1}, {165, 0}};
    return kinds;
}

const QList<Entry>& Entries()
{
    static const QList<Entry> entries = {
        {160, 0, "应付账款结算单", "应付账款结算", 0, "0804", 315},
        {160, 1, "应收账款结算单", "应收账款结算", 0, "0805", 643},
        {161, 0, "往来账", "货款往来账", 1, "0806", 647},
        {162, 0, "应付账款余额及发生额表", "应付账款余额及发生额表", 1, "0808", 648},
        {163, 0, "应收账款余额及发生额表", "应收账款余额及发生额表", 1, "0809", 649},
        {164, 0, "货币资金账", "货币资金账", 1, "0807", 632},
        {165, 0, "购货客户", "购货客户查询", 1, "0810", 662},
        {165, 1, "销货客户", "销货客户查询", 1, "0811", 664},
        {165, 2, "零售点", "零售点查询", 1, "0812", 651},
        {165, 3, "存货领用单位", "存货领用单位查询", 1, "0813", 663},
    };
    return entries;
}

const Entry* FindEntry(int templateId, int form)
{
    for (const Entry& e : Entries())
        if (e.templateId == templateId && e.form == form)
            return &e;
    return nullptr;
}

void Install(int templateId, CKvDocTemplate::DocFactory docFactory, IFormFrameFactory* frames)
{
    Registry().insert(templateId, Installed{std::move(docFactory), frames});
}

void UninstallAll()
{
    Registry().clear();
}

bool IsInstalled(int templateId)
{
    return Registry().contains(templateId);
}

CKvDocTemplate::DocFactory DocFactory(int templateId)
{
    return Registry().value(templateId).docFactory;
}

IFormFrameFactory* FrameFactory(int templateId)
{
    return Registry().value(templateId).frames;
}

} // namespace ChMFormKinds
