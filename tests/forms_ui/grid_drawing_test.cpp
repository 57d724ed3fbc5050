#include "core/pageset/page_set.h"
#include "core/text/number_format.h"
#include "forms/grid_geometry.h"
#include "forms/form_column.h"
#include "forms_ui/forth_view.h"
#include "forms_ui/shaped_text.h"
#include "grid_test_doc.h"
#include "qstring_printer.h"
#include "recording_paint_device.h"
#include "ui/print/qt_grid_metrics.h"

#include <QApplication>
#include <QImage>
#include <QLocale>
#include <QPaintEngine>
#include <QPainter>
#include <QScrollBar>

#include <functional>
#include <string>

#include <gtest/gtest.h>

namespace {
class DrawView final : public CForthView
{
public:
    using CForthView::CForthView;
    void InitLayout() override
    {
        Layout().totalsRows = 1;
        CForthView::InitLayout();
    }
    using CKvFormView::Geometry;
    ColorRef GetCellTextColor(int column, int row, const QString& area) override
    {
        // Cells in turns of three colours when asked for, else the area's.
        if (colouredCells && area == FormArea::kText)
            return (row + column) % 3 == 0 ? 0x0000FF : (row + column) % 3 == 1 ? 0x008000 : 0;
        return CForthView::GetCellTextColor(column, row, area);
    }
    bool colouredCells = false;
};

class GridDrawingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const GridTestColumn text;
        const GridTestColumn number = GridTestColumn::SummedNumber();
        doc.SetColumns({text, number, number});
        QList<QStringList> rows;
        for (int i = 0; i < 200; ++i)
            rows.append({QStringLiteral("r%1").arg(i), QString::number(i), QStringLiteral("1")});
        doc.SetRows(rows);
        doc.EditFormTemplate().sFna = QStringLiteral("测试表");
        doc.EditFormTemplate().nTopNum = 1;
        CFormTopWord w;
        w.Set(1, 1, 1, 1, QStringLiteral("名称"));
        doc.EditFormTemplate().m_aTopWords.append(w);
        w.Set(2, 1, 9, 1, QStringLiteral("a\\\\b\\c"));
        doc.EditFormTemplate().m_aTopWords.append(w);
        doc.EditFormTemplate().m_aHeadNotes = {GridTestNote(0, 0, 10, 6, QStringLiteral("单位：")),
                                               GridTestNote(1, 0, 10, 6, QStringLiteral("制表："))};
        // The labels (not input fields) are what the notes draw.
        for (CFormHeadNote label : QList<CFormHeadNote>(doc.FormTemplate().m_aHeadNotes)) {
            label.bIsSystem = 0;
            label.nColPecent = label.nColPecent / 100 * 100 + 2;
            doc.EditFormTemplate().m_aHeadNotes.append(label);
        }
        doc.SetNotes(GridTestNotes({{0}}, {{"h0"}}), GridTestNotes({{1}}, {{"f0"}}));
        view = std::make_unique<DrawView>(&doc);
        view->resize(700, 500);
        view->InitView();
        view->show();
        QApplication::processEvents();
    }


    static bool HasLine(const CRecordingPaintDevice::Page& page, const QLineF& line)
    {
        for (const QLineF& l : page.lines)
            if ((l.p1() - line.p1()).manhattanLength() < 0.6 && (l.p2() - line.p2()).manhattanLength() < 0.6)
                return true;
        return false;
    }

    CRecordingPaintDevice::Page Draw(const CGridSurface& surface)
    {
        CRecordingPaintDevice device(3000, 3000, 96);
        {
            QPainter p(&device);
            view->DrawPage(&p, surface);
        }
        return device.PageAt(device.PageCount() - 1);
    }

    GridTestDoc doc;
    std::unique_ptr<DrawView> view;
};
} // namespace

