#pragma once

#include "core/app/kv_data_type.h"
#include "core/app/window_pos_store.h"
#include "core/session/kv_env.h"
#include "core/log/kv_log_session_info.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CDaoDatabase;
class CKvLog;
class IKvLoginUi;

// The application object's logic: the registered module descriptors and
// the operations that pass a request to every one of them in list order.
// One instance lives for the whole run (see KvApp()).
class CKvApp
{
public:
    CKvApp();
    virtual ~CKvApp();
    CKvApp(const CKvApp&) = delete;
    CKvApp& operator=(const CKvApp&) = delete;

    // Appends a descriptor (owned) to the module list; from then on the
    // module's session (CKvDataType::Session) is this application's.
    void AddDataType(std::unique_ptr<CKvDataType> type);
    const std::vector<std::unique_ptr<CKvDataType>>& DataTypes() const { return m_types; }
    // The first descriptor with that id, or null.
    CKvDataType* FindDataType(ModuleId id) const;
    // The descriptor of the selected template-box tab, or null.
    CKvDataType* GetCurrentDataType() const;
    // The template box reports its selected tab here (-1 for none).
    void SetCurrentTab(int index) { m_currentTab = index; }
    int CurrentTab() const { return m_currentTab; }

    // Framework tables, then every module's tables.
    virtual void CreateYearFileTables(CDaoDatabase* db);
    // Framework first rows, then every module's first rows, then this
    // program's version stamp.
    virtual void InsertInitialRows(CDaoDatabase* db, int year);
    // Writes this program's version stamp into a year file (KvVersionStamp).
    void StampYearFile(CDaoDatabase* db) const;
    // Framework tables copied from the old year, then every module's.
    virtual void CopyTablesToNewYear(CDaoDatabase* src, CDaoDatabase* dst);
    // The framework's own rights, then every module's shared rights (a code
    // already listed is left out), then every module's rights with the
    // module id in front (kept even when repeated).
    virtual void GetRightsList(QStringList& codes, QStringList& names);
    // False when a module table refers to the key (number when given, else text).
    virtual bool IsKeyUnreferenced(CDaoDatabase* db, const QString& keyTable, const QString& key,
                                   const int* keyNumber = nullptr);
    // Renames a key in every referring module table, in one transaction.
    virtual void RenameKeyReferences(CDaoDatabase* db, const QString& keyTable, const QString& oldKey,
                                     const QString& newKey, const int* oldNumber = nullptr,
                                     const int* newNumber = nullptr);
    virtual void GetDefaultPageSet(int formKind, const QString& mode, CPageSet& pageSet);
    // Framework log operations, then the modules' additions; repeated codes
    // keep their first entry. Returns the count.
    virtual int GetLogOperations(QList<int>& codes, QStringList& names);
    virtual bool CanChangeMonthStart(int calendarItem, const QString& newDate, const QString& oldDate);
    virtual void OnMonthStartChanged(int calendarItem, const QString& newDate, const QString& oldDate);
    // The first module answer other than 0, else 0.
    virtual int EvalModuleFunction(CCaculate* evaluator, const QString& name, const QString& args, QString& value,
                                   int& valueType);
    virtual void ListSpecialPrintFields(int reserved, int project, QList<int>& numbers, QStringList& names,
                                        CDaoDatabase* db);

private:
    std::vector<std::unique_ptr<CKvDataType>> m_types;
    int m_currentTab = -1;

    // ---- Start-up, identity, settings database, shut-down ----------------
public:
    // Opens the settings database at path (the default place when empty),
    // creating it with its parameter table when it does not exist; then
    // loads the window positions and the log switch. False when the file can
    // be neither opened nor created (an existing file is never replaced).
    bool OpenSettingsFile(const QString& path = QString());
    // "Kvon.PST" in the user's configuration folder, beside the user settings.
    static QString DefaultSettingsFilePath();
    // The settings database (open from start-up to exit).
    CDaoDatabase* GetSettingsDatabase() const { return m_settingsDb.get(); }
    // True when operations are logged: unless the settings hold "0" in
    // group 0, item 0.
    bool IsLogOn() const { return m_bLogOn; }
    void SetLogOn(bool on) { m_bLogOn = on; }
    CWindowPosStore& WindowPositions() { return m_windowPositions; }

