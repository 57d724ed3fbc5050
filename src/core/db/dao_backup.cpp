#include "core/db/dao_backup.h"

#include "core/db/dao_database.h"
#include "core/db/dao_engine_message.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"
#include "core/db/scratch_file.h"

#include <QFile>
#include <QRandomGenerator>

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

void DaoCopyDatabase(CDaoDatabase* source, CDaoDatabase* target)
{
    if (!source || !source->IsOpen() || !target || !target->IsOpen())
        throw CDaoException(QStringLiteral("数据库未打开！"));
    if (source->TransactionDepth() > 0 || target->TransactionDepth() > 0)
        throw CDaoException(QStringLiteral("有未完成的数据处理，不能复制数据库！"));
    sqlite3* to = target->Handle();
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", source->Handle(), "main");
    if (!backup) {
        const int code = sqlite3_extended_errcode(to);
        throw CDaoException(DaoEngineMessage(to, code), code);
    }
    // All pages in one step: the target's lock is held from the first page
    // to the commit, so no other program sees half a copy.
    // A step cut short (a lock not obtained) leaves the target's
    // transaction to the finish, which rolls it back.
    const int step = sqlite3_backup_step(backup, -1);
    const int finish = sqlite3_backup_finish(backup);
    if (step != SQLITE_DONE) {
        const int code = finish != SQLITE_OK ? finish : step;
        throw CDaoException(DaoEngineMessage(to, code), code);
    }
}

void DaoSaveCopy(CDaoDatabase* source, const QString& path)
{
    const CScratchFile scratch(path + QLatin1Char('.'));
    if (!scratch.IsLocked())
        throw CDaoException(QStringLiteral("不能建立文件“%1”！").arg(path));
    {
        CDaoDatabase copy;
        copy.Create(scratch.Path());
        DaoCopyDatabase(source, &copy);
        copy.Close();
    }
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(QFile::encodeName(scratch.Path()).toStdString()),
                            std::filesystem::path(QFile::encodeName(path).toStdString()), ec);
    if (ec)
        throw CDaoException(QStringLiteral("不能建立文件“%1”！").arg(path));
}

void DaoDrawContentIdentity(CDaoDatabase* db)
{
    // Kept in the file's header, which the engine's copy carries along and
    // which no table of an archive names.
    qint32 identity = 0;
    while (identity == 0)
        identity = qint32(QRandomGenerator::system()->generate());
    db->Execute(QStringLiteral("PRAGMA user_version = %1").arg(identity));
}

qint64 DaoContentIdentity(CDaoDatabase* db)
{
    CDaoStatement st(db, QStringLiteral("PRAGMA user_version"));
    return st.Step() ? st.ColumnInt(0) : 0;
}