TEST_F(GridDrawingTest, ScreenShowsTitleHeadingsCellsNotesAndTotals)
{
    const CGridSurface screen = view->ScreenSurface();
    const CRecordingPaintDevice::Page page = Draw(screen);
    const CGridGeometry& g = view->Geometry();
    const int R = g.RowsPerPage();
    ASSERT_GT(R, 2);

    EXPECT_TRUE(page.texts.size() > 0);
    QStringList all;
    for (const auto& t : page.texts)
        all.append(t.text);
    EXPECT_TRUE(all.contains(QStringLiteral("测试表")));
    // Each note once: a text drawn twice over itself comes out heavier.
    EXPECT_EQ(all.count(QStringLiteral("单位：")), 1);
    EXPECT_EQ(all.count(QStringLiteral("制表：")), 1);

    const QRect heading(QPoint(g.ColumnLineX(0), g.RowLineY(0, FormArea::kFormHead)),
                        QPoint(g.ColumnLineX(1), g.RowLineY(1, FormArea::kFormHead)));
    EXPECT_TRUE(page.TextsIn(heading).contains(QStringLiteral("名称")));
    // A doubled backslash is one backslash, a single one breaks the line;
    // the word's columns beyond the shown ones are clipped.
    const QRect wide(QPoint(g.ColumnLineX(1), g.RowLineY(0, FormArea::kFormHead)),
                     QPoint(g.ColumnLineX(3), g.RowLineY(1, FormArea::kFormHead)));
    const QStringList inWide = page.TextsIn(wide);
    EXPECT_TRUE(inWide.contains(QStringLiteral("a\\b")));
    double yAb = -1, yC = -1;
    for (const auto& t : page.texts) {
        if (t.text == QStringLiteral("a\\b"))
            yAb = t.pos.y();
        if (t.text == QStringLiteral("c"))
            yC = t.pos.y();
    }
    EXPECT_EQ(yC - yAb, g.FontHeight(FormArea::kFormHead));

    EXPECT_TRUE(page.TextsIn(g.CellRect(1, 0, FormArea::kText)).contains("r1"));
    EXPECT_TRUE(page.TextsIn(g.CellRect(R - 1, 1, FormArea::kText)).contains(QString::number(R - 1)));
    EXPECT_TRUE(page.TextsIn(g.CellRect(R, 0, FormArea::kText)).isEmpty() ||
                !page.TextsIn(g.CellRect(R, 0, FormArea::kText)).contains(QStringLiteral("r%1").arg(R)));
    EXPECT_TRUE(page.TextsIn(g.CellRect(0, 0, FormArea::kHead)).contains("h0"));
    EXPECT_TRUE(page.TextsIn(g.CellRect(0, 0, FormArea::kFoot)).contains("f0"));

    // Totals over all 200 rows, the caption spread over the 10-wide column.
    EXPECT_TRUE(page.TextsIn(g.CellRect(0, 0, FormArea::kFormFoot)).join(QString()).remove(u' ') == QStringLiteral("合计"));
    EXPECT_TRUE(page.TextsIn(g.CellRect(0, 1, FormArea::kFormFoot)).contains("19,900"));
    EXPECT_TRUE(page.TextsIn(g.CellRect(0, 2, FormArea::kFormFoot)).contains("200"));

    // Body row lines across the table and the frame around it.
    const int x0 = g.ColumnLineX(0);
    const int xn = g.ColumnLineX(3);
    EXPECT_TRUE(HasLine(page, QLineF(x0, g.RowLineY(1, FormArea::kText), xn, g.RowLineY(1, FormArea::kText))));
    const int headTop = g.RowLineY(0, FormArea::kFormHead);
    const int footLine = g.RowLineY(0, FormArea::kFoot);
    EXPECT_TRUE(HasLine(page, QLineF(x0 - 1, headTop - 1, x0 - 1, footLine + 1)));
    EXPECT_TRUE(HasLine(page, QLineF(g.ColumnLineX(1), g.RowLineY(0, FormArea::kFormFoot), g.ColumnLineX(1),
                                     g.RowLineY(1, FormArea::kFormFoot))));
}

