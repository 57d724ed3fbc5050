#include "report/editor/kvar_page_ink.h"

#include <QPoint>

#include <set>
#include <utility>

#include <gtest/gtest.h>

namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels PixelsOf(const QList<QRect>& rects)
{
    Pixels pixels;
    for (const QRect& r : rects) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x)
                pixels.insert({x, y});
        }
    }
    return pixels;
}

} // namespace

// Ink is found where a rectangle asked about shares a pixel with one noted,
// within a tile, across tiles and beyond the page's edges; a rectangle
// that only borders it is not.
TEST(KvarPageInk, ARectangleTouchesInkOnlyWhereTheyShareAPixel)
{
    CKvarPageInk ink(QSize(1000, 800));
    EXPECT_FALSE(ink.Touches(QRect(0, 0, 1000, 800)));
    ink.Note(QRect(100, 100, 50, 20));  // inside one tile
    ink.Note(QRect(200, 250, 400, 30)); // across tiles
    ink.Note(QRect(-40, 700, 80, 200)); // beyond the left and bottom edges
    ink.Note(QRect(300, 300, 0, 10));   // empty: nothing
    const struct
    {
        QRect asked;
        bool touches;
    } cases[] = {
        {QRect(149, 119, 5, 5), true},      // its last pixel
        {QRect(150, 100, 5, 5), false},     // right of it, bordering
        {QRect(100, 120, 50, 5), false},    // below it, bordering
        {QRect(590, 200, 20, 51), true},    // the second's top, in another tile
        {QRect(500, 280, 50, 50), false},   // below the second
        {QRect(-45, 850, 10, 10), true},    // beyond two edges
        {QRect(-30, 650, 50, 50), false},   // above the third, bordering
        {QRect(2000, 2000, 10, 10), false}, // far beyond the page
        {QRect(300, 300, 5, 5), false},     // where the empty one lies
    };
    for (const auto& c : cases)
        EXPECT_EQ(ink.Touches(c.asked), c.touches) << c.asked.x() << "," << c.asked.y();
    ink.Clear();
    EXPECT_TRUE(ink.IsEmpty());
    EXPECT_FALSE(ink.Touches(QRect(100, 100, 50, 20)));
}

// Merged rectangles cover the same pixels as those given, in fewer pieces
// where they lie in one row or one column and touch.
TEST(KvarPageInk, MergedRectanglesCoverTheSamePixels)
{
    const struct
    {
        const char* what;
        QList<QRect> rects;
        qsizetype merged;
    } cases[] = {
        {"a row of overlapping segments", {QRect(0, 0, 11, 3), QRect(8, 0, 11, 3), QRect(16, 0, 11, 3)}, 1},
        {"a row of bordering segments, out of order",
         {QRect(20, 5, 10, 2), QRect(0, 5, 10, 2), QRect(10, 5, 10, 2)},
         1},
        {"a gap between", {QRect(0, 0, 10, 2), QRect(11, 0, 10, 2)}, 2},
        {"other heights", {QRect(0, 0, 10, 2), QRect(10, 0, 10, 3)}, 2},
        {"a column", {QRect(4, 0, 2, 10), QRect(4, 9, 2, 10), QRect(4, 30, 2, 5), QRect(4, 19, 2, 11)}, 1},
        {"a grid's lines",
         {QRect(0, 0, 2, 12), QRect(0, 0, 12, 2), QRect(10, 0, 2, 12), QRect(10, 0, 12, 2), QRect(0, 10, 2, 12),
          QRect(0, 10, 12, 2), QRect(10, 10, 2, 12), QRect(10, 10, 12, 2)},
         4},
        {"empty ones", {QRect(0, 0, 0, 5), QRect(3, 3, 2, 2)}, 1},
    };
    for (const auto& c : cases) {
        const QList<QRect> merged = KvarMergedRects(c.rects);
        EXPECT_EQ(merged.size(), c.merged) << c.what;
        EXPECT_EQ(PixelsOf(merged), PixelsOf(c.rects)) << c.what;
    }
}

// One clip for many texts cuts each text's ink exactly as its own box
// would; boxes one above another join only where that shows no other ink.
TEST(KvarPageInk, AJoinedClipCutsEachTextAtItsBox)
{
    // A column of numbers whose last characters cross the boxes' right side.
    const auto column = [](int left, int top, int count) {
        QList<KvarBoxedInk> texts;
        for (int i = 0; i < count; ++i) {
            const QRect box(left, top + i * 30, 40, 20);
            texts.append({box, QRect(box.left() + 2, box.top() + 2, 45, 16)});
        }
        return texts;
    };
    QList<KvarBoxedInk> tall = column(0, 0, 3);
    tall[1].ink.setTop(tall[1].box.top() - 3); // its ink reaches above its box
    QList<KvarBoxedInk> intruded = column(0, 0, 3);
    intruded.append({QRect(60, 22, 20, 5), QRect(35, 22, 45, 5)}); // ink reaching into the gap
    const struct
    {
        const char* what;
        QList<KvarBoxedInk> texts;
        qsizetype rects;
    } cases[] = {
        {"a column", column(0, 0, 4), 1},
        {"two columns", column(0, 0, 3) + column(50, 0, 3), 2},
        {"a text whose ink crosses its box's top", tall, 3},
        {"another text's ink between the boxes", intruded, 4},
    };
    for (const auto& c : cases) {
        const QList<QRect> clip = KvarJoinedClip(c.texts);
        EXPECT_EQ(clip.size(), c.rects) << c.what;
        const Pixels shown = PixelsOf(clip);
        for (const KvarBoxedInk& t : c.texts) {
            const Pixels box = PixelsOf({t.box});
            for (const auto& pixel : PixelsOf({t.ink}))
                ASSERT_EQ(shown.count(pixel), box.count(pixel)) << c.what << " " << pixel.first << "," << pixel.second;
        }
    }
}
