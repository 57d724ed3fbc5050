#include "core/pageset/page_set.h"
#include "ui/print/print_font.h"
#include "ui/print/qt_grid_metrics.h"
#include "ui/print/qt_text_measurer.h"

#include <QFontMetrics>

#include <gtest/gtest.h>

namespace {

int FirstRegion(const QString&)
{
    return 0;
}

} // namespace

// A stored font becomes one QFont wherever its text is measured or drawn:
// a grid's page area, the measurer of the report's and the grids' texts,
// and the print font all weigh it alike, the weights between normal and
// bold included.
TEST(QtTextMeasurer, AStoredFontMakesOneFontEverywhere)
{
    const QString text = QStringLiteral("合计 Total 123");
    for (int weight : {0, 100, 400, 500, 600, 700, 900}) {
        for (quint8 italic : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "weight " << weight << " italic " << int(italic));
            LogFont lf;
            lf.lfFaceName = QStringLiteral("宋体");
            lf.lfHeight = -20;
            lf.lfWeight = weight;
            lf.lfItalic = italic;
            const QFont made = MakePrintFont(lf, 20);

            CPageSet pageSet;
            pageSet.Fonts[0] = lf;
            const double scale = 1.0;
            CQtGridMetrics grid(pageSet, scale, &FirstRegion);
            EXPECT_EQ(grid.AreaFont(QStringLiteral("body"), false), made);
            EXPECT_EQ(CQtTextMeasurer::FontOf(lf, 20).font, made);

            const int width = QFontMetrics(made).horizontalAdvance(text);
            CQtTextMeasurer measurer;
            EXPECT_EQ(measurer.TextWidth(text, lf), width);
            EXPECT_EQ(grid.TextWidth(text, lf), width);
            EXPECT_EQ(grid.TextWidth(text, QStringLiteral("body"), false), width);
            EXPECT_EQ(measurer.TextHeight(lf), QFontMetrics(made).height());
        }
    }
}
