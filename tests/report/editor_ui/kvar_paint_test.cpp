/*
 * Paints small sheets with CKvarScreenPainter and checks the outcome by the recorded text runs and
 * fills or by pixels of the image. ProbeCanvas stands between the painter and the image: it notes
 * calls, passes fills and dotted lines on to the Qt canvas, and measures with FixedMeasurer, so
 * that expected positions can be worked out by hand. Painted does a whole painting in its
 * constructor and keeps the image and the records for the test to read. Tests of the current cell
 * under the editor build their own canvas, because they pass true as Paint's last argument where
 * Painted passes false.
 */
#include "../editor/editor_fixture.h"

#include "report/editor/kvar_screen_painter.h"
#include "report/editor_ui/kvar_qt_canvas.h"
#include "ui/sys/colours.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// In the cell texts below, the escape character opens an inline code: G for weight 700, H for 400,
// P with a number for the height. The separator kFs ends that number, so that digits of the text
// itself cannot run into it.
const QString kEsc(QChar(0x1b));
const QString kFs(QChar(0x1c));

// Draws on an image and records the text runs it was asked to draw.
class ProbeCanvas final : public IKvarCanvas
{
public:
    explicit ProbeCanvas(QPainter& painter) : m_qt(painter) {}

    struct Run
    {
        QPoint bottomLeft;
        QString text;
        LogFont font;
        QRect clip;
    };
    QList<Run> runs;
    int measured = 0; // texts measured

    int TextWidth(const QString& text, const LogFont& font) override
    {
        // Counts only the painter's own requests. DrawRun asks m_fixed directly, so the probe's
        // drawing does not raise the count.
        ++measured;
        return m_fixed.TextWidth(text, font);
    }
    int TextHeight(const LogFont& font) override { return m_fixed.TextHeight(font); }
    ColorRef System(SysColour which) override { return m_qt.System(which); }
    ColorRef Inverse(ColorRef colour) override { return m_qt.Inverse(colour); }
    QList<QRect> fills;
    void FillRect(const QRect& rect, ColorRef colour) override
    {
        fills.append(rect);
        m_qt.FillRect(rect, colour);
    }
    void DrawRun(QPoint bottomLeft, const QString& text, int, const LogFont& font, ColorRef, ColorRef back,
                 const QRect& clip) override
    {
        runs.append({bottomLeft, text, font, clip});
        // Only the run's background is drawn, never its characters, so black pixels in the tests
        // come from lines and not from text. The box goes straight to m_qt and stays out of fills,
        // which holds just the painter's own FillRect calls. The point is the bottom left, hence
        // the height is subtracted: a run 16 high with its bottom at 45 fills from 29.
        m_qt.FillRect(
            QRect(bottomLeft.x(), bottomLeft.y() - font.lfHeight, m_fixed.TextWidth(text, font), font.lfHeight)
                .intersected(clip),
            back);
    }
    // Centred texts leave neither pixels nor records, so runs holds only what came through
    // DrawRun.
    void DrawCentredText(const QRect&, int, int, const QString&, const LogFont&, ColorRef) override {}
    void DrawDottedLine(QPoint a, QPoint b, int width, ColorRef colour) override
    {
        m_qt.DrawDottedLine(a, b, width, colour);
    }

private:
    CKvarQtCanvas m_qt;
    FixedMeasurer m_fixed;
};

// A painted pane of 600 x 400 (first column and row as given).
struct Painted
{
    // The first column and row are set before the pane is taken, because its scroll position
    // follows from them. The QPainter ends with this constructor, so afterwards the canvas serves
    // only for its records and must not be drawn on.
    Painted(CKvarData sheet, int firstColumn = 0, int firstRow = 0) : f(std::move(sheet))
    {
        f.editor->SetFirstColumn(0, firstColumn);
        f.editor->SetFirstRow(0, firstRow);
        // A colour the sheet does not use, so a pixel the painter never reached can be told from a
        // painted one.
        image.fill(Qt::magenta);
        QPainter painter(&image);
        const CKvarPaneGeometry pane = f.Pane();
        // The painter works in logical positions; this shift brings the scrolled part to the
        // image's origin, and At subtracts the same amount when it reads a pixel.
        painter.translate(-pane.ScrollPosition());
        canvas = std::make_unique<ProbeCanvas>(painter);
        CKvarScreenPainter(f.doc, pane, *canvas).Paint(QRect(pane.ScrollPosition(), f.client), false);
    }
    // A pixel by logical position.
    QColor At(QPoint logical) { return image.pixelColor(logical - f.Pane().ScrollPosition()); }
    // Matches the whole text of a run, in drawing order. A text that was split into several runs
    // is not found under its full wording.
    QList<ProbeCanvas::Run> RunsOf(const QString& text) const
    {
        QList<ProbeCanvas::Run> out;
        for (const auto& r : canvas->runs)
            if (r.text == text)
                out.append(r);
        return out;
    }

