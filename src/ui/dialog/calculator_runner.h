#pragma once

#include <QString>

#include <functional>

// Opens the calculator from dialogs, lists, trees and masked edits: it runs
// modally with the expression and, with canSend, may send a result back.
// Returns true when the user sent a result (then *result holds it).
bool RunCalculator(bool canSend, const QString& expression, QString* result);

// The function that shows the calculator; tests replace it to see the call
// without a modal window. Returns the previous one; an empty function
// restores the calculator dialog.
using CalculatorRunner = std::function<bool(bool canSend, const QString& expression, QString* result)>;
CalculatorRunner SetCalculatorRunner(CalculatorRunner runner);
