#include "recording_paint_device.h"

#include "core/path/common_tools.h"
#include "core/sys/color_ref.h"
#include "core/sys/log_font.h"
#include "report/editor_ui/kvar_qt_canvas.h"

#include <QFontMetricsF>
#include <QPainter>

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
