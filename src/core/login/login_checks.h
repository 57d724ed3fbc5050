#pragma once

#include "core/login/login_ui.h"

#include <QString>

#include <memory>

class CKvEnv;

// The outcome of the checks both login forms run before they accept.
enum class KvLoginCheck {
    Accepted,
    BadPassword, // "操作员口令不正确！" shown: the focus goes to the password
    Refused,     // a version the user cannot or would not open: stay
};

// The login checks on a session open as the chosen operator: the password
// (skipped for the operator of the running session logging in again to the
// same year file with the stored verifier unchanged and the password box
// left empty), then the version stamp. An accepted session stays open for
// the login to take over; a refused one is closed. Messages reach the user
// through the sink.
KvLoginCheck KvRunLoginChecks(CKvEnv& session, const QString& typedPassword, const KvLoginOperator& current);

// After the checks: the accepted session handed over (the form's own session
// is closed then), or null with the session closed.
std::shared_ptr<CKvEnv> KvTakeAcceptedSession(CKvEnv& session, KvLoginCheck check);

// The login form's own result for an outcome of the checks; each form's Result
// names Accepted, BadPassword and Refused.
template <typename Result>
Result KvLoginResultOf(KvLoginCheck check)
{
    switch (check) {
    case KvLoginCheck::Accepted:
        return Result::Accepted;
    case KvLoginCheck::BadPassword:
        return Result::BadPassword;
    case KvLoginCheck::Refused:
        break;
    }
    return Result::Refused;
}
