#pragma once

#include "core/app/kv_data_type.h"

// The inventory module's descriptor: module 7, tab "存货".
class CChDataType : public CKvDataType
{
public:
    static constexpr ModuleId kModuleId = 7;
    static constexpr unsigned kResourceId = 314;

    void Register() override;
    void GetRights(QStringList& items, QStringList& names) override;
    // For "OPR": the operator columns of the bill tables.
    void GetKeyReferences(const QString& keyTable, QStringList& tables, QStringList& columns) override;
    void GetLogOperations(QList<int>& codes, QStringList& names) override;
};
