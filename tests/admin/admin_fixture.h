/*
 * Sets up an application on a year file in a temporary folder and records what the commands under
 * test ask of their surroundings. AdminTest owns the application, the goods module and the
 * recording services; a test presets fields such as folder, cancel or onImport, runs a command,
 * then reads counters, notes and goods rows back. Log lines reach the recorder through a static
 * writer that it replaces for its own lifetime, so recorders must end in the reverse order of
 * their creation.
 */
#pragma once

#include "admin/admin_ui_services.h"
#include "core/app/app_services.h"
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/schema/framework_tables.h"
#include "temp_dir.h"
#include "test_year_file.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>

// Administration services that record what the commands asked of the
// application, the log lines they wrote among it.
class RecordingAdminUi : public IAdminUiServices
{
public:
    // The callback holds this, so the object must stay where it is. Module and operation are
    // packed into one number: module 0 with operation 22 is logged as 22, module 7 with operation
    // 3 as 703.
    RecordingAdminUi()
        : m_previousLogWriter(AppServices::SetLogWriter([this](int module, int operation, const QString& note) {
              logged << module * 100 + operation;
              notes << note;
          }))
    {
    }
    ~RecordingAdminUi() override { AppServices::SetLogWriter(m_previousLogWriter); }
    RecordingAdminUi(const RecordingAdminUi&) = delete;
    RecordingAdminUi& operator=(const RecordingAdminUi&) = delete;

    bool IsLogSwitchOn() override { return logOn; }
    CDaoDatabase* GetLogDatabase() override { return logDb; }
    void CreateLogTables(CDaoDatabase* log) override { log->CreateTable(LogTable()); }
    QString BrowseFolder(const QString& start) override
    {
        browsedFrom = start;
        return folder;
    }
    void ShowWaitPopup(bool show) override
    {
        waitDepth += show ? 1 : -1;
        waitShown += show ? 1 : 0;
    }
    // Goes through ShowWaitPopup(), so a cancellable popup counts in waitShown too. Balanced calls
    // bring waitDepth back to 0 while waitShown keeps the number of openings.
    void ShowCancellableWait(bool show) override
    {
        ShowWaitPopup(show);
        cancellableShown += show ? 1 : 0;
    }
    // Counts the question even when no callback is set; the test for an empty cancel comes first
    // because calling an empty std::function throws.
    bool WaitCancelled() override
    {
        ++cancelAsked;
        return cancel && cancel();
    }
    void Login() override { ++logins; }
    void ExitProgram(int code) override { exitCode = code; }

    static DaoTableDef LogTable()
    {
        return {QStringLiteral("KvLog"), {DaoLong(QStringLiteral("nTask")), DaoText(QStringLiteral("sNote"), 200)}, {}};
    }

    bool logOn = true;
    CDaoDatabase* logDb = nullptr;
    QList<int> logged;
    QStringList notes;
    QString folder;
    QString browsedFrom; // where the folder browser was opened
    int waitDepth = 0;
    int waitShown = 0;
    int cancellableShown = 0;
    int cancelAsked = 0;
    // Answers the wait popup's cancel question; none: never cancelled.
    std::function<bool()> cancel;
    int logins = 0;
    int exitCode = -1;

private:
    AppServices::LogWriter m_previousLogWriter;
};

