/*
 * Keeps two plain counters: one falls again as objects are destroyed, the other only grows, so
 * finished work still shows.
 */
#include "core/app/long_work.h"

namespace {
int g_longWorkRunning = 0;
quint64 g_longWorkBegun = 0;
} // namespace

CKvLongWork::CKvLongWork()
{
    ++g_longWorkRunning;
    ++g_longWorkBegun;
}

CKvLongWork::~CKvLongWork()
{
    --g_longWorkRunning;
}

bool CKvLongWork::Running()
{
    return g_longWorkRunning > 0;
}

quint64 CKvLongWork::Begun()
{
    return g_longWorkBegun;
}
