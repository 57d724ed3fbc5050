#include "pdf_text.h"
#include "recording_paint_device.h"
#include "temp_dir.h"

#include "core/path/common_tools.h"
#include "core/sys/color_ref.h"
#include "core/sys/log_font.h"
#include "report/editor_ui/kvar_qt_canvas.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QPrinter>

#include <functional>

#include <gtest/gtest.h>

namespace {

// The leading characters of text, drawn from x in font, whose middles lie
// left of right: what a page keeps as text of a run cut there.
QString KeptBefore(const QString& text, const QFont& font, double x, double right)
{
    const QFontMetricsF metrics(font);
    qsizetype kept = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const double middle =
            x + (metrics.horizontalAdvance(text.left(i)) + metrics.horizontalAdvance(text.left(i + 1))) / 2;
        if (middle >= right)
            break;
        kept = i + 1;
    }
    return text.left(kept);
}

} // namespace

// A run cut by its clip keeps as text the characters whose middles the clip
// holds, each where its own font puts it: the same text in other fonts, or
// drawn again, is cut afresh at its own characters.
TEST(KvarQtCanvas, ACutRunKeepsTheCharactersItsFontPutsInsideTheClip)
{
    const QString text = QStringLiteral("12,345,678.90");
    LogFont small;
    CCommonTools::GetDefaultFont(&small);
    small.lfHeight = -40;
    LogFont large = small;
    large.lfHeight = -90;
    const LogFont order[] = {small, large, small, large};

    // One clip for every run: it shows about half the text in the small
    // font, less in the large one.
    const int clipWidth = KvarFontFor(small).metrics.horizontalAdvance(text) / 2;
    CRecordingPaintDevice device(3000, 3000, 300);
    QStringList expected;
    {
        QPainter painter(&device);
        CKvarQtCanvas canvas(painter);
        int y = 200;
        for (const LogFont& font : order) {
            const KvarCachedFont& f = KvarFontFor(font);
            const int width = f.metrics.horizontalAdvance(text);
            const QRect clip(100, y - f.height, clipWidth, f.height);
            canvas.DrawRun(QPoint(100, y), text, width, font, KvRgb(0, 0, 0), KvRgb(255, 255, 255), clip);
            expected << KeptBefore(text, f.font, 100, clip.right() + 1);
            y += 200;
        }
    }
    ASSERT_NE(expected[0], expected[1]);
    EXPECT_EQ(device.Texts(0), expected);
}

namespace {

// A printer that prints the whole sheet into a PDF file at 300 dots per inch.
void PrintToPdf(QPrinter& printer, const QString& file)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setResolution(300);
    printer.setFullPage(true);
}

// What a page recorded by draw shows, played onto white paper.
QImage PageShown(const std::function<void(CKvarQtCanvas&)>& draw, qsizetype* recordedBytes = nullptr,
                 CKvarQtCanvas::Page page = CKvarQtCanvas::Page::Drawn)
{
    QPicture picture;
    {
        QPainter painter(&picture);
        CKvarQtCanvas canvas(painter, page);
        draw(canvas);
    }
    if (recordedBytes)
        *recordedBytes = picture.size();
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPicture(0, 0, picture);
    return image;
}

bool AllWhite(const QImage& image, const QRect& rect)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                return false;
        }
    }
    return true;
}

} // namespace

