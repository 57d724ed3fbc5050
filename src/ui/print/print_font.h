#pragma once

#include "core/sys/log_font.h"

#include <QFont>

// The font to draw a stored font description with, its character height
// given in device pixels (the caller converts the stored height, hundredths
// of an inch when printing). Weight 0 means normal.
QFont MakePrintFont(const LogFont& lf, int pixelHeight);
