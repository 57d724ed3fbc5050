#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class CKvApp;

// Backing the open year file up and restoring it, step by step as the
// backup dialog's OK button runs them.
//
// Backup: the year file is unloaded into a table-dump archive beside it
// (its path + ".bak"), which is then copied into a folder, as often as
// wanted. Restore: a folder and its subfolders are searched for archives of
// this program and year; the chosen one replaces the year file's content.
// A copy of the year file is first kept aside (its path + SafetySuffix,
// never the archive's name), taken through the engine while the file stays
// open. The archive is rebuilt beside the file and copied into it through
// the engine only when it is whole and the user accepted its identification
// code: a restore that fails or is declined changes nothing, and the file is
// never renamed or replaced under another program that has it open.
//
// The state is what the dialog shows: the instructions, the backup place
// and target, the OK caption and which controls are enabled.
class CBackupRestore
{
public:
    enum Mode { BackupMode = 0, RestoreMode = 1 };
    enum Step { Unload = 0, Copy = 1, CopyAgain = 2, Restore = 10, Relogin = 11 };

    static const QString SafetySuffix;

    CBackupRestore(CKvApp& app, int mode, const QDate& today = QDate::currentDate());

    // ---- What the dialog shows
    int GetMode() const { return m_nMode; }
    int GetStep() const { return m_nStep; }
    QString Caption() const;
    QString Instructions() const { return m_sInstructions; }
    QString Place() const { return m_sPlace; }
    QString TargetPath() const { return m_sTargetPath; }
    QString ArchivePath() const { return m_sArchivePath; }
    QString DefaultName() const { return m_sDefaultName; }
    QString OkCaption() const { return m_sOkCaption; }
    bool OkEnabled() const { return m_bOkEnabled; }
    bool BrowseEnabled() const { return m_bBrowseEnabled; }
    bool TargetEnabled() const { return m_bTargetEnabled; }
    // Cancel and the backup list, disabled once a restore succeeded.
    bool CancelEnabled() const { return m_bCancelEnabled; }
    // The backups found by the last browse in restore mode.
    const QStringList& Backups() const { return m_backups; }

    // ---- What the user does
    // OK: unload, copy or restore by step; true when the dialog closes (a
    // restore done, the program logs in again). chosen is the backup chosen.
    bool Ok(const QString& chosen = QString());
    // A folder chosen with 浏览: the place (kept for the next time) and the
    // target; in restore mode the search for backups in it.
    void Browse(const QString& folder);
    // Shows the header of a chosen backup; false when it is none.
    bool ShowBackup(const QString& chosen);
    // At opening: in restore mode the backups in the place chosen before,
    // when one was chosen.
    void OpenStoredPlace();
    // The backup time of an archive header as the user reads it.
    static QString ShownTime(QString stored);

    // ---- Names and the search
    // Unit name (made fit for a file name) and the calendar year, the month
    // and day in two digits each, "_", the file's year, "_" and the
    // extension, then ".bak": 厂20031213_2003_chd.bak.
    static QString DefaultBackupName(const QString& unitName, const QDate& today, int fileYear, const QString& ext);
    // Extension "bak" and a name before it that ends with the data-file
    // extension (compared in upper case).
    static bool IsBackupFileName(const QString& path, const QString& ext);
    // Every file named like a backup in the folder and below it, sorted;
    // symbolic links to folders are not followed.
    static QStringList FindBackupFiles(const QString& folder, const QString& ext);

    // Tests run work of another program between the copy aside and the
    // rebuild.
    void SetAfterSafetyCopy(std::function<void()> hook) { m_afterSafetyCopy = std::move(hook); }

private:
    void UnloadArchive();
    void CopyBackup();
    void RestoreBackup(const QString& chosen);
    bool IsUsableBackup(const QString& path);
    QString SizeText(const QString& path) const;
    // The place chosen before, or empty; StoredPlace: that or the home folder.
    QString StoredPlaceRow() const;
    QString StoredPlace() const;
    // Fills the backups from the place; false when none is usable.
    bool SearchPlace();

    CKvApp& m_app;
    int m_nMode;
    int m_nStep;
    QString m_sInstructions;
    QString m_sPlace;
    QString m_sTargetPath;
    QString m_sArchivePath;
    QString m_sDefaultName;
    QString m_sOkCaption;
    bool m_bOkEnabled = true;
    bool m_bBrowseEnabled = true;
    bool m_bTargetEnabled = true;
    bool m_bCancelEnabled = true;
    QStringList m_backups;
    std::function<void()> m_afterSafetyCopy;
};
