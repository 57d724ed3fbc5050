#pragma once

#include "core/login/login_ui.h"

#include <QString>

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
// left empty), then the version stamp. The session is closed afterwards
// unless the password failed. Messages reach the user through the sink.
KvLoginCheck KvRunLoginChecks(CKvEnv& session, const QString& typedPassword, const KvLoginOperator& current);
