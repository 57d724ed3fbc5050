// Where the forms' texts sit in the running program, on the screen and on
// the previewed paper: no title, label or cell text crosses a grid line.
#include "core/calendar/local_date.h"
#include "core/sys/color_ref.h"
#include "first_day_program.h"
#include "forms/form_data_type.h"
#include "forms_ui/form_child_frm.h"
#include "forms_ui/forth_view.h"
#include "forms_ui/template_list/kv_template_list.h"
#include "main_menu.h"
#include "ui/frame/kv_template_box.h"
#include "ui/frame/mdi_client.h"
#include "ui/print/page_preview_dlg.h"
#include "when_modal.h"

#include <QImage>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPicture>

#include <gtest/gtest.h>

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

class FirstDayTextTest : public FirstDayProgram
{
protected:
    // A new document of the inventory form, its texts red and its lines blue.
    CForthView* NewForm(const QString& name)
    {
        SelectForm(name);
        if (!Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("新建")))
            return nullptr;
        auto* frame = dynamic_cast<CFormChildFrm*>(ActiveDocumentWindow());
        if (!frame)
            return nullptr;
        CForthView* view = frame->View();
        CPageSet& set = view->PageSet();
        set.TopicColor = set.HeadColor = set.TextColor = set.TailColor = KvRgb(255, 0, 0);
        set.FormLine = set.OutBox = KvRgb(0, 0, 255);
        return view;
    }
    static QImage Screen(CForthView* view)
    {
        view->viewport()->repaint();
        return view->viewport()->grab().toImage();
    }
    // The first page as the preview draws it, at a quarter of the printer's
    // resolution.
    QImage Paper()
    {
        QImage page;
        WhenModal<CPagePreviewDlg>([&page](CPagePreviewDlg* dlg) {
            const QPicture& picture = dlg->Picture();
            const QRect r = picture.boundingRect();
            page = QImage(r.right() / 4 + 1, r.bottom() / 4 + 1, QImage::Format_RGB32);
            page.fill(Qt::white);
            QPainter p(&page);
            p.scale(0.25, 0.25);
            p.drawPicture(0, 0, picture);
            p.end();
            dlg->reject();
        });
        EXPECT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("打印预览")));
        return page;
    }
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