// A page leaves out a fill inside the last fill of its colour when nothing
// was drawn between; a white fill over anything drawn since still covers it.
TEST(KvarQtCanvas, AWhiteFillOnAPageCoversWhateverWasDrawnBeneathIt)
{
    const ColorRef white = KvRgb(255, 255, 255);
    const ColorRef black = KvRgb(0, 0, 0);
    LogFont font;
    CCommonTools::GetDefaultFont(&font);
    font.lfHeight = -40;
    const QRect cell(50, 50, 300, 100);
    const QRect inside(60, 60, 200, 60);
    const struct
    {
        const char* what;
        std::function<void(CKvarQtCanvas&)> beneath;
    } cases[] = {
        {"a run's text",
         [&](CKvarQtCanvas& c) {
             c.DrawRun(QPoint(70, 110), QStringLiteral("8888"), 150, font, black, white, QRect(70, 60, 150, 50));
         }},
        {"a dotted line", [&](CKvarQtCanvas& c) { c.DrawDottedLine(QPoint(60, 90), QPoint(250, 90), 4, black); }},
        {"a centred text",
         [&](CKvarQtCanvas& c) { c.DrawCentredText(inside, 150, 100, QStringLiteral("8888"), font, black); }},
        {"a fill of another colour", [&](CKvarQtCanvas& c) { c.FillRect(QRect(80, 70, 50, 30), black); }},
    };
    for (const auto& beneath : cases) {
        const QImage drawn = PageShown([&](CKvarQtCanvas& c) {
            c.FillRect(cell, white);
            beneath.beneath(c);
        });
        ASSERT_FALSE(AllWhite(drawn, inside)) << beneath.what;
        const QImage covered = PageShown([&](CKvarQtCanvas& c) {
            c.FillRect(cell, white);
            beneath.beneath(c);
            c.FillRect(inside, white);
        });
        EXPECT_TRUE(AllWhite(covered, inside)) << beneath.what;
    }

    // Nothing between: the inner fill adds nothing to the page; in another
    // colour it is drawn.
    qsizetype once = 0, twice = 0, otherColour = 0;
    PageShown([&](CKvarQtCanvas& c) { c.FillRect(cell, white); }, &once);
    PageShown(
        [&](CKvarQtCanvas& c) {
            c.FillRect(cell, white);
            c.FillRect(inside, white);
        },
        &twice);
    const QImage grey = PageShown(
        [&](CKvarQtCanvas& c) {
            c.FillRect(cell, white);
            c.FillRect(inside, KvRgb(128, 128, 128));
        },
        &otherColour);
    EXPECT_EQ(twice, once);
    EXPECT_GT(otherColour, once);
    EXPECT_EQ(QColor(grey.pixel(inside.center())), QColor(128, 128, 128));
}

// A page holds its fills and joins them, and on a page begun blank leaves
// out the paper's colour where only paper lies: it shows what the same
// fills drawn one by one on an image show, in a smaller recording.
TEST(KvarQtCanvas, APageShowsWhatItsFillsDrawnOneByOneShow)
{
    const ColorRef white = KvRgb(255, 255, 255);
    const ColorRef black = KvRgb(0, 0, 0);
    const ColorRef grey = KvRgb(128, 128, 128);
    LogFont font;
    CCommonTools::GetDefaultFont(&font);
    font.lfHeight = -30;
    const auto grid = [&](CKvarQtCanvas& c) {
        // Cells' backgrounds, then each cell's left and top lines, reaching
        // into the crossings; a grey cell over some of them, a white strip
        // rubbing out a line's end, and lines again.
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column)
                c.FillRect(QRect(50 + column * 100, 50 + row * 80, 100, 80), white);
        }
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                const QPoint at(50 + column * 100, 50 + row * 80);
                c.FillRect(QRect(at.x() - 2, at.y() - 2, 5, 85), black);
                c.FillRect(QRect(at.x() - 2, at.y() - 2, 105, 5), black);
            }
        }
        c.FillRect(QRect(140, 140, 60, 40), grey);
        c.FillRect(QRect(350, 48, 3, 80), white);
        c.FillRect(QRect(48, 290, 305, 5), black);
    };
    QImage oneByOne(400, 400, QImage::Format_RGB32);
    oneByOne.fill(Qt::white);
    {
        QPainter painter(&oneByOne);
        CKvarQtCanvas canvas(painter);
        grid(canvas);
    }
    qsizetype drawnBytes = 0, blankBytes = 0;
    EXPECT_EQ(PageShown(grid, &drawnBytes), oneByOne);
    EXPECT_EQ(PageShown(grid, &blankBytes, CKvarQtCanvas::Page::Blank), oneByOne);
    EXPECT_LT(blankBytes, drawnBytes);

    // Texts over white cells: on a page begun blank the same.
    const auto texts = [&](CKvarQtCanvas& c) {
        grid(c);
        c.FillRect(QRect(60, 60, 80, 60), white);
        c.DrawRun(QPoint(60, 100), QStringLiteral("12.50"), 90, font, black, white, QRect(60, 60, 70, 60));
        c.FillRect(QRect(130, 60, 10, 60), white);
        c.DrawRun(QPoint(160, 180), QStringLiteral("7"), 20, font, black, grey, QRect(155, 140, 45, 40));
    };
    EXPECT_EQ(PageShown(texts, nullptr, CKvarQtCanvas::Page::Blank), PageShown(texts));
}

