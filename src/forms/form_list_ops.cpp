/*
 * Copies, deletes, pastes, exports and imports the stored form templates of one module. List
 * positions and form numbers are resolved through m_pType, a form travels between databases as a
 * layout with its page settings (ReadForm, then WriteForm), and ReloadEntries rebuilds the entries
 * in memory from the database after a change. Unload and Load put a temporary database between the
 * working one and the archive file, which CKvMDBBak writes and reads. The paths used last are kept
 * in the settings database.
 */
#include "forms/form_list_ops.h"

#include "core/app/app_services.h"
#include "core/app/identity.h"
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/archive/kv_mdb_bak.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/pageset/page_set.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "core/schema/framework_tables.h"
#include "forms/form_data_type.h"
#include "forms/form_template.h"
#include "forms/kv_doc_template_list.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>

namespace {
constexpr int kLogFormTemplates = 14;
constexpr long kLastUnloadItem = 10;
constexpr long kLastLoadItem = 11;
// AddForm and Paste test for this prefix before adding it, so a copy of a copy does not collect a
// second one.
const QString kCopyPrefix = QStringLiteral("复件_");

QString DataExtension()
{
    CKvApp* app = KvApp();
    return app && !app->m_sDataExt.isEmpty() ? app->m_sDataExt : KvIdentity::DataExt;
}

// The pointers stay owned by the template list; a template belongs to the module when its group id
// equals the module id.
QList<CKvDocTemplate*> ModuleTemplates(const CFormDataType* type)
{
    QList<CKvDocTemplate*> out;
    for (const auto& t : KvDocTemplates().Templates())
        if (t->m_nGroupId == type->m_nModuleId)
            out.append(t.get());
    return out;
}

// Empty when there is no settings database, when the select does not give exactly one row, or when
// the stored value is blank.
QString ReadSetting(long item)
{
    CDaoDatabase* settings = AppServices::SettingsDatabase();
    if (!settings)
        return QString();
    CSysCsTab row;
    if (CSysCsTab().SelectRow(SysCsGroup::StructureFileFolders, item, &row, settings) != 1)
        return QString();
    return row.CsVal.trimmed();
}

void WriteSetting(long item, const QString& path)
{
    CDaoDatabase* settings = AppServices::SettingsDatabase();
    if (!settings)
        return;
    CSysCsTab row;
    row.SetValues(SysCsGroup::StructureFileFolders, item, QStringLiteral("文档结构文件"), path);
    CSysCsTab().ReplaceRow(row, settings);
}

void Log(const QString& note)
{
    AppServices::WriteLog(0, kLogFormTemplates, note);
}
} // namespace

// A database passed in wins over the one of the type's session. With neither, m_pDb is null, which
// ReloadEntries copes with by listing no user forms.
CFormListOps::CFormListOps(CFormDataType* type, CDaoDatabase* db)
    : m_pType(type)
    , m_pDb(db ? db : (type ? type->Session().Database() : nullptr))
{
}

QString CFormListOps::StructureExtension()
{
    return DataExtension() + QStringLiteral("templ");
}

QString CFormListOps::TempExtension()
{
    return DataExtension() + QStringLiteral("tmp");
}

QString CFormListOps::DefaultStructurePath(const QString& folder, const QString& unitName)
{
    // A stored "A:" (a floppy drive) names no folder: the home folder stands
    // in for it.
    QString dir = folder;
    // Only the bare drive is replaced, in either case: "a:" gives the home folder, while
    // "A:/forms" is kept.
    if (dir.isEmpty() || dir.compare(QStringLiteral("A:"), Qt::CaseInsensitive) == 0)
        dir = QDir::homePath();
    return QStringLiteral("%1/%2文档结构.%3").arg(dir, unitName, StructureExtension());
}

bool CFormListOps::ParseClipItem(const QString& item, int& templateId, int& form)
{
    // Nine digits at most keep both numbers within an int. "12 -3" gives 12 and -3; two spaces
    // between them or a third number do not match. The outputs are written only once both
    // conversions succeeded, so a refused item leaves them as they were.
    static const QRegularExpression re(QStringLiteral("^(-?[0-9]{1,9}) (-?[0-9]{1,9})$"));
    const QRegularExpressionMatch m = re.match(item);
    if (!m.hasMatch())
        return false;
    bool ok1 = false;
    bool ok2 = false;
    const int t = m.captured(1).toInt(&ok1);
    const int n = m.captured(2).toInt(&ok2);
    if (!ok1 || !ok2)
        return false;
    templateId = t;
    form = n;
    return true;
}

