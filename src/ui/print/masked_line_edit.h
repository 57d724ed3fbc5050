#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// A line edit that refuses any text its input mask does not allow (see
// core/mask/input_mask.h), for the print settings dialogs.
QLineEdit* MakeMaskedLineEdit(const QString& mask, int limit, int limit2, int maxLength, QWidget* parent);
