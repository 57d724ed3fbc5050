#pragma once

#include "core/db/dao_database.h"

#include <QString>

// The data-file session: the one open year file of an account set and what
// the login established about it (folder, year, business month, the unit
// texts of SYSTAB, the operator and his rights), plus the two login choices
// remembered between runs.
//
// Opening checks the file step by step; each failed check is a negative
// status code that ShowError turns into a message. Every failing check
// returns ShowError's 0.
class CKvEnv
{
public:
    // Status codes of a failed check.
    enum Status {
        FileMissing = -1,
        FileNameEmpty = -2,
        FileIsFolder = -4,
        FileReadOnly = -5,
        FileSystem = -6, // a system file; the program never raises it
        FileHidden = -7,
        FileNameNotYear = -8,
        NoSysTab = -9,
        YearMismatch = -10,
        NoOperators = -11,
        NoSuchOperator = -12,
        FileNotDatabase = -13,
        // A table the session reads is missing, lacks a column or cannot be
        // read to its end.
        FileDamaged = -14,
        // The file's folder takes no new files (the engine writes its journal
        // there).
        FolderReadOnly = -15,
    };

    CKvEnv();
    // Copies carry a choice between dialogs: the database, the root folder,
    // the login mode and the list style are not copied.
    CKvEnv(const CKvEnv& other);
    CKvEnv& operator=(const CKvEnv& other);
    virtual ~CKvEnv();
    void CopyFrom(const CKvEnv& other);

    // Checks and opens a year file for the operator (an unknown operator
    // number shows "无此操作员！" and the default operator is taken). Rights
    // are cleared here and loaded by LoadRights. A failure after the file
    // was opened leaves the database open and the session not open.
    bool Open(const QString& file, const QString& operatorNo, bool show, const QString& ext);
    // Completes the extension of file and checks its name and attributes
    // without opening it; sets folder (without trailing separator) and year.
    bool CheckFile(QString& file, QString& folder, int& year, bool show);
    bool LoadSysTab(bool show);
    bool LoadOperator(bool show);
    bool LoadFirstOperator(bool show);
    // Rebuilds the rights string from the operator's PWR rows; false when the
    // database is closed or there is no row.
    bool LoadRights();
    // Checks a typed password against the operator's stored verifier. A
    // password stored as typed is replaced by the digest form in the file
    // (and here) when it matches.
    bool CheckPassword(const QString& typed);
    // Shows the message of a status code when show is set; returns 0.
    int ShowError(int code, bool show);
    // The message text of a status code; empty for a code without one.
    QString ErrorText(int code) const;

    // Takes over the open session of other (its database and what was
    // established about it); other is closed afterwards.
    void TakeSession(CKvEnv& other);
    // Closes the database; the session is no longer open, the cached values
    // (file, operator, unit texts) stay readable until the next Open.
    void Close();
    bool IsOpen() const { return m_bOpen; }
    // Scratch sessions that only look at a file open it read-only.
    void SetReadOnlyProbe(bool readOnly) { m_bReadOnlyProbe = readOnly; }
    CDaoDatabase* GetDatabase() { return &m_db; }
    // Once long work is done (the month close, a table of the whole book, a
    // report's calculation): when the year file's page cache holds more than
    // the reads of a form or a report need, it is given back. The program
    // calls it once the user is away, or once it has been idle a second when
    // the cache passes its bound (InstallYearFileSettle).
    void SettleMemory();
    // The page cache holds more than SettleMemory leaves.
    bool MemoryToSettle() const;
    // The page cache holds more than the program keeps while the user works.
    bool MemoryPastBound() const;

    // Presets file and operator without opening.
    void SetFileAndOperator(const QString& path, const QString& operatorNo);

    // Getters of the SYSTAB texts and the period; reload re-reads SYSTAB first.
    QString GetUnitName(bool reload = false);
    QString GetSupervisor(bool reload = false);
    QString GetIdentCode(bool reload = false);
    QString GetLegalRep(bool reload = false);
    QString GetT13(bool reload = false);
    int GetYear(bool reload = false);
    int GetMonth(bool reload = false);

    QString GetDataFolder() const { return m_sDataFolder; }
    QString GetFilePath() const { return m_sFilePath; }
    QString GetOperatorNo() const { return m_sOperatorNo; }
    QString GetOperatorName() const { return m_sOperatorName; }
    // The stored password verifier, never a typed password.
    QString GetPassword() const { return m_sPassword; }
    QString GetRights() const { return m_sRights; }
    QString GetExtension() const { return m_sExt; }

    // Replace cached values after an administration dialog stored them.
    void SetUnitInfo(const QString& unitName, const QString& supervisor, const QString& legalRep,
                     const QString& t13);
    void SetIdentCode(const QString& code) { m_sIdentCode = code; }
    void SetOperatorName(const QString& name) { m_sOperatorName = name; }
    void SetPassword(const QString& verifier) { m_sPassword = verifier; }

    // A path kept in the year file's settings: a relative one is taken
    // relative to the data folder (the account set's folder).
    QString ResolveDataPath(const QString& path) const;

    // The previous or next year's file in the data folder when it exists.
    QString GetAdjacentYearFile(bool previous) const;

    // Login choices: the account-set root folder (with a trailing separator),
    // the login mode (1 file-dialog form, 0 account-set form) and the list
    // style of the account-set list.
    QString GetRootFolder() const { return m_sRootFolder; }
    void SetRootFolder(const QString& folder) { m_sRootFolder = folder; }
    int GetLoginMode() const { return m_nLoginMode; }
    void SetLoginMode(int mode) { m_nLoginMode = mode; }
    int GetListStyle() const { return m_nListStyle; }
    void SetListStyle(int style) { m_nListStyle = style; }

    // The login settings in the user's settings under
    // "Software/RoVuruv/<internal name>/<version>". Load is true only when
    // all five values were there; Save stops at the first failure. A
    // password is never among them.
    static bool LoadLoginSettings(QString& dataFile, QString& operatorNo, const QString& internalName,
                                  const QString& version, QString& rootFolder, int& loginMode, int& listStyle);
    static bool SaveLoginSettings(const QString& dataFile, const QString& operatorNo, const QString& internalName,
                                  const QString& version, const QString& rootFolder, int loginMode, int listStyle);

    // The default account-set root folder: "朔禾岚数据" in the user's home.
    static QString DefaultRootFolder();

private:
    CDaoDatabase m_db;
    QString m_sRootFolder;
    int m_nLoginMode = 0;
    int m_nListStyle = 0;
    QString m_sDataFolder;
    QString m_sFilePath;
    bool m_bOpen = false;
    bool m_bReadOnlyProbe = false;
    QString m_sUnitName;
    QString m_sSupervisor;
    int m_nYear = 0;
    int m_nMonth = 0;
    QString m_sOperatorNo;
    QString m_sOperatorName;
    QString m_sIdentCode;
    QString m_sPassword;
    QString m_sRights;
    QString m_sExt;
    QString m_sFailedFolder; // the folder of a FolderReadOnly status
    QString m_sLegalRep;
    QString m_sT13;
};
