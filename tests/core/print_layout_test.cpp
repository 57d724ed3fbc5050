/*
 * Checks the arithmetic behind printing, with no printer or database involved: picking a paper for
 * a wanted size, reading a stored print field and splitting its text, and dividing a list into
 * rows, pages and columns. Paper sizes are in tenths of a millimetre, so A4 is 2100 by 2970. The
 * expected values are worked out by hand and fix the rounding and the limits.
 */
#include "core/print/list_page_model.h"
#include "core/print/list_print_set.h"
#include "core/print/paper_match.h"
#include "core/print/print_field.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {

const PaperSizeEntry kA4{9, 2100, 2970};
const PaperSizeEntry kA3{8, 2970, 4200};
const PaperSizeEntry kA5{11, 1480, 2100};
// This entry has no size of its own; when it is chosen, the result keeps the size asked for.
const PaperSizeEntry kUser{kUserDefinedPaper, 0, 0};
const PaperSizeEntry kWide{39, 3556, 2794};

TEST(PaperMatch, ThreePasses)
{
    // The passes run in order: a paper within 1 on both sides, then the user-defined entry, then
    // the first paper that is large enough. For 2000 by 2800 kWide is passed over, as its length
    // of 2794 is too short, and A3 is taken. If no paper covers both sides, one that covers the
    // width or the length will do. Without any match the index is -1 and the size stays as asked.
    struct Case {
        const char* what;
        QList<PaperSizeEntry> papers;
        int w, l;
        int index, outW, outL;
    } cases[] = {
        {"exact A4", {kA5, kA4, kA3}, 2100, 2970, 1, 2100, 2970},
        {"within 1 keeps the sides asked for", {kA5, kA4, kA3}, 2101, 2969, 1, 2101, 2969},
        {"2 off is no match: the third pass takes A4", {kA5, kA4}, 2102, 2970, 1, 2100, 2970},
        {"user-defined before the matching paper", {kA5, kUser, kA4}, 2600, 1650, 1, 2600, 1650},
        {"exact paper before the user-defined size", {kA4, kUser}, 2100, 2970, 0, 2100, 2970},
        {"first paper large enough both ways", {kA5, kWide, kA3}, 2000, 2800, 2, 2970, 4200},
        {"larger than every paper: first wide enough", {kA5, kA4, kWide}, 3000, 5000, 2, 3556, 2794},
        {"larger than every paper: first long enough", {kA5, kA4}, 5000, 2500, 1, 2100, 2970},
        {"nothing fits either way", {kA5}, 5000, 5000, -1, 5000, 5000},
        {"empty list", {}, 2100, 2970, -1, 2100, 2970},
    };
    for (const Case& c : cases) {
        const PaperMatch m = MatchPaperSize(c.papers, c.w, c.l);
        EXPECT_EQ(m.index, c.index) << c.what;
        EXPECT_EQ(m.width, c.outW) << c.what;
        EXPECT_EQ(m.length, c.outL) << c.what;
    }
}

