#include "core/text/pinyin.h"

#include "core/text/gbk.h"

#include <iterator>

namespace {

struct Boundary
{
    unsigned char hi, lo;   // GB2312 code of the first character of the letter after
};

// 啊 笆 擦 搭 蛾 发 噶 哈 击 喀 垃 妈 拿 哦 啪 期 然 撒 塌 挖 昔 压 匝
constexpr Boundary kBoundaries[] = {
    {0xB0, 0xA1}, {0xB0, 0xCA}, {0xB2, 0xC1}, {0xB4, 0xEE}, {0xB6, 0xEA}, {0xB7, 0xA2},
    {0xB8, 0xC1}, {0xB9, 0xFE}, {0xBB, 0xF7}, {0xBF, 0xA6}, {0xC0, 0xAC}, {0xC2, 0xE8},
    {0xC4, 0xC3}, {0xC5, 0xB6}, {0xC5, 0xBE}, {0xC6, 0xDA}, {0xC8, 0xBB}, {0xC8, 0xF6},
    {0xCB, 0xFA}, {0xCD, 0xDA}, {0xCE, 0xF4}, {0xD1, 0xB9}, {0xD4, 0xD1},
};
constexpr char kLetters[] = "0ABCDEFGHJKLMNOPQRSTWXYZ";

// Initial of the character whose GBK bytes start `bytes`.
char InitialOfBytes(const QByteArray& bytes)
{
    const unsigned char b0 = bytes.size() > 0 ? static_cast<unsigned char>(bytes[0]) : 0;
    const unsigned char b1 = bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0;
    for (size_t k = 0; k < std::size(kBoundaries); ++k) {
        const Boundary& b = kBoundaries[k];
        // The text sorts below the one-character boundary when its first
        // two bytes do (a text equal to the boundary or longer is not below).
        if (b0 < b.hi || (b0 == b.hi && (bytes.size() < 2 || b1 < b.lo)))
            return kLetters[k];
    }
    return 'Z';
}

// GBK bytes of the character starting at i (a surrogate pair is one character).
QByteArray CharBytesAt(const QString& text, qsizetype i, qsizetype* units)
{
    *units = (text[i].isHighSurrogate() && i + 1 < text.size()) ? 2 : 1;
    return Gbk::Encode(QStringView(text).mid(i, *units));
}

} // namespace

char GetPinyinInitial(const QString& text)
{
    if (text.isEmpty())
        return '0';
    qsizetype units;
    return InitialOfBytes(CharBytesAt(text, 0, &units));
}

QString GetPinyinInitials(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype units;
        const QByteArray bytes = CharBytesAt(text, i, &units);
        if (bytes.size() >= 2) {
            const char c = InitialOfBytes(bytes);
            if (c >= 'A' && c <= 'Z')
                out += QLatin1Char(c);
        }
        i += units;
    }
    return out;
}
