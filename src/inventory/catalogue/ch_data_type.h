#pragma once

#include "forms/form_data_type.h"

// The inventory module's descriptor: module 7, tab "存货". Its tab is the
// form list of the inventory form kinds installed so far
// (CFormKindRegistry::OfModule(kModuleId)), its
// settings menu the module's settings commands (each enabled once its
// dialog is installed in the main window's command table); it
// creates and upgrades the inventory tables, lists the module's rights and
// log operations, gives the inventory forms their page defaults, carries
// the inventory items into a new year, guards business-month changes that
// would move stored bills, and answers the stock functions of formulas.
class CChDataType : public CFormDataType
{
public:
    static constexpr ModuleId kModuleId = 7;
    static constexpr unsigned kResourceId = 314;

    // Names the settings commands and creates the templates of the installed
    // form kinds with their entries.
    void Register() override;
    // After a login: the form list, and the billing price kind of the year
    // file now open.
    void RefreshModuleWindow() override;
    void CreateTables(CDaoDatabase* db) override;
    void InsertInitialData(CDaoDatabase* db, int year) override;
    void GetRights(QStringList& items, QStringList& names) override;
    // For "OPR": the operator columns of the bill tables.
    void GetKeyReferences(const QString& keyTable, QStringList& tables, QStringList& columns) override;
    // Template ids 150 ... 158 only.
    void GetDefaultPageSet(int formKind, const QString& mode, CPageSet& pageSet) override;
    void GetCarryForwardItems(QList<int>& items, QStringList& names, QStringList& tableLists) override;
    // Carries item group * 100 + item (ChCarryForward::Run).
    int CarryForward(int group, int item, CDaoDatabase* previous, CDaoDatabase* current,
                     const std::function<void(const QString&)>& progress) override;
    // Refused, with a message, when a bill of the open year file is dated
    // between the old and the new start; moving the year end later is
    // always allowed.
    bool CanChangeMonthStart(int calendarItem, const QString& newDate, const QString& oldDate) override;
    // The opening balances follow the start of business month 1.
    void OnMonthStartChanged(int calendarItem, const QString& newDate, const QString& oldDate) override;
    // The stock functions "ch..." (ChStockFunction).
    int EvalFunction(CCaculate* evaluator, const QString& name, const QString& args, QString& value,
                     int& valueType) override;
    void GetLogOperations(QList<int>& codes, QStringList& names) override;

    // The billing price kind of the open year file (BillPriceKind; -1: none).
    int m_nBillPriceKind = -1;
};
