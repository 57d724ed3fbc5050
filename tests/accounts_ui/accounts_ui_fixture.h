#pragma once

#include "accounts/ch_m_data_type.h"
#include "core/app/kv_app.h"
#include "core/app/user_settings.h"
#include "core/db/dao_database.h"
#include "core/log/kv_log.h"
#include "forms/kv_doc_template_list.h"
#include "log_lines.h"
#include "product/kvon_app.h"
#include "program_start.h"
#include "startup/kv_startup.h"
#include "temp_dir.h"
#include "test_year_file.h"
#include "ui/frame/kv_main_frm.h"

#include <QStringList>

#include <gtest/gtest.h>

// The program's year file of 2005. Operator 102 holds every
// right; 103 every right but "0802" (the money accounts). Log lines are
// collected.
class AccountsUiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KvUserSettings::SetFilePath(m_dir.file(QStringLiteral("cfg/user.ini")));
        CKvonApp maker;
        maker.CreateDataTypes();
        m_login.file = TestYearFile::Make(maker, m_dir.file(QStringLiteral("2005.chd")), 2005);
        CDaoDatabase db;
        db.Open(m_login.file);
        TestYearFile(&db)
            .Operator(QStringLiteral("103"), QStringLiteral("出纳"))
            .GrantAllBut(QStringLiteral("103"), QStringLiteral("102"), {QStringLiteral("0802")});
        // The templates of the maker's modules go with them.
        KvDocTemplates().Clear();
    }
    void TearDown() override
    {
        m_frame.reset();
        if (m_app && m_app->GetEnv().IsOpen())
            CKvLog::EndWork();
        SetKvApp(nullptr);
        KvUserSettings::SetFilePath(QString());
    }

    // Starts the program as main does, logged in as the operator.
    CKvMainFrm* Start(const QString& operatorNo)
    {
        KvInstallWidgets();
        m_app = std::make_unique<CKvonApp>();
        SetKvApp(m_app.get());
        m_login.operatorNo = operatorNo;
        m_frame = KvInitInstance(*m_app, {QStringLiteral("kvon")}, TestStartupOptions(m_dir, &m_login));
        // The login's own line (开始工作) is the start's; the tests read the
        // lines of what they do.
        m_log.clear();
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
    AnsweredLogin m_login;
    std::unique_ptr<CKvonApp> m_app;
    std::unique_ptr<CKvMainFrm> m_frame;
    LogLines m_logLines;
    QStringList& m_log = m_logLines.lines;
};
