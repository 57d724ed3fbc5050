// Evaluations per second of a typical column formula with three number
// variables. The goal is at least 500,000 per second on one core.
#include "formula/caculate.h"

#include <benchmark/benchmark.h>

#include <QHash>

namespace {

class CBenchCaculate : public CCaculate
{
public:
    bool GetVariable(const QString& name, QString* value, int* type) override
    {
        auto it = m_vars.constFind(name);
        if (it == m_vars.constEnd())
            return CCaculate::GetVariable(name, value, type);
        *value = *it;
        *type = CALC_TYPE_NUMBER;
        return true;
    }
    void CopySettingsTo(CCaculate* other) override
    {
        static_cast<CBenchCaculate*>(other)->m_vars = m_vars;
    }
    std::unique_ptr<CCaculate> Clone() const override { return std::make_unique<CBenchCaculate>(); }

    QHash<QString, QString> m_vars;
};

void BM_ColumnFormula(benchmark::State& state)
{
    CBenchCaculate calc;
    calc.m_vars.insert(QStringLiteral("#c3"), QStringLiteral("12.5"));
    calc.m_vars.insert(QStringLiteral("#c4"), QStringLiteral("3"));
    calc.m_vars.insert(QStringLiteral("#c5"), QStringLiteral("100"));
    calc.Prepare();
    const QString formula = QStringLiteral("#c3*#c4+round(#c5/3,2)");
    QString value;
    int type = 0;
    for (auto _ : state) {
        if (!calc.Evaluate(&value, &type, formula))
            state.SkipWithError("evaluation failed");
        benchmark::DoNotOptimize(value);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["evaluations_per_second"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    if (value != QStringLiteral("70.83"))
        state.SkipWithError("wrong result");
}
BENCHMARK(BM_ColumnFormula);

} // namespace

BENCHMARK_MAIN();
