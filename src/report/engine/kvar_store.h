#pragma once

#include "core/db/dao_database.h"
#include "core/session/kv_session_source.h"
#include "report/engine/kvar_data.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Where a report is kept, in the year file or in files, and what this
// program last read or wrote there: another program may keep the same
// report, and a save must not write over what it changed meanwhile.
class CKvarStore
{
public:
    // --- where
    // Kept in the year file, else in files.
    bool IsDatabaseFormat() const { return m_database; }
    void SetDatabaseFormat(bool database) { m_database = database; }
    // Report number in the year file, -1 not yet stored.
    int Number() const { return m_number; }
    void SetNumber(int number) { m_number = number; }
    // Number path of the open sub-table.
    const QString& SubNumber() const { return m_subNumber; }
    void SetSubNumber(const QString& subNo) { m_subNumber = subNo; }
    // File storage: the report file (*.JVQ) and the open sub-table file (*.BSJ).
    const QString& FilePath() const { return m_filePath; }
    void SetFilePath(const QString& path) { m_filePath = path; }
    const QString& SubFilePath() const { return m_subFilePath; }
    void SetSubFilePath(const QString& path) { m_subFilePath = path; }
    // The year file: the one set, else the session's.
    CDaoDatabase* Database() const;
    void SetDatabase(CDaoDatabase* db) { m_db = db; }
    // Where the work session comes from (the report module's, given by
    // whoever opens the report); read each time, so the report follows the
    // session it was opened in. Without one there is no session.
    void SetSessionSource(std::shared_ptr<const CKvSessionSource> source) { m_sessionSource = std::move(source); }
    // The session as it is now: the year file, year and operator.
    CKvSession Session() const { return m_sessionSource ? m_sessionSource->Current() : CKvSession(); }

    // --- the year file's report as last read or written here: the parts as
    // loaded, and the file's stamp when nothing can have changed since
    // without the stamp moving.
    // The mark of a report's rows and columns in the year file: equal marks
    // are the same rows and columns, whatever happened between the reads.
    // changes and mark are bbInfo8's (mark 0: none kept, the report's rows
    // and columns unchanged by this program since), file the year file's
    // content identity, which a restore or an import replaces.
    struct LayoutMark
    {
        qint64 changes = 0;
        qint64 mark = 0;
        qint64 file = 0;
        bool operator==(const LayoutMark&) const = default;
    };
    struct StoredState
    {
        CKvarData sheet;
        DaoChangeStamp stamp;
        LayoutMark layout;
    };
    // The report as just read (variables included), with the stamp of the
    // read (invalid when it failed) and its layout mark.
    void KeepRead(const CKvarData& sheet, DaoChangeStamp stamp, LayoutMark layout);
    // The layout mark of report number in the year file. Raises
    // CDaoException on a database failure.
    static LayoutMark ReadLayoutMark(int number, CDaoDatabase* db);
    // A save that inserts or deletes rows or columns of the report, or that
    // writes it whole over whatever the number held (a new report, a copy,
    // a load), inside its transaction: the report gets a mark no layout had
    // before.
    static void NoteLayoutChange(int number, CDaoDatabase* db);
    void Keep(StoredState state) { m_stored = std::move(state); }
    // Whether the parts are in the year file as last read or written here,
    // at the report's rows and columns as read here (its counts and
    // LayoutChanges); else *error says they were changed. *allKnown: every
    // part is, not only those asked.
    bool IsStoredUnchanged(int number, const QString& sub, CKvarData::StoredParts parts, CDaoDatabase* db,
                           bool* allKnown, QString* error) const;
    // The state once the parts were written (read back in the write's
    // transaction), the others' kept; with othersKnown (the others are as
    // known here) the file's stamp too.
    StoredState StoredStateNow(int number, const QString& sub, CKvarData::StoredParts parts, bool othersKnown,
                               CDaoDatabase* db) const;
    // What a write of the year file wrote: where, which parts, and whether
    // the others are as known here.
    struct YearFileWrite
    {
        int number = -1;
        QString sub;
        CKvarData::StoredParts parts = 0;
        bool othersKnown = false;
    };
    // Runs write in one immediate transaction of the year file and keeps the
    // state it leaves; false, *error set (empty when unknown), when it
    // refuses or fails.
    bool WriteYearFile(const std::function<bool(CDaoDatabase*, YearFileWrite*, QString*)>& write, QString* error);

    // --- files: CKvarData::FileMark of the report file and of the open
    // sub-table's file as last read or written here (empty: there was no
    // such file); none when not known.
    void SetReportFileMark(std::optional<QByteArray> mark) { m_reportFileMark = std::move(mark); }
    void SetSubFileMark(std::optional<QByteArray> mark) { m_subFileMark = std::move(mark); }
    const std::optional<QByteArray>& ReportFileMark() const { return m_reportFileMark; }
    // Whether the report file (with report) and the open sub-table's file
    // (with sub) are as last read or written here; else *error says they
    // were changed.
    bool AreFilesAsKnown(bool report, bool sub, QString* error) const;
    // The layout mark of a report file, kept beside it ("<report
    // file>.kvlayout"): a random value drawn anew by every write of the
    // report file that inserts or deletes rows or columns or replaces it
    // whole, written before the report file. Empty: no mark kept (no such
    // write since the file was made); none: the mark cannot be read.
    static QString LayoutMarkPath(const QString& reportFile);
    static std::optional<QByteArray> ReadReportLayoutMark(const QString& reportFile);
    // The report file's mark as read here, before the report file itself.
    void SetReportLayoutMark(std::optional<QByteArray> mark) { m_reportLayoutMark = std::move(mark); }
    const std::optional<QByteArray>& ReportLayoutMark() const { return m_reportLayoutMark; }
    // Draws a new mark for the report file about to be written, writes it
    // and keeps it; false, with *error naming the file, when it cannot be
    // written.
    bool WriteNewReportLayoutMark(QString* error);
    // Whether the report file still has the rows and columns it had when
    // read here (its counts and its layout mark), which a sub-table file's
    // values take their cells by; else *error says the report was changed.
    bool IsReportFileLayout(qint32 columns, qint32 rows, QString* error) const;

    // The message of a save refused because the report changed elsewhere.
    static QString ChangedElsewhereMessage();

private:
    bool m_database = true;
    int m_number = -1;
    QString m_subNumber;
    QString m_filePath;
    QString m_subFilePath;
    CDaoDatabase* m_db = nullptr;
    std::shared_ptr<const CKvSessionSource> m_sessionSource;
    StoredState m_stored;
    std::optional<QByteArray> m_reportFileMark;
    std::optional<QByteArray> m_subFileMark;
    std::optional<QByteArray> m_reportLayoutMark;
};
