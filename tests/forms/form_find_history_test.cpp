/*
 * Exercises CFormFindHistory on the fixture's database: adding search texts, loading them newest
 * first, and keeping the whole-match switch. Add reports whether the text was new, and each group
 * is loaded separately, so the tests check both the returned flag and the stored list.
 */
#include "forms/form_find_history.h"
#include "form_tools_fixture.h"

using FindHistoryTest = FormToolsTest;

TEST_F(FindHistoryTest, NewestFirstWithoutDuplicatesIgnoringCase)
{
    CFormFindHistory h(&db);
    EXPECT_TRUE(h.Add(CFormFindHistory::kFindGroup, QStringLiteral("abc")));
    EXPECT_TRUE(h.Add(CFormFindHistory::kFindGroup, QStringLiteral("螺丝")));
    // The same text, and one differing only in case, change nothing, not even the order.
    EXPECT_FALSE(h.Add(CFormFindHistory::kFindGroup, QStringLiteral("abc")));
    // The first spelling stays, as the loaded list below still has "abc".
    EXPECT_FALSE(h.Add(CFormFindHistory::kFindGroup, QStringLiteral("ABC")));
    EXPECT_EQ(h.Load(CFormFindHistory::kFindGroup), (QStringList{QStringLiteral("螺丝"), QStringLiteral("abc")}));
    // Each mode has its own history.
    EXPECT_TRUE(h.Add(CFormFindHistory::kReplaceFindGroup, QStringLiteral("abc")));
    EXPECT_EQ(h.Load(CFormFindHistory::kReplaceFindGroup), QStringList{QStringLiteral("abc")});
    EXPECT_TRUE(h.Load(CFormFindHistory::kReplaceWithGroup).isEmpty());
}

TEST_F(FindHistoryTest, KeepsTheFiftyOneNewest)
{
    CFormFindHistory h(&db);
    for (int i = 0; i < 60; ++i)
        h.Add(CFormFindHistory::kFindGroup, QStringLiteral("t%1").arg(i));
    const QStringList texts = h.Load(CFormFindHistory::kFindGroup);
    // Of t0 to t59 the nine oldest, t0 to t8, are gone. The assertion ends the test on a wrong
    // size, before first() and last() could touch an empty list.
    ASSERT_EQ(texts.size(), 51);
    EXPECT_EQ(texts.first(), QStringLiteral("t59"));
    EXPECT_EQ(texts.last(), QStringLiteral("t9"));
    // A dropped text counts as new again.
    EXPECT_TRUE(h.Add(CFormFindHistory::kFindGroup, QStringLiteral("t0")));
    // The returning text takes a place within the limit rather than extending the list.
    EXPECT_EQ(h.Load(CFormFindHistory::kFindGroup).size(), 51);
}

TEST_F(FindHistoryTest, QuotesAndWholeMatchSwitch)
{
    CFormFindHistory h(&db);
    // The quotes and the SQL inside must come back as plain text, character for character.
    const QString quoted = QStringLiteral("O'Neil'); DELETE FROM SysCsTab; --");
    EXPECT_TRUE(h.Add(CFormFindHistory::kReplaceWithGroup, quoted));
    EXPECT_EQ(h.Load(CFormFindHistory::kReplaceWithGroup), QStringList{quoted});

    EXPECT_FALSE(h.WholeMatch()); // no row yet
    h.StoreWholeMatch(true);
    EXPECT_TRUE(h.WholeMatch());
    h.StoreWholeMatch(false);
    EXPECT_FALSE(h.WholeMatch());
    // Two stores leave a single value, so the second replaced the first instead of adding to it.
    EXPECT_EQ(Values(CFormFindHistory::kWholeMatchGroup), QStringList{QStringLiteral("0")});

    // Without a database, adding reports false and loading gives an empty list.
    CFormFindHistory none(nullptr);
    EXPECT_FALSE(none.Add(CFormFindHistory::kFindGroup, QStringLiteral("x")));
    EXPECT_TRUE(none.Load(CFormFindHistory::kFindGroup).isEmpty());
}