// Starts from a fresh layout, so nothing of an earlier form remains in it. False means that the
// form has no stored row; pages is then left untouched.
bool CFormListOps::ReadForm(CDaoDatabase* db, int templateId, int form, CFormTemplate& layout, CPageSet& pages)
{
    layout = CFormTemplate();
    layout.Attach(db, templateId, form);
    if (!layout.ReadFormRow())
        return false;
    layout.ReadColumns();
    layout.ReadTopWords();
    layout.ReadHeadNotes();
    pages.Load(db, templateId, QString::number(form));
    return true;
}

// Replaces the form under the given number or creates it. The layout is taken by value because it
// is attached to the target database and gets a new number and open flag, while the caller's copy
// keeps its own. Its nFlag must already hold the template id, as the deletion, the layout and the
// pages are all keyed by it.
void CFormListOps::WriteForm(CDaoDatabase* db, CFormTemplate layout, const CPageSet& pages, int form, int open)
{
    // Spans the deletion and both saves, so that they are committed together.
    CDaoTransaction t(db);
    CFormTemplate::DeleteForm(layout.nFlag, form, db);
    layout.Attach(db, layout.nFlag, form);
    layout.nOpen = open;
    layout.Save();
    pages.Save(db, layout.nFlag, QString::number(form));
    t.Commit();
}

// Also handed to CKvMDBBak as a callback, so the temporary database and the archive code build
// their tables from the same definitions.
void CFormListOps::CreateStructureTables(CDaoDatabase* db)
{
    for (const DaoTableDef& d : FrameworkTables::All())
        db->CreateTable(d);
    CPageSet::CreatePageTables(db);
    CPageSet::CreateFontTable(db);
}

// Drops the user entries, reads them again from KvFormList and then sets the rights. Entries that
// were added only in memory, as Load does, are replaced by what the database holds.
void CFormListOps::ReloadEntries()
{
    const bool open = m_pDb && m_pDb->IsOpen();
    for (CKvDocTemplate* t : ModuleTemplates(m_pType)) {
        if (!t->m_bUserForms)
            continue;
        // Backwards, so that a removal does not shift the indexes still to be visited.
        for (int i = int(t->m_aEntries.size()) - 1; i >= 0; --i)
            if (t->m_aEntries[i].bUserForm)
                t->m_aEntries.removeAt(i);
        // With the database closed the user forms stay off the list. Without a built-in entry
        // there is no pattern to copy them from.
        if (!open || t->m_aEntries.isEmpty())
            continue;
        // User forms inherit the code, icon and other fields of the last built-in entry, so they
        // need the same right as that entry.
        const CFormEntry pattern = t->m_aEntries.last();
        QList<int> builtIn;
        for (const CFormEntry& e : t->m_aEntries)
            builtIn.append(e.nForm);
        KV_Dbset rs(1, 0, 1, m_pDb);
        rs.SetNames({QStringLiteral("nForm")}, {}, {QStringLiteral("sFna")});
        // The order by number puts the highest user form last. AddForm, Paste and Load take the
        // last entry's number plus one for a new copy, so they rely on it.
        rs.Open(QStringLiteral("SELECT trim(sFna) AS sFna, nForm FROM KvFormList WHERE nFlag = ? AND nOpen <> 0 "
                               "ORDER BY nForm"),
                {t->m_nTemplateId});
        for (; !rs.IsEOF(); rs.MoveNext()) {
            // The stored layout of a built-in form is listed by its own entry.
            if (builtIn.contains(int(rs.m_lValues[0])))
                continue;
            CFormTemplate name;
            name.SetStoredName(rs.m_sValues[0]);
            CFormEntry e = pattern;
            e.nForm = int(rs.m_lValues[0]);
            e.bUserForm = 1;
            e.sName = name.sFna;
            e.sCaption = name.sFna;
            t->m_aEntries.append(e);
        }
    }
    // A separate pass over the module's templates, including those without user forms, which the
    // loop above skips. Without an application object the entries are disabled.
    CKvApp* app = KvApp();
    for (CKvDocTemplate* t : ModuleTemplates(m_pType))
        for (CFormEntry& e : t->m_aEntries)
            e.bEnabled = app && app->HasRight(e.sCode) ? 1 : 0;
}

