// The browser's rules: where it starts, what opening does, what a paste
// does with each code, what follows a delete, and code segments.

#include "core/coded/catalogue_browse.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

using namespace CatalogueBrowse;

namespace {

// "source>target" per step, "!" before a refused one; "move:" or "copy:"
// first.
QString Describe(const PastePlan& plan)
{
    QStringList parts;
    for (const PasteStep& s : plan.steps)
        parts << (s.refused ? QStringLiteral("!") : QString()) + s.source + u'>' + s.target;
    return (plan.cut ? QStringLiteral("move:") : QStringLiteral("copy:")) + parts.join(u' ');
}

} // namespace

TEST(CatalogueBrowseTest, PastePlans)
{
    struct Case
    {
        const char* title;
        QStringList codes;
        bool cut;
        bool sameFile;
        bool canMove;
        const char* level;
        const char* expected;
    } cases[] = {
        {"copy at the top strips the source parent", {"01-2", "01-3"}, false, true, true, "", "copy:01-2>2 01-3>3"},
        {"copy under another group", {"01-2"}, false, true, true, "02", "copy:01-2>02-2"},
        {"top-level codes keep their whole code", {"03"}, false, true, true, "01", "copy:03>01-03"},
        {"a cut from another file is a copy", {"01"}, true, false, true, "02", "copy:01>02-01"},
        {"a cut that may not move is a copy", {"01"}, true, true, false, "02", "copy:01>02-01"},
        {"a cut into its own subgroup is refused, the others go on",
         {"01", "02"}, true, true, true, "01-1", "move:!01>01-1-01 02>01-1-02"},
        {"a cut into itself is refused", {"01"}, true, true, true, "01", "move:!01>01-01"},
        {"a cut back to the same place is refused", {"01-2"}, true, true, true, "01", "move:!01-2>01-2"},
        {"a cut to a group beginning with the same digits moves", {"01"}, true, true, true, "011", "move:01>011-01"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Describe(PlanPaste(c.codes, c.cut, c.sameFile, c.canMove, QString::fromLatin1(c.level))),
                  QString::fromLatin1(c.expected))
            << c.title;
}

TEST(CatalogueBrowseTest, StartOpenAndDelete)
{
    EXPECT_EQ(StartAt("01-2", kMaintain, true, true).level, "01");
    EXPECT_EQ(StartAt("01-2", kMaintain, true, true).selected, "01-2");
    // Picking a leaf: a group given is shown opened.
    EXPECT_EQ(StartAt("01", kPickLeaf, true, false).level, "01");
    EXPECT_EQ(StartAt("01", kPickLeaf, true, false).selected, "");
    EXPECT_EQ(StartAt("09-1", kMaintain, false, false).level, "");

    EXPECT_EQ(OpenEntry(kMaintain, false, true), OpenAction::Enter);
    EXPECT_EQ(OpenEntry(kMaintain, true, false), OpenAction::Nothing);
    EXPECT_EQ(OpenEntry(kPickLeaf, true, false), OpenAction::Accept);
    EXPECT_EQ(OpenEntry(kPickLeaf, false, true), OpenAction::Enter);
    EXPECT_EQ(OpenEntry(3, false, true), OpenAction::Accept);

    // All of a sublevel deleted: back up; else the noted row or the one before.
    EXPECT_TRUE(FollowDelete(0, 0, true, "01").levelUp);
    EXPECT_FALSE(FollowDelete(0, 0, true, "").levelUp);
    EXPECT_EQ(FollowDelete(4, 4, true, "").selectRow, 3);
    EXPECT_EQ(FollowDelete(1, 4, true, "").selectRow, 1);
    EXPECT_EQ(FollowDelete(1, 4, false, "").selectRow, -1);
}

TEST(CatalogueBrowseTest, Segments)
{
    EXPECT_EQ(NormalizeSegment("007"), "7");
    EXPECT_EQ(NormalizeSegment("0"), "0");
    EXPECT_EQ(NormalizeSegment(""), "0");
    EXPECT_EQ(NormalizeSegment("12x3"), "12");
    EXPECT_EQ(SegmentLength(true, "01-", "", 0), 11);
    // A change leaves room for the subtree's longest code.
    EXPECT_EQ(SegmentLength(false, "01-", "2", 10), 5);
}
