#pragma once

#include "accounts/ch_m_data_type.h"
#include "core/app/kv_app.h"
#include "core/app/user_settings.h"
#include "core/db/dao_database.h"
#include "core/log/kv_log.h"
#include "core/login/login_ui.h"
#include "forms/form_services.h"
#include "product/kvon_app.h"
#include "startup/kv_startup.h"
#include "temp_dir.h"
#include "ui/frame/kv_main_frm.h"

#include <QStringList>

#include <gtest/gtest.h>

// A login that picks the test's year file for one operator.
class PickOperator : public IKvLoginUi
{
public:
    bool RunAccountSetForm(const KvLoginRequest& r, KvLoginChoice& c) override { return Pick(c); }
    bool RunFileDialogForm(const KvLoginRequest& r, KvLoginChoice& c) override { return Pick(c); }
    bool Pick(KvLoginChoice& c)
    {
        c.file = file;
        c.operatorNo = operatorNo;
        return true;
    }
    QString file;
    QString operatorNo;
};

// The program's year file of 2005. Operator 102 holds every
// right; 103 every right but "0802" (the money accounts). Log lines are
// collected.
class AccountsUiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KvUserSettings::SetFilePath(m_dir.file(QStringLiteral("cfg/user.ini")));
        m_login.file = m_dir.file(QStringLiteral("2005.chd"));
        CKvonApp maker;
        maker.CreateDataTypes();
        CDaoDatabase db;
        db.Create(m_login.file);
        maker.CreateYearFileTables(&db);
        maker.InsertInitialRows(&db, 2005);
        db.Execute(QStringLiteral("Insert Into OPR (OPNO, NA) Values ('103', '出纳')"));
        db.Execute(QStringLiteral("Insert Into PWR (OPNO, PWR) Select '103', PWR From PWR "
                                  "Where OPNO = '102' And PWR <> '0802'"));
        db.Close();
        m_previousWriter = FormServices::SetLogWriter(
            [this](int module, int operation, const QString& note) { m_log << QString::number(module * 100 + operation) + QLatin1Char(':') + note; });
    }
    void TearDown() override
    {
        m_frame.reset();
        if (m_app && m_app->GetEnv().IsOpen())
            CKvLog::EndWork();
        SetKvApp(nullptr);
        FormServices::SetLogWriter(m_previousWriter);
        KvUserSettings::SetFilePath(QString());
    }

    // Starts the program as main does, logged in as the operator.
    CKvMainFrm* Start(const QString& operatorNo)
    {
        KvInstallWidgets();
        m_app = std::make_unique<CKvonApp>();
        SetKvApp(m_app.get());
        m_login.operatorNo = operatorNo;
        KvStartupOptions o;
        o.settingsFile = m_dir.file(QStringLiteral("cfg/Kvon.PST"));
        o.dataHome = m_dir.file(QStringLiteral("data"));
        o.programPath = QStringLiteral("/usr/bin/kvon");
        o.loginUi = &m_login;
        m_frame = KvInitInstance(*m_app, {QStringLiteral("kvon")}, o);
        return m_frame.get();
    }
    CDaoDatabase* Db() { return m_app->GetEnv().GetDatabase(); }
    // The template-box tab of the current-accounts module.
    int AccountsTab() const
    {
        const auto& types = m_app->DataTypes();
        for (size_t i = 0; i < types.size(); ++i)
            if (types[i]->m_nModuleId == CChMDataType::kModuleId)
                return int(i);
        return -1;
    }
    void AddAccounts(const QStringList& codes)
    {
        for (const QString& code : codes)
            Db()->Execute(QStringLiteral("Insert Into MONEYDIR (KNO, NA, MNO) Values (?, ?, '')"),
                          {code, QStringLiteral("户") + code});
    }

    TempDir m_dir;
    PickOperator m_login;
    std::unique_ptr<CKvonApp> m_app;
    std::unique_ptr<CKvMainFrm> m_frame;
    QStringList m_log;
    FormServices::LogWriter m_previousWriter;
};
