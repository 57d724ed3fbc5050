/*
 * Compacts the file behind a connection it does not own and reports the sizes before and after.
 * Run refuses a missing file or an open transaction first, and failures come back as text in the
 * result, not as exceptions.
 */
#include "admin/file_compactor.h"

#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"

#include <QFileInfo>

namespace {

qint64 FileSize(const QString& path)
{
    const QFileInfo fi(path);
    return fi.isFile() ? fi.size() : 0;
}

} // namespace

CFileCompactor::CFileCompactor(CDaoDatabase* connection)
    : m_db(connection)
{
}

QString CFileCompactor::SizeText(qint64 before, qint64 after)
{
    // Sizes of 40960 and 28672 give a difference of 12288; it turns negative if the file grew.
    return QStringLiteral("\t整理前：%1个字节\n\t整理后：%2个字节\n\t压缩了：%3个字节")
        .arg(QString::number(before), QString::number(after), QString::number(before - after));
}

CompactResult CFileCompactor::Run()
{
    CompactResult r;
    r.path = m_db->GetName();
    r.sizeBefore = FileSize(r.path);
    // Preset so that each early return reports an unchanged size.
    r.sizeAfter = r.sizeBefore;
    if (!QFileInfo(r.path).isFile()) {
        r.error = QStringLiteral("数据库文件“%1” 不存在！").arg(r.path);
        return r;
    }
    // SQLite cannot run VACUUM inside a transaction.
    if (m_db->TransactionDepth() > 0) {
        r.error = QStringLiteral("有未完成的数据处理，不能整理数据库文件“%1”！").arg(r.path);
        return r;
    }
    try {
        m_db->Execute(QStringLiteral("VACUUM"));
        // A file with a write-ahead log takes the compacted pages at its
        // checkpoint; one with a rollback journal has nothing to do here.
        m_db->Execute(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"), {}, dbSkipOnError);
    } catch (const CDaoException& e) {
        r.error = e.message();
        return r;
    }
    r.sizeAfter = FileSize(r.path);
    return r;
}
