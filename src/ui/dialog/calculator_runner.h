#pragma once

#include <QString>

#include <functional>

// Opens the calculator from dialogs, lists, trees and masked edits: it runs
// modally with the expression and, with canSend, may send a result back.
// Returns true when the user sent a result (then *result holds it).
bool RunCalculator(bool canSend, const QString& expression, QString* result);

// The function that shows the calculator. The calculator is a formula
// dialog, which this layer never builds: the application installs it at
// start-up, tests install a spy. Without one nothing opens. Returns the
// previous function.
using CalculatorRunner = std::function<bool(bool canSend, const QString& expression, QString* result)>;
CalculatorRunner SetCalculatorRunner(CalculatorRunner runner);
