#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// Texts are QString inside the program. Widths and cuts that the stored
// formats count in bytes use the GBK width of a text: one byte for ASCII,
// two for every other character. A cut never splits a character.
namespace Gbk {

// Width of one character (a surrogate pair counts as one character).
inline int CharWidth(char32_t c) { return c < 0x80 ? 1 : 2; }

// Width of a text in GBK bytes.
int Width(QStringView s);

// The longest head of s whose width is at most maxBytes, characters whole.
QString Left(QStringView s, int maxBytes);

// Number of QChar units of the longest head of s that fits into maxBytes.
qsizetype FitLength(QStringView s, int maxBytes);

// Conversion for files and clipboard texts exchanged in GBK: written and read
// as GB18030, its superset, so that no character is lost.
QByteArray Encode(QStringView s);
QString Decode(const QByteArray& bytes);

} // namespace Gbk
