/*
 * Checks the arithmetic that places a form's grid on the screen and on paper: column positions,
 * rows per page, page count, cell rectangles and hit testing. The fixture fills a page setup, a
 * layout and a screen surface with small round values, and a measurer with fixed character widths
 * makes the results independent of installed fonts. A test changes these inputs, builds a geometry
 * through Geo and compares it with positions worked out by hand. Screen results depend on the
 * client area, while paper results come from the page size, margins and scale.
 */
#include "core/pageset/page_set.h"
#include "core/print/text_measurer.h"
#include "forms/grid_geometry.h"
#include "forms/kv_doc.h"

#include <QSet>
#include <QStringList>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {
// Every character is 8 pixels wide in every font.
class FixedMetrics final : public ITextMeasurer
{
public:
    int TextWidth(const QString& text, const LogFont&) override { return 8 * int(text.size()); }
    // A font height may be negative, as in the topic and text fonts below; its size is the
    // absolute value.
    int TextHeight(const LogFont& font) override { return std::abs(font.lfHeight); }
};

class GridGeometryTest : public ::testing::Test
{
protected:
    // The tests' expected numbers are derived from these values, so changing one means working
    // them out again. Screen row pitches follow from font height plus spacing: 10 + 5 = 15 for
    // text rows, 12 + 5 = 17 for head rows.
    GridGeometryTest()
    {
        page.SetDefaults();
        page.Fonts[CPageSet::FontTopic].lfHeight = -20;
        page.Fonts[CPageSet::FontHead].lfHeight = 12;
        page.Fonts[CPageSet::FontText].lfHeight = -10;
        page.Fonts[CPageSet::FontTail].lfHeight = 12;
        page.PageRow = 25; // 5 pixels on the screen
        layout.left = 10;
        layout.top = 10;
        layout.right = 10;
        layout.bottom = 20;
        // Counted in characters. A column takes its characters plus one more, at 8 pixels each: 2,
        // 3 and 1 give at least 24, 32 and 16 pixels.
        layout.widths = {2, 3, 1};
        screen.trueClientWidth = 301;
        screen.trueClientHeight = 500;
        screen.vScrollWidth = 20;
        screen.hScrollHeight = 20;
    }

    // Builds a new geometry on each call, so a test changes page, layout or surface first and then
    // calls it again.
    CGridGeometry Geo(const CGridSurface& s) { return CGridGeometry(layout, page, metrics, s); }

    CPageSet page;
    CGridLayout layout;
    FixedMetrics metrics;
    CGridSurface screen;
};
} // namespace

// There is one position more than there are columns; the last is the right edge of the table. Here
// the columns get 24 + 60, 32 + 60 and 16 + 60 + 1 pixels, which leads from 18 to 102, 194 and
// 271.
TEST_F(GridGeometryTest, ScreenColumnsStretchWithTheRemainderToTheLastColumn)
{
    // Room 301 - 20 - 20 = 261, minimum table 8 + 24 + 32 + 16 = 80, extra
    // 181 = 3 x 60 + 1.
    EXPECT_EQ(Geo(screen).ColumnLefts(), QList<int>({18, 102, 194, 271}));
    EXPECT_EQ(Geo(screen).TableWidth(), 261);

    // Narrower than the minimum table: minimum widths and a scroll bar's
    // height less for the page.
    screen.trueClientWidth = 50;
    EXPECT_EQ(Geo(screen).ColumnLefts(), QList<int>({18, 42, 74, 90}));
    // The width is 10 + 80 + 10 = 100, wider than the client area of 50, and the height is 500 -
    // 20 = 480.
    EXPECT_EQ(Geo(screen).PageSize(), QSize(100, 480));

    // No client area: every position 0 and page (0, 0).
    screen.trueClientWidth = 0;
    EXPECT_EQ(Geo(screen).ColumnLefts(), QList<int>({0, 0, 0, 0}));
    EXPECT_EQ(Geo(screen).PageSize(), QSize(0, 0));
}

TEST_F(GridGeometryTest, ZeroColumnsPlaceOnlyTheLeftEdge)
{
    // Without columns only the first position is left: margin 10 plus one character of 8.
    layout.widths.clear();
    EXPECT_EQ(Geo(screen).ColumnLefts(), QList<int>({18}));
    CGridSurface paper;
    paper.printing = true;
    EXPECT_EQ(Geo(paper).ColumnLefts().size(), 1);
    // Spacing and text height of 0 still give a pitch of one pixel.
    page.PageRow = 0;
    page.Fonts[CPageSet::FontText].lfHeight = 0;
    EXPECT_GE(Geo(screen).RowsPerPage(), 0);
}