// A module with one table of goods and one interface file "存货.txt" (one
// "code,name,quantity" line per row) written and read in the chosen folder.
class GoodsModule : public CKvDataType
{
public:
    GoodsModule() { m_nModuleId = 7; }
    void CreateTables(CDaoDatabase* db) override
    {
        db->CreateTable({QStringLiteral("Goods"),
                         {DaoText(QStringLiteral("Code"), 20), DaoText(QStringLiteral("Name"), 40),
                          DaoDouble(QStringLiteral("Qty"))},
                         {}});
    }
    QString GetInterfaceText() override { return QStringLiteral("[存货]\n文件=存货.txt\n"); }
    bool ExportInterfaceData(const QString& folder, QString* summary) override
    {
        QFile f(QDir(folder).filePath(QStringLiteral("存货.txt")));
        if (!f.open(QIODevice::WriteOnly))
            return false;
        int lines = 0;
        // The numbers 0, 1 and 2 agree with the sizes of the three name lists below, so lists,
        // numbers and the indexes used in the loop must change together.
        KV_Dbset rs(0, 1, 2, KvApp()->GetEnv().GetDatabase());
        rs.SetNames({}, {QStringLiteral("Qty")}, {QStringLiteral("Code"), QStringLiteral("Name")});
        rs.Open(QStringLiteral("SELECT Code, Name, Qty FROM Goods ORDER BY Code"));
        for (; !rs.IsEOF(); rs.MoveNext(), ++lines)
            f.write((rs.m_sValues[0] + QLatin1Char(',') + rs.m_sValues[1] + QLatin1Char(',') +
                     QString::number(rs.m_dValues[0]) + QLatin1Char('\n'))
                        .toUtf8());
        *summary = QStringLiteral("存货：%1 行。").arg(lines);
        return true;
    }
    // A missing file counts as nothing to import: true is returned and summary stays untouched.
    // The callback runs before the first insert and so sees the table without the new rows. No
    // transaction is opened here; undoing rows after an exception is left to the caller.
    bool ImportInterfaceData(const QString& text, const QString& folder, QString* summary) override
    {
        seenText = text;
        QFile f(QDir(folder).filePath(QStringLiteral("存货.txt")));
        if (!f.open(QIODevice::ReadOnly))
            return true;
        CDaoDatabase* db = KvApp()->GetEnv().GetDatabase();
        importedInto = db->GetName();
        if (onImport)
            onImport();
        int rows = 0;
        for (const QByteArray& line : f.readAll().split('\n')) {
            // The newline that ends the last row leaves an empty piece after it, which must not
            // become a goods row.
            if (line.isEmpty())
                continue;
            if (failOnImport)
                throw CDaoException(QStringLiteral("导入失败"));
            const QStringList p = QString::fromUtf8(line).split(QLatin1Char(','));
            db->Execute(QStringLiteral("INSERT INTO Goods (Code, Name, Qty) VALUES (?, ?, ?)"),
                        {p.value(0), p.value(1), p.value(2).toDouble()});
            ++rows;
        }
        *summary = QStringLiteral("存货：导入 %1 行。").arg(rows);
        return true;
    }
    bool failOnImport = false;
    std::function<void()> onImport;
    QString seenText;
    QString importedInto;
};

// An application logged in as the administrator on "2005.chd", a year file
// with the framework's tables and the goods module's.
class AdminTest : public ::testing::Test
{
protected:
    // The module is registered before the year file is made so that its Goods table is created
    // with the framework's. Login() needs the path that Make() returns.
    void SetUp() override
    {
        app.m_sProductName = QStringLiteral("朔禾岚存货软件");
        app.m_sVersion = QStringLiteral("A4.2");
        goods = new GoodsModule;
        app.AddDataType(std::unique_ptr<CKvDataType>(goods));
        path = TestYearFile::Make(app, dir.file(QStringLiteral("2005.chd")), 2005);
        Login(QStringLiteral("101"));
        SetKvApp(&app);
    }
    void TearDown() override { SetKvApp(nullptr); }

    void Login(const QString& operatorNo)
    {
        ASSERT_TRUE(app.GetEnv().Open(path, operatorNo, false, QStringLiteral("chd")));
        app.GetEnv().LoadRights();
    }
    CDaoDatabase* Db() { return app.GetEnv().GetDatabase(); }
    // Codes start again at 00000 on each call and the table has no key, so AddGoods(3) and then
    // AddGoods(5) leave 8 rows.
    void AddGoods(int count, int nameWidth = 30)
    {
        CDaoTransaction tr(Db());
        for (int i = 0; i < count; ++i)
            Db()->Execute(QStringLiteral("INSERT INTO Goods (Code, Name, Qty) VALUES (?, ?, ?)"),
                          {QStringLiteral("%1").arg(i, 5, 10, QLatin1Char('0')), QString(nameWidth, QLatin1Char('x')),
                           i * 1.5});
        tr.Commit();
    }
    long GoodsCount() { return DaoSelectLong(Db(), QStringLiteral("SELECT count(*) FROM Goods")); }

    // Members are destroyed in reverse order: the folder outlasts the application that has the
    // year file open in it.
    TempDir dir;
    CKvApp app;
    GoodsModule* goods = nullptr;
    // Files of imports cut short beside the year file.
    QStringList ImportLeftovers() const
    {
        return QDir(dir.path()).entryList({QFileInfo(path).fileName() + QStringLiteral("_kvImport*")}, QDir::Files);
    }
    RecordingAdminUi host;
    KvScopedUiServices<IAdminUiServices> installedUi{host};
    CRecordingSink sink;
    QString path;
};
