/*
 * Takes a snapshot of the environment: year and texts are copied, so a session keeps them when the
 * environment changes, while the database stays a shared pointer.
 */
#include "core/session/kv_session.h"

#include "core/calendar/local_date.h"
#include "core/session/kv_env.h"

CKvSession::CKvSession(CDaoDatabase* database, int year, const QString& operatorNo, const QString& operatorName,
                       const QString& unitName, const QString& supervisor)
    : m_database(database), m_year(year), m_operatorNo(operatorNo), m_operatorName(operatorName), m_unitName(unitName),
      m_supervisor(supervisor)
{
}

CKvSession CKvSession::Of(CKvEnv& env)
{
    return CKvSession(env.GetDatabase(), env.GetYear(), env.GetOperatorNo(), env.GetOperatorName(), env.GetUnitName(),
                      env.GetSupervisor());
}

int CKvSession::DataYear() const
{
    // A negative year falls back to today's as 0 does.
    return m_year > 0 ? m_year : KvToday().year();
}