// The position only chooses the kind; what is copied is the kind's last entry. With 7 as the last
// number, form 7 is stored again as form 8. Returns the new list index, or -1 when the kind takes
// no user forms or the last form has no stored row.
int CFormListOps::AddForm(int position)
{
    int templateId = 0;
    CFormEntry entry;
    CKvDocTemplate* t = m_pType->GetFormEntryAt(position, templateId, entry);
    if (!t || !t->m_bUserForms || t->m_aEntries.isEmpty())
        return -1;
    const int last = t->m_aEntries.last().nForm;
    CFormTemplate layout;
    CPageSet pages;
    if (!ReadForm(m_pDb, templateId, last, layout, pages))
        return -1;
    if (!layout.sFna.startsWith(kCopyPrefix))
        layout.sFna = kCopyPrefix + layout.sFna;
    // Open flag 1 makes the query in ReloadEntries, which skips rows with nOpen 0, list the copy.
    WriteForm(m_pDb, layout, pages, last + 1, 1);
    ReloadEntries();
    Log(QStringLiteral("增加文档模板：") + layout.sFna);
    return m_pType->GetFormIndex(templateId, last + 1);
}

// Returns where the built-in forms among the positions stand after the deletion, as those are not
// deleted. The positions should be distinct, since each hit on a user form counts as one removed
// row.
QList<int> CFormListOps::DeleteForms(const QList<int>& positions, bool* cancelled)
{
    QList<int> kept;
    const bool yes = KvMessageBox(QStringLiteral("真的要删除文档模扳吗？"), MsgIcon::Question, MsgButtons::YesNo)
                     == MsgAnswer::Yes;
    if (cancelled)
        *cancelled = !yes;
    if (!yes)
        return kept;
    // Ascending order makes deleted the number of removed rows above the current one. For 5, 2, 3
    // with only 3 built in: 2 is a target, 3 is kept as 3 - 1 = 2, 5 is a target, and the result
    // is 2.
    QList<int> sorted = positions;
    std::sort(sorted.begin(), sorted.end());
    struct Target { int templateId; CFormEntry entry; };
    // Entries are copied out before anything is deleted, as ReloadEntries changes what the
    // positions refer to.
    QList<Target> targets;
    int deleted = 0;
    for (int p : sorted) {
        Target target{0, {}};
        if (!m_pType->GetFormEntryAt(p, target.templateId, target.entry))
            continue;
        if (target.entry.bUserForm) {
            targets.append(target);
            ++deleted;
        } else {
            kept.append(p - deleted);
        }
    }
    for (const Target& target : targets) {
        CFormTemplate::DeleteForm(target.templateId, target.entry.nForm, m_pDb);
        Log(QStringLiteral("删除文档模板：") + target.entry.sName);
    }
    ReloadEntries();
    return kept;
}

// Takes exactly one item, "templateId form", and the file it was copied from. Returns the list
// index of the pasted form, or -1 when the item is malformed, the form is not stored, the kind
// does not accept it or the user declines.
int CFormListOps::Paste(const QStringList& items, const QString& source)
{
    int templateId = 0;
    int form = 0;
    if (items.size() != 1 || !ParseClipItem(items.first(), templateId, form))
        return -1;
    CDaoDatabase sourceDb;
    sourceDb.Open(source, DaoOpenMode::ReadOnly);
    CFormTemplate layout;
    CPageSet pages;
    const bool found = ReadForm(&sourceDb, templateId, form, layout, pages);
    // The form is now held in memory, so the source is closed before anything is written; it may
    // be the very file that m_pDb has open.
    sourceDb.Close();
    if (!found) {
        KvMessageBox(QStringLiteral("源文档模板尚未存在盘，无法粘帖！"), MsgIcon::Error);
        return -1;
    }
    // Decides the number. Within one file the form becomes a copy after the last entry: form 3
    // with last entry 5 is stored as 6. From another file it keeps number 3, overwriting a listed
    // form 3 only after a question.
    const bool sameFile = source.compare(m_pDb->GetName(), Qt::CaseInsensitive) == 0;
    int target = form;
    int open = 1;
    CFormEntry existing;
    if (!sameFile && m_pType->FindFormEntry(existing, templateId, form)) {
        if (KvMessageBox(QStringLiteral("该文档模扳已存在，覆盖吗？"), MsgIcon::Question, MsgButtons::YesNo)
            != MsgAnswer::Yes)
            return -1;
        // Overwriting keeps the entry's kind: a built-in form stays built in.
        open = existing.bUserForm;
    } else {
        // The form itself is not listed here or is to be duplicated, so only its kind is looked
        // up, to learn whether this module has it and allows user forms.
        CFormEntry first;
        CKvDocTemplate* t = m_pType->FindFormEntry(first, templateId, 0);
        if (!t) {
            KvMessageBox(QStringLiteral("系统不能接受该种文档模扳！"), MsgIcon::Error);
            return -1;
        }
        if (!t->m_bUserForms) {
            KvMessageBox(QStringLiteral("系统不能产生该种文档模扳的复件！"), MsgIcon::Error);
            return -1;
        }
        if (sameFile) {
            if (t->m_aEntries.isEmpty()) {
                KvMessageBox(QStringLiteral("文档模扳异常！"), MsgIcon::Error);
                return -1;
            }
            target = t->m_aEntries.last().nForm + 1;
        }
    }
    if (sameFile && !layout.sFna.startsWith(kCopyPrefix))
        layout.sFna = kCopyPrefix + layout.sFna;
    // The deletion of an overwritten form and the new form are one change.
    WriteForm(m_pDb, layout, pages, target, open);
    ReloadEntries();
    Log(QStringLiteral("从") + source + QStringLiteral("粘贴文档模板：") + layout.sFna);
    return m_pType->GetFormIndex(templateId, target);
}

