// The formula language with no year file open: a formula as the calculator,
// a variable or a data check holds it, compiled and evaluated with the work
// budget by the application evaluator (support/fuzz_formula.h for the
// input).
#include "fuzz_formula.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KvFuzz::StartCoreApplication();
    return 0;
}

KV_FUZZ_TARGET(data, size)
{
    CFuzzSink sink;
    CCaculateChild calc;
    calc.SetToday(QDate(2026, 3, 15));
    KvFuzz::EvaluateFormulaInput(calc, data, size, true);
}
