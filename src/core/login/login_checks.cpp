/*
 * Decides whether a session already opened on a year file may become the running login. The
 * password is tested first, then the version stamp, and a failure is reported through the message
 * sink before the outcome is returned. The second function turns that outcome into a separate
 * session for the caller, or closes the one it was given.
 */
#include "core/login/login_checks.h"

#include "core/app/message_sink.h"
#include "core/db/dao_exception.h"
#include "core/login/version_stamp.h"
#include "core/session/kv_env.h"

KvLoginCheck KvRunLoginChecks(CKvEnv& session, const QString& typedPassword, const KvLoginOperator& current)
{
    // At start-up the current operator is all empty, so the test on the number keeps an empty
    // password from matching there.
    const bool sameLogin = typedPassword.isEmpty() && !current.number.isEmpty()
                           && current.filePath == session.GetFilePath() && current.number == session.GetOperatorNo()
                           && current.password == session.GetPassword();
    if (!sameLogin && !session.CheckPassword(typedPassword)) {
        KvMessageBox(QStringLiteral("操作员口令不正确！"), MsgIcon::Warning);
        // The session stays open on this path; the refusals below close it themselves.
        return KvLoginCheck::BadPassword;
    }

    // The first read of the parameter table by its index: a damaged index
    // fails here, after the open's checks.
    KvVersionStamp stamp;
    try {
        stamp = KvVersionStamp::Read(session.GetDatabase());
    } catch (const CDaoException&) {
        session.Close();
        KvMessageBox(session.ErrorText(CKvEnv::FileDamaged), MsgIcon::Warning);
        return KvLoginCheck::Refused;
    }
    if (stamp.version > KvVersionStamp::CurrentLevel) {
        session.Close();
        KvMessageBox(QStringLiteral("这是高版本软件“%1”创建的数据文件,不能打开！").arg(stamp.product), MsgIcon::Error);
        return KvLoginCheck::Refused;
    }
    // A file without stamp item 1 reads as version -1 and so gets this question too. Only Yes goes
    // on; No and Cancel both refuse.
    if (stamp.version < KvVersionStamp::CurrentLevel) {
        const MsgAnswer a =
            KvMessageBox(QStringLiteral("这是低版本软件“%1”创建的数据文件，要升级数据吗？").arg(stamp.product),
                         MsgIcon::Question, MsgButtons::YesNoCancel);
        if (a != MsgAnswer::Yes) {
            session.Close();
            return KvLoginCheck::Refused;
        }
    }
    if (stamp.marker != 0 && stamp.marker != -1)
        KvMessageBox(QStringLiteral("此文件中的数据原来是%1数据库格式的，").arg(QStringLiteral("SQL Server"))
                         + QStringLiteral("用此版软件打开后，需要手工修改部份公式，方可正常使用！"),
                     MsgIcon::Information);
    return KvLoginCheck::Accepted;
}

std::shared_ptr<CKvEnv> KvTakeAcceptedSession(CKvEnv& session, KvLoginCheck check)
{
    if (check != KvLoginCheck::Accepted) {
        session.Close();
        return nullptr;
    }
    auto accepted = std::make_shared<CKvEnv>();
    accepted->TakeSession(session);
    return accepted;
}
