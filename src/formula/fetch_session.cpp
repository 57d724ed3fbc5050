#include "formula/fetch_session.h"

namespace {
IFetchSession* g_session = nullptr;
}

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