void CFormListOps::Wait(bool show)
{
    if (m_wait)
        m_wait(show);
}

// On success the database is left open with empty tables. On failure it is closed and the user has
// been told, so callers add no message of their own.
bool CFormListOps::CreateTempDatabase(CDaoDatabase& db, const QString& path)
{
    try {
        db.Create(path);
        CreateStructureTables(&db);
        db.Close();
        db.Open(path);
        return true;
    } catch (const CDaoException&) {
        if (db.IsOpen())
            db.Close();
        // The wait display goes away before a message box opens. Callers end it again later, so
        // the m_wait callback has to accept a repeated false.
        Wait(false);
        KvMessageBox(QStringLiteral("建立临时数据库“%1”失败！").arg(QDir::toNativeSeparators(path)), MsgIcon::Error);
        return false;
    }
}

bool CFormListOps::RemoveTempDatabase(CDaoDatabase& db, const QString& path)
{
    // Closed first, because an open database file cannot be deleted on Windows. A file that was
    // never created counts as removed.
    if (db.IsOpen())
        db.Close();
    if (!QFileInfo::exists(path) || QFile::remove(path))
        return true;
    Wait(false);
    KvMessageBox(QStringLiteral("删除临时数据库“%1”失败！").arg(QDir::toNativeSeparators(path)), MsgIcon::Error);
    return false;
}

// Copies the chosen forms into a temporary database and archives that to path. True only when the
// archive was saved.
bool CFormListOps::Unload(const QList<int>& positions, const QString& path)
{
    bool done = false;
    QTemporaryDir folder;
    const QString tempPath = folder.filePath(QStringLiteral("FormTemplMDB.") + TempExtension());
    CDaoDatabase temp;
    Wait(true);
    // An invalid folder skips the creation. CreateTempDatabase reports its own failures, so the
    // else branch below speaks only for the folder.
    if (folder.isValid() && CreateTempDatabase(temp, tempPath)) {
        int written = 0;
        for (int p : positions) {
            int templateId = 0;
            CFormEntry entry;
            if (!m_pType->GetFormEntryAt(p, templateId, entry))
                continue;
            CFormTemplate layout;
            CPageSet pages;
            // A listed built-in form may have no stored row; it is passed over and not counted, so
            // a choice of only such forms ends with the message for nothing written.
            if (!ReadForm(m_pDb, templateId, entry.nForm, layout, pages))
                continue;
            // Number and open flag go out unchanged; Load uses both for a form that is not listed
            // there.
            WriteForm(&temp, layout, pages, entry.nForm, layout.nOpen);
            ++written;
        }
        if (written == 0) {
            Wait(false);
            KvMessageBox(QStringLiteral("没有卸出文档结构！"), MsgIcon::Error);
        } else {
            CKvMDBBak bak(&temp, &CFormListOps::CreateStructureTables);
            if (bak.SaveArchive(path)) {
                Wait(false);
                KvMessageBox(QStringLiteral("已成功地将文档结构卸出到文件：%1！").arg(QDir::toNativeSeparators(path)),
                             MsgIcon::Information);
                done = true;
            }
        }
    } else if (!folder.isValid()) {
        Wait(false);
        KvMessageBox(QStringLiteral("建立临时数据库“%1”失败！").arg(QDir::toNativeSeparators(tempPath)),
                     MsgIcon::Error);
    }
    Wait(false);
    RemoveTempDatabase(temp, tempPath);
    // Remembered whether or not the export succeeded; Load treats its path the same way.
    SetLastUnloadPath(path);
    return done;
}