    // Writes the desktop's file types of year and log files under the user's
    // data folder, naming the program; false when writing failed.
    bool RegisterFileTypes(const QString& dataHome, const QString& programPath) const;

    // The product sets the identity; the framework leaves it empty.
    virtual void SetIdentity() {}
    // The product creates its module descriptors (before the main window).
    virtual void CreateDataTypes() {}
    // Shut-down after the main window closed: saves the window positions
    // and closes the year file.
    virtual void ExitInstance();

    // Identity, empty until the product sets it.
    int m_nProductNo = 0;
    QString m_sVersion;
    QString m_sDataExt;
    QString m_sFileTypeText;
    QString m_sInternalName;
    QString m_sProductName;
    QString m_sModuleCode;

private:
    std::unique_ptr<CDaoDatabase> m_settingsDb;
    CWindowPosStore m_windowPositions;
    bool m_bLogOn = false;
    // ---- end of start-up, identity, settings database, shut-down --------

    // --- Data-file session and rights -------------------------------------
public:
    // The session of the open year file.
    CKvEnv& GetEnv() { return m_env; }
    const CKvEnv& GetEnv() const { return m_env; }
    // The session the modules' documents are given (CKvDataType::Session).
    CKvSession Session() { return CKvSession::Of(m_env); }
    // True when the session's rights string holds the four-character code.
    bool HasRight(const QString& code) const;

private:
    CKvEnv m_env;
    // --- end of data-file session and rights ------------------------------

    // ---- Operation log: the current work session and its database ----
    // (the log switch is IsLogOn above)
public:
    // The open year file and the logged-in operator as the log sees them:
    // the data-file session's, unless another source is set (tests).
    void SetLogSessionSource(std::function<KvLogSessionInfo()> source) { m_logSource = std::move(source); }
    KvLogSessionInfo GetLogSessionInfo();
    // The task record of the current work session (filled at the first login).
    CKvLog& GetLogTask() { return *m_logTask; }
    // The log database: open while a work session runs.
    CDaoDatabase* GetLogDatabase() { return m_logDb.get(); }

private:
    std::function<KvLogSessionInfo()> m_logSource;
    std::unique_ptr<CKvLog> m_logTask;
    std::unique_ptr<CDaoDatabase> m_logDb;

    // ---- Year file: the first operators' password ----
public:
    // The password the operators "101" and "102" of a brand-new year file
    // start with (a program setting, empty by default). A non-empty one is
    // stored in the digest form only.
    void SetInitialOperatorPassword(const QString& password) { m_initialPassword = password; }
    QString GetInitialOperatorPassword() const { return m_initialPassword; }
    // The same password given by its stored digest form (the program
    // setting holds only that); wins over a password set in clear.
    void SetInitialOperatorVerifier(const QString& verifier) { m_initialVerifier = verifier; }

private:
    // The PSD text of the first operators: empty for an empty password.
    QString InitialPasswordVerifier() const;

    QString m_initialPassword;
    QString m_initialVerifier;

    // ---- Login: opening a data file ----
public:
    // The one way a year file becomes the open data file (start-up with the
    // file named on the command line or none, and re-login with none):
    // preselects a file and an operator, closes the session, lets the user
    // choose through one of the two login forms, opens the choice, saves
    // the login settings, starts the log's work session, repairs the
    // calendar, stamps the version, and lets every module create the tables
    // the file lacks and refresh its window. True when a file is open
    // afterwards; false when the login was given up at start-up. A re-login
    // that fails asks the program to end (EndProgram).
    virtual bool OpenDataFile(const QString& file);
    // The login's windows (not owned); without them no login can be shown.
    void SetLoginUi(IKvLoginUi* ui) { m_loginUi = ui; }
    IKvLoginUi* GetLoginUi() const { return m_loginUi; }
    // Asks the program to end with the exit code. OpenDataFile returns, and
    // its caller ends the program with ExitRequested(); main returns it.
    void EndProgram(int code) { m_exitCode = code; }
    // The exit code EndProgram asked for; nothing while the program goes on.
    std::optional<int> ExitRequested() const { return m_exitCode; }

private:
    // OpenDataFile's steps after the file is open: calendar, stamp, modules.
    void StartSession();

    IKvLoginUi* m_loginUi = nullptr;
    std::optional<int> m_exitCode;
};

// The one application object; null until one is installed.
CKvApp* KvApp();
void SetKvApp(CKvApp* app);
