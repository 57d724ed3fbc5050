#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CDaoDatabase;
class CFormDataType;
class CFormTemplate;
class CPageSet;

// What the form list of a form module does with the stored forms: the user
// forms it lists, and adding, deleting, pasting, unloading and loading form
// layouts (with their page settings) between the year file, another year
// file and a document-structure file. Positions are list rows as counted by
// CFormDataType::GetFormEntryAt. Messages go to the message sink, log lines
// to AppServices::WriteLog; database failures arrive as CDaoException.
class CFormListOps
{
public:
    // The year file is the module's session's (CKvDataType::Session) when db
    // is null.
    explicit CFormListOps(CFormDataType* type, CDaoDatabase* db = nullptr);

    // The structure file's extension ("chdtempl") and the temporary
    // database's ("chdtmp"), from the data-file extension.
    static QString StructureExtension();
    static QString TempExtension();
    // "<folder>/<unit>文档结构.<ext>"; folder "A:" is the home folder.
    static QString DefaultStructurePath(const QString& folder, const QString& unitName);
    // A clipboard item "T N" of two integers, nothing else.
    static bool ParseClipItem(const QString& item, int& templateId, int& form);

    // Reads a form's layout and page settings; false when it has no
    // KvFormList row.
    static bool ReadForm(CDaoDatabase* db, int templateId, int form, CFormTemplate& layout, CPageSet& pages);
    // Writes the layout under (its kind, form) with the open flag, replacing
    // whatever that form held, page settings included, in one transaction.
    static void WriteForm(CDaoDatabase* db, CFormTemplate layout, const CPageSet& pages, int form, int open);
    // Framework tables of a temporary or structure database.
    static void CreateStructureTables(CDaoDatabase* db);

    // Replaces the user-form entries of the module's templates that allow
    // them by the year file's user forms, and sets every entry's enabled
    // flag from the operator's rights.
    void ReloadEntries();

    // Copies the last form of the row's kind as a new user form; returns the
    // new row, or -1 when nothing was added.
    int AddForm(int position);
    // Asks, then deletes the user forms among the rows. Returns the rows of
    // the built-in forms that stayed, as positions after the deletion; 
    // cancelled is set when the question was not answered yes.
    QList<int> DeleteForms(const QList<int>& positions, bool* cancelled = nullptr);
    // Pastes the single clipboard item from the source database; returns the
    // new row, or -1.
    int Paste(const QStringList& items, const QString& source);
    // Writes the rows' forms to a structure file; true when written.
    bool Unload(const QList<int>& positions, const QString& path);
    // Reads a structure file into the year file; true when forms were read.
    bool Load(const QString& path);

    // Last structure-file paths (settings group 9009, items 10 and 11).
    static QString LastUnloadPath();
    static QString LastLoadPath();
    static void SetLastUnloadPath(const QString& path);
    static void SetLastLoadPath(const QString& path);

    // Shows and hides the please-wait popup around unloading and loading.
    using WaitPopup = std::function<void(bool show)>;
    void SetWaitPopup(WaitPopup popup) { m_wait = std::move(popup); }

private:
    // Creates the temporary database in a new temporary folder; false with
    // the message when that fails.
    bool CreateTempDatabase(CDaoDatabase& db, const QString& path);
    bool RemoveTempDatabase(CDaoDatabase& db, const QString& path);
    void Wait(bool show);

    CFormDataType* m_pType;
    CDaoDatabase* m_pDb;
    WaitPopup m_wait;
};