    EditorFixture f;
    QImage image{600, 400, QImage::Format_RGB32};
    std::unique_ptr<ProbeCanvas> canvas;
};

CKvarData Sheet()
{
    CKvarData d = GridSheet(6, 6);
    d.arLineColor = QList<KvarPair>(d.PointCount(), KvarPair{0, 0}); // black lines
    // The current cell is put in the far corner, away from the cells the tests look at; tests
    // about the current cell move it.
    d.ptCurCell = {5, 5};
    return d;
}

void SetText(CKvarData& d, int column, int row, const QString& text)
{
    d.arText[d.CellIndex(column, row)] = Cell({text, QString(), QString()});
}

// Each cell of the span carries the same start and end, so the span can be recognised from any of
// its cells, even when the first one is scrolled out of view.
void SpanColumns(CKvarData& d, int first, int last, int row, int code)
{
    for (int c = first; c <= last; ++c) {
        const int i = d.CellIndex(c, row);
        d.arAlign[i] = {code, 0};
        d.arSpanStart[i] = {first, row};
        d.arSpanEnd[i] = {last, row};
    }
}

} // namespace

// Cells 94 x 30 from (30, 20): column c starts at 30 + 94c, row r at 20 + 30r.
TEST(KvarPaint, AColumnSpanShowsItsTextOnceCentredWithoutInnerLines)
{
    CKvarData sheet = Sheet();
    SpanColumns(sheet, 1, 3, 0, 6);
    SetText(sheet, 1, 0, QStringLiteral("合计"));
    const int spanLeft = 30 + 94;
    const int spanWidth = 3 * 94;
    // The text area is the span less 5 pixels on either side, and the two characters take 16 each:
    // 124 + 5 + (282 - 10 - 32) / 2 = 249.
    const int expectedX = spanLeft + 5 + (spanWidth - 10 - 32) / 2;
    // With column 2 shown first, the cell that holds the text is out of view, and the rest of the
    // span must still show it at the same place.
    for (int first : {0, 2}) {
        Painted p(sheet, first);
        const auto runs = p.RunsOf(QStringLiteral("合计"));
        // Without this the loop over the runs would pass when nothing was drawn. More than one run
        // is allowed, as long as they all lie at the same x.
        ASSERT_FALSE(runs.isEmpty()) << first;
        // Zero in the full view; when scrolled, it is the distance by which the pane has moved
        // column 1 from 124.
        const int shift = p.f.Pane().CellOrigin(1, 0).x() - spanLeft;
        for (const auto& r : runs)
            EXPECT_EQ(r.bottomLeft.x(), expectedX + shift) << first;
        // No line between C and D inside the span, but one at B's left edge
        // (in the full view) and below the row.
        const QPoint cd = p.f.Pane().CellOrigin(3, 0) + QPoint(0, 8);
        EXPECT_NE(p.At(cd), QColor(Qt::black)) << first;
        EXPECT_EQ(p.At(p.f.Pane().CellOrigin(3, 1) + QPoint(10, 0)), QColor(Qt::black)) << first;
        // The column headers' bottom line above the span stays.
        for (int c = std::max(first, 1); c <= 3; ++c)
            EXPECT_EQ(p.At(p.f.Pane().CellOrigin(c, 0) + QPoint(40, -1)), QColor(Qt::black)) << first << c;
    }
}

