#pragma once

#include <QByteArray>

// Texts as the engine's NOCASE collation sees them (the collation of every
// text column of our tables): UTF-8 bytes with the ASCII letters folded to
// lower case, compared byte by byte, a shorter text before a longer one
// that begins with it.
namespace DaoNoCase {

// The folded copy of a text: equal keys are equal texts under NOCASE, and
// keys compare as the texts do.
QByteArray Key(const char* text, int bytes);
// Negative, 0 or positive as a sorts before, with or after b.
int Compare(const char* a, int aBytes, const char* b, int bBytes);
inline int Compare(const QByteArray& a, const QByteArray& b)
{
    return Compare(a.constData(), int(a.size()), b.constData(), int(b.size()));
}

} // namespace DaoNoCase
