#include "ui/dialog/calculator_runner.h"

#include "ui/calculator_dlg.h"

#include <QApplication>
#include <QDialog>

namespace {

CalculatorRunner& Runner()
{
    static CalculatorRunner runner;
    return runner;
}

bool RunCalculatorDialog(bool canSend, const QString& expression, QString* result)
{
    CCalculatorDlg dlg(canSend, expression, QApplication::activeWindow());
    if (dlg.exec() != QDialog::Accepted)
        return false;
    if (result)
        *result = dlg.Result();
    return true;
}

} // namespace

bool RunCalculator(bool canSend, const QString& expression, QString* result)
{
    if (Runner())
        return Runner()(canSend, expression, result);
    return RunCalculatorDialog(canSend, expression, result);
}

CalculatorRunner SetCalculatorRunner(CalculatorRunner runner)
{
    CalculatorRunner previous = Runner();
    Runner() = std::move(runner);
    return previous;
}
