#include "admin/sql_maintenance.h"

#include "admin/admin_host.h"
#include "admin/admin_wait.h"
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_guard.h"
#include "core/db/dao_statement.h"
#include "core/text/gbk.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>

namespace {
constexpr int kLogSqlMaintenance = 24; // SQL语言数据维护
} // namespace

CSqlMaintenance::CSqlMaintenance(CKvApp& app, IAdminHost& host)
    : m_app(app), m_host(host)
{
}

CSqlMaintenance::Result CSqlMaintenance::Run(const QString& sql)
{
    CDaoDatabase* db = m_app.GetEnv().GetDatabase();
    std::optional<CAdminWait> wait(std::in_place, m_host);
    try {
        CDaoTransaction tr(db);
        {
            CDaoGuard guard(db, DaoStatementPolicy::Maintenance());
            const std::unique_ptr<CDaoStatement> statement = guard.Prepare(sql);
            while (guard.Step(*statement)) {
            }
        }
        wait.reset();
        if (KvMessageBox(QStringLiteral("SQL语句处理完毕！提交吗？"), MsgIcon::Question, MsgButtons::YesNo)
            != MsgAnswer::Yes)
            return Result::RolledBack;
        tr.Commit();
    } catch (const CDaoException& e) {
        wait.reset();
        KvMessageBox(e.message(), MsgIcon::Error);
        return Result::Failed;
    }
    m_host.WriteLog(kLogSqlMaintenance, sql);
    return Result::Committed;
}

bool CSqlMaintenance::ReadFile(const QString& path, QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString decoded = utf8.decode(bytes);
    if (utf8.hasError())
        decoded = Gbk::Decode(bytes);
    decoded.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text = decoded;
    return true;
}

bool CSqlMaintenance::WriteFile(const QString& path, const QString& text)
{
    QString lines = text;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = Gbk::Encode(lines);
    return file.write(bytes) == bytes.size() && file.commit();
}
