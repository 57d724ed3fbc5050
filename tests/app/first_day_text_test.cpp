// Where the forms' texts sit in the running program, on the screen and on
// the previewed paper: no title, label or cell text crosses a grid line,
// none is cut, and none comes nearer to the grid line beside it than the
// margin of the cells.
#include "core/calendar/local_date.h"
#include "core/sys/color_ref.h"
#include "first_day_program.h"
#include "forms/form_data_type.h"
#include "forms_ui/form_child_frm.h"
#include "forms_ui/forth_view.h"
#include "forms_ui/template_list/kv_template_list.h"
#include "main_menu.h"
#include "recording_paint_device.h"
#include "ui/frame/kv_template_box.h"
#include "ui/frame/mdi_client.h"
#include "ui/print/page_preview_dlg.h"
#include "when_modal.h"

#include <QFontMetricsF>
#include <QImage>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPicture>

#include <gtest/gtest.h>

#include <functional>

namespace {

bool IsLine(QRgb c)
{
    return qBlue(c) > 160 && qRed(c) < 110 && qGreen(c) < 110;
}

bool IsInk(QRgb c)
{
    return qRed(c) > 150 && qGreen(c) < 110 && qBlue(c) < 110;
}

// The horizontal grid lines of an image (runs of pixel rows more than a
// third of whose pixels have the line colour) that a glyph crosses: ink on
// the line, or ink right above and right below it in the same column.
// Each crossing is "y at x".
QStringList Crossings(const QImage& image)
{
    QStringList out;
    const int w = image.width();
    const auto lineRow = [&](int y) {
        int n = 0;
        for (int x = 0; x < w; ++x)
            n += IsLine(image.pixel(x, y));
        return n > w / 3;
    };
    const auto inkNear = [&](int x, int y) {
        if (y < 0 || y >= image.height())
            return false;
        for (int dx = -1; dx <= 1; ++dx)
            if (x + dx >= 0 && x + dx < w && IsInk(image.pixel(x + dx, y)))
                return true;
        return false;
    };
    for (int y = 0; y < image.height(); ++y) {
        if (!lineRow(y))
            continue;
        int last = y;
        while (last + 1 < image.height() && lineRow(last + 1))
            ++last;
        // Only where the line runs: some of its pixels a few columns aside.
        const auto runs = [&](int x) {
            for (int k = y; k <= last; ++k)
                for (int dx : {-4, -3, 3, 4})
                    if (x + dx >= 0 && x + dx < w && IsLine(image.pixel(x + dx, k)))
                        return true;
            return false;
        };
        for (int x = 0; x < w; ++x) {
            if (!runs(x))
                continue;
            bool on = false;
            for (int k = y; k <= last && !on; ++k)
                on = IsInk(image.pixel(x, k));
            if (on || (inkNear(x, y - 1) && inkNear(x, last + 1))) {
                out << QStringLiteral("%1 at %2").arg(y).arg(x);
                break;
            }
        }
        y = last;
    }
    return out;
}

// The texts of a page that come out cut, or nearer than half a "T" of
// their font to a grid line beside them (the margin a right-aligned figure
// keeps): "text: what". The page is the image of paint at the scale; each
// text run the paint draws is drawn alone, and every column of its glyphs
// must show on the page too.
QStringList CutOrCrowdedTexts(const QImage& page, const std::function<void(QPainter*)>& paint, double scale)
{
    const auto isLine = [](QRgb c) { return qGreen(c) > qRed(c) + 40 && qGreen(c) > qBlue(c) + 40; };
    const auto isText = [&isLine](QRgb c) {
        const int fromWhite = (255 - qRed(c)) + (255 - qGreen(c)) + (255 - qBlue(c));
        return fromWhite > 120 && !isLine(c);
    };
    CRecordingPaintDevice device(int(page.width() / scale) + 1, int(page.height() / scale) + 1, 96);
    {
        QPainter p(&device);
        paint(&p);
    }
    const CRecordingPaintDevice::Page& drawn = device.PageAt(device.PageCount() - 1);
    QStringList out;
    for (const CRecordingPaintDevice::Text& run : drawn.texts) {
        if (run.text.trimmed().isEmpty())
            continue;
        QImage alone(page.size(), QImage::Format_RGB32);
        alone.fill(Qt::white);
        {
            QPainter p(&alone);
            p.scale(scale, scale);
            p.setFont(run.font);
            p.setPen(Qt::red);
            p.drawText(run.pos, run.text);
        }
        // Its glyphs lie within its font's box around the text.
        const QFontMetricsF metrics(run.font);
        const QRectF box =
            metrics.boundingRect(run.text).translated(run.pos).adjusted(-metrics.height(), -2, metrics.height(), 2);
        const QRect around = QRectF(box.topLeft() * scale, box.bottomRight() * scale).toAlignedRect() & alone.rect();
        QRect glyphs;
        for (int y = around.top(); y <= around.bottom(); ++y)
            for (int x = around.left(); x <= around.right(); ++x)
                if (isText(alone.pixel(x, y)))
                    glyphs |= QRect(x, y, 1, 1);
        if (glyphs.isEmpty())
            continue;
        int cut = 0;
        for (int x = glyphs.left(); x <= glyphs.right(); ++x) {
            bool inAlone = false;
            bool onPage = false;
            for (int y = glyphs.top(); y <= glyphs.bottom(); ++y) {
                inAlone = inAlone || isText(alone.pixel(x, y));
                for (int dx = -1; dx <= 1; ++dx)
                    onPage = onPage || (x + dx >= 0 && x + dx < page.width() && isText(page.pixel(x + dx, y)));
            }
            cut += inAlone && !onPage;
        }
        if (cut > 0)
            out << QStringLiteral("%1: %2 columns cut").arg(run.text).arg(cut);
        // The grid lines beside the text, across the middle of its glyphs.
        const int y = glyphs.center().y();
        int left = glyphs.left() - 1;
        while (left >= 0 && !isLine(page.pixel(left, y)))
            --left;
        int right = glyphs.right() + 1;
        while (right < page.width() && !isLine(page.pixel(right, y)))
            ++right;
        const int margin = int(metrics.horizontalAdvance(u'T') * scale / 2);
        if (left >= 0 && glyphs.left() - left - 1 < margin)
            out << QStringLiteral("%1: %2 from the line on its left").arg(run.text).arg(glyphs.left() - left - 1);
        if (right < page.width() && right - glyphs.right() - 1 < margin)
            out << QStringLiteral("%1: %2 from the line on its right").arg(run.text).arg(right - glyphs.right() - 1);
    }
    return out;
}

class FirstDayTextTest : public FirstDayProgram
{
protected:
    // A new document of the inventory form, its texts red and its lines blue.
    CForthView* NewForm(const QString& name)
    {
        SelectForm(name);
        if (!Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("新建")))
            return nullptr;
        CForthView* view = ActiveView();
        if (view)
            Colour(view, KvRgb(0, 0, 255), KvRgb(0, 0, 255));
        return view;
    }
    // Every text red (marked figures stay blue), the grid lines and the
    // frames (the table's and the current cell's) in the colours given.
    static void Colour(CForthView* view, ColorRef lines, ColorRef frames)
    {
        CPageSet& set = view->PageSet();
        set.TopicColor = set.HeadColor = set.TextColor = set.TailColor = KvRgb(255, 0, 0);
        set.FormLine = lines;
        set.OutBox = frames;
    }
    static QImage Screen(CForthView* view)
    {
        view->viewport()->repaint();
        return view->viewport()->grab().toImage();
    }
    // The first page as the preview draws it.
    QPicture PaperPicture()
    {
        QPicture picture;
        WhenModal<CPagePreviewDlg>([&picture](CPagePreviewDlg* dlg) {
            picture = dlg->Picture();
            dlg->reject();
        });
        EXPECT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("打印预览")));
        return picture;
    }
    // The picture at a scale of the printer's resolution.
    static QImage Drawn(const QPicture& picture, double scale)
    {
        const QRect r = picture.boundingRect();
        QImage page(int(r.right() * scale) + 1, int(r.bottom() * scale) + 1, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter p(&page);
        p.scale(scale, scale);
        p.drawPicture(0, 0, picture);
        return page;
    }
    // The first page at a quarter of the printer's resolution.
    QImage Paper() { return Drawn(PaperPicture(), 0.25); }
};

} // namespace