// A "T" is measured in the font of the area's region at the height it is
// drawn: the stored height on the screen, scaled by the font scale on paper.
TEST_F(GridGeometryTest, TWidthIsMeasuredInTheAreasFontAtItsDrawnHeight)
{
    class FontEcho final : public ITextMeasurer
    {
    public:
        // The width equals the font height for a single "T", so the result shows which height was
        // passed in. The stored -20 and -10 must arrive as positive heights, and on paper they
        // become 30 and 15 with the scale of 1.5.
        int TextWidth(const QString& text, const LogFont& font) override
        {
            faces << font.lfFaceName;
            return int(text.size()) * font.lfHeight;
        }
        int TextHeight(const LogFont& font) override { return font.lfHeight; }
        QStringList faces;
    } echo;
    page.Fonts[CPageSet::FontHead].lfFaceName = QStringLiteral("黑体");
    layout.fontScale = 1.5;
    CGridSurface paper;
    paper.printing = true;
    const struct
    {
        const QString& area;
        bool printing;
        int width;
    } cases[] = {{FormArea::kTopic, false, 20},    {FormArea::kHead, false, 12}, {FormArea::kText, false, 10},
                 {FormArea::kFormFoot, false, 10}, {FormArea::kFoot, false, 12}, {FormArea::kTopic, true, 30},
                 {FormArea::kText, true, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.area.toStdString() + (c.printing ? " on paper" : " on the screen"));
        EXPECT_EQ(CGridGeometry(layout, page, echo, c.printing ? paper : screen).TWidth(c.area), c.width);
    }
    // faces gains one entry per measurement, so index 1 is the second case, the head area,
    // provided the first case measures just once.
    EXPECT_EQ(echo.faces[1], QStringLiteral("黑体"));
}

// On paper, column widths are rounded down to multiples of 8 and the remainder is carried on. The
// second column leaves 4, which with the carried 5 makes 9, enough for 8 more pixels: 338 + 384 =
// 722.
TEST_F(GridGeometryTest, PrintedColumnsAreWholeTWidthsWithTheLastLineAtTheRightMargin)
{
    page.PageWidth = 2100;
    page.PageLeft = 100;
    page.PageRight = 100;
    layout.hScale = 0.5;
    CGridSurface paper;
    paper.printing = true;
    // Left 50, usable 950, 10 units: 285 -> 280 (carry 5), 380 -> 376 + 8
    // (carry 9 > 8), last line at 50 + 950.
    const QList<int> x = Geo(paper).ColumnLefts();
    EXPECT_EQ(x, QList<int>({58, 338, 722, 1000}));
    // The last column is left out: it takes whatever remains up to the right margin, here 278
    // pixels, which is no multiple of 8.
    for (int j = 0; j + 2 < x.size(); ++j)
        EXPECT_EQ((x[j + 1] - x[j]) % 8, 0);

    // Unprintable widths come off the margins and the page.
    paper.mx = 20;
    // Half of mx comes off the left margin, 50 - 10, while the page loses the whole of it, 1050 -
    // 20.
    EXPECT_EQ(Geo(paper).LeftMargin(), 40);
    EXPECT_EQ(Geo(paper).PageSize().width(), 1030);
}

