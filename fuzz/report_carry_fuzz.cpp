// The record a killed save leaves beside a report kept in files
// ("<report file>.kvcarry"), as the next open or save of the report finishes
// the carry of rows and columns it describes: the input is the record,
// beside a report whose sub-table files have not taken its last row yet
// (KvFuzz::MakeCarryFiles). Whatever the record says, no file but the
// report's sub-table files changes, each that does reads as a sub-table
// file, and the record goes (every sub-table file here can be read and
// written) unless it is kept with a message naming it.
#include "fuzz_report.h"
#include "fuzz_support.h"

#include "report/engine/sub_table_carry.h"

#include <QDir>
#include <QMap>

namespace {
QMap<QString, QByteArray> g_made; // every file as made, the report's first
QString g_report;
QString g_outside;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KvFuzz::StartCoreApplication();
    const QStringList paths = KvFuzz::MakeCarryFiles(KvFuzz::FreshFolder(QStringLiteral("report_carry")));
    if (paths.size() != 5)
        KvFuzz::Fail(QStringLiteral("the report's files cannot be made"));
    for (const QString& path : paths)
        g_made.insert(path, KvFuzz::ReadFile(path));
    g_report = paths.first();
    g_outside = paths.last();
    return 0;
}

KV_FUZZ_TARGET(data, size)
{
    CFuzzSink sink;
    for (auto it = g_made.cbegin(); it != g_made.cend(); ++it)
        if (KvFuzz::ReadFile(it.key()) != it.value() && !KvFuzz::WriteFile(it.key(), it.value()))
            KvFuzz::Fail(QStringLiteral("cannot write ") + it.key());
    const QString record = CSubTableCarry::RecordPath(g_report);
    if (!KvFuzz::WriteFile(record, QByteArrayView(reinterpret_cast<const char*>(data), qsizetype(size))))
        KvFuzz::Fail(QStringLiteral("cannot write ") + record);

    CSubTableCarry::FinishPending(g_report);

    KV_FUZZ_CHECK(!CSubTableCarry::IsPending(g_report) || sink.Last().contains(QDir::toNativeSeparators(record)),
                  QStringLiteral("the record stayed unnamed"));
    KV_FUZZ_CHECK(KvFuzz::ReadFile(g_report) == g_made.value(g_report), QStringLiteral("the report file changed"));
    KV_FUZZ_CHECK(KvFuzz::ReadFile(g_outside) == g_made.value(g_outside),
                  QStringLiteral("another report's file changed"));
    for (auto it = g_made.cbegin(); it != g_made.cend(); ++it) {
        if (KvFuzz::ReadFile(it.key()) == it.value())
            continue;
        CKvarData sub;
        QString error;
        KV_FUZZ_CHECK(sub.ReadFile(it.key(), false, &error), it.key() + QStringLiteral(": ") + error);
    }
}