// Each cell of a span paints only itself: the cell after the one where a
// short text ends does not fill back over its neighbour (and the lines
// drawn there).
TEST(KvarPaint, EachCellOfASpanFillsOnlyItself)
{
    CKvarData sheet = Sheet();
    SpanColumns(sheet, 1, 4, 0, 6);
    SetText(sheet, 1, 0, QStringLiteral("合计"));
    Painted p(sheet);
    const QRect row0(QPoint(30, 20), QSize(600, 30));
    for (const QRect& fill : p.canvas->fills) {
        if (fill.intersects(row0) && fill.left() > 30 + 94) {
            // One cell's 94 pixels and 3 more are allowed. A fill reaching over two cells would be
            // 188 wide and fail.
            EXPECT_LE(fill.width(), 94 + 3) << fill.x() << "," << fill.y();
        }
    }
}

// Unlike a column span, whose text sits in its first cell, each row here keeps its own text, and
// all three must appear from top to bottom in row order.
TEST(KvarPaint, ARowSpanStacksTheTextsOfItsRowsEvenly)
{
    CKvarData sheet = Sheet();
    for (int r = 0; r < 3; ++r) {
        const int i = sheet.CellIndex(0, r);
        sheet.arAlign[i] = {0, 4};
        sheet.arSpanStart[i] = {0, 0};
        sheet.arSpanEnd[i] = {0, 2};
    }
    SetText(sheet, 0, 0, QStringLiteral("一"));
    SetText(sheet, 0, 1, QStringLiteral("二"));
    SetText(sheet, 0, 2, QStringLiteral("三"));
    Painted p(sheet);
    const auto one = p.RunsOf(QStringLiteral("一"));
    const auto two = p.RunsOf(QStringLiteral("二"));
    const auto three = p.RunsOf(QStringLiteral("三"));
    ASSERT_FALSE(one.isEmpty());
    ASSERT_FALSE(two.isEmpty());
    ASSERT_FALSE(three.isEmpty());
    const int a = one[0].bottomLeft.y();
    const int b = two[0].bottomLeft.y();
    const int c = three[0].bottomLeft.y();
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
    // The steps between the texts may differ by one pixel, for rounding.
    EXPECT_NEAR(b - a, c - b, 1);
    // The recorded y is the text's bottom, so 16 comes off to get its top; 3 pixels of play are
    // left above the span.
    EXPECT_GE(a - 16, 20 - 3); // inside the span's 90 pixels
    EXPECT_LE(c, 20 + 90);
}

TEST(KvarPaint, InlineCodesSetWeightAndZoomedHeight)
{
    CKvarData sheet = Sheet();
    SetText(sheet, 0, 0, kEsc + QStringLiteral("G粗") + kEsc + QStringLiteral("H细"));
    SetText(sheet, 1, 0, kEsc + QStringLiteral("P24") + kFs + QStringLiteral("高"));
    {
        Painted p(sheet);
        ASSERT_EQ(p.RunsOf(QStringLiteral("粗")).size(), 1);
        EXPECT_EQ(p.RunsOf(QStringLiteral("粗"))[0].font.lfWeight, 700);
        EXPECT_EQ(p.RunsOf(QStringLiteral("细"))[0].font.lfWeight, 400);
    }
    // The zoom is a percentage and applies to heights from inline codes too: 24 at 50 gives 12.
    sheet.nScrFact = 50;
    Painted p(sheet);
    ASSERT_EQ(p.RunsOf(QStringLiteral("高")).size(), 1);
    EXPECT_EQ(p.RunsOf(QStringLiteral("高"))[0].font.lfHeight, 12);
    // Stored heights far outside draw within 1 .. 500 pixels.
    SetText(sheet, 1, 0,
            kEsc + QStringLiteral("P0") + kFs + QStringLiteral("小") + kEsc + QStringLiteral("P99999") + kFs
                + QStringLiteral("大"));
    // The zoom of 50 still holds here, so 99999 would come to about 50000 and is cut to 500, while
    // 0 is raised to 1.
    Painted q(sheet);
    EXPECT_EQ(q.RunsOf(QStringLiteral("小"))[0].font.lfHeight, 1);
    EXPECT_EQ(q.RunsOf(QStringLiteral("大"))[0].font.lfHeight, 500);
}

