/*
 * Creates a business year's data file in an account-set folder and deletes one on request. Create
 * asks the user, normalises the folder, has Build fill a scratch file there, and renames it to its
 * final name as the last step that can make it fail. Build makes the tables and then either
 * inserts first rows or copies from the nearest existing year, with the calendar dates moved.
 * Build reports its own errors, so Create adds no message when it returns false. The created
 * folder and year are recorded only after the rename.
 */
#include "core/login/new_year_file.h"

#include "core/app/app_services.h"
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/db/scratch_file.h"
#include "core/param/sys_cs_groups.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Category of the operation log: 建新年度数据文件.
constexpr int kLogNewYearFile = 5;

// An empty path matches nothing, so a delete is not blocked when no year file is open. Relative
// paths are made absolute before the comparison.
bool SamePath(const QString& a, const QString& b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

CNewYearFile::CNewYearFile(CKvApp& app, const QString& ext) : m_app(app), m_ext(ext) {}

bool CNewYearFile::CanCreate(const QString& yearText, const QStringList& titles)
{
    // Texts of four digits compare in the same order as their numbers. Whether they are digits is
    // not tested here; Create converts the text and gives up when that fails.
    return yearText.size() == 4 && yearText >= QStringLiteral("1990") && !titles.contains(yearText);
}

// With titles 2001, 2003 and 2005, year 2004 gives 2003, 2006 gives 2005 and 2000 gives 2001. A
// year equal to the first title finds nothing below it and gets that title itself.
QString CNewYearFile::ChooseSourceYear(const QStringList& titles, const QString& year)
{
    if (titles.isEmpty())
        return QString();
    QStringList sorted = titles;
    sorted.sort();
    if (year > sorted.last())
        return sorted.last();
    if (year < sorted.first())
        return sorted.first();
    QString best = sorted.first();
    for (const QString& t : sorted)
        if (t < year)
            best = t;
    return best;
}

bool CNewYearFile::NormaliseFolder(const QString& folder, QString& out)
{
    const QString trimmed = folder.trimmed();
    if (trimmed.isEmpty() || !QDir::isAbsolutePath(trimmed))
        return false;
    for (const QChar c : QStringLiteral("*?\"<>|"))
        if (trimmed.contains(c))
            return false;
    const QString clean = QDir::cleanPath(trimmed);
    // mkpath also succeeds for a folder that already exists. out is written only after this test,
    // so a failure leaves the caller's value as it was.
    if (!QDir().mkpath(clean) || !QFileInfo(clean).isDir())
        return false;
    out = clean.endsWith(QLatin1Char('/')) ? clean : clean + QLatin1Char('/');
    return true;
}

void CNewYearFile::ShiftBusinessMonths(CDaoDatabase* db, int years)
{
    KV_Dbset rs(1, 0, 1, db);
    rs.SetNames({QStringLiteral("CSN")}, {}, {QStringLiteral("Expr1001")});
    rs.Open(QStringLiteral("SELECT CSN, trim(CSVAL) FROM SysCsTab WHERE CS = ? ORDER BY CSN"),
            {qint64(SysCsGroup::BusinessMonths)});
    // All rows are read and the recordset is closed before the first UPDATE, so the updates do not
    // run against a table still being walked.
    QList<std::pair<long, QString>> rows;
    for (; !rs.IsEOF(); rs.MoveNext())
        rows.append({rs.m_lValues[0], rs.m_sValues[0]});
    rs.Close();

    for (const auto& [item, value] : rows) {
        bool ok = value.size() == 8;
        const int year = ok ? value.left(4).toInt(&ok) : 0;
        if (!ok)
            continue; // not a date: the login rebuilds an incomplete calendar
        const int newYear = year + years;
        QString monthDay = value.right(4);
        // Moving 20000229 by 1 gives 20010228. Moving 20030228 by 1 gives 20040228: the day is not
        // put forward to the 29th.
        if (monthDay == QLatin1String("0229") && !QDate::isLeapYear(newYear))
            monthDay = QStringLiteral("0228");
        const QString shifted = QStringLiteral("%1").arg(newYear, 4, 10, QLatin1Char('0')) + monthDay;
        db->Execute(QStringLiteral("UPDATE SysCsTab SET CSVAL = ? WHERE CS = ? AND CSN = ?"),
                    {shifted, qint64(SysCsGroup::BusinessMonths), qint64(item)});
    }
}

// Expects dst to have its tables already; Build creates them first. False means the source has no
// SYSTAB row, while database errors leave as exceptions, and Build treats both as a failed copy.
bool CNewYearFile::CopyFromYearFile(CDaoDatabase* src, CDaoDatabase* dst, int newYear)
{
    KV_Dbset rs(0, 0, 7, src);
    rs.SetNames({}, {},
                {QStringLiteral("Expr1000"), QStringLiteral("Expr1001"), QStringLiteral("Expr1002"),
                 QStringLiteral("Expr1003"), QStringLiteral("Expr1004"), QStringLiteral("Expr1005"),
                 QStringLiteral("Expr1006")});
    rs.Open(QStringLiteral("SELECT TRIM(NA),TRIM(KJ),TRIM(AN),TRIM(JT),TRIM(T1),TRIM(T13),TRIM(PY) FROM SYSTAB"));
    if (rs.IsEOF())
        return false;
    const QStringList v = {rs.m_sValues[0], rs.m_sValues[1], rs.m_sValues[2], rs.m_sValues[3],
                           rs.m_sValues[4], rs.m_sValues[5], rs.m_sValues[6]};
    rs.Close();
    // PY takes the new year; the source's own PY, v[6], is used only to work out the shift below.
    dst->Execute(QStringLiteral("INSERT INTO SYSTAB (NA, KJ, AN, JT, T1, T13, PY, MM) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
                 {v[0], v[1], v[2], v[3], v[4], v[5], newYear});

    m_app.CopyTablesToNewYear(src, dst);

    if (dst->TableExists(QStringLiteral("SysCsTab"))) {
        bool ok = false;
        // A source year of 2003 and a new year of 2005 move the dates by 2. When PY is not a
        // number, the dates stay as copied.
        const int sourceYear = v[6].toInt(&ok);
        CDaoTransaction tr(dst);
        if (ok)
            ShiftBusinessMonths(dst, newYear - sourceYear);
        dst->Execute(QStringLiteral("DELETE FROM SysCsTab WHERE CS = ?"), {qint64(SysCsGroup::QueryStrings)});
        dst->Execute(QStringLiteral("DELETE FROM SysCsTab WHERE CS = ?"), {qint64(SysCsGroup::CostedMonths)});
        tr.Commit();
    }
    return true;
}

QString CNewYearFile::CreatedPath() const
{
    if (m_createdYear.isEmpty())
        return QString();
    return m_createdFolder + m_createdYear + QLatin1Char('.') + m_ext;
}

bool CNewYearFile::Create(const QString& folder, const QString& year, const QStringList& titles)
{
    if (year.size() != 4 || titles.contains(year))
        return false;
    if (KvMessageBox(QStringLiteral("真的要在：\n%1\n位置下建立%2年的数据文件吗？").arg(folder, year), MsgIcon::Question,
                     MsgButtons::YesNo)
        != MsgAnswer::Yes)
        return false;

    QString path;
    // Normalising creates missing folders, so it waits until the user has said yes.
    if (!NormaliseFolder(folder, path)) {
        KvMessageBox(QStringLiteral("账套文件夹名无效！"), MsgIcon::Error);
        return false;
    }
    bool ok = false;
    const int yearNumber = year.toInt(&ok);
    const QString target = path + year + QLatin1Char('.') + m_ext;
    const QString failed = QStringLiteral("创建年度文件“%1%2.%3” 失败！").arg(path, year, m_ext);
    if (!ok || QFileInfo::exists(target)) {
        KvMessageBox(failed, MsgIcon::Error);
        return false;
    }

    // The scratch file lies in the target's folder, so the rename stays within one file system.
    const CScratchFile scratch(path + QStringLiteral(".%1.%2.").arg(year, m_ext));
    const QString& temp = scratch.Path();
    if (!Build(temp, target, yearNumber, titles))
        return false;
    // Rename refuses an existing target: a file made meanwhile is kept.
    if (!QFile::rename(temp, target)) {
        KvMessageBox(failed, MsgIcon::Error);
        return false;
    }

    m_createdFolder = path;
    m_createdYear = year;
    if (!titles.isEmpty()) {
        try {
            AppServices::WriteLog(AppServices::kFrameworkModule, kLogNewYearFile,
                                  QStringLiteral("建立年数据文件：") + year);
        } catch (const CDaoException&) {
            // The file stands; a log that cannot be written does not undo it.
        }
    }
    KvMessageBox(QStringLiteral("年度文件“%1%2.%3” 创建成功！").arg(path, year, m_ext), MsgIcon::Information);
    return true;
}

// Only temp is written; target serves the messages and gives the folder in which the source year
// is looked up.
bool CNewYearFile::Build(const QString& temp, const QString& target, int year, const QStringList& titles)
{
    const QString failed = QStringLiteral("创建年度文件“%1” 失败！").arg(target);
    // Declared outside the try block that holds the transaction, so it outlives the transaction
    // even when that ends without a commit.
    CDaoDatabase db;
    try {
        db.Create(temp);
    } catch (const CDaoException&) {
        KvMessageBox(failed, MsgIcon::Error);
        return false;
    }
    const QString path = QFileInfo(target).path() + QLatin1Char('/');
    try {
        // One transaction: the tables, their first rows and the stamp reach
        // the disk together.
        CDaoTransaction tr(&db);
        m_app.CreateYearFileTables(&db);
        if (titles.isEmpty()) {
            m_app.InsertInitialRows(&db, year);
        } else {
            const QString sourceYear = ChooseSourceYear(titles, QString::number(year));
            const QString source = path + sourceYear + QLatin1Char('.') + m_ext;
            CDaoDatabase src;
            try {
                src.Open(source, DaoOpenMode::ReadOnly);
            } catch (const CDaoException&) {
                KvMessageBox(QStringLiteral("打开年度文件“%1” 失败！").arg(source), MsgIcon::Error);
                return false;
            }
            bool copied = false;
            try {
                copied = CopyFromYearFile(&src, &db, year);
            } catch (const CDaoException&) {
                copied = false;
            }
            if (!copied) {
                KvMessageBox(QStringLiteral("从年度文件“%1”拷贝信息失败！").arg(source), MsgIcon::Error);
                return false;
            }
        }
        // A file copied from another year is of this program's format too.
        m_app.StampYearFile(&db);
        tr.Commit();
    } catch (const CDaoException& e) {
        KvMessageBox(failed + QLatin1Char('\n') + e.message(), MsgIcon::Error);
        return false;
    }
    // Closed before Create renames the file, as Windows normally refuses to rename a file that is
    // still open.
    db.Close();
    return true;
}

bool CNewYearFile::DeleteYearFile(const QString& folder, const QString& title, const QString& openFile)
{
    const QString dir = folder.endsWith(QLatin1Char('/')) ? folder.chopped(1) : folder;
    const QString file = QStringLiteral("%1/%2.%3").arg(dir, title, m_ext);
    if (KvMessageBox(file + QStringLiteral("\n真的要删除此年度数据文件吗？"), MsgIcon::Question, MsgButtons::YesNo)
        != MsgAnswer::Yes)
        return false;
    // The open-file test comes first in the condition, so remove is not called for the open year
    // file. Both cases end in the same message.
    if (SamePath(file, openFile) || !QFile::remove(file)) {
        KvMessageBox(QStringLiteral("删除年度数据文件：\n%1\n失败！").arg(file), MsgIcon::Error);
        return false;
    }
    return true;
}
