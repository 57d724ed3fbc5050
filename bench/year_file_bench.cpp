// Creating a year file with every module's tables and first rows, as the
// new-year-file command does, counting the disk syncs it costs. The goal is
// one transaction: at most 5 syncs.
#include "bench_session.h"
#include "core/app/message_sink.h"
#include "core/login/new_year_file.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <atomic>

namespace {

// A file system layer over the default one that counts syncs.
std::atomic<int> g_syncs{0};
sqlite3_vfs* g_base = nullptr;
sqlite3_vfs g_counting;

// What SQLite allocates for each file. The real file is a separate block, made in Open and
// released in Close; the base comes first so that SQLite's pointer can be cast back.
struct CountingFile
{
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_io_methods g_methods;

sqlite3_file* Real(sqlite3_file* f)
{
    return reinterpret_cast<CountingFile*>(f)->real;
}

int Close(sqlite3_file* f)
{
    sqlite3_file* real = Real(f);
    const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    // The block belongs to this layer, and can go only after the real close has used it.
    sqlite3_free(real);
    return rc;
}
int Read(sqlite3_file* f, void* p, int n, sqlite3_int64 o) { return Real(f)->pMethods->xRead(Real(f), p, n, o); }
int Write(sqlite3_file* f, const void* p, int n, sqlite3_int64 o) { return Real(f)->pMethods->xWrite(Real(f), p, n, o); }
int Truncate(sqlite3_file* f, sqlite3_int64 n) { return Real(f)->pMethods->xTruncate(Real(f), n); }
int Sync(sqlite3_file* f, int flags)
{
    // Counts files of every kind alike, journals included.
    ++g_syncs;
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* n) { return Real(f)->pMethods->xFileSize(Real(f), n); }
int Lock(sqlite3_file* f, int l) { return Real(f)->pMethods->xLock(Real(f), l); }
int Unlock(sqlite3_file* f, int l) { return Real(f)->pMethods->xUnlock(Real(f), l); }
int CheckReservedLock(sqlite3_file* f, int* r) { return Real(f)->pMethods->xCheckReservedLock(Real(f), r); }
int FileControl(sqlite3_file* f, int op, void* a) { return Real(f)->pMethods->xFileControl(Real(f), op, a); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* file = reinterpret_cast<CountingFile*>(f);
    // Left null on both failures below, which tells SQLite that there is nothing to close.
    file->base.pMethods = nullptr;
    file->real = static_cast<sqlite3_file*>(sqlite3_malloc(g_base->szOsFile));
    if (!file->real)
        return SQLITE_NOMEM;
    const int rc = g_base->xOpen(g_base, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // Close will not be called for this file, so the block is released here.
        sqlite3_free(file->real);
        return rc;
    }
    file->base.pMethods = &g_methods;
    return SQLITE_OK;
}

void InstallCountingFiles()
{
    // Registering again would take this layer for the default and loop back into it.
    if (g_base)
        return;
    g_base = sqlite3_vfs_find(nullptr);
    g_methods = {};
    // Version 1 keeps SQLite from looking for the shared memory and mapping methods, which stay
    // null here.
    g_methods.iVersion = 1;
    g_methods.xClose = Close;
    g_methods.xRead = Read;
    g_methods.xWrite = Write;
    g_methods.xTruncate = Truncate;
    g_methods.xSync = Sync;
    g_methods.xFileSize = FileSize;
    g_methods.xLock = Lock;
    g_methods.xUnlock = Unlock;
    g_methods.xCheckReservedLock = CheckReservedLock;
    g_methods.xFileControl = FileControl;
    g_methods.xSectorSize = SectorSize;
    g_methods.xDeviceCharacteristics = DeviceCharacteristics;
    // Everything but opening stays the default layer's own, deletes included, so a folder sync
    // made by a delete is not in the count.
    g_counting = *g_base;
    g_counting.iVersion = 1;
    g_counting.szOsFile = int(sizeof(CountingFile));
    g_counting.zName = "kv_counting";
    g_counting.xOpen = Open;
    sqlite3_vfs_register(&g_counting, 1);
}

void BM_CreateYearFile(benchmark::State& state)
{
    // Comes before the session, so that the files it opens already pass through the layer.
    InstallCountingFiles();
    CBenchSession session;
    CRecordingSink sink;
    QTemporaryDir dir;
    // Each run takes the next title, 2000, 2001 and 2002, so none meets a file made by an earlier
    // one.
    int year = 2000;
    int syncs = 0;
    for (auto _ : state) {
        const QString title = QString::number(year++);
        // Cleared for each run, so the session's own syncs and those of earlier runs stay out.
        g_syncs = 0;
        if (!CNewYearFile(session.App(), QStringLiteral("chd")).Create(dir.path(), title, {}))
            state.SkipWithError("the year file was not created");
        syncs = g_syncs;
    }
    // The count of the last run alone, not a sum or an average.
    state.counters["disk_syncs"] = syncs;
    state.SetLabel("goal: at most 5 disk syncs (one transaction)");
}
// The fixed count of three stops the library from choosing its own number of runs.
BENCHMARK(BM_CreateYearFile)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
