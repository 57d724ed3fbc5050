// The report (*.JVQ) and sub-table (*.BSJ) file readers: the bytes read as
// a report file, a sub-table file or for the passwords alone, into a sheet
// that holds a report already, as the report window and the formula
// engine's report reader read them. A refused file leaves the sheet as it
// was; a report file that reads is written again and reads back as the
// same sheet.
//
// Input: a switch byte (0 a report file, 1 a sub-table file, 2 the
// passwords alone), then the file.
#include "fuzz_report.h"
#include "fuzz_support.h"

#include "core/session/operator.h"

namespace {
QString g_folder;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KvFuzz::StartCoreApplication();
    // A report file written again digests its passwords kept as typed, and
    // the check reads the digests back: made at the lowest cost, they take
    // the same steps as the program's own.
    COperator::SetDigestCost(1);
    g_folder = KvFuzz::FreshFolder(QStringLiteral("report_file"));
    return 0;
}

KV_FUZZ_TARGET(data, size)
{
    KvFuzz::Input in{data, size};
    const int kind = in.Byte() % 3;
    CFuzzSink sink;
    const QString path = g_folder + (kind == 1 ? QStringLiteral("/input.BSJ") : QStringLiteral("/input.JVQ"));
    if (!KvFuzz::WriteFile(path, in.Rest()))
        KvFuzz::Fail(QStringLiteral("cannot write ") + path);

    const CKvarData sample = KvFuzz::SampleReport();
    CKvarData sheet = sample;
    sheet.vars = sample.vars;
    QString error;
    if (!sheet.ReadFile(path, kind == 2, &error)) {
        KV_FUZZ_CHECK(KvFuzz::SameReport(sheet, sample), QStringLiteral("a refused file changed the sheet"));
        KV_FUZZ_CHECK(sink.Count() == 0, sink.Last());
        return;
    }
    if (kind != 0)
        return;

    const QString copy = g_folder + QStringLiteral("/copy.JVQ");
    KV_FUZZ_CHECK(sheet.WriteFile(copy, &error), error);
    CKvarData again = sample;
    again.vars = sample.vars;
    KV_FUZZ_CHECK(again.ReadFile(copy, false, &error), error);
    KV_FUZZ_CHECK(KvFuzz::SameAfterSave(sheet, again), QStringLiteral("the report reads back otherwise"));
}
