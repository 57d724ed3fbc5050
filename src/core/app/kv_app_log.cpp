/*
 * Builds the log's view of the session anew on each call; with no file open it stays as
 * constructed.
 */
#include "core/app/kv_app.h"

KvLogSessionInfo CKvApp::GetLogSessionInfo()
{
    if (m_logSource)
        return m_logSource();
    KvLogSessionInfo info;
    if (!m_env.IsOpen())
        return info;
    info.yearFilePath = m_env.GetFilePath();
    info.year = m_env.GetYear();
    info.operatorNo = m_env.GetOperatorNo();
    info.operatorName = m_env.GetOperatorName();
    return info;
}
