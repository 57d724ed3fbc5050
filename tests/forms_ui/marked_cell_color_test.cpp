/*
 * Checks that marked cells and fields get the mark colour while the others keep the colour of
 * their area. The marks are strings kept with the document's rows and notes, one character per
 * column or field. The first test asks the colour function directly; the second draws a page onto
 * a recording device and reads back the colour of the texts, which shows that the view's override
 * reaches the drawing.
 */
#include "forms_ui/forth_view.h"
#include "forms_ui/marked_cell_color.h"
#include "grid_test_doc.h"
#include "recording_paint_device.h"
#include "ui/sys/colours.h"

#include <QApplication>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// Three different colours, so a wrong result also tells which area's colour was taken.
constexpr ColorRef kHead = KvRgb(0, 128, 0);
constexpr ColorRef kText = KvRgb(128, 0, 0);
constexpr ColorRef kFoot = KvRgb(128, 128, 0);

class MarkingView final : public CForthView
{
public:
    using CForthView::CForthView;
    // The page drawing gets its text colours through this override. The column comes before the
    // row here, the reverse of the case table below.
    ColorRef GetCellTextColor(int column, int row, const QString& area) override
    {
        return MarkedCellTextColor(*this, column, row, area);
    }
};

// Two body columns, two head fields and one foot field; the first head field
// and the second cell of the second row are marked.
class MarkedCellColorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        doc.SetColumns({GridTestColumn(), GridTestColumn()});
        doc.SetRows({{QStringLiteral("a0"), QStringLiteral("b0")}, {QStringLiteral("a1"), QStringLiteral("b1")}});
        // A "1" marks the column at its place in the string: "01" marks column 1 of row 1, and
        // "00" marks nothing. The head notes' "10" likewise marks only field 0.
        doc.SetRowMark(0, QStringLiteral("00"));
        doc.SetRowMark(1, QStringLiteral("01"));
        doc.EditFormTemplate().nTopNum = 1;
        doc.EditFormTemplate().m_aHeadNotes = {GridTestNote(0, 0, 10, 6), GridTestNote(0, 0, 50, 6),
                                               GridTestNote(1, 0, 10, 6)};
        doc.SetNotes(GridTestNotes({{0, 1}}, {{QStringLiteral("h0"), QStringLiteral("h1")}}, {QStringLiteral("10")}),
                     GridTestNotes({{2}}, {{QStringLiteral("f0")}}, {QStringLiteral("0")}));
        view = std::make_unique<MarkingView>(&doc);
        view->resize(700, 500);
        view->InitView();
        view->PageSet().HeadColor = kHead;
        view->PageSet().TextColor = kText;
        view->PageSet().TailColor = kFoot;
    }

    GridTestDoc doc;
    std::unique_ptr<MarkingView> view;
};

} // namespace

TEST_F(MarkedCellColorTest, OnlyMarkedCellsAndFieldsAreBlue)
{
    struct Case
    {
        const char* area;
        int row;
        int column;
        ColorRef expected;
    } const cases[] = {
        {"TEXT", 0, 0, kText},        {"TEXT", 0, 1, kText},        {"TEXT", 1, 0, kText},
        {"TEXT", 1, 1, kMarkedCellColor},
        {"HEAD", 0, 0, kMarkedCellColor}, {"HEAD", 0, 1, kHead},     {"FOOT", 0, 0, kFoot},
        // Positions without a mark character, and areas without marks.
        {"TEXT", 5, 0, kText},        {"HEAD", 0, 7, kHead},        {"FORMFOOT", 1, 1, kText},
    };
    // Row 5 does not exist and field 7 lies beyond the two mark characters, so both fall back to
    // the area's colour. FORMFOOT 1,1 has the position of the marked body cell but must not take
    // over its mark.
    for (const Case& c : cases)
        EXPECT_EQ(MarkedCellTextColor(*view, c.column, c.row, QString::fromLatin1(c.area)), c.expected)
            << c.area << " " << c.row << "," << c.column;
}

TEST_F(MarkedCellColorTest, AMarkedHeadFieldIsDrawnBlueAndTheCellsBelowItAreNot)
{
    CRecordingPaintDevice device(3000, 3000, 96);
    {
        // The inner block ends the painter before the recording is read.
        QPainter p(&device);
        view->DrawPage(&p, view->ScreenSurface());
    }
    // Looking up by text works because the fixture gives its cells and fields different texts. A
    // text that was not drawn yields an invalid colour and fails the comparison.
    QHash<QString, QColor> drawn;
    for (const auto& t : device.PageAt(0).texts)
        drawn[t.text] = t.color;
    EXPECT_EQ(drawn.value(QStringLiteral("h0")), ToQColor(kMarkedCellColor));
    EXPECT_EQ(drawn.value(QStringLiteral("h1")), ToQColor(kHead));
    EXPECT_EQ(drawn.value(QStringLiteral("f0")), ToQColor(kFoot));
    EXPECT_EQ(drawn.value(QStringLiteral("a1")), ToQColor(kText));
    EXPECT_EQ(drawn.value(QStringLiteral("b1")), ToQColor(kMarkedCellColor));
}
