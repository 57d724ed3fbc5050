// The table-dump archive reader (backup sets and unloaded form structures)
// in every load mode. A restore rebuilds the open year file of a session,
// as the restore command does; an unloaded form structure is read into a
// database of its own, as loading form structures does. A refused archive
// leaves the year file's folder byte for byte as it was.
//
// Input: a switch byte (bits 0-1 the load mode, bit 2 a form structure,
// bit 3 every question answered No), then the archive file.
#include "fuzz_support.h"
#include "fuzz_year_file.h"

#include "core/archive/kv_mdb_bak.h"
#include "core/db/dao_database.h"
#include "forms/form_list_ops.h"

namespace {
CFuzzYearFile* g_year = nullptr;
QString g_inputFolder;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KvFuzz::StartCoreApplication();
    CFuzzSink sink;
    g_year = new CFuzzYearFile(QStringLiteral("archive"));
    if (!g_year->Login())
        KvFuzz::Fail(QStringLiteral("no login: ") + sink.Last());
    g_inputFolder = KvFuzz::FreshFolder(QStringLiteral("archive-input"));
    return 0;
}

KV_FUZZ_TARGET(data, size)
{
    KvFuzz::Input in{data, size};
    const uint8_t switches = in.Byte();
    const int mode = switches & 3;
    const bool formStructure = switches & 4;
    CFuzzSink sink(!(switches & 8));
    const QString path = g_inputFolder + QStringLiteral("/input.bak");
    if (!KvFuzz::WriteFile(path, in.Rest()))
        KvFuzz::Fail(QStringLiteral("cannot write ") + path);

    if (formStructure) {
        const QString folder = KvFuzz::FreshFolder(QStringLiteral("archive-forms"));
        CDaoDatabase temp;
        temp.Create(folder + QStringLiteral("/FormTemplMDB.tmp"));
        CFormListOps::CreateStructureTables(&temp);
        const QMap<QString, QByteArray> before = KvFuzz::Snapshot(folder);
        CKvMDBBak bak(&temp, &CFormListOps::CreateStructureTables);
        const bool loaded = bak.LoadArchive(path, mode);
        KV_FUZZ_CHECK(temp.IsOpen(), QString());
        if (!loaded || mode < CKvMDBBak::Restore) {
            temp.Close();
            const QMap<QString, QByteArray> after = KvFuzz::Snapshot(folder);
            KV_FUZZ_CHECK(before == after, KvFuzz::Differences(before, after));
        }
        return;
    }

    CDaoDatabase* db = g_year->Db();
    const QMap<QString, QByteArray> before = KvFuzz::Snapshot(g_year->Folder());
    const bool loaded = CKvMDBBak(db).LoadArchive(path, mode);
    KV_FUZZ_CHECK(db->IsOpen(), QString());
    if (loaded && mode >= CKvMDBBak::Restore) {
        // The year file was replaced: the next input starts from the file as made.
        g_year->StartOver();
        return;
    }
    const QMap<QString, QByteArray> after = KvFuzz::Snapshot(g_year->Folder());
    KV_FUZZ_CHECK(before == after, KvFuzz::Differences(before, after));
}
