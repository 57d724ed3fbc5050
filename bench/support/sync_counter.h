#pragma once

#include <QString>

// Counts the disk syncs the engine asks for, per kind of file, through a
// file layer put in front of the engine's default one (installed as the
// default before any file is opened; every connection opened after it
// goes through it).
namespace SyncCounter {

struct Counts
{
    int yearFile = 0;    // syncs of year files ("*.chd") and their journals
    int yearCommits = 0; // of those, syncs of the database file itself: one per durable commit
    int other = 0;       // syncs of every other file (settings, log, their journals), folders included
    int Total() const { return yearFile + other; }
};

void Install();
Counts Now();
inline Counts Since(const Counts& before)
{
    const Counts now = Now();
    return {now.yearFile - before.yearFile, now.yearCommits - before.yearCommits, now.other - before.other};
}

} // namespace SyncCounter