TEST(PrintField, ReadsStoredValue)
{
    // The sixth number packs two values: 21 is print width 2 and underline 1, 30 is width 3
    // without underline. A number counts only if a blank follows it, and what is not read keeps
    // its default, such as height 16 and weight 400.
    struct Case {
        const char* value;
        int x, y, height, weight, italic, underline, printWidth;
        const char* face;
    } cases[] = {
        {"100 200 20 700 1 21 黑体", 100, 200, 20, 700, 1, 1, 2, "黑体"},
        // Blanks after a number are skipped; the face is what is left.
        {"100  200 20 700 0 30   楷体_GB2312", 100, 200, 20, 700, 0, 0, 3, "楷体_GB2312"},
        // No face: the sixth number has no blank after it and is not read.
        {"100 200 20 700 1 21", 100, 200, 20, 700, 1, 0, 0, "宋体"},
        // Two numbers: only x is read.
        {"100 200", 100, 0, 16, 400, 0, 0, 0, "宋体"},
        {"", 0, 0, 16, 400, 0, 0, 0, "宋体"},
        {"abc 5 ", 0, 5, 16, 400, 0, 0, 0, "宋体"},
    };
    for (const Case& c : cases) {
        CPrintField f;
        // Leftover text shows that SetFromRow clears it.
        f.m_sText = QStringLiteral("stale");
        f.SetFromRow(7, QStringLiteral("名称"), QString::fromUtf8(c.value));
        EXPECT_EQ(f.m_nNumber, 7);
        EXPECT_EQ(f.m_sName, QStringLiteral("名称"));
        EXPECT_TRUE(f.m_sText.isEmpty());
        EXPECT_EQ(f.m_nX, c.x) << c.value;
        EXPECT_EQ(f.m_nY, c.y) << c.value;
        EXPECT_EQ(f.m_nHeight, c.height) << c.value;
        EXPECT_EQ(f.m_nWeight, c.weight) << c.value;
        EXPECT_EQ(f.m_nItalic, c.italic) << c.value;
        EXPECT_EQ(f.m_nUnderline, c.underline) << c.value;
        EXPECT_EQ(f.m_nPrintWidth, c.printWidth) << c.value;
        EXPECT_EQ(f.m_sFace, QString::fromUtf8(c.face)) << c.value;
    }

    CPrintField f;
    f.m_nX = 12;
    f.m_nY = 34;
    f.m_nUnderline = 1;
    f.m_nPrintWidth = 2;
    f.m_sFace = QStringLiteral("仿宋_GB2312");
    // Writing packs the sixth number again: 2 * 10 + 1 = 21. Height and weight are the defaults of
    // a new field.
    EXPECT_EQ(f.ValueText(), QStringLiteral("12 34 16 400 0 21 仿宋_GB2312"));
}

