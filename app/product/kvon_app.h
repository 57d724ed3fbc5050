#pragma once

#include "core/app/kv_app.h"

// The product: its identity and its three modules (inventory, current
// accounts, reports, in that order: the order of the template-box tabs).
class CKvonApp : public CKvApp
{
public:
    void SetIdentity() override;
    void CreateDataTypes() override;
};
