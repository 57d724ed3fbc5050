#include "core/archive/table_dump_reader.h"
#include "core/text/gbk_pairs.h"
#include "core/text/text_helpers.h"

#include <QList>
#include <QStringDecoder>

#include <gtest/gtest.h>

namespace {

// What the converter makes of a text, or nothing when the table must leave
// it to the converter.
QString Table(const QByteArray& bytes)
{
    QString out(bytes.size(), Qt::Uninitialized);
    const qsizetype n = GbkPairs::Decode(bytes, reinterpret_cast<char16_t*>(out.data()));
    return n < 0 ? QStringLiteral("<converter>") : out.left(n);
}

QString Converter(const QByteArray& bytes)
{
    QStringDecoder decoder("GB18030");
    return decoder.decode(bytes);
}

} // namespace

TEST(GbkPairs, EveryTwoByteCharacterDecodesAsTheConverterDecodesIt)
{
    int decoded = 0;
    for (int lead = 0x81; lead <= 0xFE; ++lead) {
        for (int trail = 0x40; trail <= 0xFE; ++trail) {
            // Between ASCII, as a cell text holds it, across the eight-byte
            // steps the ASCII takes.
            const QByteArray bytes = QByteArray("#ch(\"1") + char(lead) + char(trail) + "\",\"2\")+B3";
            const QString table = Table(bytes);
            if (table == u"<converter>")
                continue;
            ++decoded;
            ASSERT_EQ(table, Converter(bytes)) << std::hex << lead << " " << trail;
        }
    }
    // All but the trail 0x7F, which no character has.
    EXPECT_EQ(decoded, 126 * 190);
}

TEST(GbkPairs, OtherBytesAreLeftToTheConverter)
{
    EXPECT_EQ(Table(QByteArray("plain 1.5\x01\x1bG")), QStringLiteral("plain 1.5\x01\x1bG"));
    EXPECT_EQ(Table(QByteArray()), QString());
    EXPECT_EQ(Table("\xD6\xD0\xB9\xFA"), QStringLiteral("中国"));
    for (const QByteArray& other : {QByteArray("\x81\x30\x81\x30"),   // four bytes
                                    QByteArray("\x95\x32\x82\x36"),   // four bytes, beyond the first plane
                                    QByteArray("ab\xD6"),             // cut
                                    QByteArray("\x81\x30"),           // cut four bytes
                                    QByteArray("\x80" "a"), QByteArray("\xFF" "a"), QByteArray("\xD6\x7F"),
                                    QByteArray("\xD6\xFF"), QByteArray("\xD6\x20")})
        EXPECT_EQ(Table(other), u"<converter>") << other.toHex().constData();
}

TEST(GbkPairs, TheReaderDecodesTextsAsOneConverterWould)
{
    // Texts in file order through one converter, a last half two-byte
    // character dropped: a cut four-byte character is held over into the
    // next text, so a text after it that the table could decode must not
    // be.
    const QList<QByteArray> runs[] = {
        {"\xD6\xD0", "abc", "\xB9\xFA" "1", "\xD6\xD0\xB9"},
        {"\xD6\xD0", "\x81\x30", "\x81\x30", "\xD6\xD0", "x", "\xB9\xFA"},
        {"\x81\x30", "x", "\xD6\xD0"},
        {"\x95\x32\x82\x36", "\xD6\xD0"},
        {"\xD6\x20", "\xD6\xD0"},
    };
    for (const auto& texts : runs) {
        QByteArray all;
        for (const QByteArray& t : texts)
            all += t;
        for (const qsizetype room : {0, 5}) {
            CTableDumpReader reader(all.constData(), all.size());
            QStringDecoder converter("GB18030");
            for (const QByteArray& t : texts) {
                bool ascii = true;
                for (char c : t)
                    ascii = ascii && static_cast<unsigned char>(c) < 0x80;
                const QString expected =
                    ascii ? QString::fromLatin1(t) : QString(converter.decode(DropTrailingLeadByte(t)));
                EXPECT_EQ(reader.DecodeText(t, room), expected) << t.toHex().constData() << " room " << room;
            }
        }
    }
}