TEST(PrintField, SplitLines)
{
    // The width counts bytes, two for a Chinese character, and 0 means no splitting. In width 5
    // "中efg" fills a line with 2 + 3 bytes. Width 1 is raised to 2 because such a character could
    // not fit in it. Numbers from 1000 print the name instead of the text, 999 does not.
    struct Case {
        int number;
        const char* name;
        const char* text;
        int width;
        QStringList lines;
    } cases[] = {
        {1, "", "abcdefghij", 0, {"abcdefghij"}},
        {1, "", "abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {1, "", "abcdefgh", 4, {"abcd", "efgh"}},
        // A two-byte character across bytes 5 and 6 stays whole: 4 bytes first.
        {1, "", "abcd中efghijklmnopqrstuvwxyz", 5, {"abcd", "中efg", "hijkl", "mnopq", "rstuv", "wxyz"}},
        {1, "", "中文", 5, {"中文"}},
        // Width 1 counts as 2.
        {1, "", "中文字", 1, {"中", "文", "字"}},
        {1, "", "", 3, {""}},
        // A user field prints its name.
        {1000, "自定义名", "text", 0, {"自定义名"}},
        {999, "name", "正文", 0, {"正文"}},
    };
    for (const Case& c : cases) {
        CPrintField f;
        f.m_nNumber = c.number;
        f.m_sName = QString::fromUtf8(c.name);
        f.m_sText = QString::fromUtf8(c.text);
        f.m_nPrintWidth = c.width;
        QStringList lines;
        EXPECT_EQ(f.SplitLines(lines), c.lines.size()) << c.text;
        EXPECT_EQ(lines, c.lines) << c.text;
    }
}

TEST(ListPage, RowsAndPages)
{
    const CListPrintSet set;
    // 2970 - 400 margins - 80 head - 80 foot - 120 title - 80 headings = 2210 -> 27 rows.
    EXPECT_EQ(ListPage::RowsPerPage(set, 1, 1), 27);
    // The last two arguments count head and foot lines. Without them 2970 - 400 - 120 - 80 = 2370
    // is left, which holds 29 rows of 80.
    EXPECT_EQ(ListPage::RowsPerPage(set, 0, 0), 29);
    CListPrintSet landscape;
    landscape.m_bLandscape = 1;
    EXPECT_EQ(ListPage::RowsPerPage(landscape, 0, 1), 17);  // 2100 - 680 = 1420
    // Exactly one row fits, then none.
    EXPECT_EQ(ListPage::RowsPerPage(1000, 200, 200, 0, 80, 0, 80, 120, 80), 5);
    // 560 - 400 margins - 80 headings leaves 80, exactly one row; one unit less leaves none.
    EXPECT_EQ(ListPage::RowsPerPage(560, 200, 200, 0, 80, 0, 80, 0, 80), 1);
    EXPECT_EQ(ListPage::RowsPerPage(559, 200, 200, 0, 80, 0, 80, 0, 80), 0);
    // Margins larger than the page give 0, not a negative count.
    EXPECT_EQ(ListPage::RowsPerPage(100, 200, 200, 0, 80, 0, 80, 0, 80), 0);
    // A row height of 0 must give 0 rather than a division by zero.
    EXPECT_EQ(ListPage::RowsPerPage(2970, 0, 0, 0, 0, 0, 0, 0, 0), 0);

    // An empty list still prints one page. Otherwise the count is rounded up: 27 rows at 26 need 2
    // pages.
    EXPECT_EQ(ListPage::PageCount(0, 26), 1);
    EXPECT_EQ(ListPage::PageCount(1, 26), 1);
    EXPECT_EQ(ListPage::PageCount(26, 26), 1);
    EXPECT_EQ(ListPage::PageCount(27, 26), 2);
    EXPECT_EQ(ListPage::PageCount(130, 26), 5);
}

TEST(ListPage, SpreadWidths)
{
    EXPECT_EQ(ListPage::SpreadWidths({100, 50, 50}, 1000), (QList<int>{500, 250, 250}));
    // Shares are rounded down, so the sum, here 999, can fall short of the total.
    EXPECT_EQ(ListPage::SpreadWidths({1, 1, 1}, 1000), (QList<int>{333, 333, 333}));
    // With a sum of 0 there is no proportion to follow, so the columns share equally; a single
    // zero column stays at 0.
    EXPECT_EQ(ListPage::SpreadWidths({0, 0}, 1000), (QList<int>{500, 500}));
    EXPECT_EQ(ListPage::SpreadWidths({0, 60}, 1000), (QList<int>{0, 1000}));
    EXPECT_TRUE(ListPage::SpreadWidths({}, 1000).isEmpty());
}

TEST(ListPage, PageNumbersAndLines)
{
    // %0 is the page and %1 the page count. "%%" gives one percent sign, and before anything else
    // the sign is dropped: "%2%0" becomes "2" followed by page 2.
    struct { const char* line; const char* out; } cases[] = {
        {"第 %0 页，共 %1 页", "第 2 页，共 5 页"},
        {"   第 %0/%1 页", "   第 2/5 页"},
        {"100%", "100"},
        {"50%% %x", "50% x"},
        {"%2%0", "22"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListPage::SubstitutePageNumbers(QString::fromUtf8(c.line), 2, 5), QString::fromUtf8(c.out)) << c.line;

    EXPECT_TRUE(ListPage::SplitLines(QString()).isEmpty());
    EXPECT_EQ(ListPage::SplitLines(QStringLiteral("a\r\nb")), (QStringList{"a", "b"}));
    // A break at the end starts no further line, while an empty line in the middle is kept.
    EXPECT_EQ(ListPage::SplitLines(QStringLiteral("a\r\n")), (QStringList{"a"}));
    EXPECT_EQ(ListPage::SplitLines(QStringLiteral("a\r\n\r\nb")), (QStringList{"a", "", "b"}));
}

TEST(ListPage, MarginWarning)
{
    // The margins are left, top, right, bottom, compared with ox across and oy down. A margin
    // equal to its limit is enough, and the message names the narrow sides in that same order.
    struct { int m[4]; int ox, oy; const char* text; } cases[] = {
        {{200, 200, 200, 200}, 50, 50, ""},
        {{50, 50, 50, 50}, 50, 50, ""},
        {{40, 30, 200, 200}, 50, 50, "左上边纸边距太小！"},
        {{200, 200, 40, 30}, 50, 50, "右下边纸边距太小！"},
        {{40, 200, 200, 200}, 50, 0, "左边纸边距太小！"},
        {{200, 40, 200, 40}, 0, 50, "上下边纸边距太小！"},
        {{0, 0, 0, 0}, 1, 1, "左上右下边纸边距太小！"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListPage::MarginWarning(c.m, c.ox, c.oy), QString::fromUtf8(c.text));
}

} // namespace