TEST(KvarPaint, DistributedTextHasEqualGaps)
{
    CKvarData sheet = Sheet();
    sheet.arColWidth[0] = 400; // 151 pixels
    sheet.arAlign[0] = {3, 0};
    SetText(sheet, 0, 0, QStringLiteral("甲乙丙"));
    Painted p(sheet);
    const auto a = p.RunsOf(QStringLiteral("甲"));
    const auto b = p.RunsOf(QStringLiteral("乙"));
    const auto c = p.RunsOf(QStringLiteral("丙"));
    ASSERT_EQ(a.size(), 1);
    ASSERT_EQ(b.size(), 1);
    ASSERT_EQ(c.size(), 1);
    const int left = 30 + 5;
    const int right = 30 + 151 - 5;
    // The inner width is 176 - 35 = 141 pixels, and three characters of 16 leave 93 for four gaps:
    // 23 each with 1 over, which falls to the last gap. That is why g3 alone is compared with a
    // tolerance.
    const int g0 = a[0].bottomLeft.x() - left;
    const int g1 = b[0].bottomLeft.x() - (a[0].bottomLeft.x() + 16);
    const int g2 = c[0].bottomLeft.x() - (b[0].bottomLeft.x() + 16);
    const int g3 = right - (c[0].bottomLeft.x() + 16);
    EXPECT_GT(g0, 0);
    EXPECT_EQ(g0, g1);
    EXPECT_EQ(g1, g2);
    EXPECT_NEAR(g3, g2, 3); // what the division leaves over
}

// Placing a text measures it; drawing it there measures nothing again.
TEST(KvarPaint, EachRunIsMeasuredOnceWhetherPlacedLeftRightOrDistributed)
{
    CKvarData sheet = Sheet();
    sheet.arColWidth[0] = 400;
    sheet.arAlign[0] = {3, 0};
    sheet.arAlign[sheet.CellIndex(1, 0)] = {1, 0};
    SetText(sheet, 0, 0, QStringLiteral("甲乙丙"));
    SetText(sheet, 1, 0, QStringLiteral("12.50"));
    SetText(sheet, 2, 0, QStringLiteral("左") + kEsc + QStringLiteral("G右"));
    Painted p(sheet);
    // The distributed text gives a run for each of its three characters, the right-aligned number
    // gives one, and the inline code splits the third text in two.
    EXPECT_EQ(p.canvas->runs.size(), 3 + 1 + 2);
    EXPECT_EQ(p.canvas->measured, p.canvas->runs.size());
}

TEST(KvarPaint, AThickLeftEdgeIsThreePixelsButOneAtTheFirstShownColumn)
{
    CKvarData sheet = Sheet();
    // Line styles belong to grid points, not cells. The first value of the pair governs the
    // vertical line going down from the point, so the edge tested is the left one of column 2 in
    // row 2.
    sheet.arLineStyle[sheet.PointIndex(2, 2)] = {2, 1};
    sheet.arLineStyle[sheet.PointIndex(0, 2)] = {2, 1};
    Painted p(sheet);
    // The middle of row 2, clear of the horizontal lines. With x at 218, the thick line must cover
    // 217 to 219 and leave 216 and 220 white.
    const int y = 20 + 30 * 2 + 15;
    const int x = 30 + 94 * 2;
    EXPECT_EQ(p.At({x - 2, y}), QColor(Qt::white));
    EXPECT_EQ(p.At({x - 1, y}), QColor(Qt::black));
    EXPECT_EQ(p.At({x, y}), QColor(Qt::black));
    EXPECT_EQ(p.At({x + 1, y}), QColor(Qt::black));
    EXPECT_EQ(p.At({x + 2, y}), QColor(Qt::white));
    // Column A touches the row header: one pixel.
    EXPECT_EQ(p.At({30, y}), QColor(Qt::black));
    EXPECT_NE(p.At({31, y}), QColor(Qt::black));
}

TEST(KvarPaint, PageCharactersVanishOnTheScreen)
{
    CKvarData sheet = Sheet();
    // The number is a character code, not the digits 2 and 0. The character must go without
    // splitting the text, so a single run is expected.
    SetText(sheet, 0, 0, QStringLiteral("第") + QChar(20) + QStringLiteral("页"));
    Painted p(sheet);
    EXPECT_EQ(p.RunsOf(QStringLiteral("第页")).size(), 1);
}