TEST_F(GridGeometryTest, RowsPerPageAndVerticalPositions)
{
    // The 2 is the number of heading rows: they stand at 57 and 72, and the body starts at 87.
    layout.SetAreaCounts(100, 2, 1, 1, 1);
    screen.trueClientWidth = 1000;
    screen.scrollRow = 0;
    // Fixed 30 + 20 + 12 + 12 + 30 + 5 x 7 = 139; (500 - 139) / 15 = 24.
    CGridGeometry g = Geo(screen);
    EXPECT_EQ(g.RowsPerPage(), 24);
    EXPECT_EQ(g.RowTop(0, FormArea::kTopic), 15);
    EXPECT_EQ(g.RowTop(0, FormArea::kHead), 40);
    EXPECT_EQ(g.RowTop(1, FormArea::kFormHead), 72);
    EXPECT_EQ(g.RowTop(3, FormArea::kText), 132);
    // The totals row follows the 24 rows that fit on the page, not the 100 rows of the body, and
    // the foot comes one text row later.
    EXPECT_EQ(g.RowTop(0, FormArea::kFormFoot), 87 + 24 * 15);
    EXPECT_EQ(g.RowTop(0, FormArea::kFoot), 87 + 25 * 15);
    EXPECT_EQ(g.RowTop(0, QStringLiteral("NOSUCH")), 0);
    // A row's line runs 3 pixels above its text, half of the spacing of 5 rounded up.
    EXPECT_EQ(g.RowLineY(3, FormArea::kText), 129);

    // The body scrolls by whole rows; everything else stays.
    screen.scrollRow = 2;
    CGridGeometry s = Geo(screen);
    // Two rows of 15 pixels up: 132 - 30 = 102.
    EXPECT_EQ(s.RowTop(3, FormArea::kText), 102);
    EXPECT_EQ(s.RowTop(0, FormArea::kFormFoot), g.RowTop(0, FormArea::kFormFoot));

    // Too low for one row: none.
    screen.trueClientHeight = 150;
    // 150 - 139 leaves 11 pixels, less than one row of 15.
    EXPECT_EQ(Geo(screen).RowsPerPage(), 0);
}

TEST_F(GridGeometryTest, PageCount)
{
    page.PageLength = 2970;
    page.PageTop = page.PageBottom = 100;
    CGridSurface paper;
    paper.printing = true;
    layout.bodyRows = 1;
    // The limit is taken from the geometry itself, so the cases test only how rows are divided
    // into pages: rounded up, with one page even for an empty body.
    const int rows = Geo(paper).RowsPerPage();
    ASSERT_GT(rows, 1);
    const struct
    {
        int body;
        int pages;
    } cases[] = {{0, 1}, {1, 1}, {rows, 1}, {rows + 1, 2}, {3 * rows, 3}};
    for (const auto& c : cases) {
        layout.bodyRows = c.body;
        EXPECT_EQ(Geo(paper).PageCount(), c.pages) << c.body;
    }
    // The page is now shorter than its margins, so no body row fits; the count must be 0 instead
    // of a division by zero.
    page.PageLength = 10;
    layout.bodyRows = 5;
    EXPECT_EQ(Geo(paper).PageCount(), 0);
}

TEST_F(GridGeometryTest, CellRectanglesKeepClearOfTheTableFrame)
{
    layout.SetAreaCounts(10, 1, 0, 2, 2);
    // The field's start is in thousandths of the usable width and its length in characters: 500 of
    // 261 pixels gives 130, and 4 characters take 32 pixels.
    layout.SetAreaFields(FormArea::kHead, 1, {{500, 4}});
    layout.SetAreaFields(QStringLiteral("TAIL"), 0, {{0, 3}});
    screen.trueClientWidth = 301;
    CGridGeometry g = Geo(screen);
    const int sp1 = (5 + 1) / 2;

    const QRect body = g.CellRect(0, 1, FormArea::kText);
    EXPECT_EQ(body.left(), 102 - 3 + 1);
    EXPECT_EQ(body.right(), body.left() + (194 - 102 - 8) + 8 - 1);
    // Top and bottom are set so that body rows meet without gap or overlap: row 1 begins one pixel
    // below the bottom of row 0.
    EXPECT_EQ(body.top(), g.RowTop(0, FormArea::kText) - sp1 + 1);
    EXPECT_EQ(body.bottom(), g.RowTop(1, FormArea::kText) - sp1);

    // Usable width: page width (10 + 10 + 261) - 20 = 261; 500 -> 130.
    const QRect head = g.CellRect(1, 0, FormArea::kHead);
    EXPECT_EQ(head.left(), 10 + 130 - 3 + 1);
    EXPECT_EQ(head.right(), head.left() + 4 * 8 + 8 - 1);
    // Row 1 is the last head row, directly above the table, so its rectangle ends 2 pixels
    // earlier. The first foot row, below the table, starts 2 pixels later in the same way.
    EXPECT_EQ(head.bottom(), g.RowLineY(2, FormArea::kHead) - 2);
    const QRect foot = g.CellRect(0, 0, FormArea::kFoot);
    EXPECT_EQ(foot.top(), g.RowLineY(0, FormArea::kFoot) + 1 + 2);
}

