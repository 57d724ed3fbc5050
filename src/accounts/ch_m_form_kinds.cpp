/*
 * Holds the lists of the module's form kinds and template entries, and one shared registry object.
 * The lists are constant and do not depend on what has been installed.
 */
#include "accounts/ch_m_form_kinds.h"

namespace ChMFormKinds {

CFormKindRegistry& Installed()
{
    // Built on the first call, so code that runs during static initialisation can already use it.
    static CFormKindRegistry registry;
    return registry;
}

const QList<Kind>& Kinds()
{
    static const QList<Kind> kinds = {{kSettlementBill, 0}, {kAccountLedger, 1}, {kPayables, 1},
                                      {kReceivables, 1},    {kMoneyLedger, 1},   {kPartyBrowse, 0}};
    return kinds;
}

const QList<Entry>& Entries()
{
    // Template id and form number together identify an entry: 165 with forms 0 to 3 gives four
    // party lists, in the order of the PartyType values.
    static const QList<Entry> entries = {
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

} // namespace ChMFormKinds