TEST(KvarPaint, SelectedCellsInvert)
{
    CKvarData sheet = Sheet();
    sheet.nSelMode = 2;
    sheet.rectSel = {1, 1, 2, 2};
    Painted p(sheet);
    const QColor inverted = ToQColor(InverseStandardColour(0xFFFFFF, false));
    // The first point lies in cell (1, 1), inside the selection; the second is in the same row but
    // in column 3, just beyond it.
    EXPECT_EQ(p.At({30 + 94 + 40, 20 + 30 + 15}), inverted);
    EXPECT_EQ(p.At({30 + 94 * 3 + 40, 20 + 30 + 15}), QColor(Qt::white));
}

TEST(KvarPaint, TheCurrentCellShowsItsEditedPartLeftAligned)
{
    CKvarData sheet = Sheet();
    sheet.ptCurCell = {1, 1};
    sheet.arAlign[sheet.CellIndex(1, 1)] = {1, 0}; // right
    sheet.arText[sheet.CellIndex(1, 1)] = Cell({QStringLiteral("100"), QStringLiteral("a1+b1"), QString()});
    EditorFixture f(sheet);
    f.doc.SetEditState(1);
    // The image is not filled first, since only the recorded runs are read.
    QImage image(600, 400, QImage::Format_RGB32);
    QPainter painter(&image);
    ProbeCanvas canvas(painter);
    const CKvarPaneGeometry pane = f.Pane();
    CKvarScreenPainter(f.doc, pane, canvas).Paint(QRect(QPoint(0, 0), f.client), true);
    // Guards against a pass without any matching run, in which case the position would never be
    // compared.
    bool found = false;
    for (const auto& r : canvas.runs)
        if (r.text == QStringLiteral("a1+b1")) {
            found = true;
            // The edited text starts 3 pixels into the cell, at 127, although the cell itself is
            // right-aligned.
            EXPECT_EQ(r.bottomLeft.x(), 30 + 94 + 3);
        }
    EXPECT_TRUE(found);
}

// A current cell whose edited part is empty shows its mother text under the
// empty editor, as it shows it when it is not current; a typed part stands
// in its place.
TEST(KvarPaint, AnEmptyEditorLeavesTheMotherTextInSight)
{
    // The edit state is the index of the part being edited: 1 picks the second, 3 the fourth. A
    // list too short to have that part counts as an empty one, as in the first case, and the first
    // part shows instead.
    const struct
    {
        int state;
        QStringList parts;
        QString shown;
    } cases[] = {
        {3, {QStringLiteral("营业收入"), QString(), QString()}, QStringLiteral("营业收入")},
        {3, {QStringLiteral("营业收入"), QString(), QString(), QStringLiteral("12")}, QStringLiteral("12")},
        {1, {QStringLiteral("营业收入"), QString(), QString()}, QStringLiteral("营业收入")},
        {1, {QStringLiteral("营业收入"), QStringLiteral("a1+b1"), QString()}, QStringLiteral("a1+b1")},
    };
    for (const auto& c : cases) {
        CKvarData sheet = Sheet();
        sheet.ptCurCell = {1, 1};
        sheet.arText[sheet.CellIndex(1, 1)] = Cell(c.parts);
        EditorFixture f(sheet);
        f.doc.SetEditState(c.state);
        QImage image(600, 400, QImage::Format_RGB32);
        QPainter painter(&image);
        ProbeCanvas canvas(painter);
        const CKvarPaneGeometry pane = f.Pane();
        CKvarScreenPainter(f.doc, pane, canvas).Paint(QRect(QPoint(0, 0), f.client), true);
        // Joins all runs that start in cell (1, 1), so a mother text left showing beneath a typed
        // part would lengthen the result and fail. One pixel comes off y because a run's bottom at
        // 80 is already outside a cell that covers 50 to 79.
        QString inCell;
        for (const auto& r : canvas.runs)
            if (QRect(30 + 94, 20 + 30, 94, 30).contains(r.bottomLeft - QPoint(0, 1)))
                inCell += r.text;
        EXPECT_EQ(inCell, c.shown) << c.state << ' ' << qPrintable(c.parts.join(u'|'));
    }
}

