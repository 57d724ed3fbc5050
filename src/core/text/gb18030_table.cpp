#include "core/text/gb18030_table.h"

#include "core/text/gbk.h"

#include <QString>

#include <cstring>
#include <memory>

namespace {

constexpr char16_t kSurrogateFirst = 0xD800;
constexpr char16_t kSurrogateLast = 0xDFFF;

// A lead byte of GB18030's two- and four-byte sequences, and the second
// byte that tells a four-byte one.
bool IsLead(unsigned char b)
{
    return b >= 0x81 && b <= 0xFE;
}

bool IsFourByteSecond(unsigned char b)
{
    return b >= 0x30 && b <= 0x39;
}

bool IsTwoByteSecond(unsigned char b)
{
    return b >= 0x40 && b <= 0xFE && b != 0x7F;
}

// Each unit's bytes as the first bytes of a little-endian word; ASCII is
// its own byte. How many bytes count follows from the bytes themselves
// (ByteCount). Empty when the converter's answer does not split into one
// sequence per character, which would make the table untrustworthy.
struct Table
{
    quint32 bytes[0x10000];
};

std::unique_ptr<Table> Build()
{
    QString all;
    all.reserve(0x10000);
    for (char32_t c = 0x80; c <= 0xFFFF; ++c)
        if (c < kSurrogateFirst || c > kSurrogateLast)
            all.append(QChar(char16_t(c)));
    const QByteArray encoded = Gbk::Encode(all);
    auto table = std::make_unique<Table>();
    for (char16_t c = 0; c < 0x80; ++c)
        table->bytes[c] = c;
    const auto* p = reinterpret_cast<const unsigned char*>(encoded.constData());
    const auto* const end = p + encoded.size();
    for (const QChar ch : all) {
        if (end - p < 2 || !IsLead(p[0]))
            return nullptr;
        qsizetype n = 0;
        if (IsTwoByteSecond(p[1]))
            n = 2;
        else if (IsFourByteSecond(p[1]) && end - p >= 4)
            n = 4;
        else
            return nullptr;
        quint32 word = 0;
        for (qsizetype i = 0; i < n; ++i)
            word |= quint32(p[i]) << (8 * i);
        table->bytes[ch.unicode()] = word;
        p += n;
    }
    return p == end ? std::move(table) : nullptr;
}

const Table* TheTable()
{
    static const std::unique_ptr<Table> table = Build();
    return table.get();
}

// How many of a table word's bytes are the character's.
inline qsizetype ByteCount(char16_t unit, quint32 word)
{
    if (unit < 0x80)
        return 1;
    return IsFourByteSecond((word >> 8) & 0xFF) ? 4 : 2;
}

} // namespace

namespace Gb18030Table {

char* Encode(QStringView text, char* out)
{
    const Table* table = TheTable();
    if (!table)
        return nullptr;
    const char16_t* s = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = s[i];
        if (unit >= kSurrogateFirst && unit <= kSurrogateLast)
            return nullptr;
        const quint32 word = table->bytes[unit];
        // The little-endian word's bytes in their order, whole: the room
        // allows it, the count says how many stand.
        const unsigned char four[4] = {static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
                                       static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
        std::memcpy(out, four, 4);
        out += ByteCount(unit, word);
    }
    return out;
}

} // namespace Gb18030Table
