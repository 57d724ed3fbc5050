/*
 * Compares texts and builds lookup keys without regard to the case of A to Z. Both use the same
 * folding, so they agree on which texts are equal. Other bytes, including those of UTF-8
 * sequences, stay unchanged.
 */
#include "core/db/dao_collation.h"

#include <algorithm>

namespace DaoNoCase {

namespace {
inline unsigned char Fold(char c)
{
    const auto u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u + ('a' - 'A')) : u;
}
} // namespace

QByteArray Key(const char* text, int bytes)
{
    QByteArray key(text, bytes);
    for (char& c : key)
        c = char(Fold(c));
    return key;
}

int Compare(const char* a, int aBytes, const char* b, int bBytes)
{
    const int n = std::min(aBytes, bBytes);
    for (int i = 0; i < n; ++i) {
        const int d = int(Fold(a[i])) - int(Fold(b[i]));
        if (d != 0)
            return d;
    }
    // When the common part is equal, the shorter text sorts first.
    return aBytes - bBytes;
}

} // namespace DaoNoCase
