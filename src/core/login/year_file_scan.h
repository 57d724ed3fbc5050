#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class CKvEnv;

// Finding year files in account-set folders. Symbolic links are never
// followed, so a link loop cannot hold a walk up. Probes open a file
// read-only with a scratch session as operator "101" and never create one.
namespace KvYearFileScan {

// A year file's name without extension is exactly the decimal text of a
// number: 2002 is, 02 and 2002a are not.
bool IsYearTitle(const QString& title);
// The file's extension equals ext, ignoring case.
bool HasExtension(const QString& fileName, const QString& ext);

// The smallest and the largest year of the year files under folder, at any
// depth; both 0 when there is none.
void FindYearRange(const QString& folder, const QString& ext, int& smallest, int& largest);
// Paths of the files named after the year under folder: each folder's
// subfolders first, then its own file.
QStringList FindYearFiles(const QString& folder, int year, const QString& ext);

// True when the file opens as a year file; with info, the scratch session's
// state (unit texts, year) is copied there. whileOpen reads more of the file
// before it is closed again.
bool ProbeYearFile(const QString& path, const QString& ext, CKvEnv* info = nullptr,
                   const std::function<void(CKvEnv& open)>& whileOpen = {});
// The titles of the folder's own year files (no subfolders) that are
// neither read-only nor hidden, are four characters long and open as year
// files; each once, in ascending order.
QStringList ListYearTitles(const QString& folder, const QString& ext);

} // namespace KvYearFileScan
