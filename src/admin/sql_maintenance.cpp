/*
 * Runs one SQL statement on the open year file, and reads and writes statement texts as files. Run
 * first prepares the statement just to learn whether it writes, then prepares it again and steps
 * it to its end: a reading one bare, a writing one inside a transaction that ends by the user's
 * answer. Both passes use the same policy, so its limits and the wait popup's cancel hold for
 * each. A database exception ends as a message and Failed, never as an exception to the caller.
 */
#include "admin/sql_maintenance.h"

#include "admin/admin_ui_services.h"
#include "admin/admin_wait.h"
#include "core/app/app_services.h"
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

CSqlMaintenance::CSqlMaintenance(CKvApp& app) : m_app(app) {}

CSqlMaintenance::Result CSqlMaintenance::Run(const QString& sql)
{
    CDaoDatabase* db = m_app.GetEnv().GetDatabase();
    DaoStatementPolicy policy = DaoStatementPolicy::Maintenance();
    if (m_workBudget > 0)
        policy.workBudget = m_workBudget;
    policy.cancelled = [this] { return AdminUi().WaitCancelled(); };
    // Runs the statement to its end under the policy; whether it changed
    // the tables' structure.
    const auto runToEnd = [&] {
        // Guard and statement live only for this call, so the statement is gone before the caller
        // commits or rolls back.
        CDaoGuard guard(db, policy);
        const std::unique_ptr<CDaoStatement> statement = guard.Prepare(sql);
        while (guard.Step(*statement)) {
        }
        return guard.ChangesSchema();
    };

    // The wait sits in an optional outside the try, so each path can end it before its message box
    // and the catch can still reach it.
    std::optional<CAdminWait> wait(std::in_place, true);
    try {
        bool readOnly = false;
        {
            CDaoGuard guard(db, policy);
            readOnly = guard.Prepare(sql)->IsReadOnly();
        }
        if (readOnly) {
            // A query holds no transaction: other programs write on.
            runToEnd();
            wait.reset();
            KvMessageBox(QStringLiteral("SQL语句处理完毕！此语句没有修改数据。"), MsgIcon::Information);
            return Result::Unchanged;
        }
        CDaoTransaction tr(db, true);
        const qint64 changesBefore = db->TotalChanges();
        const bool schemaChanged = runToEnd();
        wait.reset();
        // A structure change counts even when the change counter stands still. An Update that
        // matches no row leaves both as they were, for example 120 before and 120 after, and is
        // rolled back without a question.
        if (!schemaChanged && db->TotalChanges() == changesBefore) {
            tr.Rollback();
            KvMessageBox(QStringLiteral("SQL语句处理完毕！此语句没有修改数据。"), MsgIcon::Information);
            return Result::Unchanged;
        }
        // Any answer but Yes leaves tr uncommitted at the end of its scope, the same way out that
        // an exception takes.
        if (KvMessageBox(QStringLiteral("SQL语句处理完毕！提交吗？\n在回答之前，其他用户不能保存数据。"),
                         MsgIcon::Question, MsgButtons::YesNo)
            != MsgAnswer::Yes)
            return Result::RolledBack;
        tr.Commit();
    } catch (const CDaoException& e) {
        wait.reset();
        KvMessageBox(e.message(), MsgIcon::Error);
        return Result::Failed;
    }
    AppServices::WriteLog(AppServices::kFrameworkModule, kLogSqlMaintenance, sql);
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
    // Bytes that are not valid UTF-8 are decoded again from the start as GBK. Plain ASCII reads
    // the same either way.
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
    // QSaveFile replaces the target only in commit, so a short write leaves an existing file as it
    // was.
    return file.write(bytes) == bytes.size() && file.commit();
}
