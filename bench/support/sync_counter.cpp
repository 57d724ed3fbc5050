/*
 * Stands between SQLite and its default file layer, counts the syncs that pass and hands every
 * call on. Install registers the layer; from then on Open gives each file the method table below,
 * whose functions find the real file behind this layer's own header. Open also decides once which
 * counter a file belongs to, and Sync only reads that decision. Folder syncs are counted in
 * Delete. The counters are shared by all connections and only go up, so a measurement is the
 * difference between two snapshots.
 */
#include "sync_counter.h"

#include <sqlite3.h>

#include <atomic>
#include <cstring>

namespace SyncCounter {

namespace {

// Atomic, so that connections on different threads lose no counts.
std::atomic<int> g_year{0};
std::atomic<int> g_yearCommits{0};
std::atomic<int> g_other{0};
// Null until Install has run, which also makes it the mark for "installed".
sqlite3_vfs* g_base = nullptr;
// SQLite keeps a pointer to this after registration, so it must last as long as the program.
sqlite3_vfs g_vfs;

// SQLite allocates one block per open file: this header first, the default layer's file object
// right after it. The base must stay the first member, because SQLite's pointer to it is cast back
// to the whole header.
struct File
{
    sqlite3_file base; // this layer's methods
    bool year = false;
    bool database = false;
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

File* Of(sqlite3_file* f)
{
    return reinterpret_cast<File*>(f);
}

// Case counts, and a name shorter than the tail does not match.
bool EndsWith(const char* name, const char* tail)
{
    const size_t n = std::strlen(name), t = std::strlen(tail);
    return n >= t && std::strcmp(name + n - t, tail) == 0;
}

int Close(sqlite3_file* f)
{
    // The real file has no method table if it was never opened, and then there is nothing to
    // close. The memory is SQLite's, so nothing is freed here.
    const int rc = Of(f)->real()->pMethods ? Of(f)->real()->pMethods->xClose(Of(f)->real()) : SQLITE_OK;
    return rc;
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o)
{
    return Of(f)->real()->pMethods->xRead(Of(f)->real(), p, n, o);
}
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o)
{
    return Of(f)->real()->pMethods->xWrite(Of(f)->real(), p, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 s)
{
    return Of(f)->real()->pMethods->xTruncate(Of(f)->real(), s);
}
int Sync(sqlite3_file* f, int flags)
{
    File* file = Of(f);
    // Counted before the call, so a sync that fails counts too. A commit that syncs the journal
    // twice and the database once adds 3 to the year count and 1 to the commits.
    if (file->year) {
        ++g_year;
        if (file->database)
            ++g_yearCommits;
    } else {
        ++g_other;
    }
    return file->real()->pMethods->xSync(file->real(), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* s)
{
    return Of(f)->real()->pMethods->xFileSize(Of(f)->real(), s);
}
int Lock(sqlite3_file* f, int l)
{
    return Of(f)->real()->pMethods->xLock(Of(f)->real(), l);
}
int Unlock(sqlite3_file* f, int l)
{
    return Of(f)->real()->pMethods->xUnlock(Of(f)->real(), l);
}
int CheckReservedLock(sqlite3_file* f, int* r)
{
    return Of(f)->real()->pMethods->xCheckReservedLock(Of(f)->real(), r);
}
int FileControl(sqlite3_file* f, int op, void* a)
{
    return Of(f)->real()->pMethods->xFileControl(Of(f)->real(), op, a);
}
int SectorSize(sqlite3_file* f)
{
    return Of(f)->real()->pMethods->xSectorSize(Of(f)->real());
}
int DeviceCharacteristics(sqlite3_file* f)
{
    return Of(f)->real()->pMethods->xDeviceCharacteristics(Of(f)->real());
}
// The shared memory calls serve write-ahead logging, and the fetch calls below serve memory-mapped
// reading.
int ShmMap(sqlite3_file* f, int i, int s, int e, void volatile** p)
{
    return Of(f)->real()->pMethods->xShmMap(Of(f)->real(), i, s, e, p);
}
int ShmLock(sqlite3_file* f, int o, int n, int fl)
{
    return Of(f)->real()->pMethods->xShmLock(Of(f)->real(), o, n, fl);
}
void ShmBarrier(sqlite3_file* f)
{
    Of(f)->real()->pMethods->xShmBarrier(Of(f)->real());
}
int ShmUnmap(sqlite3_file* f, int d)
{
    return Of(f)->real()->pMethods->xShmUnmap(Of(f)->real(), d);
}
int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** p)
{
    return Of(f)->real()->pMethods->xFetch(Of(f)->real(), o, n, p);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p)
{
    return Of(f)->real()->pMethods->xUnfetch(Of(f)->real(), o, p);
}

// Filled by position, so the order must be that of SQLite's struct. Version 3 announces the shared
// memory and fetch methods; they are passed on unchecked, so the default layer's files must have
// them too.
const sqlite3_io_methods kMethods = {3,
                                     Close,
                                     Read,
                                     Write,
                                     Truncate,
                                     Sync,
                                     FileSize,
                                     Lock,
                                     Unlock,
                                     CheckReservedLock,
                                     FileControl,
                                     SectorSize,
                                     DeviceCharacteristics,
                                     ShmMap,
                                     ShmLock,
                                     ShmBarrier,
                                     ShmUnmap,
                                     Fetch,
                                     Unfetch};

int Open(sqlite3_vfs*, const char* name, sqlite3_file* f, int flags, int* outFlags)
{
    File* file = Of(f);
    // SQLite closes a file whose method table is set even when opening failed. The table is
    // therefore cleared first and set only after the real open has succeeded.
    file->base.pMethods = nullptr;
    const int rc = g_base->xOpen(g_base, name, file->real(), flags, outFlags);
    if (rc != SQLITE_OK)
        return rc;
    const char* path = name ? name : "";
    file->database = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    // A journal or log is traced back to its database: "2026.chd-journal" gives "2026.chd", so it
    // counts as a year file but not as a database. A temporary file without a name counts as
    // other.
    const char* db = name && !file->database ? sqlite3_filename_database(name) : path;
    file->year = db && EndsWith(db, ".chd");
    file->base.pMethods = &kMethods;
    return SQLITE_OK;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir)
{
    // With this flag set, the default layer is asked to sync the folder after the delete. There is
    // no open file to ask for its kind, so the name decides.
    if (syncDir) {
        if (EndsWith(name, ".chd-journal") || EndsWith(name, ".chd-wal"))
            ++g_year;
        else
            ++g_other;
    }
    return g_base->xDelete(g_base, name, syncDir);
}

// This and the calls below pass on the default layer itself, not the one received, because its
// methods expect their own object.
int Access(sqlite3_vfs*, const char* n, int f, int* r)
{
    return g_base->xAccess(g_base, n, f, r);
}
int FullPathname(sqlite3_vfs*, const char* n, int s, char* o)
{
    return g_base->xFullPathname(g_base, n, s, o);
}
void* DlOpen(sqlite3_vfs*, const char* n)
{
    return g_base->xDlOpen(g_base, n);
}
void DlError(sqlite3_vfs*, int n, char* m)
{
    g_base->xDlError(g_base, n, m);
}
void (*DlSym(sqlite3_vfs*, void* h, const char* s))(void)
{
    return g_base->xDlSym(g_base, h, s);
}
void DlClose(sqlite3_vfs*, void* h)
{
    g_base->xDlClose(g_base, h);
}
int Randomness(sqlite3_vfs*, int n, char* o)
{
    return g_base->xRandomness(g_base, n, o);
}
int Sleep(sqlite3_vfs*, int us)
{
    return g_base->xSleep(g_base, us);
}
int CurrentTime(sqlite3_vfs*, double* t)
{
    return g_base->xCurrentTime(g_base, t);
}
int GetLastError(sqlite3_vfs*, int n, char* m)
{
    return g_base->xGetLastError(g_base, n, m);
}
int CurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t)
{
    return g_base->xCurrentTimeInt64(g_base, t);
}

} // namespace

void Install()
{
    // A second run would find this layer as the default and make it call itself without end.
    if (g_base)
        return;
    sqlite3_initialize();
    g_base = sqlite3_vfs_find(nullptr);
    g_vfs = *g_base;
    // Version 2 covers the methods up to xCurrentTimeInt64; SQLite then leaves alone the later
    // ones copied from the default layer.
    g_vfs.iVersion = 2;
    // With a header of 16 bytes and 120 for the real file, SQLite allocates 136 per file.
    g_vfs.szOsFile = int(sizeof(File)) + g_base->szOsFile;
    g_vfs.zName = "kv_sync_counter";
    g_vfs.pAppData = nullptr;
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    g_vfs.xAccess = Access;
    g_vfs.xFullPathname = FullPathname;
    g_vfs.xDlOpen = DlOpen;
    g_vfs.xDlError = DlError;
    g_vfs.xDlSym = DlSym;
    g_vfs.xDlClose = DlClose;
    g_vfs.xRandomness = Randomness;
    g_vfs.xSleep = Sleep;
    g_vfs.xCurrentTime = CurrentTime;
    g_vfs.xGetLastError = GetLastError;
    g_vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    // The 1 makes it the default for connections that name no layer.
    sqlite3_vfs_register(&g_vfs, 1);
}

Counts Now()
{
    // The three are read one after the other, so figures that must agree need a moment when no
    // other thread is syncing.
    return {g_year.load(), g_yearCommits.load(), g_other.load()};
}

} // namespace SyncCounter