TEST_F(GridDrawingTest, PaperShowsRunningOrPerPageTotals)
{
    CGridSurface paper;
    paper.printing = true;
    const int R = view->MakeGeometry(paper).RowsPerPage();
    ASSERT_GT(R, 0);
    ASSERT_LT(2 * R, 200);
    paper.scrollRow = R;
    const CGridGeometry g = view->MakeGeometry(paper);
    auto sumTo = [](int n) { return n * (n - 1) / 2; };

    CRecordingPaintDevice::Page page = Draw(paper);
    EXPECT_TRUE(page.TextsIn(g.CellRect(0, 0, FormArea::kFormFoot)).join(QString()).remove(u' ') == QStringLiteral("累计"));
    EXPECT_TRUE(page.TextsIn(g.CellRect(0, 2, FormArea::kFormFoot)).contains(QString::number(2 * R)));
    EXPECT_TRUE(page.TextsIn(g.CellRect(0, 1, FormArea::kFormFoot))
                    .contains(FormatNumber(sumTo(2 * R), 0, 0, 2)));
    EXPECT_TRUE(page.TextsIn(g.CellRect(R, 0, FormArea::kText)).contains(QStringLiteral("r%1").arg(R)));

    CFormEntry pageSums = doc.FormEntry();
    pageSums.bPageSum = 1;
    doc.SetIdentity(doc.GroupId(), doc.TemplateId(), pageSums, doc.IsOpened());
    page = Draw(paper);
    EXPECT_TRUE(page.TextsIn(g.CellRect(0, 0, FormArea::kFormFoot)).join(QString()).remove(u' ') == QStringLiteral("合计"));
    EXPECT_TRUE(page.TextsIn(g.CellRect(0, 2, FormArea::kFormFoot)).contains(QString::number(R)));
    EXPECT_TRUE(page.TextsIn(g.CellRect(0, 1, FormArea::kFormFoot))
                    .contains(FormatNumber(sumTo(2 * R) - sumTo(R), 0, 0, 2)));

    // Overprinting leaves out the lines, the title and the headings.
    view->SetOverprint(true);
    page = Draw(paper);
    EXPECT_TRUE(page.lines.isEmpty());
    QStringList all;
    for (const auto& t : page.texts)
        all.append(t.text);
    EXPECT_FALSE(all.contains(QStringLiteral("测试表")));
    EXPECT_FALSE(all.contains(QStringLiteral("名称")));
}

