#pragma once

#include "core/app/kv_data_type.h"

// The current-accounts and money module's descriptor: module 8, tab "货款".
class CChMDataType : public CKvDataType
{
public:
    static constexpr ModuleId kModuleId = 8;
    static constexpr unsigned kResourceId = 315;

    void Register() override;
    void GetRights(QStringList& items, QStringList& names) override;
    // For "OPR": the operator columns of the settlement tables.
    void GetKeyReferences(const QString& keyTable, QStringList& tables, QStringList& columns) override;
    void GetLogOperations(QList<int>& codes, QStringList& names) override;
};
