#pragma once

#include "core/app/kv_app.h"
#include "core/calendar/local_date.h"

#include <QString>

// What the documents read of the session: the logged-in operator and the
// data year (the computer's year while no year file is open).
namespace KvSession {

inline CKvEnv* Env()
{
    return KvApp() ? &KvApp()->GetEnv() : nullptr;
}
inline QString OperatorNo()
{
    return Env() ? Env()->GetOperatorNo() : QString();
}
inline QString OperatorName()
{
    return Env() ? Env()->GetOperatorName() : QString();
}
inline int DataYear()
{
    return Env() && Env()->GetYear() > 0 ? Env()->GetYear() : KvToday().year();
}

} // namespace KvSession
