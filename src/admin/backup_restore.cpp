/*
 * Leads the user through backing up the data file or restoring it, one step for each press of the
 * OK button. The members are the state of a dialog: captions, instructions, enabled flags and
 * paths, which each step sets for the next one. A backup unloads the database into an archive
 * beside the data file, then copies that archive to a chosen place as often as wanted. A restore
 * looks for usable archives, keeps a copy of the current file, loads the chosen archive and leaves
 * only the new login. A step that fails does not advance, so it can be repeated.
 */
#include "admin/backup_restore.h"

#include "admin/admin_ui_services.h"
#include "admin/admin_wait.h"
#include "core/app/app_services.h"
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/archive/kv_mdb_bak.h"
#include "core/db/dao_backup.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "core/path/file_copy.h"
#include "core/path/file_path.h"
#include "core/text/number_format.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

namespace {

constexpr int kLogBackup = 22;  // 数据备份
constexpr int kLogRestore = 23; // 数据恢复
const QString kIndent = QStringLiteral("    ");

// An empty folder would turn into the root folder, so callers hand in a path that is not empty.
QString WithSeparator(const QString& folder)
{
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

const QString CBackupRestore::SafetySuffix = QStringLiteral(".before-restore");

// The first step of a mode is numbered mode * 10, so the step and mode constants have to keep to
// that scheme. Backup starts with browsing off until the archive exists; restore starts with OK
// off until SearchPlace has found a backup.
CBackupRestore::CBackupRestore(CKvApp& app, int mode, const QDate& today)
    : m_app(app), m_nMode(mode), m_nStep(mode * 10)
{
    CKvEnv& env = app.GetEnv();
    m_sDefaultName = DefaultBackupName(env.GetUnitName(), today, env.GetYear(), env.GetExtension());
    // The archive's name is the data file's full path with .bak added, so it lies in the same
    // folder.
    m_sArchivePath = env.GetDatabase()->GetName() + QStringLiteral(".bak");
    if (mode == BackupMode) {
        m_bBrowseEnabled = false;
        m_sOkCaption = QStringLiteral("&S.卸出数据");
        m_sTargetPath = m_sArchivePath;
        m_sPlace = WithSeparator(QFileInfo(m_sArchivePath).absolutePath());
        m_sInstructions = kIndent + QStringLiteral("备份数据前应当先从数据库中卸出数据，请按“卸出数据”按扭卸出数据。");
    } else {
        m_bTargetEnabled = false;
        m_bOkEnabled = false;
        m_sOkCaption = QStringLiteral("&S.拷贝");
        m_sPlace = StoredPlace();
        m_sInstructions = kIndent + QStringLiteral("恢复数据前应当先从存储介质中选择备份文件，请按“浏览”按扭选择"
                                                   "备份文件所处的位置（即所处的文件夹）。");
    }
}

QString CBackupRestore::Caption() const
{
    return m_nMode == BackupMode ? QStringLiteral("数据备份") : QStringLiteral("数据恢复");
}

QString CBackupRestore::DefaultBackupName(const QString& unitName, const QDate& today, int fileYear,
                                          const QString& ext)
{
    // Adding 10000 keeps the leading zeros: March 7 gives 10307, and dropping the first digit
    // leaves 0307.
    const QString monthDay = QString::number(10000 + 100 * today.month() + today.day()).mid(1);
    // The file extension closes the base name because IsBackupFileName looks for it there; a
    // changed pattern would hide new backups from the search.
    return SafeFileName(unitName) + QString::number(today.year()) + monthDay
           + QStringLiteral("_%1_%2.bak").arg(fileYear).arg(ext);
}

// Case is ignored throughout. completeBaseName drops only the last suffix, so dots inside the unit
// name do no harm. The base name needs at least 3 characters and has to end with the data file's
// extension.
bool CBackupRestore::IsBackupFileName(const QString& path, const QString& ext)
{
    const QFileInfo fi(path);
    const QString title = fi.completeBaseName().toUpper();
    return fi.suffix().toUpper() == QLatin1String("BAK") && title.size() >= 3 && title.endsWith(ext.toUpper());
}

QStringList CBackupRestore::FindBackupFiles(const QString& folder, const QString& ext)
{
    QStringList found;
    // Without FollowSymlinks the walk never enters a linked folder.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (IsBackupFileName(path, ext))
            found << path;
    }
    // The directory walk promises no order. Sorting by path makes the list repeatable, and its
    // first entry is the one SearchPlace shows.
    found.sort();
    return found;
}

// Returns an empty string both when there is no settings database and when no place was stored;
// OpenStoredPlace relies on that to tell a stored place from the home folder default.
QString CBackupRestore::StoredPlaceRow() const
{
    CDaoDatabase* settings = m_app.GetSettingsDatabase();
    return settings ? CSysCsTab(settings).GetValue(SysCsGroup::LastBackupFile, 1) : QString();
}

QString CBackupRestore::StoredPlace() const
{
    const QString place = StoredPlaceRow();
    return WithSeparator(place.isEmpty() ? QDir::homePath() : place);
}

QString CBackupRestore::SizeText(const QString& path) const
{
    const QFileInfo fi(path);
    // Whole kilobytes, rounded down: 2560 bytes show as 2, and a file under 1024 bytes as 0. A
    // missing file also counts as 0.
    const qint64 kilobytes = fi.exists() ? fi.size() / 1024 : 0;
    return kIndent + QStringLiteral("备份件长度为：%1千字节。\n").arg(FormatNumber(double(kilobytes), 0, 0, 0));
}

// Only the login step answers true; after every other step false comes back, and the changed
// members describe what to show next.
bool CBackupRestore::Ok(const QString& chosen)
{
    switch (m_nStep) {
    case Unload: UnloadArchive(); break;
    case Copy:
    case CopyAgain: CopyBackup(); break;
    case Restore: RestoreBackup(chosen); break;
    case Relogin: return true;
    default: break;
    }
    return false;
}

void CBackupRestore::UnloadArchive()
{
    bool saved = false;
    {
        // The block ends the please-wait popup before anything else happens; the other blocks
        // around a CAdminWait do the same, so their messages appear without it.
        CAdminWait wait;
        saved = CKvMDBBak(m_app.GetEnv().GetDatabase()).SaveArchive(m_sArchivePath);
    }
    // The step stays at Unload, so OK can try again.
    if (!saved)
        return;
    m_bBrowseEnabled = true;
    m_bTargetEnabled = true;
    m_sOkCaption = QStringLiteral("&S.拷贝");
    m_sInstructions = kIndent + QStringLiteral("已成功地卸出数据！\n") + SizeText(m_sArchivePath) + kIndent
                      + QStringLiteral("准备好备份位置，系统默认的备份位置是您的主文件夹，若不是默认备份位置，"
                                       "请按“浏览”按扭找出您的备份文件存放位置。然后请按“拷贝”按扭拷贝备份文件。\n")
                      + kIndent + QStringLiteral("此时您也可以使用其它备份工具将文件“%1”拷贝到您的介质上"
                                                 "(如光盘刻录程序)，若这样，现在您即可退出！")
                                      .arg(m_sArchivePath);
    // From here on the target is the chosen or default place with the proposed name, no longer the
    // archive itself.
    m_sPlace = StoredPlace();
    m_sTargetPath = m_sPlace + m_sDefaultName;
    m_nStep = Copy;
}

void CBackupRestore::CopyBackup()
{
    // The place can be a removable medium that is gone by now, so it is checked at each copy.
    if (!QFileInfo(m_sPlace).isDir()) {
        KvMessageBox(QStringLiteral("“%1”不存在！").arg(m_sPlace), MsgIcon::Warning);
        return;
    }
    if (QFileInfo::exists(m_sTargetPath)
        && KvMessageBox(QStringLiteral("“%1”已存在，覆盖它吗？").arg(m_sTargetPath), MsgIcon::Question,
                        MsgButtons::YesNo)
               != MsgAnswer::Yes)
        return;
    bool copied = false;
    {
        CAdminWait wait;
        copied = CopyFileReplacing(m_sArchivePath, m_sTargetPath);
    }
    if (!copied) {
        AppServices::WriteLog(AppServices::kFrameworkModule, kLogBackup, QStringLiteral("数据备份失败。"));
        KvMessageBox(QStringLiteral("拷贝失败！"), MsgIcon::Warning);
        return;
    }
    AppServices::WriteLog(AppServices::kFrameworkModule, kLogBackup, QStringLiteral("成功地进行了数据备份。"));
    m_sInstructions = kIndent + QStringLiteral("备份成功，若还想拷贝一个备件，请更换存储介质(或位置)后，"
                                               "再按“拷贝”按扭拷贝！");
    // CopyAgain runs CopyBackup too, so further copies come from the same archive without
    // unloading again.
    m_nStep = CopyAgain;
}

void CBackupRestore::Browse(const QString& folder)
{
    if (folder.isEmpty())
        return;
    m_sPlace = WithSeparator(folder);
    m_sTargetPath = m_sPlace + m_sDefaultName;
    // The place is remembered even if the search below finds nothing, and both modes share the one
    // row.
    if (CDaoDatabase* settings = m_app.GetSettingsDatabase()) {
        CSysCsTab row;
        row.SetValues(SysCsGroup::LastBackupFile, 1, QStringLiteral("备份位置"), m_sPlace);
        CSysCsTab(settings).ReplaceRow(row);
    }
    if (m_nMode != RestoreMode || m_nStep != Restore)
        return;
    // Browsing is closed once a folder with backups was chosen here. OpenStoredPlace ignores the
    // result of its search, so browsing stays open after it.
    if (SearchPlace())
        m_bBrowseEnabled = false;
}

void CBackupRestore::OpenStoredPlace()
{
    // The place chosen before holds the backups made there: they are listed
    // at once, and 浏览 still chooses another place.
    if (m_nMode == RestoreMode && m_nStep == Restore && !StoredPlaceRow().isEmpty())
        SearchPlace();
}

// The old list is dropped first, so a search without a find leaves it empty, and RestoreBackup
// then returns at once. Otherwise OK becomes the restore button and the first backup is described.
bool CBackupRestore::SearchPlace()
{
    m_backups.clear();
    {
        CAdminWait wait;
        // A fitting name is not enough: each file must also load its signature and header to get
        // into the list.
        for (const QString& path : FindBackupFiles(m_sPlace, m_app.GetEnv().GetExtension()))
            if (IsUsableBackup(path))
                m_backups << path;
    }
    if (m_backups.isEmpty())
        return false;
    m_bOkEnabled = true;
    m_sOkCaption = QStringLiteral("&S.恢复数据");
    ShowBackup(m_backups.first());
    return true;
}

QString CBackupRestore::ShownTime(QString stored)
{
    // The archive keeps a TAB before 日, which only makes a gap on screen.
    return stored.remove(QLatin1Char('\t'));
}

bool CBackupRestore::IsUsableBackup(const QString& path)
{
    CKvMDBBak archive(m_app.GetEnv().GetDatabase());
    return archive.LoadArchive(path, CKvMDBBak::SignatureOnly) && archive.LoadArchive(path, CKvMDBBak::HeaderOnly);
}

// Checks the file again even if it was listed, since it may have changed or vanished meanwhile.
// The second load fills the header fields used in the text, so it has to come before the text is
// built.
bool CBackupRestore::ShowBackup(const QString& chosen)
{
    if (chosen.isEmpty()) {
        KvMessageBox(QStringLiteral("未选择源文件！"), MsgIcon::Warning);
        return false;
    }
    CKvMDBBak archive(m_app.GetEnv().GetDatabase());
    if (!archive.LoadArchive(chosen, CKvMDBBak::SignatureOnly) || !archive.LoadArchive(chosen, CKvMDBBak::HeaderOnly)) {
        KvMessageBox(QStringLiteral("所选择源文件，不是可用备份件！"), MsgIcon::Warning);
        return false;
    }
    m_sInstructions = kIndent + QStringLiteral("这是一个可用备份件：\n") + SizeText(chosen) + kIndent
                      + QStringLiteral("原始数据文件名：%1\n").arg(archive.m_sFileName) + kIndent
                      + QStringLiteral("数据文件的主体：%1\n").arg(archive.m_sUnitName) + kIndent
                      + QStringLiteral("原备份人：%1\n").arg(archive.m_sOperator) + kIndent
                      + QStringLiteral("备份时间：%1\n").arg(ShownTime(archive.m_sTime)) + kIndent
                      + QStringLiteral("请按“恢复数据”按扭即可将所选备份件中的数据替换您当前年度文件中的数据！");
    return true;
}

// The order protects the current data: the backup is checked, the current file is copied aside,
// and only then is the archive loaded. Failing before the load leaves the data file untouched, and
// the step moves on only after success.
void CBackupRestore::RestoreBackup(const QString& chosen)
{
    if (m_backups.isEmpty())
        return;
    if (!ShowBackup(chosen))
        return;
    CKvEnv& env = m_app.GetEnv();
    CDaoDatabase* db = env.GetDatabase();
    const QString file = db->GetName();
    // The suffix is fixed, so every restore of the same data file uses the same name for its copy.
    const QString aside = file + SafetySuffix;
    // A consistent copy taken through the engine while the file stays open:
    // another program's connection never loses its file.
    bool copied = false;
    {
        CAdminWait wait;
        try {
            DaoSaveCopy(db, aside);
            copied = true;
        } catch (const CDaoException&) {
        }
    }
    if (!copied) {
        KvMessageBox(QStringLiteral("复制当前数据文件：\n%1\n\t成\n%2\n时出错，请退出查看该文件！").arg(file, aside),
                     MsgIcon::Error);
        return;
    }
    // An optional callback, run when the copy exists and before the archive is loaded.
    if (m_afterSafetyCopy)
        m_afterSafetyCopy();

    // The backup's content replaces the file's only after the whole archive
    // was read and the identification code accepted; until then the file,
    // with whatever other programs write into it, stays as it is.
    const QString identBefore = env.GetIdentCode(false);
    bool declined = false;
    CKvMDBBak archive(db);
    // The check gets the rebuilt database and compares its code with the one read before. Equal
    // codes pass without a question; if SYSTAB has no row, the code counts as empty. declined
    // records the user's no, so that it can be told from a real failure after LoadArchive.
    archive.SetRebuiltCheck([&](CDaoDatabase* rebuilt) {
        CDaoStatement st(rebuilt, QStringLiteral("SELECT rtrim(AN) FROM SYSTAB"));
        const QString identAfter = st.Step() ? st.ColumnText(0) : QString();
        if (identAfter == identBefore)
            return true;
        KvMessage question{QStringLiteral("当前数据文件的标识码为：“%1”，\n备份件的标识码为：“%2”，\n两者不一致！\n"
                                          "用备份件替换当前数据文件吗？")
                               .arg(identBefore, identAfter),
                           MsgIcon::Question, MsgButtons::YesNo, QString(), true};
        declined = KvMessageBox(question) != MsgAnswer::Yes;
        return !declined;
    });
    bool restored = false;
    {
        CAdminWait wait;
        restored = archive.LoadArchive(chosen, CKvMDBBak::Restore);
    }
    if (!restored) {
        try {
            env.GetIdentCode(true);
        } catch (const CDaoException&) {
        }
        // The user's own refusal is neither logged nor reported as an error.
        if (declined)
            return;
        AppServices::WriteLog(AppServices::kFrameworkModule, kLogRestore, QStringLiteral("数据恢复失败。"));
        KvMessageBox(QStringLiteral("数据恢复失败！\n  当前数据文件没有改动。"), MsgIcon::Error);
        return;
    }
    env.GetIdentCode(true);
    KvMessageBox(QStringLiteral("数据恢复成功！\n  请退出重新注册。"), MsgIcon::Information);
    m_sInstructions = kIndent + QStringLiteral("数据恢复成功，请按“重新注册”按扭重新注册。\n") + kIndent
                      + QStringLiteral("恢复前的数据文件已保留为“%1”。").arg(aside);
    m_nStep = Relogin;
    // The open session was set up on the old data, so cancelling is switched off and the new login
    // is the step left.
    m_bCancelEnabled = false;
    m_sOkCaption = QStringLiteral("&S.重新注册");
    AppServices::WriteLog(AppServices::kFrameworkModule, kLogRestore, QStringLiteral("成功地进行了数据恢复"));
}
