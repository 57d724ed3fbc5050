/*
 * Builds a throwaway log database around a test application, so that tests can filter, count and
 * delete tasks against known rows. SetUp registers the report module and the session source,
 * publishes the application through SetKvApp, and creates the log file with its tables before any
 * row goes in. The rows are written by plain SQL, and a test may add more through the same helpers
 * while it runs. TearDown closes the log and withdraws the application before the members are
 * destroyed.
 */
#pragma once

#include "core/app/app_services.h"
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "core/log/kv_log.h"
#include "core/pageset/page_set.h"
#include "core/param/sys_cs_tab.h"
#include "core/schema/framework_tables.h"
#include "temp_dir.h"
#include "test_year_file.h"

#include <gtest/gtest.h>

// A module with two operations of its own (module 3).
class LogReportModule final : public CKvDataType
{
public:
    LogReportModule()
    {
        // The module number is the hundreds part of its log codes: own codes 0 and 1 of module 3
        // become 300 and 301 in the log.
        m_nModuleId = 3;
        m_sTabLabel = QStringLiteral("报表");
    }
    void GetLogOperations(QList<int>& codes, QStringList& names) override
    {
        codes << 0 << 1;
        names << QStringLiteral("报表保存") << QStringLiteral("报表删除");
    }
};

// An application with the log switch on and a log holding five tasks:
//  1 2026-02-10 on PC-A: lines 0 (framework) and 301
//  2 2026-02-10 on PC-B: a line 300 by 张三(102)
//  3 2026-02-11 on PC-A: a line 300
//  4 2026-03-01 on PC-A: a line 5
//  5 2026-02-28 on PC-A: the current work, a line 0
class LogFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.AddDataType(std::make_unique<LogReportModule>());
        app.SetLogOn(true);
        app.SetLogSessionSource([this] {
            KvLogSessionInfo i;
            i.yearFilePath = dir.file(QStringLiteral("2026.chd"));
            i.year = 2026;
            i.operatorNo = QStringLiteral("101");
            i.operatorName = QStringLiteral("管理员");
            return i;
        });
        // The global pointer refers to a member of this fixture, so TearDown has to reset it
        // before app is destroyed.
        SetKvApp(&app);
        Log()->Create(dir.file(QStringLiteral("2026_chd.rdq")));
        CKvLog::CreateLogTables(Log());
        Task(1, QStringLiteral("20260210080000"), QStringLiteral("20260210091500"), QStringLiteral("PC-A"));
        Task(2, QStringLiteral("20260210100000"), QStringLiteral("20260210100000"), QStringLiteral("PC-B"));
        Task(3, QStringLiteral("20260211080000"), QStringLiteral("20260211090000"), QStringLiteral("PC-A"));
        Task(4, QStringLiteral("20260301080000"), QStringLiteral("20260301090000"), QStringLiteral("PC-A"));
        // The highest task number has an earlier date than task 4, so ordering by number and
        // ordering by date give different lists.
        Task(5, QStringLiteral("20260228080000"), QStringLiteral("20260228080000"), QStringLiteral("PC-A"));
        Line(1, kAdmin, QStringLiteral("20260210080000"), 0, QStringLiteral("开始工作"));
        Line(1, kAdmin, QStringLiteral("20260210090000"), 301, QStringLiteral("删除报表"));
        // A second line of task 1 with a code below 100: a list of tasks for module 0 must still
        // name task 1 once.
        Line(1, kAdmin, QStringLiteral("20260210080000"), 13, QStringLiteral("打开文档：操作日志"));
        Line(2, kClerk, QStringLiteral("20260210100000"), 300, QStringLiteral("保存报表"));
        Line(3, kAdmin, QStringLiteral("20260211080000"), 300, QStringLiteral("保存报表"));
        Line(4, kAdmin, QStringLiteral("20260301080000"), 5, QStringLiteral("建立年数据文件"));
        Line(5, kAdmin, QStringLiteral("20260228080000"), 0, QStringLiteral("开始工作"));
        app.GetLogTask().nTask = 5;
    }
    void TearDown() override
    {
        Log()->Close();
        SetKvApp(nullptr);
    }
    CDaoDatabase* Log() { return app.GetLogDatabase(); }
    // A year file with the framework and page tables for the session, and a
    // settings database for the form services (log lines are dropped).
    void CreateYearAndSettings(CDaoDatabase& settings)
    {
        CDaoDatabase* db = app.GetEnv().GetDatabase();
        db->Create(dir.file(QStringLiteral("2026.chd")));
        TestYearFile::CreateFrameworkTables(db, true);
        settings.Create(dir.file(QStringLiteral("Kvon.PST")));
        settings.CreateTable(CSysCsTab::TableDef());
        // The caller's object is passed by address, so it must stay alive for as long as the
        // services may use it.
        AppServices::SetSettingsDatabase(&settings);
        AppServices::SetLogWriter([](int, int, const QString&) {});
    }
    // Times are 14 digits, year to second. Thread and user follow from the number: task 1 gets
    // thread 4001 and user1.
    void Task(int n, const QString& t1, const QString& t2, const QString& pc)
    {
        Log()->Execute(QStringLiteral("INSERT INTO KvTask (nTask, nThreadID, sT1, sT2, sComputer, sUser) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"),
                       {n, 4000 + n, t1, t2, pc, QStringLiteral("user%1").arg(n)});
    }
    // The code is the full one, module number times 100 plus the module's own code. The task
    // number is not checked here.
    void Line(int task, const QString& op, const QString& t, int code, const QString& note)
    {
        Log()->Execute(QStringLiteral("INSERT INTO KvLog (nTask, sOp, sT, nTaskID, sNote) VALUES (?, ?, ?, ?, ?)"),
                       {task, op, t, code, note});
    }
    long Count(const QString& sql) { return DaoSelectLong(Log(), sql); }

    // Name and number joined as the log's sOp column holds them; a filter by operator is given
    // this same text.
    static inline const QString kAdmin = QStringLiteral("管理员(101)");
    static inline const QString kClerk = QStringLiteral("张三(102)");

    // Declared first and so destroyed last, after app, whose database files lie in this directory.
    TempDir dir;
    CKvApp app;
    CRecordingSink sink;
};
