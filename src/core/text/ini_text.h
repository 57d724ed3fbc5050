#pragma once

#include <QString>

// Reading of the INI-like interface files. Every blank of the text is
// ignored, so names and values come back without blanks.

// What follows the first "[name]" up to the next "[" or the end; empty when
// the heading does not occur.
QString GetIniSection(const QString& text, const QString& name);

// The value of the index-th (0-based) line "key=value" of a section text, up
// to the end of its line; empty when there are fewer such lines. A key is
// matched only at the start of a line, so "期间数=" is no line of "期间".
QString GetIniValue(const QString& section, const QString& key, int index = 0);