TEST_F(GridDrawingTest, CellsComeOutAlikeWhetherDrawnInOneRunOrEachOnItsOwn)
{
    // On the screen the body's cells share one painter state; a painter the
    // caller clipped draws each cell on its own. Colours alternate and texts
    // overflow their cells.
    view->colouredCells = true;
    QList<QStringList> rows;
    for (int i = 0; i < 200; ++i)
        rows.append({i % 4 == 0 ? QStringLiteral("一个比栏目宽得多的名称%1").arg(i) : QStringLiteral("r%1").arg(i),
                     QString::number(i * 1234567.5, 'f', 2), i % 5 ? QStringLiteral("1") : QString()});
    doc.SetRows(rows);
    view->InitView();
    const auto draw = [&](bool clipped) {
        QImage image(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setFont(QFont(QStringLiteral("Sans"), 20));
        p.setPen(Qt::red);
        if (clipped)
            p.setClipRect(image.rect());
        view->DrawPage(&p, view->ScreenSurface());
        // What the caller set is what it gets back.
        EXPECT_EQ(p.font(), QFont(QStringLiteral("Sans"), 20));
        EXPECT_EQ(p.pen().color(), QColor(Qt::red));
        EXPECT_EQ(p.hasClipping(), clipped);
        return image;
    };
    const QImage run = draw(false);
    const QImage single = draw(true);
    EXPECT_TRUE(run == single);
    // The colours reached the screen.
    bool green = false;
    for (int y = 0; y < run.height() && !green; ++y)
        for (int x = 0; x < run.width() && !green; ++x)
            green = run.pixelColor(x, y).green() > 100 && run.pixelColor(x, y).red() < 60;
    EXPECT_TRUE(green);
}

// The screen's paint, on the ground Qt fills white, comes out as the page
// drawn on white paper, in every shape the viewport takes. The ground is
// needed beside the page, below the last row and between the cells; the
// body cells' own white is needed too: a heading of more lines than its row
// runs into the first body row, and the cells there cover it.
TEST_F(GridDrawingTest, TheScreenPaintLooksAsThePageDrawnOnWhite)
{
    view->colouredCells = true;
    const QList<QStringList> full = [] {
        QList<QStringList> rows;
        for (int i = 0; i < 200; ++i)
            rows.append({i % 4 == 0 ? QStringLiteral("一个比栏目宽得多的名称%1").arg(i) : QStringLiteral("r%1").arg(i),
                         QString::number(i * 1234567.5, 'f', 2), QStringLiteral("1")});
        return rows;
    }();
    struct Case
    {
        const char* name;
        QSize size;
        QList<QStringList> rows;
        std::function<void(DrawView&)> then;
    };
    const Case cases[] = {
        {"as opened", {700, 500}, full, {}},
        {"wider than the page", {1400, 500}, full, {}},
        {"narrow, scrolled right", {260, 400}, full,
         [](DrawView& v) { v.horizontalScrollBar()->setValue(v.horizontalScrollBar()->maximum()); }},
        {"scrolled down", {700, 500}, full, [](DrawView& v) { v.verticalScrollBar()->setValue(37); }},
        {"several cells selected", {700, 500}, full,
         [](DrawView& v) {
             v.MoveToCell(2, 0, 0, FormArea::kText, 0, 0, true);
             v.MoveToCell(5, 2, 0, FormArea::kText, 0, 0, false);
         }},
        {"one row", {700, 500}, {{QStringLiteral("一"), QStringLiteral("1"), QString()}}, {}},
        {"no row", {700, 500}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        doc.SetRows(c.rows);
        view->resize(c.size);
        view->InitView();
        QApplication::processEvents();
        if (c.then)
            c.then(*view);
        QApplication::processEvents();
        const QImage screen = view->viewport()->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage paper(view->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
        paper.fill(Qt::white);
        {
            QPainter p(&paper);
            p.translate(-view->horizontalScrollBar()->value(), 0);
            view->DrawPage(&p, view->ScreenSurface());
        }
        EXPECT_TRUE(screen == paper);
    }
}

TEST_F(GridDrawingTest, NothingIsDrawnWhenNoBodyRowFits)
{
    view->resize(700, 60);
    QApplication::processEvents();
    EXPECT_EQ(view->Geometry().RowsPerPage(), 0);
    const CRecordingPaintDevice::Page page = Draw(view->ScreenSurface());
    EXPECT_TRUE(page.texts.isEmpty());
    EXPECT_TRUE(page.lines.isEmpty());
}

TEST(ShapedText, DrawsTheSamePixelsAsDrawText)
{
    const QStringList texts = {QStringLiteral("r1"), QStringLiteral("19,900.25"), QStringLiteral("商品名称"),
                               QStringLiteral("Ag 混排 12")};
    QFont bold = QApplication::font();
    bold.setBold(true);
    bold.setPointSize(14);
    for (const QFont& font : {QApplication::font(), bold}) {
        for (const QString& text : texts) {
            SCOPED_TRACE(text.toStdString());
            QImage shaped(240, 60, QImage::Format_ARGB32_Premultiplied);
            QImage plain(shaped.size(), shaped.format());
            for (int pass = 0; pass < 2; ++pass) {
                QImage& image = pass == 0 ? shaped : plain;
                image.fill(Qt::white);
                QPainter p(&image);
                p.setFont(font);
                p.setPen(Qt::blue);
                p.translate(-3, 0); // the view's horizontal scroll
                const QPoint baseline(13, 7 + QFontMetrics(font).ascent());
                if (pass == 0) {
                    // Shaped on the first draw, from the cache on the second.
                    ShapedText::Draw(&p, baseline, text);
                    ShapedText::Draw(&p, baseline + QPoint(0, 25), text);
                } else {
                    p.drawText(baseline, text);
                    p.drawText(baseline + QPoint(0, 25), text);
                }
            }
            EXPECT_EQ(shaped, plain);
        }
    }
}

// A text in a band is drawn where drawText puts it on the band's baseline,
// also when the font changes between draws of the same text (the shapes
// and metrics of one font never serve another).
TEST(ShapedText, BandTextFollowsTheFontAfterAChange)
{
    const QString text = QStringLiteral("19,900.25 商品");
    QFont large = QApplication::font();
    large.setPixelSize(22);
    QFont small = QApplication::font();
    small.setPixelSize(11);
    for (const QFont& font : {small, large, small}) {
        QImage shaped(240, 60, QImage::Format_ARGB32_Premultiplied);
        QImage plain(shaped.size(), shaped.format());
        for (int pass = 0; pass < 2; ++pass) {
            QImage& image = pass == 0 ? shaped : plain;
            image.fill(Qt::white);
            QPainter p(&image);
            p.setFont(font);
            const QFontMetrics fm(p.font(), p.device());
            if (pass == 0)
                ShapedText::DrawInBand(&p, 5, 4, 40, text);
            else
                p.drawText(QPoint(5, 4 + (40 + fm.ascent() - fm.descent()) / 2), text);
        }
        EXPECT_EQ(shaped, plain) << font.pixelSize();
    }
}

// A text drawn over white comes out as DrawInBand draws it with the same
// clip, both the first time (which takes its picture) and when it is copied
// from the picture: cut by its clip or not, in several pens, on images of
// several forms. A first drawing over a ground that is not white takes no
// picture.
TEST(ShapedText, TextsOverWhiteComeOutAsDrawnDirectly)
{
    QFont font = QApplication::font();
    font.setPixelSize(15);
    struct Case
    {
        const char* name;
        QRect clip;
        QColor pen;
    };
    const Case cases[] = {
        {"whole", QRect(0, 0, 240, 40), Qt::black},
        {"cut at both sides", QRect(14, 0, 41, 40), QColor(0, 0, 255)},
        {"cut above and below", QRect(0, 15, 240, 7), QColor(0, 128, 0)},
        {"another pen", QRect(14, 0, 41, 40), QColor(200, 30, 30)},
    };
    // The ground is white, or has dots of that colour among the glyphs.
    const auto draw = [&](QImage::Format format, const QString& text, const Case& c, bool kept, QRgb dots) {
        QImage image(240, 40, format);
        image.fill(Qt::white);
        for (int y = 12; y < 30; y += 2)
            for (int x = y % 4; x < image.width(); x += 4)
                image.setPixel(x, y, dots);
        QPainter p(&image);
        p.setFont(font);
        p.setPen(c.pen);
        p.translate(-3, 0); // the view's horizontal scroll
        const QRect clip = c.clip.translated(3, 0);
        p.setClipRect(clip);
        if (kept)
            ShapedText::DrawInBandOverWhite(&p, 10, 4, 30, text, clip);
        else
            ShapedText::DrawInBand(&p, 10, 4, 30, text);
        return image;
    };
    const QRgb white = qRgb(255, 255, 255);
    for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        for (const QString& text : {QStringLiteral("19,900.25"), QStringLiteral("商品名称 Ag")}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(text.toStdString() + " " + c.name + " " + std::to_string(format));
                const QImage direct = draw(format, text, c, false, white);
                const qsizetype copies = ShapedText::CopiedPictures();
                for (int pass = 0; pass < 3; ++pass)
                    EXPECT_EQ(draw(format, text, c, true, white), direct) << pass;
                EXPECT_GE(ShapedText::CopiedPictures(), copies + 2);
            }
        }
    }
    const Case dark{"dark", QRect(0, 0, 240, 40), QColor(10, 20, 30)};
    const QString text = QStringLiteral("一次");
    const QRgb grey = qRgb(128, 128, 128);
    const QImage::Format format = QImage::Format_ARGB32_Premultiplied;
    EXPECT_EQ(draw(format, text, dark, true, grey), draw(format, text, dark, false, grey));
    const qsizetype copies = ShapedText::CopiedPictures();
    EXPECT_EQ(draw(format, text, dark, true, white), draw(format, text, dark, false, white));
    EXPECT_EQ(ShapedText::CopiedPictures(), copies);
}

// A text drawn over any ground comes out as drawn directly, whether its
// glyphs are drawn or copied from the picture of an earlier drawing over the
// same pixels; over other pixels it is drawn again.
TEST(ShapedText, TextsOverAnyGroundComeOutAsDrawnDirectly)
{
    QFont font = QApplication::font();
    font.setPixelSize(15);
    // The ground: white, a line just above the text, or a dotted field.
    enum Ground { kWhite, kLine, kDots };
    const auto draw = [&](QImage::Format format, const QString& text, Ground ground, const QRect& clip, bool kept) {
        QImage image(240, 40, format);
        image.fill(Qt::white);
        if (ground == kLine)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, 9, qRgb(90, 90, 90));
        if (ground == kDots)
            for (int y = 8; y < 34; y += 3)
                for (int x = y % 5; x < image.width(); x += 5)
                    image.setPixel(x, y, qRgb(230, 210, 120));
        QPainter p(&image);
        p.setFont(font);
        p.setPen(QColor(20, 20, 120));
        p.translate(-3, 0); // the view's horizontal scroll
        if (!clip.isNull())
            p.setClipRect(clip.translated(3, 0));
        if (kept)
            ShapedText::DrawInBandOverGround(&p, 10, 4, 30, text);
        else
            ShapedText::DrawInBand(&p, 10, 4, 30, text);
        return image;
    };
    struct Case
    {
        const char* name;
        Ground ground;
        QRect clip;
    };
    const Case cases[] = {
        {"over white", kWhite, {}},
        {"under a line", kLine, {}},
        {"over dots", kDots, {}},
        {"cut by the painter's clip", kLine, QRect(14, 0, 41, 40)},
    };
    for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        for (const QString& text : {QStringLiteral("19,900.25"), QStringLiteral("制表：商品 Ag")}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(text.toStdString() + " " + c.name + " " + std::to_string(format));
                const QImage direct = draw(format, text, c.ground, c.clip, false);
                const qsizetype copies = ShapedText::CopiedPictures();
                for (int pass = 0; pass < 3; ++pass)
                    EXPECT_EQ(draw(format, text, c.ground, c.clip, true), direct) << pass;
                EXPECT_GE(ShapedText::CopiedPictures(), copies + 2);
            }
            // Over a ground no picture was taken on, the glyphs are drawn.
            const QString other = text + QStringLiteral("1");
            draw(format, other, kWhite, {}, true);
            const qsizetype copies = ShapedText::CopiedPictures();
            EXPECT_EQ(draw(format, other, kDots, {}, true), draw(format, other, kDots, {}, false));
            EXPECT_EQ(ShapedText::CopiedPictures(), copies);
        }
    }
}

