#pragma once

#include "report/engine/kvar_row_col_change.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class CFileReplacement;

// Rows and columns inserted into or deleted from a report kept in files,
// carried into its sub-table files all or nothing. Every sub-table file's
// new bytes are first written beside it (Prepare); a record beside the
// report file ("<report file>.kvcarry") then keeps the changes with the
// mark of the report file as it is and as it is about to be, and of each
// sub-table file before and after (MarkPending); the caller writes the
// report file; then each new file takes its old one's place (Place) and
// the record goes. A program killed on the way leaves the record, and the
// next open or save of the report finishes the carry from it
// (FinishPending) once the report file has its new rows and columns. A
// sub-table file the save could not carry the changes into (LeaveBehind)
// stays in the record, for the next open or save to try again. Each write
// of the report file while the record waits is recorded first
// (NoteReportWriting), so that at every moment the record knows the report
// file on the disk.
class CSubTableCarry
{
public:
    // The changes, and the report's column and row counts after them.
    CSubTableCarry(const QString& reportFile, const QList<KvarRowColChange>& changes, int columns, int rows);
    ~CSubTableCarry(); // new files not placed are dropped
    CSubTableCarry(const CSubTableCarry&) = delete;
    CSubTableCarry& operator=(const CSubTableCarry&) = delete;

    // A sub-table file's bytes with the changes carried into them; nullopt,
    // with *code as CKvarDoc::ShowSubTableError takes it (-1 unreadable,
    // -2 to -5 changes that do not fit), when they cannot take them.
    std::optional<QByteArray> Carried(const QString& path, const QByteArray& bytes, int* code) const;
    // Writes a sub-table file's new bytes beside it (oldBytes: what it holds
    // now, empty when there is no such file). False, with *error naming the
    // file and a full disk as such, when they cannot be written.
    bool Prepare(const QString& path, const QByteArray& oldBytes, const QByteArray& newBytes, QString* error);
    // A sub-table file the changes could not be carried into now, for it
    // cannot be read: it stays in the record, and the changes go into it
    // as it is when the carry is finished.
    void LeaveBehind(const QString& path);
    // Records the carry, reportBytes being what the report file is about to
    // get. False, with *error, when the record cannot be written.
    bool MarkPending(const QByteArray& reportBytes, QString* error);
    // The report file could not be written: the new files and the record go.
    void Abandon();
    // Every new file takes its old one's place, and the record goes. The
    // files that could not, and those left behind, are named in a message
    // and returned; the record stays for them.
    QStringList Place();

    static QString RecordPath(const QString& reportFile);
    static bool IsPending(const QString& reportFile);
    // The message naming the sub-table files the report's rows and columns
    // did not reach.
    static QString LeftBehindMessage(const QString& reportFile, const QStringList& files);
    // The message of a record that cannot be written, error saying why.
    static QString UnwrittenRecordMessage(const QString& reportFile, const QString& error);
    // The message of a record kept because the report file is none it knows
    // of, naming the sub-table files that still wait for its rows.
    static QString UnmatchedRecordMessage(const QString& reportFile, const QStringList& files);
    // Finishes a carry that a killed program left, the caller holding the
    // report's lock (report_file_lock.h): each sub-table file still as the
    // record has it before the changes, or left behind by the save, takes
    // them, each once: the record names the bytes it is carried from and
    // into before it is written. Files that took them leave the record.
    // The files that cannot (changed since, unreadable, changes that do not
    // fit, unwritable) are named in a message and put in *left; those that
    // could not be read or written stay in the record for the next attempt.
    // A carry stopped before the report file was written is dropped; a
    // record that knows neither the report file as it is nor as it was is
    // kept, and the files it waits for named. False, with a message naming
    // the record, when it cannot be written: the caller goes no further.
    static bool FinishPending(const QString& reportFile, QStringList* left = nullptr);
    // The report file is about to be written again, the caller holding the
    // report's lock, while a carry is still pending: the record learns the
    // bytes it is to have first. False, with *error naming the record, when
    // it cannot be written: the report file must not be written then.
    static bool NoteReportWriting(const QString& reportFile, const QByteArray& reportBytes, QString* error);

private:
    struct File
    {
        QString path;
        QByteArray oldMark; // empty: there was no file
        QByteArray newMark;
        std::unique_ptr<CFileReplacement> out;
    };
    static void ShowLeftBehind(const QString& reportFile, const QStringList& files);

    QString m_reportFile;
    QList<KvarRowColChange> m_changes;
    int m_columns;
    int m_rows;
    std::vector<File> m_files;
    QByteArray m_reportBefore; // the report file's mark at MarkPending (empty: unreadable)
    QByteArray m_reportAfter;  // and that of the bytes it is about to get
    QStringList m_leftBehind;
    QSet<QString> m_folders; // those whose leftovers went
    bool m_recorded = false;
};
