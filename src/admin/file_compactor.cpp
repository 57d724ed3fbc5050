#include "admin/file_compactor.h"

#include "admin/copy_database_tables.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"

#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

namespace {

qint64 FileSize(const QString& path)
{
    const QFileInfo fi(path);
    return fi.isFile() ? fi.size() : 0;
}

// A journal left beside a file belongs to that file; a file put in its place
// must not meet it.
bool HasJournal(const QString& path)
{
    for (const char* suffix : {"-journal", "-wal"})
        if (QFileInfo::exists(path + QLatin1String(suffix)))
            return true;
    return false;
}

} // namespace

CFileCompactor::CFileCompactor(CDaoDatabase* connection, CreateTables createTables)
    : m_db(connection), m_createTables(std::move(createTables)), m_rename(&CFileCompactor::ReplaceFile)
{
}

QString CFileCompactor::SizeText(qint64 before, qint64 after)
{
    return QStringLiteral("\t整理前：%1个字节\n\t整理后：%2个字节\n\t压缩了：%3个字节")
        .arg(QString::number(before), QString::number(after), QString::number(before - after));
}

bool CFileCompactor::ReplaceFile(const QString& from, const QString& to)
{
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(from).toStdString()),
                            std::filesystem::path(QFile::encodeName(to).toStdString()), ec);
    return !ec;
}

QString CFileCompactor::BuildCopy(const QString& path, const QString& copy)
{
    if (QFileInfo::exists(copy))
        return QStringLiteral("“%1” 已存在！").arg(copy);
    CDaoDatabase fresh;
    try {
        fresh.Create(copy);
    } catch (const CDaoException&) {
        return QStringLiteral("创建 “%1” 失败！").arg(copy);
    }
    try {
        if (m_createTables)
            m_createTables(&fresh);
        fresh.Close();
    } catch (const CDaoException&) {
        fresh.Close();
        return QStringLiteral("创建 “%1” 失败！").arg(copy);
    }
    return CopyDatabaseTables(path, copy);
}

CompactResult CFileCompactor::Run()
{
    CompactResult r;
    r.path = m_db->GetName();
    m_db->Close();
    r.sizeBefore = FileSize(r.path);

    const QString copy = CopyPath(r.path);
    bool copyMade = false;
    if (!QFileInfo(r.path).isFile()) {
        r.error = QStringLiteral("数据库文件“%1” 不存在！").arg(r.path);
    } else {
        const bool leftover = QFileInfo::exists(copy);
        r.error = BuildCopy(r.path, copy);
        copyMade = !leftover && QFileInfo::exists(copy);
    }
    const qint64 copySize = FileSize(copy);

    if (r.error.isEmpty() && copySize < r.sizeBefore) {
        if (HasJournal(r.path) || HasJournal(copy) || !m_rename(copy, r.path))
            r.error = QStringLiteral("更新数据库文件“%1” 失败！").arg(r.path);
        else
            r.replaced = true;
    }
    // A copy made here never outlives the run: either it took the file's
    // place or the file itself is still there.
    if (copyMade && !r.replaced)
        QFile::remove(copy);

    r.sizeAfter = r.replaced ? copySize : r.sizeBefore;
    try {
        m_db->Open(r.path);
        r.reopened = true;
    } catch (const CDaoException&) {
        r.reopened = false;
    }
    return r;
}
