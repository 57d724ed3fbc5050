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
