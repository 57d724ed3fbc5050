#pragma once

#include "accounts/accounts_ui_services.h"
#include "accounts/ch_m_data_type.h"
#include "admin/admin_ui_services.h"
#include "admin/kv_log_doc.h"
#include "core/app/user_settings.h"
#include "core/db/dao_database.h"
#include "core/log/kv_log.h"
#include "forms/form_kind_registry.h"
#include "forms/kv_doc.h"
#include "forms/kv_doc_template.h"
#include "forms/kv_doc_template_list.h"
#include "forms_ui/form_ui_host.h"
#include "inventory/bills/inventory_ui_services.h"
#include "inventory/catalogue/ch_carry_forward.h"
#include "inventory/catalogue/ch_data_type.h"
#include "inventory/catalogue_ui/catalogue_ui_services.h"
#include "product/kvon_app.h"
#include "program_start.h"
#include "report/engine/report_ui_services.h"
#include "startup/kv_startup.h"
#include "temp_dir.h"
#include "test_year_file.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/mdi_client.h"
#include "ui/sys/qt_translations.h"

#include <QApplication>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

#include <memory>

// The login form answered for one operator of the test's year file.
using LoginAs = AnsweredLogin;

// The program as main starts it, on a new 2026 year file in a temporary
// folder: the widgets' hooks, start-up with the login, and the form host.
// Besides the administrator 101 and 102 (every right) the file has the
// clerk 201, who may only keep the warehouses and the parties.
class RunningProgram : public ::testing::Test
{
protected:
    static QString Clerk() { return QStringLiteral("201"); }

    void SetUp() override
    {
        KvUserSettings::SetFilePath(m_dir.file(QStringLiteral("cfg/Kvon.ini")));
        CKvonApp maker;
        maker.SetIdentity();
        maker.CreateDataTypes();
        m_login.file = TestYearFile::Make(maker, m_dir.file(QStringLiteral("2026.chd")), 2026);
        {
            CDaoDatabase db;
            db.Open(m_login.file);
            TestYearFile(&db)
                .Operator(Clerk(), QStringLiteral("开单员"))
                .Grant(Clerk(), {QStringLiteral("0701"), QStringLiteral("0801")});
        }
        // The maker's templates are not the program's.
        KvDocTemplates().Clear();
        // As main does.
        static const bool translated = KvInstallQtTranslations() != nullptr;
        ASSERT_TRUE(translated);
    }
    void TearDown() override { Stop(); KvUserSettings::SetFilePath(QString()); }

    // Starts the program; with throughTheForms the first login goes through
    // the program's own login forms (the test drives them) and the stub
    // answers only the later ones.
    CKvMainFrm* Start(const QString& operatorNo = QStringLiteral("101"), bool throughTheForms = false)
    {
        Stop();
        KvInstallWidgets();
        m_app = std::make_unique<CKvonApp>();
        SetKvApp(m_app.get());
        m_login.operatorNo = operatorNo;
        m_frame = KvInitInstance(*m_app, {QStringLiteral("kvon")},
                                 TestStartupOptions(m_dir, throughTheForms ? nullptr : &m_login));
        if (m_frame && throughTheForms)
            m_app->SetLoginUi(&m_login);
        if (m_frame) {
            m_host = std::make_unique<CFormUiHost>(m_frame.get());
            m_host->Install();
        }
        return m_frame.get();
    }
    void CloseDocuments()
    {
        for (const auto& t : KvDocTemplates().Templates())
            for (CKvDoc* doc : t->GetDocuments())
                doc->OnCloseDocument();
        // Report windows go unasked, as their documents are thrown away.
        if (m_frame)
            for (QMdiSubWindow* sub : m_frame->MdiClient()->subWindowList())
                delete sub;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The main window's boxes come back once the last window went.
        QCoreApplication::processEvents();
    }
    void Stop()
    {
        if (!m_app)
            return;
        CloseDocuments();
        m_host.reset();
        m_frame.reset();
        if (m_app->GetEnv().IsOpen())
            CKvLog::EndWork();
        SetKvApp(nullptr);
        m_app.reset();
        KvDocTemplates().Clear();
        CFormKindRegistry::OfModule(CChDataType::kModuleId).UninstallAll();
        CFormKindRegistry::OfModule(CChMDataType::kModuleId).UninstallAll();
        ChCarryForward::UninstallSteps();
        // KvInstallWidgets installed the real services.
        KvUiServices<IAdminUiServices>::Install(nullptr);
        KvUiServices<IAccountsUiServices>::Install(nullptr);
        KvUiServices<IInventoryUiServices>::Install(nullptr);
        KvUiServices<ICatalogueUiServices>::Install(nullptr);
        KvUiServices<IReportUiServices>::Install(nullptr);
    }
    CDaoDatabase* Db() { return m_app->GetEnv().GetDatabase(); }

    TempDir m_dir;
    LoginAs m_login;
    std::unique_ptr<CKvonApp> m_app;
    std::unique_ptr<CKvMainFrm> m_frame;
    std::unique_ptr<CFormUiHost> m_host;
};
