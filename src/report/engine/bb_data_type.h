#pragma once

#include "core/app/kv_data_type.h"

// The report module's descriptor: module 3, tab "报表". Its window, the
// report tree, comes from the window factory the widget layer sets.
class CBbDataType : public CKvDataType
{
public:
    static constexpr ModuleId kModuleId = 3;
    static constexpr unsigned kResourceId = 304;

    void Register() override;
    void GetRights(QStringList& items, QStringList& names) override;
    void GetLogOperations(QList<int>& codes, QStringList& names) override;
};