TEST_F(GridGeometryTest, HitTestNamesTheCellOrTheLine)
{
    layout.SetAreaCounts(10, 1, 1, 1, 0);
    layout.SetAreaFields(FormArea::kHead, 0, {{0, 4}});
    screen.trueClientWidth = 301;
    CGridGeometry g = Geo(screen);
    // Three pixels below the top of the text is inside the cell and away from the row line.
    const int mid = g.RowTop(2, FormArea::kText) + 3;
    // The plain area name means the inside of a cell. H is added on a column line, V on a row line
    // and L to the left of the table. x = 120 lies in column 1, between 102 and 194, and y = 1 is
    // above everything drawn.
    const struct
    {
        int x;
        int y;
        const char* name;
        int row;
        int column;
    } cases[] = {
        {120, mid, "TEXT", 2, 1},
        {g.ColumnLineX(1), mid, "TEXTH", 2, 1},
        {5, mid, "TEXTL", 2, 0},
        {120, g.RowLineY(2, FormArea::kText), "TEXTV", 2, 1},
        {120, g.RowTop(0, FormArea::kFormHead) + 3, "FORMHEAD", 0, 1},
        {5, g.RowTop(0, FormArea::kFormHead) + 3, "FORMHEADL", 0, 0},
        {20, g.RowTop(0, FormArea::kHead) + 3, "HEAD", 0, 0},
        {120, 1, "OUTCLIENT", 0, 0},
    };
    for (const auto& c : cases) {
        const CGridHit hit = g.HitTest(c.x, c.y);
        EXPECT_EQ(hit.name, QString::fromLatin1(c.name)) << c.x << "," << c.y;
        // Row and column are compared only when the name is right, so a wrong area gives one
        // failure and not three.
        if (hit.name == QString::fromLatin1(c.name)) {
            EXPECT_EQ(hit.row, c.row) << c.name;
            EXPECT_EQ(hit.column, c.column) << c.name;
        }
    }
}

TEST_F(GridGeometryTest, AnAreaNamedByAnyCopyOfItsTextIsTheSameArea)
{
    layout.headRows = 2;
    layout.footRows = 1;
    layout.totalsRows = 1;
    layout.headingRows = 1;
    layout.bodyRows = 40;
    layout.SetAreaFields(FormArea::kHead, 1, {{100, 4}});
    layout.SetAreaFields(FormArea::kFoot, 0, {{300, 2}});
    const CGridGeometry g = Geo(screen);
    const struct
    {
        QString area;
        int font;
        int row;
    } cases[] = {
        {FormArea::kTopic, CPageSet::FontTopic, 0}, {FormArea::kHead, CPageSet::FontHead, 1},
        {FormArea::kFormHead, CPageSet::FontText, 0}, {FormArea::kText, CPageSet::FontText, 3},
        {FormArea::kFormFoot, CPageSet::FontText, 0}, {FormArea::kFoot, CPageSet::FontTail, 0},
        {QStringLiteral("TAIL"), CPageSet::FontTail, 0}, {QStringLiteral("NONE"), CPageSet::FontTail, 0},
    };
    QSet<int> tops;
    for (const auto& c : cases) {
        // The same text in storage of its own, as a stored layout gives it.
        const QString copy(c.area.constData(), c.area.size());
        // QString copies normally share their storage. Building from the characters and the length
        // makes a separate buffer, so a geometry that compared addresses instead of text would
        // fail the checks below.
        ASSERT_NE(copy.constData(), c.area.constData());
        SCOPED_TRACE(c.area.toStdString());
        EXPECT_EQ(CGridGeometry::FontIndex(c.area), c.font);
        EXPECT_EQ(CGridGeometry::FontIndex(copy), c.font);
        EXPECT_EQ(g.FontHeight(copy), g.FontHeight(c.area));
        EXPECT_EQ(g.RowTop(c.row, copy), g.RowTop(c.row, c.area));
        EXPECT_EQ(g.CellRect(c.row, 0, copy), g.CellRect(c.row, 0, c.area));
        EXPECT_EQ(g.FieldLeft(0, copy, c.row, true), g.FieldLeft(0, c.area, c.row, true));
        tops.insert(g.RowTop(c.row, c.area));
    }
    // Each named area has a place of its own; an unknown one has none.
    EXPECT_EQ(g.RowTop(0, QStringLiteral("NONE")), 0);
    // Eight cases give seven different tops: "NONE" counts with its 0, and "TAIL" adds no place of
    // its own.
    EXPECT_EQ(tops.size(), 7);
}
