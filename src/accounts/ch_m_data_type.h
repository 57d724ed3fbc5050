#pragma once

#include "forms/form_data_type.h"

// The module's form kinds (template ids); their document classes are
// installed in CFormKindRegistry::OfModule(CChMDataType::kModuleId).
namespace ChMFormKinds {
constexpr int kSettlementBill = 160;
constexpr int kAccountLedger = 161;
constexpr int kPayables = 162;
constexpr int kReceivables = 163;
constexpr int kMoneyLedger = 164;
constexpr int kPartyBrowse = 165;
} // namespace ChMFormKinds

// The current-accounts and money module's descriptor: module 8, tab "货款".
// Its tab is the form list of the form framework; its settings menu holds
// the party catalogue, the money accounts and the opening balances of the
// current accounts. Form kinds 160 to 165 join its list as their documents
// are built.
class CChMDataType : public CFormDataType
{
public:
    static constexpr ModuleId kModuleId = 8;
    static constexpr unsigned kResourceId = 315;
    // The form kinds of the module: settlement bills, account-current
    // ledger, payables and receivables tables, money-account ledger and the
    // party browse documents.
    static constexpr int kFirstTemplate = 160;
    static constexpr int kLastTemplate = 165;

    void Register() override;
    // The four tables when the year file has no FRD, in one transaction.
    void CreateTables(CDaoDatabase* db) override;
    // The default page settings of form kinds 160 to 165 (layout "0").
    void InsertInitialData(CDaoDatabase* db, int year) override;
    void GetRights(QStringList& items, QStringList& names) override;
    // For "OPR": the operator columns of the settlement tables.
    void GetKeyReferences(const QString& keyTable, QStringList& tables, QStringList& columns) override;
    void GetDefaultPageSet(int formKind, const QString& mode, CPageSet& pageSet) override;
    void GetLogOperations(QList<int>& codes, QStringList& names) override;
};
