#include "product/kvon_app.h"

#include "accounts/ch_m_data_type.h"
#include "core/app/identity.h"
#include "inventory/bills/ch_year_end_steps.h"
#include "inventory/catalogue/ch_data_type.h"
#include "report/engine/bb_data_type.h"

void CKvonApp::SetIdentity()
{
    m_nProductNo = 12;
    m_sVersion = KvIdentity::Version;
    m_sDataExt = KvIdentity::DataExt;
    m_sFileTypeText = KvIdentity::FileTypeText;
    m_sInternalName = KvIdentity::InternalName;
    m_sProductName = KvIdentity::ProductName;
    m_sModuleCode = KvIdentity::ModuleCode;
}

void CKvonApp::CreateDataTypes()
{
    std::unique_ptr<CKvDataType> types[] = {std::make_unique<CChDataType>(), std::make_unique<CChMDataType>(),
                                            std::make_unique<CBbDataType>()};
    for (auto& type : types) {
        type->Initialize();
        AddDataType(std::move(type));
    }
    // The inventory module carries its catalogue, balances, settlements,
    // prices and stock limits into a new year with these steps.
    ChYearEndSteps::Install();
}
