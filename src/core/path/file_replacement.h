#pragma once

#include "core/path/file_bytes.h"

#include <QByteArrayView>
#include <QString>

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
// not allow it, QSaveFile does the work.
class CFileReplacement
{
public:
    explicit CFileReplacement(const QString& path, const CReplacementFolder* folder = nullptr);
    ~CFileReplacement(); // an uncommitted new file is dropped
    CFileReplacement(const CFileReplacement&) = delete;
    CFileReplacement& operator=(const CFileReplacement&) = delete;

    // False when the file cannot be written there. `seen`: what a read of
    // the file just saw (FileBytes::Read), which spares a second look.
    bool Open(const FileBytes::Look* seen = nullptr);
    // Writes the bytes and puts the new file in the old one's place; false
    // (the old file kept) on any failure. Once per Open.
    bool Commit(QByteArrayView bytes);

private:
    bool CommitSaveFile(QByteArrayView bytes);

    QString m_path;
    const CReplacementFolder* m_folder;
    int m_at = -1;          // the folder m_name is looked up from (a descriptor, or the working folder)
    QByteArray m_name;      // the file's native path from there
    int m_fd = -1;          // the unnamed new file
    bool m_existed = false; // whether the path named a file at Open
    std::unique_ptr<QSaveFile> m_save;
};