// The caret on the cell that begins a centred title: the title stands whole
// where the span shows it, the caret with it; a title wider than its span
// shows left-aligned in the cell alone, only the characters that fit whole.
TEST(KvarPaint, TheCurrentCellOfASpannedTitleLeavesItWholeWhereItStands)
{
    const int spanLeft = 30 + 94;
    const int inner = 3 * 94 - 10;
    // The first title is 8 * 16 = 128 wide and fits the inner 272, so it starts at 124 + 5 + 72 =
    // 201. The second has 18 characters, 288 pixels, and does not fit: it starts at 127 and keeps
    // five characters, 80 pixels, as a sixth would make 96 in a cell of 94.
    const struct
    {
        QString title;
        QString shown;
        int x;
    } cases[] = {
        {QStringLiteral("存货收发存月报表"), QStringLiteral("存货收发存月报表"), spanLeft + 5 + (inner - 8 * 16) / 2},
        {QStringLiteral("存货收发存月报表存货收发存月报表存货"), QStringLiteral("存货收发存"), spanLeft + 3},
    };
    for (const auto& c : cases) {
        CKvarData sheet = Sheet();
        SpanColumns(sheet, 1, 3, 0, 6);
        SetText(sheet, 1, 0, c.title);
        sheet.ptCurCell = {1, 0};
        EditorFixture f(sheet);
        QImage image(600, 400, QImage::Format_RGB32);
        QPainter painter(&image);
        ProbeCanvas canvas(painter);
        const CKvarPaneGeometry pane = f.Pane();
        CKvarScreenPainter(f.doc, pane, canvas).Paint(QRect(QPoint(0, 0), f.client), true);
        // The current cell's text is the last run drawn, over what the
        // span's cells drew.
        ASSERT_FALSE(canvas.runs.isEmpty());
        const auto& last = canvas.runs.last();
        EXPECT_EQ(last.text, c.shown) << qPrintable(c.title);
        EXPECT_EQ(last.bottomLeft.x(), c.x) << qPrintable(c.title);
        // The text must end at least 3 pixels before the span's right edge, that is by 403.
        EXPECT_LE(last.bottomLeft.x() + canvas.TextWidth(last.text, last.font), spanLeft + 3 * 94 - 3);
        // The caret stands at the title's first character.
        f.editor->SetCurrentCell(pane, {1, 0}, 0);
        // The editor works out the caret apart from the painting, so this holds the two to the
        // same start of the text.
        EXPECT_EQ(f.editor->CaretInPane(pane).x(), c.x) << qPrintable(c.title);
        const QString shots = qEnvironmentVariable("KV_TEST_SHOTS");
        // With the variable naming a directory, each case also saves a picture, drawn through the
        // Qt canvas so that it has real characters, with the caret filled in. Nothing is checked
        // on it; the title's length, 8 or 18, tells the files apart.
        if (!shots.isEmpty()) {
            QImage shot(600, 120, QImage::Format_RGB32);
            QPainter on(&shot);
            CKvarQtCanvas qt(on);
            CKvarScreenPainter(f.doc, pane, qt).Paint(QRect(QPoint(0, 0), QSize(600, 120)), true);
            on.fillRect(f.editor->CaretInPane(pane), Qt::black);
            on.end();
            shot.save(QStringLiteral("%1/centred_title_%2.png").arg(shots).arg(c.title.size()));
        }
    }
}

TEST(KvarPaint, AnEmptySheetPaintsCornerAndBackgroundOnly)
{
    Painted p(BlankSheet(0, 0));
    EXPECT_TRUE(p.canvas->runs.isEmpty());
    EXPECT_EQ(p.At({300, 200}), QColor(Qt::white));
    // Checked against both colours: not magenta shows the corner was painted, not white that it
    // differs from the background.
    EXPECT_NE(p.At({15, 10}), QColor(Qt::magenta)); // the corner
    EXPECT_NE(p.At({15, 10}), QColor(Qt::white));
}

TEST(KvarPaint, DamagedSpansAndSizesPaintWithoutFault)
{
    CKvarData sheet = Sheet();
    SpanColumns(sheet, 1, 9, 0, 6); // ends beyond the sheet: plain cells
    SetText(sheet, 1, 0, QStringLiteral("越界"));
    sheet.arRowHeight[2] = -30;
    sheet.nScrFact = 1000;
    Painted p(sheet);
    // The negative row height and the tenfold zoom only have to be survived; the text of the cell
    // with the broken span must still be drawn exactly once.
    EXPECT_EQ(p.RunsOf(QStringLiteral("越界")).size(), 1);
}
