// The formula language with a year file of the program open: data functions,
// sql(), the modules' functions and other data files are reachable. A
// formula only reads: the folder of the year file is byte for byte as
// before after every input (support/fuzz_formula.h for the input).
#include "fuzz_formula.h"
#include "fuzz_year_file.h"

#include "core/db/dao_database.h"

namespace {
CFuzzYearFile* g_year = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KvFuzz::StartCoreApplication();
    CFuzzSink sink;
    g_year = new CFuzzYearFile(QStringLiteral("formula_fetch"));
    g_year->MakeYearFile(2025);
    if (!g_year->Login())
        KvFuzz::Fail(QStringLiteral("no login: ") + sink.Last());
    return 0;
}

KV_FUZZ_TARGET(data, size)
{
    CFuzzSink sink;
    const QMap<QString, QByteArray> before = KvFuzz::Snapshot(g_year->Folder());
    {
        CCaculateChild calc;
        calc.SetSession(g_year->App().Session());
        calc.SetToday(QDate(2026, 3, 15));
        calc.m_varSet.Load(g_year->Db());
        KvFuzz::EvaluateFormulaInput(calc, data, size, false);
    }
    const QMap<QString, QByteArray> after = KvFuzz::Snapshot(g_year->Folder());
    KV_FUZZ_CHECK(before == after, KvFuzz::Differences(before, after));
}
