#include "core/text/string_blocks.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <optional>

namespace {

QString Make(CStringBlocks& blocks, const QString& text, qsizetype room = 0)
{
    char16_t* at = blocks.Room(text.size() + room);
    std::memcpy(at, text.utf16(), size_t(text.size()) * sizeof(char16_t));
    return blocks.Take(text.size());
}

} // namespace

TEST(StringBlocks, StringsSideBySideStayApartWhenOneChanges)
{
    QStringList texts;
    {
        CStringBlocks blocks;
        for (const char* t : {"alpha", "", "项目", "beta", "gamma"})
            texts << Make(blocks, QString::fromUtf8(t), 4);
        // Terminated as any QString, each just past its characters.
        for (const QString& t : texts)
            EXPECT_EQ(t.utf16()[t.size()], u'\0');
        EXPECT_EQ(texts.at(1).constData() + 1, texts.at(2).constData());
        // Growing, writing in place and cutting one copy it out first.
        texts[0] += QStringLiteral("XYZ");
        texts[2][0] = u'x';
        texts[3].truncate(1);
        texts << Make(blocks, QStringLiteral("delta"));
    }
    EXPECT_EQ(texts, QStringList({QStringLiteral("alphaXYZ"), QString(""), QStringLiteral("x目"), QStringLiteral("b"),
                                  QStringLiteral("gamma"), QStringLiteral("delta")}));
    // A string left alone with its block may grow in it, having no one else's characters to meet.
    QString last = texts.takeLast();
    texts.clear();
    last.append(QStringLiteral("-and-more"));
    EXPECT_EQ(last, QStringLiteral("delta-and-more"));
}

TEST(StringBlocks, BlocksLastAsLongAsAStringInThem)
{
    std::optional<QString> kept, dropped, after;
    QString big;
    {
        CStringBlocks blocks;
        dropped = Make(blocks, QStringLiteral("dropped"));
        kept = Make(blocks, QStringLiteral("kept"));
        // A string gone while the block is still filled leaves it to the others.
        dropped.reset();
        after = Make(blocks, QStringLiteral("after"));
        // A text larger than a block takes one of its own; the next a new one.
        big = Make(blocks, QString(20000, u'b'));
        for (int i = 0; i < 5000; ++i)
            EXPECT_EQ(Make(blocks, QString::number(i)), QString::number(i));
    }
    EXPECT_EQ(*kept, QStringLiteral("kept"));
    EXPECT_EQ(*after, QStringLiteral("after"));
    EXPECT_EQ(big, QString(20000, u'b'));
    QString copy = *kept;
    kept.reset();
    after.reset();
    EXPECT_EQ(copy, QStringLiteral("kept"));
}
