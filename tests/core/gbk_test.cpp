#include "core/text/gbk.h"
#include "core/text/gb18030_table.h"

#include <gtest/gtest.h>

TEST(Gbk, WidthCutAndCodec)
{
    const QString s = QStringLiteral("ab中国c");
    EXPECT_EQ(Gbk::Width(s), 7);
    EXPECT_EQ(Gbk::Left(s, 3), QStringLiteral("ab"));   // never half a character
    EXPECT_EQ(Gbk::Left(s, 4), QStringLiteral("ab中"));
    EXPECT_EQ(Gbk::Left(s, 100), s);
    const QByteArray b = Gbk::Encode(QStringLiteral("中"));
    EXPECT_EQ(b, QByteArray("\xD6\xD0"));
    EXPECT_EQ(Gbk::Decode(b), QStringLiteral("中"));
}

TEST(Gbk, CharactersOutsideGbkSurviveTheCodec)
{
    // GBK characters keep their GBK bytes; the others are written too.
    for (const QString& s : {QStringLiteral("䶮"), QStringLiteral("€"), QString::fromUcs4(U"\U00020000"),
                             QStringLiteral("ab中䶮c")}) {
        SCOPED_TRACE(s.toStdString());
        const QByteArray b = Gbk::Encode(s);
        EXPECT_FALSE(b.contains('?'));
        EXPECT_EQ(Gbk::Decode(b), s);
    }
    EXPECT_EQ(Gbk::Encode(QStringLiteral("ab中c")), QByteArray("ab\xD6\xD0" "c"));
}

TEST(Gb18030Table, GivesTheConvertersBytesForEveryCharacter)
{
    // Each character of the plane alone, then all of them in one text.
    QString all;
    char out[Gb18030Table::kMaxBytesPerUnit];
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QChar ch{char16_t(c)};
        all.append(ch);
        const char* end = Gb18030Table::Encode(QStringView(&ch, 1), out);
        ASSERT_NE(end, nullptr);
        ASSERT_EQ(QByteArray(out, end - out), Gbk::Encode(QStringView(&ch, 1))) << "U+" << std::hex << quint32(c);
    }
    QByteArray whole(Gb18030Table::kMaxBytesPerUnit * all.size(), '\0');
    const char* end = Gb18030Table::Encode(all, whole.data());
    ASSERT_NE(end, nullptr);
    whole.truncate(end - whole.constData());
    EXPECT_EQ(whole, Gbk::Encode(all));

    // A surrogate, paired or not, is left to the converter.
    for (const QString& s : {QString::fromUcs4(U"a\U00020000"), QString(QChar(0xD800)), QString(QChar(0xDC00))})
        EXPECT_EQ(Gb18030Table::Encode(s, whole.data()), nullptr);
}
