#pragma once

#include <QString>

class QSpinBox;
class QWidget;

// Small helpers of the designer's dialogs.
namespace DesignerWidgets {
// A spin box whose edit keeps whatever is typed, so that the input check
// can refuse a number outside the range with its own message.
QSpinBox* Spin(QWidget* parent);
// Sets the range and the edit's text (typed values outside the range stay).
void SetSpin(QSpinBox* spin, int low, int high, const QString& text);
} // namespace DesignerWidgets
