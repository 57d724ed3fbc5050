// The table-dump archive reader: backup sets in every load mode into the
// open year file of a session, as the restore command reads them, and
// unloaded form structures loaded into the inventory module's forms, as
// its form list loads them. A refused archive leaves the year file's folder
// byte for byte as it was.
//
// Input: a switch byte (bits 0-1 the load mode, bit 2 a form structure
// instead, bit 3 every question answered No), then the archive file.
#include "fuzz_support.h"
#include "fuzz_year_file.h"

#include "core/archive/kv_mdb_bak.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "forms/form_data_type.h"
#include "forms/form_list_ops.h"
#include "inventory/catalogue/ch_data_type.h"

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
        // Loading form structures into the inventory module's forms, as its
        // form list does it (a database failure ends with a message there).
        auto* forms = dynamic_cast<CFormDataType*>(g_year->App().FindDataType(CChDataType::kModuleId));
        KV_FUZZ_CHECK(forms, QString());
        const QMap<QString, QByteArray> before = KvFuzz::Snapshot(g_year->Folder());
        bool loaded = false;
        try {
            loaded = CFormListOps(forms).Load(path);
        } catch (const CDaoException&) {
        }
        if (loaded) {
            g_year->StartOver();
            return;
        }
        const QMap<QString, QByteArray> after = KvFuzz::Snapshot(g_year->Folder());
        KV_FUZZ_CHECK(before == after, KvFuzz::Differences(before, after));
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
