/*
 * Changes the logged-in operator's password through successive submits to the same object. At
 * stage 0 the typed text must match the old password, which moves m_stage to 1; after that, Submit
 * expects the new password and its repetition. A refusal leaves the stage as it is, so the user
 * can try again.
 */
#include "admin/operator_password_change.h"

#include "admin/admin_ui_services.h"
#include "core/app/app_services.h"
#include "core/app/identity.h"
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/session/operator.h"

namespace {

constexpr int kLogPassword = 3; // 口令更改

void Tell(const QString& text, MsgIcon icon)
{
    KvMessageBox(KvMessage{text, icon, MsgButtons::Ok, KvIdentity::ShortCaption});
}

} // namespace

COperatorPasswordChange::COperatorPasswordChange(CKvApp& app) : m_app(app) {}

COperatorPasswordChange::Result COperatorPasswordChange::Submit(const QString& typed, const QString& confirm)
{
    CKvEnv& env = m_app.GetEnv();
    if (m_stage == 0) {
        if (!env.CheckPassword(typed)) {
            Tell(QStringLiteral("老口令校验不能通过！"), MsgIcon::Error);
            return Result::WrongOld;
        }
        m_stage = 1;
        return Result::NewStage;
    }
    if (typed != confirm) {
        Tell(QStringLiteral("两次输入不一致！请重新确认。"), MsgIcon::Error);
        return Result::Mismatch;
    }
    // Compared before anything is stored, so a password equal to the present one ends without a
    // write, a log line or a message.
    if (COperator::CheckPassword(typed, env.GetPassword()))
        return Result::Unchanged;

    const QString number = env.GetOperatorNo();
    const QString verifier = COperator::MakePasswordText(typed);
    // The database comes first: if storing throws, the session still holds the old password.
    COperator::StorePassword(number, verifier, env.GetDatabase());
    env.SetPassword(verifier);
    const bool removed = verifier.isEmpty();
    AppServices::WriteLog(
        AppServices::kFrameworkModule, kLogPassword,
        QStringLiteral("操作员(%1)%2").arg(number, removed ? QStringLiteral("取消口令") : QStringLiteral("设置口令")));
    Tell(removed ? QStringLiteral("您的口令已被取消!") : QStringLiteral("您的口令设置成功，请牢记之！"),
         MsgIcon::Information);
    return removed ? Result::Removed : Result::Set;
}
