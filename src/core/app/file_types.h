#pragma once

#include <QString>

// The desktop's file types of the program: year files ("*.chd") open with
// the program, log files ("*.rdq") are only named. Written as a shared MIME
// package and a desktop entry under the user's data folder.
namespace KvFileTypes {
// The MIME package text for the two file types.
QString MimePackage(const QString& dataExt, const QString& dataTypeText);
// The desktop entry that opens year files with the program.
QString DesktopEntry(const QString& programPath, const QString& productName, const QString& dataExt);
// Writes both files under dataHome ("mime/packages/kvon.xml",
// "applications/kvon.desktop") when missing or different. Stops at the
// first failure and reports it with false.
bool Register(const QString& dataHome, const QString& programPath, const QString& productName,
              const QString& dataExt, const QString& dataTypeText);
} // namespace KvFileTypes
