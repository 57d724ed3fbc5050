// Evaluations per second of a typical column formula through the evaluator
// the forms use (the application evaluator with a row's column values), side
// by side: read once and evaluated again (goal: at least 500,000 per
// second), and read anew for every evaluation (goal: at least 150,000).
#include "formula/caculate.h"
#include "formula/form_column_caculate.h"

#include <benchmark/benchmark.h>

namespace {

const QString kFormula = QStringLiteral("#c3*#c4+round(#c5/3,2)");

void BindRow(CFormColumnCaculate& calc)
{
    calc.SetColumnValue(QStringLiteral("#c1"), QStringLiteral("001"), CALC_TYPE_STRING);
    calc.SetColumnValue(QStringLiteral("#c2"), QStringLiteral("商品"), CALC_TYPE_STRING);
    calc.SetColumnValue(QStringLiteral("#c3"), QStringLiteral("12.5"), CALC_TYPE_NUMBER);
    calc.SetColumnValue(QStringLiteral("#c4"), QStringLiteral("3"), CALC_TYPE_NUMBER);
    calc.SetColumnValue(QStringLiteral("#c5"), QStringLiteral("100"), CALC_TYPE_NUMBER);
}

void Run(benchmark::State& state, bool readEachTime, double goal)
{
    CFormColumnCaculate calc;
    BindRow(calc);
    calc.m_bPrepass = true;
    calc.Prepare();
    QString value;
    int type = 0;
    // A form keeps its formulas as texts of its own.
    const QString formula(kFormula.constData(), kFormula.size());
    for (auto _ : state) {
        // A text new to the evaluator, and nothing kept from earlier readings.
        const QString text = readEachTime ? QString(kFormula.constData(), kFormula.size()) : formula;
        if (readEachTime)
            CCaculate::ForgetCompiledFormulas();
        if (!calc.Evaluate(&value, &type, text))
            state.SkipWithError("evaluation failed");
        benchmark::DoNotOptimize(value);
    }
    state.counters["evaluations_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.SetLabel(QStringLiteral("goal: at least %1 per second").arg(goal, 0, 'f', 0).toStdString());
    if (value != QStringLiteral("70.83"))
        state.SkipWithError("wrong result");
}

void BM_ColumnFormulaCompiled(benchmark::State& state)
{
    Run(state, false, 500000);
}
BENCHMARK(BM_ColumnFormulaCompiled);

void BM_ColumnFormulaParsedEachTime(benchmark::State& state)
{
    Run(state, true, 150000);
}
BENCHMARK(BM_ColumnFormulaParsedEachTime);

} // namespace

BENCHMARK_MAIN();
