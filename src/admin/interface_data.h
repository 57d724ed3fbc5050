#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class CKvApp;
class CDaoDatabase;

// The standard interface data of an account set: a folder with the
// description file "Format.int" (GBK text, INI-like sections) and the data
// files the modules write beside it. The framework writes the account-set
// header and the business-month calendar; each module descriptor appends its
// text and writes its files.
//
// Import replaces the open year file's content by a new one built from the
// folder. The new file is built under a temporary name beside the year file
// and copied into it through the engine only after every step succeeded;
// until then the year file stays as it was. The year file itself is never
// renamed or deleted, so another program that has it open keeps working on
// it.
class CInterfaceData
{
public:
    // Puts the built database's content into the year file in one step;
    // raises CDaoException on failure.
    using CopyIn = std::function<void(CDaoDatabase* built, CDaoDatabase* yearFile)>;

    explicit CInterfaceData(CKvApp& app);

    static QString GetInterfaceFileName() { return QStringLiteral("Format.int"); }
    // The longest line of "Format.int" that can be read, far beyond any
    // line of the format (a name, a date, a report with its file).
    static constexpr qsizetype kMaxLineBytes = 4096;
    // A fresh temporary name for the year file being imported beside path:
    // "<path>_kvImport." and a random number, so that a file left by an
    // import cut short never blocks the next one.
    static QString ImportPrefix(const QString& path) { return path + QStringLiteral("_kvImport."); }

    // The framework's part of "Format.int" (lines ended by a line feed)
    // followed by every module's text in module-list order.
    QString GetAccountSetText();

    // Writes "Format.int" into the folder (CR LF line ends), then lets every
    // module write its files into the folder, and ends with a message of
    // what was written. A file that cannot be written is reported and
    // nothing more is written.
    bool Export(const QString& folder);

    // Checks "Format.int" of the folder, asks, builds the new year file (a
    // new year file's tables and first rows, then the folder's data) and
    // swaps it in, tells what the modules read and skipped, then asks for a
    // login. True when the year file was replaced. Every refusal and
    // failure is shown; the old year file stays then, open in the session
    // as before.
    bool Import(const QString& folder);

    // Tests put a failing copy in place.
    void SetCopyIn(CopyIn copyIn) { m_copyIn = std::move(copyIn); }

private:
    bool BuildYearFile(CDaoDatabase* db, const QString& text, int year, const QString& unitName, const QString& folder,
                       QStringList* summaries);

    CKvApp& m_app;
    CopyIn m_copyIn;
};
