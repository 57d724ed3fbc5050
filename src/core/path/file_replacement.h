#pragma once

#include "core/path/file_bytes.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>

class QSaveFile;

// A folder held open while a run of its files is replaced, so that each
// replacement finds the folder without walking its path again. A
// replacement of a file in another folder does without it.
class CReplacementFolder
{
public:
    CReplacementFolder() = default;
    ~CReplacementFolder();
    CReplacementFolder(const CReplacementFolder&) = delete;
    CReplacementFolder& operator=(const CReplacementFolder&) = delete;

    // Holds the folder of the file at path, unless it holds it already.
    void HoldFolderOf(const QString& path);

private:
    friend class CFileReplacement;
    QByteArray m_native; // the folder held, as a native path
    int m_fd = -1;
};

// Writes a file whole or not at all: the bytes go to a new file in the same
// folder, on the disk before it takes the old file's place, so a failure at
// any point leaves the old file as it was. The new file keeps the old one's
// permissions; a symbolic link is written through to its target. Refused,
// as QSaveFile refuses, when the file exists and cannot be written or no
// new file can be made in its folder.
//
// On Linux the new file is made without a name and named only when it is
// whole, in the fewest system calls; elsewhere, or where the folder does
// not allow it, QSaveFile does the work. A whole new file that must wait
// for the old one's place (Prepare, or the moment between naming it and
// renaming it) is named "<file name>.<six letters>.kvnew"; a program killed
// then leaves it, and RemoveLeftovers takes it away later.
class CFileReplacement
{
public:
    explicit CFileReplacement(const QString& path, const CReplacementFolder* folder = nullptr);
    ~CFileReplacement(); // an uncommitted or unplaced new file is dropped
    CFileReplacement(const CFileReplacement&) = delete;
    CFileReplacement& operator=(const CFileReplacement&) = delete;

    // False when the file cannot be written there. `seen`: what a read of
    // the file just saw (FileBytes::Read), which spares a second look.
    bool Open(const FileBytes::Look* seen = nullptr);
    // Writes the bytes and puts the new file in the old one's place; false
    // (the old file kept) on any failure. Once per Open.
    bool Commit(QByteArrayView bytes);
    // The two halves of Commit, for files that must all be written before
    // any takes its place: Prepare writes the bytes into a new file beside
    // the old one, on the disk; Place puts it in the old one's place. Each
    // false on a failure (the old file kept). The folder held, if any, must
    // still hold this file's folder at Place.
    bool Prepare(QByteArrayView bytes);
    bool Place();
    // Writes the bytes into a new file at the path only where no file has
    // that name, whole or not at all: false when it cannot, with
    // IsNameTaken() when a file had the name (that file kept). Once per
    // Open, instead of Commit.
    bool Create(QByteArrayView bytes);
    bool IsNameTaken() const { return m_nameTaken; }
    // Whether the last failure was for want of room: the disk (or the
    // user's share of it) full, or a file larger than the system allows.
    bool IsDiskFull() const { return m_diskFull; }

    // Removes the new files of replacements that a killed program left in
    // the folder: those named as above and not written to for a minute (a
    // running program places its own within moments). Returns the names
    // removed.
    static QStringList RemoveLeftovers(const QString& folder);

private:
    bool CommitSaveFile(QByteArrayView bytes);
    // The unnamed new file with the bytes written and on the disk; -1 (the
    // file closed, the failure noted) when they could not be.
    int TakeWritten(QByteArrayView bytes);
    bool NameTemporary(int fd);
    void NoteFailure(int error);

    QString m_path;
    const CReplacementFolder* m_folder;
    int m_at = -1;          // the folder m_name is looked up from (a descriptor, or the working folder)
    QByteArray m_name;      // the file's native path from there
    int m_fd = -1;          // the unnamed new file
    bool m_existed = false; // whether the path named a file at Open
    QByteArray m_temporary; // the prepared new file's name from m_at, until placed
    bool m_diskFull = false;
    bool m_nameTaken = false;
    std::unique_ptr<QSaveFile> m_save;
};