// Unpacks the archive into a temporary database and merges its forms one by one. A form not yet
// listed keeps its number, a listed one is overwritten after Yes, and No stores it as a further
// user form where the kind allows that.
bool CFormListOps::Load(const QString& path)
{
    bool done = false;
    QTemporaryDir folder;
    const QString tempPath = folder.filePath(QStringLiteral("FormTemplMDB.") + TempExtension());
    CDaoDatabase temp;
    Wait(true);
    bool ready = folder.isValid() && CreateTempDatabase(temp, tempPath);
    if (ready) {
        CKvMDBBak bak(&temp, &CFormListOps::CreateStructureTables);
        ready = bak.LoadArchive(path, CKvMDBBak::Restore) && temp.IsOpen();
    }
    if (ready) {
        // The keys are collected and the record set closed first, so no query stays open on temp
        // while the loop reads the forms from it and asks questions.
        QList<QPair<int, int>> forms;
        KV_Dbset rs(2, 0, 0, &temp);
        rs.SetNames({QStringLiteral("nFlag"), QStringLiteral("nForm")}, {}, {});
        rs.Open(QStringLiteral("SELECT nFlag, nForm FROM KvFormList ORDER BY nFlag, nForm"));
        for (; !rs.IsEOF(); rs.MoveNext())
            forms.append({int(rs.m_lValues[0]), int(rs.m_lValues[1])});
        rs.Close();
        if (forms.isEmpty()) {
            Wait(false);
            KvMessageBox(QStringLiteral("没有可载入的文档结构！"), MsgIcon::Error);
        } else {
            for (const auto& [templateId, form] : forms) {
                CFormTemplate layout;
                CPageSet pages;
                if (!ReadForm(&temp, templateId, form, layout, pages))
                    continue;
                CFormEntry existing;
                CKvDocTemplate* t = m_pType->FindFormEntry(existing, templateId, form);
                if (!t) {
                    WriteForm(m_pDb, layout, pages, form, layout.nOpen);
                    continue;
                }
                const MsgAnswer a = KvMessageBox(QStringLiteral("%1\n\n　　已存在，覆盖吗？").arg(existing.sName),
                                                 MsgIcon::Question, MsgButtons::YesNoCancel);
                if (a == MsgAnswer::Cancel)
                    continue;
                if (a == MsgAnswer::Yes) {
                    // The flag comes from the existing entry, not from the archive, so a built-in
                    // form stays built in after being overwritten.
                    WriteForm(m_pDb, layout, pages, form, existing.bUserForm);
                    continue;
                }
                if (!t->m_bUserForms) {
                    KvMessageBox(QStringLiteral("%1\n\n　　系统不能产生该种文档模扳的复件！").arg(existing.sName),
                                 MsgIcon::Information);
                    continue;
                }
                if (t->m_aEntries.isEmpty()) {
                    KvMessageBox(QStringLiteral("%1\n\n　　文档模扳异常！").arg(existing.sName), MsgIcon::Information);
                    continue;
                }
                // The entry is appended at once because the list is reloaded only after the loop.
                // With last number 5, two declined forms thus become 6 and 7 instead of both
                // taking 6.
                CFormEntry added = t->m_aEntries.last();
                added.nForm += 1;
                added.bUserForm = 1;
                added.sName = layout.sFna;
                added.sCaption = layout.sFna;
                t->m_aEntries.append(added);
                WriteForm(m_pDb, layout, pages, added.nForm, 1);
            }
            ReloadEntries();
            Wait(false);
            KvMessageBox(QStringLiteral("已成功地从文件：%1中载入文档结构！").arg(QDir::toNativeSeparators(path)),
                         MsgIcon::Information);
            done = true;
        }
    }
    Wait(false);
    RemoveTempDatabase(temp, tempPath);
    SetLastLoadPath(path);
    return done;
}

QString CFormListOps::LastUnloadPath()
{
    return ReadSetting(kLastUnloadItem);
}

QString CFormListOps::LastLoadPath()
{
    return ReadSetting(kLastLoadItem);
}

void CFormListOps::SetLastUnloadPath(const QString& path)
{
    WriteSetting(kLastUnloadItem, path);
}

void CFormListOps::SetLastLoadPath(const QString& path)
{
    WriteSetting(kLastLoadItem, path);
}
