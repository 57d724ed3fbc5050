#pragma once

#include "accounts/accounts_ui_services.h"
#include "admin/admin_ui_services.h"
#include "admin/kv_log_doc.h"
#include "core/app/user_settings.h"
#include "core/db/dao_database.h"
#include "core/login/login_ui.h"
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
#include "startup/kv_startup.h"
#include "temp_dir.h"
#include "ui/frame/kv_main_frm.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

// A login form that picks the test's year file as operator 101.
class PickYearFile : public IKvLoginUi
{
public:
    bool RunAccountSetForm(const KvLoginRequest& r, KvLoginChoice& c) override { return Pick(r, c); }
    bool RunFileDialogForm(const KvLoginRequest& r, KvLoginChoice& c) override { return Pick(r, c); }
    bool Pick(const KvLoginRequest& r, KvLoginChoice& c)
    {
        ++shown;
        if (!answer)
            return false;
        c.file = r.file.isEmpty() ? file : r.file;
        c.operatorNo = operatorNo;
        return true;
    }
    QString file;
    QString operatorNo = QStringLiteral("101");
    bool answer = true;
    int shown = 0;
};

// Every start of the program in the same temporary folders.
class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KvUserSettings::SetFilePath(dir.file(QStringLiteral("cfg/Kvon.ini")));
        login.file = dir.file(QStringLiteral("2005.chd"));
        CKvonApp maker;
        maker.SetIdentity();
        CDaoDatabase db;
        db.Create(login.file);
        maker.CreateYearFileTables(&db);
        maker.InsertInitialRows(&db, 2005);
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
        KvStartupOptions o;
        o.settingsFile = dir.file(QStringLiteral("cfg/Kvon.PST"));
        o.dataHome = dir.file(QStringLiteral("data"));
        o.programPath = QStringLiteral("/usr/bin/kvon");
        o.loginUi = &login;
        return KvInitInstance(*app, args, o);
    }

    TempDir dir;
    PickYearFile login;
    std::unique_ptr<CKvonApp> app;
    std::unique_ptr<CKvMainFrm> frame;
};

