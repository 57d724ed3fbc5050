#pragma once

#include "accounts/accounts_ui_services.h"
#include "admin/admin_ui_services.h"
#include "admin/kv_log_doc.h"
#include "core/app/user_settings.h"
#include "core/db/dao_database.h"
#include "forms/form_kind_registry.h"
#include "forms/kv_doc.h"
#include "forms/kv_doc_template.h"
#include "forms/kv_doc_template_list.h"
#include "inventory/bills/inventory_ui_services.h"
#include "inventory/catalogue/ch_carry_forward.h"
#include "inventory/catalogue/ch_data_type.h"
#include "inventory/catalogue_ui/catalogue_ui_services.h"
#include "open_form_docs.h"
#include "product/kvon_app.h"
#include "program_start.h"
#include "startup/kv_startup.h"
#include "temp_dir.h"
#include "test_year_file.h"
#include "ui/frame/kv_main_frm.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

// Every start of the program in the same temporary folders.
class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KvUserSettings::SetFilePath(dir.file(QStringLiteral("cfg/Kvon.ini")));
        // The login takes the file its form offers (named on the command line
        // or remembered), else the test's.
        login.takeOffered = true;
        CKvonApp maker;
        maker.SetIdentity();
        login.file = TestYearFile::Make(maker, dir.file(QStringLiteral("2005.chd")), 2005);
    }
    void TearDown() override
    {
        CloseAllFormDocs();
        frame.reset();
        SetKvApp(nullptr);
        KvDocTemplates().Clear();
        CFormKindRegistry::OfModule(CChDataType::kModuleId).UninstallAll();
        ChCarryForward::UninstallSteps();
        // KvInstallWidgets installed the real services.
        KvUiServices<IAdminUiServices>::Install(nullptr);
        KvUiServices<IAccountsUiServices>::Install(nullptr);
        KvUiServices<IInventoryUiServices>::Install(nullptr);
        KvUiServices<ICatalogueUiServices>::Install(nullptr);
        KvUserSettings::SetFilePath(QString());
    }
    std::unique_ptr<CKvMainFrm> Start(const QStringList& args = {QStringLiteral("kvon")})
    {
        frame.reset();
        SetKvApp(nullptr);
        app = std::make_unique<CKvonApp>();
        // As the program does: the application object is known from the start.
        SetKvApp(app.get());
        return KvInitInstance(*app, args, TestStartupOptions(dir, &login));
    }

    TempDir dir;
    AnsweredLogin login;
    std::unique_ptr<CKvonApp> app;
    std::unique_ptr<CKvMainFrm> frame;
};