TEST_F(FirstDayTextTest, NoTextCrossesAGridLineOnScreenOrOnPaper)
{
    ASSERT_TRUE(StartWithAPurchaseAndASale());
    for (const QString& form : {QStringLiteral("购货单"), QStringLiteral("出库成本计算表")}) {
        SCOPED_TRACE(form.toStdString());
        CForthView* view = NewForm(form);
        ASSERT_TRUE(view);
        const QImage screen = Screen(view);
        int ink = 0;
        for (int y = 0; y < screen.height(); ++y)
            for (int x = 0; x < screen.width(); ++x)
                ink += IsInk(screen.pixel(x, y));
        ASSERT_GT(ink, 200) << "no text drawn";
        EXPECT_EQ(Crossings(screen), QStringList()) << "screen";
        const QImage paper = Paper();
        ASSERT_FALSE(paper.isNull());
        EXPECT_EQ(Crossings(paper), QStringList()) << "paper";
        CloseDocuments();
    }
}

TEST_F(FirstDayTextTest, EveryTextIsWholeAndKeepsItsMarginOnScreenAndOnPaper)
{
    ASSERT_TRUE(StartWithAPurchaseAndASale());
    for (const QString& form : {QStringLiteral("购货单"), QStringLiteral("存货明细账")}) {
        SCOPED_TRACE(form.toStdString());
        CForthView* view = form == QStringLiteral("购货单") ? NewForm(form) : OpenTheItemsLedger();
        ASSERT_TRUE(view);
        // Margins are measured from the grid lines, in green; the frames are
        // left out.
        Colour(view, KvRgb(0, 160, 0), KvRgb(255, 255, 255));
        const auto screen = [view](QPainter* p) { view->DrawPage(p, view->ScreenSurface()); };
        EXPECT_EQ(CutOrCrowdedTexts(Screen(view), screen, 1), QStringList()) << "screen";
        const QPicture picture = PaperPicture();
        ASSERT_FALSE(picture.isNull());
        const auto paper = [&picture](QPainter* p) { p->drawPicture(0, 0, picture); };
        EXPECT_EQ(CutOrCrowdedTexts(Drawn(picture, 0.25), paper, 0.25), QStringList()) << "paper";
        CloseDocuments();
    }
}
