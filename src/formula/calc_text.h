#pragma once

#include <QString>
#include <QStringView>

// Text helpers of the built-in functions. Byte counts are GBK widths (one
// byte for ASCII, two for every other character); a cut keeps characters
// whole.
namespace CalcText {

// The characters that lie wholly within the byte range [start, start + count)
// of the text; a negative count means "to the end". A negative start counts
// as 0.
QString MidBytes(QStringView text, int start, int count);
// The first count bytes (empty for a negative count).
QString LeftBytes(QStringView text, int count);
// The last count bytes (empty for a negative count).
QString RightBytes(QStringView text, int count);

// Compares the GBK bytes of two texts as unsigned bytes; a prefix sorts
// first. Negative, zero or positive.
int CompareBytes(const QString& a, const QString& b);

} // namespace CalcText