// A printed run shows no ink outside its clip: characters whose tops the
// clip cuts off, their line's middle inside it, are cut on the printed
// page; a clip round the whole line leaves them whole.
TEST(KvarQtCanvas, APrintedRunShowsNoInkOutsideItsClip)
{
    if (!HasPdfToText())
        GTEST_SKIP() << "pdftoppm is not installed";
    LogFont font;
    CCommonTools::GetDefaultFont(&font);
    font.lfHeight = -120;
    const QString text = QStringLiteral("8888");
    const KvarCachedFont& f = KvarFontFor(font);
    const int width = f.metrics.horizontalAdvance(text);
    const QRect cut(300, 300 - f.height + f.height / 2 - 4, width, f.height - f.height / 2 + 4);
    const QRect whole(300, 600 - f.height, width, f.height);
    TempDir dir;
    const QString file = dir.file(QStringLiteral("runs.pdf"));
    {
        QPrinter printer(QPrinter::HighResolution);
        PrintToPdf(printer, file);
        QPainter painter(&printer);
        CKvarQtCanvas canvas(painter);
        const ColorRef white = KvRgb(255, 255, 255);
        canvas.DrawRun(QPoint(300, 300), text, width, font, KvRgb(0, 0, 0), white, cut);
        canvas.DrawRun(QPoint(300, 600), text, width, font, KvRgb(0, 0, 0), white, whole);
    }
    const QImage page = PdfPageImage(file, 1, 300);
    ASSERT_FALSE(page.isNull());
    const auto inked = [&](const QRect& rect) {
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x) {
                if (qGray(page.pixel(x, y)) < 250)
                    return true;
            }
        }
        return false;
    };
    // Above the cut clip, where the characters' tops stand, nothing.
    EXPECT_FALSE(inked(QRect(cut.left() - 4, 300 - f.height, width + 8, cut.top() - 1 - (300 - f.height))));
    EXPECT_TRUE(inked(cut));
    // The same characters with the whole line shown reach above that cut.
    EXPECT_TRUE(inked(QRect(whole.left(), whole.top(), width, cut.top() - (300 - f.height))));
}

// A printer draws a text from its glyphs laid out once: the page keeps the
// words that drawing the text itself keeps, where it keeps them, and shows
// the same; so do texts it draws as text (a cluster, a right-to-left
// word, an underlined font).
TEST(KvarQtCanvas, APrintedTextLeavesWhatDrawingTheTextItselfLeaves)
{
    if (!HasPdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    LogFont plain;
    CCommonTools::GetDefaultFont(&plain);
    plain.lfHeight = -60;
    LogFont underlined = plain;
    underlined.lfUnderline = 1;
    // A Latin face, whose "fi" may be one glyph.
    LogFont latin = plain;
    latin.lfFaceName = QStringLiteral("DejaVu Sans");
    const struct
    {
        QString text;
        LogFont font;
    } texts[] = {
        {QStringLiteral("12,345.67"), plain},    {QStringLiteral("项目合计"), plain},
        {QStringLiteral("A项1 Wy-Ta"), plain},   {QStringLiteral("cafe\u0301 12"), plain},
        {QStringLiteral("office fit"), latin},   {QStringLiteral("\u05E9\u05DC\u05D5\u05DD 7"), plain},
        {QStringLiteral("under 8"), underlined},
    };
    TempDir dir;
    const auto print = [&](const QString& file, bool throughCanvas) {
        QPrinter printer(QPrinter::HighResolution);
        PrintToPdf(printer, file);
        QPainter painter(&printer);
        CKvarQtCanvas canvas(painter, CKvarQtCanvas::Page::Blank);
        int y = 200;
        for (const auto& t : texts) {
            const KvarCachedFont& f = KvarFontFor(t.font);
            if (throughCanvas) {
                const int width = f.metrics.horizontalAdvance(t.text);
                canvas.DrawRun(QPoint(100, y), t.text, width, t.font, KvRgb(0, 0, 0), KvRgb(255, 255, 255),
                               QRect(0, y - f.height - 20, 2400, f.height + 40));
            } else {
                painter.setFont(f.font);
                painter.setPen(Qt::black);
                painter.drawText(QPointF(100, y - f.height + f.ascent), t.text);
            }
            y += 150;
        }
    };
    const QString canvasFile = dir.file(QStringLiteral("canvas.pdf"));
    const QString textFile = dir.file(QStringLiteral("text.pdf"));
    print(canvasFile, true);
    print(textFile, false);
    const QList<QList<PdfWord>> drawn = PdfPageWords(canvasFile), expected = PdfPageWords(textFile);
    ASSERT_EQ(drawn.size(), 1);
    ASSERT_EQ(expected.size(), 1);
    ASSERT_EQ(drawn[0].size(), expected[0].size());
    for (qsizetype i = 0; i < drawn[0].size(); ++i) {
        EXPECT_EQ(drawn[0][i].text, expected[0][i].text) << i;
        EXPECT_EQ(drawn[0][i].box, expected[0][i].box) << i;
    }
    EXPECT_EQ(PdfPageTexts(canvasFile, true), PdfPageTexts(textFile, true));
    EXPECT_EQ(PdfPageImage(canvasFile, 1, 150), PdfPageImage(textFile, 1, 150));
}
