#include "core/text/gbk.h"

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
