#pragma once

#include <QString>

class CKvDlg;
class QLayout;
class QSpinBox;
class QWidget;
struct CDesignerCheck;

// Small helpers of the designer's dialogs.
namespace DesignerWidgets {
// A spin box whose edit keeps whatever is typed, so that the input check
// can refuse a number outside the range with its own message.
QSpinBox* Spin(QWidget* parent);
// Sets the range and the edit's text (typed values outside the range stay).
void SetSpin(QSpinBox* spin, int low, int high, const QString& text);
// Lays out the fields above the dialog's OK and Cancel buttons, which run
// accept() and reject(); OK is the button Enter presses.
void AddOkCancel(CKvDlg* dlg, QLayout* fields);
// True when the check passed; otherwise shows its message and puts the focus
// on the control it names (when there is one).
bool ReportCheck(const CDesignerCheck& check, QWidget* control);
} // namespace DesignerWidgets
