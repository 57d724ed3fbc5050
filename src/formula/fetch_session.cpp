/*
 * Holds one program-wide session pointer without owning it, so a session must be uninstalled
 * before it is destroyed.
 */
#include "formula/fetch_session.h"

namespace {

IFetchSession* g_session = nullptr;

} // namespace

IFetchSession* FetchSession()
{
    return g_session;
}

IFetchSession* SetFetchSession(IFetchSession* session)
{
    IFetchSession* previous = g_session;
    g_session = session;
    return previous;
}
