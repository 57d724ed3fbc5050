#include "core/session/kv_env.h"

#include "core/app/message_sink.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/db/scratch_file.h"
#include "core/schema/framework_tables.h"
#include "core/session/operator.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

namespace {

// The earliest year a year file can be named after.
constexpr int kFirstYear = 1990;

// The page cache of the year file's connection: a book of half a million
// goods lines fits in it.
constexpr int kYearFileCacheKiB = 128 * 1024;
// What the page cache may keep between two pieces of work: the pages that
// forms and reports read by their indexes.
constexpr qint64 kHeldCacheBytes = 16 * 1024 * 1024;
// What the page cache may hold while the user works, between one piece of
// long work and the next.
constexpr qint64 kCacheBoundBytes = 64 * 1024 * 1024;

// Read-only: this user cannot write the file, or nobody may write it (a
// file marked read-only for every user).
bool IsReadOnlyFile(const QFileInfo& fi)
{
    if (!fi.isWritable())
        return true;
    const QFile::Permissions p = fi.permissions();
    return !(p & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
}

// Whether a file can be made in the folder: the engine makes its journal
// there. Tried, not read from permission bits, which say nothing of
// read-only mounts or access lists. A probe left by a program killed here
// carries the scratch-file suffix and goes with the next cleaning.
bool FolderTakesFiles(const QString& folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.probe.XXXXXX") + QLatin1String(CScratchFile::kSuffix));
    return probe.open();
}

// The year a file title stands for: digits only, at least kFirstYear; else 0.
int YearOfTitle(const QString& title)
{
    if (title.isEmpty())
        return 0;
    for (const QChar c : title)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return 0;
    bool ok = false;
    const int year = title.toInt(&ok);
    return ok && year >= kFirstYear ? year : 0;
}

} // namespace

CKvEnv::CKvEnv() : m_sRootFolder(DefaultRootFolder()), m_sExt(QStringLiteral("CWD")) {}

CKvEnv::CKvEnv(const CKvEnv& other) : m_sRootFolder(DefaultRootFolder()), m_sExt(QStringLiteral("CWD"))
{
    CopyFrom(other);
}

CKvEnv& CKvEnv::operator=(const CKvEnv& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

CKvEnv::~CKvEnv() = default;

void CKvEnv::CopyFrom(const CKvEnv& other)
{
    m_sDataFolder = other.m_sDataFolder;
    m_sFilePath = other.m_sFilePath;
    m_bOpen = other.m_bOpen;
    m_sUnitName = other.m_sUnitName;
    m_sSupervisor = other.m_sSupervisor;
    m_sIdentCode = other.m_sIdentCode;
    m_sLegalRep = other.m_sLegalRep;
    m_sT13 = other.m_sT13;
    m_nYear = other.m_nYear;
    m_nMonth = other.m_nMonth;
    m_sExt = other.m_sExt;
    m_sOperatorNo = other.m_sOperatorNo;
    m_sOperatorName = other.m_sOperatorName;
    m_sPassword = other.m_sPassword;
    m_sRights = other.m_sRights;
}

void CKvEnv::TakeSession(CKvEnv& other)
{
    if (this == &other)
        return;
    CopyFrom(other);
    m_db.Close();
    m_db.Swap(other.m_db);
    other.m_bOpen = false;
}

QString CKvEnv::DefaultRootFolder()
{
    return QDir::homePath() + QStringLiteral("/朔禾岚数据/");
}

namespace {

// Reads every row and column of the tables a session reads at login: a
// missing table or column, or a damaged page, fails here and not later.
bool SessionTablesReadable(CDaoDatabase* db)
{
    try {
        for (const DaoTableDef& def : {FrameworkTables::SysTab(), FrameworkTables::SysCsTab(),
                                       FrameworkTables::Opr(), FrameworkTables::Pwr()}) {
            QStringList columns;
            // Brackets: a missing column in double quotes would read as a text.
            for (const DaoFieldDef& f : def.fields)
                columns << u'[' + f.name + u']';
            CDaoStatement st(db->Handle(),
                             QStringLiteral("SELECT %1 FROM %2").arg(columns.join(u','), DaoQuoteName(def.name)));
            while (st.Step()) {
            }
        }
    } catch (const CDaoException&) {
        return false;
    }
    return true;
}

} // namespace

bool CKvEnv::Open(const QString& file, const QString& operatorNo, bool show, const QString& ext)
{
    m_sExt = ext;
    m_bOpen = false;
    // Rights belong to the operator of the open file; the login loads them
    // again after a successful open, so none carry over to another operator.
    m_sRights.clear();
    QString path = file;
    QString folder;
    int year = 0;
    if (!CheckFile(path, folder, year, show))
        return false;
    // Files left by an import, restore or new year file cut short go now;
    // those a running program still holds stay.
    if (!m_bReadOnlyProbe)
        CScratchFile::RemoveLeftovers(folder);
    // The file is opened once; a file that is no database, or a database
    // that is not a year file, cannot be opened as one.
    m_db.Close();
    try {
        m_db.Open(path, m_bReadOnlyProbe ? DaoOpenMode::ReadOnly : DaoOpenMode::ReadWrite);
        if (!m_db.TableExists(QStringLiteral("SYSTAB"))) {
            m_db.Close();
            return ShowError(FileNotDatabase, show);
        }
        // Ledgers, tables and the month close read the whole book again and
        // again: its pages stay in memory rather than being read anew.
        m_db.SetCacheSize(kYearFileCacheKiB);
    } catch (const CDaoException&) {
        m_db.Close();
        return ShowError(FileNotDatabase, show);
    }
    if (!SessionTablesReadable(&m_db)) {
        m_db.Close();
        return ShowError(FileDamaged, show);
    }
    m_sDataFolder = folder;
    m_nYear = year;
    m_sOperatorNo = operatorNo;
    // Tables that read but fail as they are queried (a column type or a
    // collation the engine does not know) make a damaged file as well.
    bool loaded = false;
    try {
        loaded = LoadSysTab(show) && (LoadOperator(show) || LoadFirstOperator(show));
    } catch (const CDaoException&) {
        m_db.Close();
        return ShowError(FileDamaged, show);
    }
    if (!loaded)
        return false;
    m_bOpen = true;
    m_sFilePath = QFileInfo(path).absoluteFilePath();
    return true;
}


bool CKvEnv::CheckFile(QString& file, QString& folder, int& year, bool show)
{
    year = 0;
    if (file.isEmpty())
        return ShowError(FileNameEmpty, show);

    // The extension rule looks at the last path component only; folders
    // with dots in their names are common.
    const QString name = file.mid(file.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        file += QLatin1Char('.') + m_sExt;
    else if (dot == name.size() - 1)
        file += m_sExt;
    else
        m_sExt = name.mid(dot + 1);

    const QFileInfo fi(file);
    if (!fi.exists())
        return ShowError(FileMissing, show);
    if (fi.isDir())
        return ShowError(FileIsFolder, show);
    if (IsReadOnlyFile(fi))
        return ShowError(FileReadOnly, show);
    if (fi.fileName().startsWith(QLatin1Char('.')))
        return ShowError(FileHidden, show);
    if (!m_bReadOnlyProbe && !FolderTakesFiles(fi.absolutePath())) {
        m_sFailedFolder = fi.absolutePath();
        return ShowError(FolderReadOnly, show);
    }

    const QString fileName = fi.fileName();
    const int fileYear = YearOfTitle(fileName.left(fileName.lastIndexOf(QLatin1Char('.'))));
    if (fileYear == 0)
        return ShowError(FileNameNotYear, show);
    year = fileYear;
    folder = fi.absolutePath();
    return true;
}

bool CKvEnv::LoadSysTab(bool show)
{
    if (!m_db.IsOpen())
        return false;
    KV_Dbset rs(2, 0, 5, &m_db);
    rs.SetNames({QStringLiteral("PY"), QStringLiteral("MM")}, {},
                {QStringLiteral("Expr1002"), QStringLiteral("Expr1003"), QStringLiteral("Expr1004"),
                 QStringLiteral("Expr1005"), QStringLiteral("Expr1006")});
    rs.Open(QStringLiteral("SELECT PY,MM,rtrim(NA),rtrim(KJ),rtrim(AN),rtrim(T1),rtrim(T13) FROM SYSTAB"));
    if (rs.IsEOF())
        return ShowError(NoSysTab, show);
    if (rs.m_lValues[0] != m_nYear) {
        m_nYear = rs.m_lValues[0];
        return ShowError(YearMismatch, show);
    }
    m_nMonth = rs.m_lValues[1];
    m_sUnitName = rs.m_sValues[0];
    m_sSupervisor = rs.m_sValues[1];
    m_sIdentCode = rs.m_sValues[2];
    m_sLegalRep = rs.m_sValues[3];
    m_sT13 = rs.m_sValues[4];
    return true;
}

bool CKvEnv::LoadFirstOperator(bool show)
{
    m_sOperatorNo.clear();
    m_sOperatorName.clear();
    m_sPassword.clear();
    KV_Dbset rs(0, 0, 3, &m_db);
    rs.SetNames({}, {}, {QStringLiteral("Expr1000"), QStringLiteral("Expr1001"), QStringLiteral("Expr1002")});
    rs.Open(QStringLiteral("SELECT trim(opno),trim(na),trim(psd) FROM opr ORDER BY opno"));
    if (rs.IsEOF())
        return ShowError(NoOperators, show);
    m_sOperatorNo = rs.m_sValues[0];
    m_sOperatorName = rs.m_sValues[1];
    m_sPassword = rs.m_sValues[2];
    // The administrator is the default operator only when he is the only one.
    if (m_sOperatorNo == COperator::kAdministrator) {
        rs.MoveNext();
        if (!rs.IsEOF()) {
            m_sOperatorNo = rs.m_sValues[0];
            m_sOperatorName = rs.m_sValues[1];
            m_sPassword = rs.m_sValues[2];
        }
    }
    return true;
}

bool CKvEnv::LoadOperator(bool show)
{
    if (m_sOperatorNo.isEmpty())
        return false;
    KV_Dbset rs(0, 0, 2, &m_db);
    rs.SetNames({}, {}, {QStringLiteral("Expr1000"), QStringLiteral("Expr1001")});
    rs.Open(QStringLiteral("SELECT trim(NA),trim(PSD) FROM OPR WHERE trim(OPNO) = ?"), {m_sOperatorNo});
    if (rs.IsEOF())
        return ShowError(NoSuchOperator, show);
    m_sOperatorName = rs.m_sValues[0];
    m_sPassword = rs.m_sValues[1];
    return true;
}

bool CKvEnv::LoadRights()
{
    m_sRights.clear();
    if (!m_db.IsOpen())
        return false;
    KV_Dbset rs(0, 0, 1, &m_db);
    rs.SetNames({}, {}, {QStringLiteral("Expr1000")});
    rs.Open(QStringLiteral("SELECT trim(PWR) FROM PWR WHERE trim(OPNO) = ?"), {m_sOperatorNo});
    if (rs.IsEOF())
        return false;
    for (; !rs.IsEOF(); rs.MoveNext())
        m_sRights += rs.m_sValues[0] + QLatin1Char(' ');
    return true;
}

bool CKvEnv::CheckPassword(const QString& typed)
{
    if (!COperator::CheckPassword(typed, m_sPassword))
        return false;
    if (COperator::IsPlainPassword(m_sPassword) && m_db.IsOpen()) {
        // The typed text is known now, so the password kept as typed is
        // replaced by its digest. When that fails the login still stands and
        // the next login tries again.
        try {
            const QString verifier = COperator::MakePasswordText(typed);
            if (COperator::StorePassword(m_sOperatorNo, verifier, &m_db) > 0)
                m_sPassword = verifier;
        } catch (const CDaoException&) {
        }
    }
    return true;
}

QString CKvEnv::ErrorText(int code) const
{
    switch (code) {
    case FileMissing:
        return QStringLiteral("该文件不存在！");
    case FileNameEmpty:
        return QStringLiteral("文件名为空！");
    case FileIsFolder:
        return QStringLiteral("朔禾岚账务数据文件不能是文件夹！");
    case FileReadOnly:
        return QStringLiteral("朔禾岚账务数据文件不能是只读文件！");
    case FileSystem:
        return QStringLiteral("朔禾岚账务数据文件不能是系统文件！");
    case FileHidden:
        return QStringLiteral("朔禾岚账务数据文件不能是隐藏文件！");
    case FileNameNotYear:
        return QStringLiteral("文件名不是由有效年度构成！");
    case NoSysTab:
        return QStringLiteral("无环境信息！");
    case YearMismatch:
        return QStringLiteral("文件名中的年度与实际账务年度不相符！\n")
               + QStringLiteral("文件名应当改为：“%1.%2”").arg(m_nYear).arg(m_sExt);
    case NoOperators:
        return QStringLiteral("本账套无操作员！");
    case NoSuchOperator:
        return QStringLiteral("无此操作员！");
    case FileNotDatabase:
        return QStringLiteral("无法打开此文件！");
    case FileDamaged:
        return QStringLiteral("此文件已损坏，无法打开！");
    case FolderReadOnly:
        return QStringLiteral("不能在文件夹“%1”中写入文件，无法打开其中的账务数据文件！\n请让当前用户能够写入此文件夹。")
            .arg(m_sFailedFolder);
    default:
        return QString();
    }
}

int CKvEnv::ShowError(int code, bool show)
{
    if (show) {
        const QString text = ErrorText(code);
        if (!text.isEmpty())
            KvMessageBox(text, MsgIcon::Warning);
    }
    return 0;
}

void CKvEnv::Close()
{
    m_db.Close();
    m_bOpen = false;
}

void CKvEnv::SettleMemory()
{
    if (MemoryToSettle())
        m_db.ReleaseCache();
}

bool CKvEnv::MemoryToSettle() const
{
    return m_db.CacheBytes() > kHeldCacheBytes;
}

bool CKvEnv::MemoryPastBound() const
{
    return m_db.CacheBytes() > kCacheBoundBytes;
}

void CKvEnv::SetFileAndOperator(const QString& path, const QString& operatorNo)
{
    m_sFilePath = path;
    m_sOperatorNo = operatorNo;
}

QString CKvEnv::GetUnitName(bool reload)
{
    if (reload)
        LoadSysTab(false);
    return m_sUnitName;
}

QString CKvEnv::GetSupervisor(bool reload)
{
    if (reload)
        LoadSysTab(false);
    return m_sSupervisor;
}

QString CKvEnv::GetIdentCode(bool reload)
{
    if (reload)
        LoadSysTab(false);
    return m_sIdentCode;
}

QString CKvEnv::GetLegalRep(bool reload)
{
    if (reload)
        LoadSysTab(false);
    return m_sLegalRep;
}

QString CKvEnv::GetT13(bool reload)
{
    if (reload)
        LoadSysTab(false);
    return m_sT13;
}

int CKvEnv::GetYear(bool reload)
{
    if (reload)
        LoadSysTab(false);
    return m_nYear;
}

int CKvEnv::GetMonth(bool reload)
{
    if (reload)
        LoadSysTab(false);
    return m_nMonth;
}

void CKvEnv::SetUnitInfo(const QString& unitName, const QString& supervisor, const QString& legalRep,
                         const QString& t13)
{
    m_sUnitName = unitName;
    m_sSupervisor = supervisor;
    m_sLegalRep = legalRep;
    m_sT13 = t13;
}

QString CKvEnv::GetAdjacentYearFile(bool previous) const
{
    const int year = previous ? m_nYear - 1 : m_nYear + 1;
    const QString path = m_sDataFolder + QLatin1Char('/') + QString::number(year) + QLatin1Char('.') + m_sExt;
    return QFileInfo(path).isFile() ? path : QString();
}

QString CKvEnv::ResolveDataPath(const QString& path) const
{
    if (path.isEmpty() || QDir::isAbsolutePath(path) || m_sDataFolder.isEmpty())
        return path;
    return QDir::cleanPath(QDir(m_sDataFolder).filePath(path));
}