// A cell whose text was drawn over white before is written straight into
// the image, as the fill and the clipped drawing give it; an empty cell is
// filled. Where the paint may not reach the whole cell, the painter is
// clipped or no picture is kept, nothing is written.
TEST(ShapedText, CellsCopiedFromPicturesComeOutAsFilledAndDrawn)
{
    QFont font = QApplication::font();
    font.setPixelSize(15);
    const QRect cell(20, 5, 100, 30);
    const QRect clip(20, 5, 88, 30);
    const QRgb ground = qRgb(200, 220, 240);
    // The cell as the view fills and draws it, the picture taken or copied
    // (copy false) or written straight in (copy true: empty when refused).
    const auto paint = [&](QImage::Format format, const QString& text, const QRegion& paintClip, bool clipped,
                           bool copy, bool* copied = nullptr) {
        QImage image(160, 50, format);
        image.fill(ground);
        if (!paintClip.isEmpty())
            image.paintEngine()->setSystemClip(paintClip);
        QPainter p(&image);
        p.setFont(font);
        p.setPen(QColor(0, 0, 160));
        p.translate(-3, 0); // the view's horizontal scroll
        const QRect c = cell.translated(3, 0);
        const QRect in = clip.translated(3, 0);
        if (clipped)
            p.setClipRect(QRect(0, 0, 400, 50));
        if (copy) {
            *copied = ShapedText::CopyCellOverWhite(&p, 28, 5, 29, text, in, c);
            return image;
        }
        p.fillRect(c, Qt::white);
        p.setClipRect(in, clipped ? Qt::IntersectClip : Qt::ReplaceClip);
        ShapedText::DrawInBandOverWhite(&p, 28, 5, 29, text, in);
        return image;
    };
    const QString text = QStringLiteral("12,345.60 元");
    for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32}) {
        SCOPED_TRACE(std::to_string(format));
        const QImage drawn = paint(format, text, {}, false, false); // takes the picture
        QImage untouched(160, 50, format);
        untouched.fill(ground);
        struct Case
        {
            const char* name;
            QString text;
            QRegion paintClip;
            bool clipped;
            bool writes;
            QImage expected;
        };
        const Case cases[] = {
            {"drawn before", text, {}, false, true, drawn},
            {"inside the paint's clip", text, QRegion(0, 0, 160, 50), false, true, drawn},
            {"empty", QString(), {}, false, true, paint(format, QString(), {}, false, false)},
            {"the paint leaves part of the cell out", text, QRegion(0, 0, 60, 50), false, false, untouched},
            {"the painter clipped", text, {}, true, false, untouched},
            {"never drawn", QStringLiteral("98.10"), {}, false, false, untouched},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            const qsizetype copies = ShapedText::CopiedPictures();
            bool copied = false;
            EXPECT_EQ(paint(format, c.text, c.paintClip, c.clipped, true, &copied), c.expected);
            EXPECT_EQ(copied, c.writes);
            EXPECT_EQ(ShapedText::CopiedPictures(), copies + (c.writes && !c.text.isEmpty() ? 1 : 0));
        }
    }
}

// Widths follow the page settings' font as it changes, without being told.
TEST(QtGridMetrics, WidthsFollowAChangedFont)
{
    CPageSet pageSet;
    pageSet.SetDefaults();
    const double scale = 1.0;
    CQtGridMetrics metrics(pageSet, scale, &CGridGeometry::FontIndex);
    const QString text = QStringLiteral("本年累计 12,345.67");
    pageSet.Fonts[CPageSet::FontText].lfHeight = 12;
    const int narrow = metrics.TextWidth(text, FormArea::kText, false);
    EXPECT_EQ(narrow, metrics.TextWidth(text, FormArea::kText, false));
    pageSet.Fonts[CPageSet::FontText].lfHeight = 24;
    const int wide = metrics.TextWidth(text, FormArea::kText, false);
    EXPECT_GT(wide, narrow * 3 / 2);
    EXPECT_EQ(metrics.AreaFont(FormArea::kText, false).pixelSize(), 24);
    pageSet.Fonts[CPageSet::FontText].lfHeight = 12;
    EXPECT_EQ(metrics.TextWidth(text, FormArea::kText, false), narrow);
}
