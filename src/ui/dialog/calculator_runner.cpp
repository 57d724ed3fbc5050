/*
 * Keeps one replaceable function in a local static, built on first use, and forwards each request
 * to it; an empty function yields false and leaves *result untouched.
 */
#include "ui/dialog/calculator_runner.h"

namespace {

CalculatorRunner& Runner()
{
    static CalculatorRunner runner;
    return runner;
}

} // namespace

bool RunCalculator(bool canSend, const QString& expression, QString* result)
{
    return Runner() && Runner()(canSend, expression, result);
}

CalculatorRunner SetCalculatorRunner(CalculatorRunner runner)
{
    CalculatorRunner previous = Runner();
    Runner() = std::move(runner);
    return previous;
}
