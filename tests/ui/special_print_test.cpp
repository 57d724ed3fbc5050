/*
 * Renders print jobs into a device that records texts and rectangles, then compares their
 * positions in pixels. A job is prepared first, and the same print info goes on to rendering. The
 * paper test instead prints through the shared application printer to PDF and reads back its page
 * size. That printer outlives a single test, so its own test resets it at both ends.
 */
#include "core/session/command_ids.h"
#include "core/app/message_sink.h"
#include "ui/frame/main_window_ref.h"
#include "ui/print/coordinate_chart_print.h"
#include "ui/print/special_print.h"

#include "print_fixture.h"
#include "qstring_printer.h"
#include "recording_paint_device.h"

#include <QFontMetrics>
#include <QWidget>

namespace {

class SpecialPrintTest : public PrintTest
{
protected:
    // GoogleTest builds a new fixture per test, so the paper test's empty check sees no messages
    // from another test.
    CRecordingSink sink;
};

TEST_F(SpecialPrintTest, FieldLinesSpreadAroundY)
{
    CSpecialPrint job;
    CPrintField field;
    field.m_nNumber = 3;
    field.m_sText = QStringLiteral("甲乙丙丁戊己");
    // A Chinese character counts as two, so width 4 cuts the six characters into three lines of
    // two.
    field.m_nPrintWidth = 4;
    field.m_nX = 300;
    field.m_nY = 500;
    field.m_nHeight = 20;
    job.m_fields << field;
    CPrintField user;
    // Field number 1000 prints its name, so the text set below must not reach the page.
    user.m_nNumber = 1000;
    user.m_sName = QStringLiteral("自定义");
    user.m_sText = QStringLiteral("not printed");
    user.m_nY = 1000;
    job.m_fields << user;

    CPrintInfo info;
    info.m_bDirect = true;
    ASSERT_TRUE(job.OnPreparePrinting(info));
    // An A4 page at 254 dpi: 10 pixels per millimetre.
    CRecordingPaintDevice device(2100, 2970, 254);
    ASSERT_TRUE(job.Render(&device, info, [] { return false; }));
    ASSERT_EQ(device.PageCount(), 1);
    const auto& texts = device.PageAt(0).texts;
    ASSERT_EQ(device.Texts(0), (QStringList{"甲乙", "丙丁", "戊己", "自定义"}));

    // Recorded positions are baselines; subtracting the ascent gives the top. The height of 20 is
    // 50.8 pixels, expected as a whole 50.
    const QFontMetrics fm(texts[1].font, &device);
    // 20 hundredths of an inch at 10 pixels per millimetre.
    EXPECT_EQ(texts[1].font.pixelSize(), 50);
    EXPECT_DOUBLE_EQ(texts[1].pos.x(), 300);
    // The middle line's top is at 50 mm, one line height below the first.
    EXPECT_DOUBLE_EQ(texts[1].pos.y() - fm.ascent(), 500);
    EXPECT_DOUBLE_EQ(texts[1].pos.y() - texts[0].pos.y(), fm.height());
    EXPECT_DOUBLE_EQ(texts[2].pos.y() - texts[1].pos.y(), fm.height());
}

TEST_F(SpecialPrintTest, PaperAndPdf)
{
    CSpecialPrint job;
    job.LoadPaper(11, &db);
    EXPECT_EQ(job.m_nPaperWidth, 2100);
    job.m_nPaperWidth = 2410;
    job.m_nPaperLength = 1400;
    job.SavePaper(11, &db);
    // A second job shows that the size comes back through the database, not from the first object.
    CSpecialPrint again;
    again.LoadPaper(11, &db);
    EXPECT_EQ(again.m_nPaperWidth, 2410);
    EXPECT_EQ(again.m_nPaperLength, 1400);

    CPrintField field;
    field.m_sText = QStringLiteral("发票号 0001");
    again.m_fields << field;
    ASSERT_TRUE(again.Print(CommandId::FilePrintDirect));
    EXPECT_EQ(PdfPages(), 1);
    // A PDF file takes any size: the sheet is the project's paper.
    const QSizeF mm = AppPrinter().Printer()->pageLayout().pageSize().size(QPageSize::Millimeter);
    EXPECT_NEAR(mm.width(), 241.0, 0.1);
    EXPECT_NEAR(mm.height(), 140.0, 0.1);
    EXPECT_TRUE(sink.Texts().isEmpty());
}

TEST_F(SpecialPrintTest, CoordinateChart)
{
    CCoordinateChartPrint job;
    CPrintInfo info;
    info.m_bDirect = true;
    ASSERT_TRUE(job.OnPreparePrinting(info));
    CRecordingPaintDevice device(2100, 2970, 254);
    ASSERT_TRUE(job.Render(&device, info, [] { return false; }));
    const auto& page = device.PageAt(0);
    // Squares repeat every 50 pixels but are 51 wide, so neighbours share an edge: 50 + 38 * 50 =
    // 1950 across, 50 + 46 * 50 = 2350 down.
    EXPECT_EQ(page.rects.size(), 39 * 47);
    // Squares in tenths of a millimetre: the first at 5 mm, 5.1 mm wide.
    EXPECT_DOUBLE_EQ(page.rects.first().left(), 50);
    EXPECT_DOUBLE_EQ(page.rects.first().width(), 51);
    EXPECT_DOUBLE_EQ(page.rects.last().left(), 1950);
    EXPECT_DOUBLE_EQ(page.rects.last().top(), 2350);
    const QStringList labels = device.Texts(0);
    // Twelve labels run to 2400, then ten to 2000, in steps of 200; index 12 starts the second
    // group.
    ASSERT_EQ(labels.size(), 12 + 10);
    EXPECT_EQ(labels.first(), QStringLiteral("200"));
    EXPECT_EQ(labels[11], QStringLiteral("2400"));
    EXPECT_EQ(labels.last(), QStringLiteral("2000"));
    EXPECT_DOUBLE_EQ(page.texts[12].pos.x(), 180);
}

TEST(AppPrinterTest, PdfTakesAnySize)
{
    AppPrinter().Reset();
    ASSERT_TRUE(AppPrinter().EnsurePrinter());
    AppPrinter().Printer()->setOutputFormat(QPrinter::PdfFormat);
    const QList<PaperSizeEntry> papers = CAppPrinter::PaperList(*AppPrinter().Printer());
    ASSERT_EQ(papers.size(), 1);
    EXPECT_EQ(papers[0].id, kUserDefinedPaper);

    // All four are passed by reference. The size is 0.1 mm off A4 both ways, so snapping to A4
    // would show; -1 proves the resolutions get filled in.
    int w = 2101, l = 2969, xr = -1, yr = -1;
    ASSERT_TRUE(AppPrinter().SetPrinterPaper(w, l, xr, yr));
    EXPECT_EQ(w, 2101);
    EXPECT_EQ(l, 2969);
    EXPECT_GT(xr, 0);
    EXPECT_EQ(xr, yr);
    EXPECT_EQ(AppPrinter().PrintableOffsetX(), 0);
    EXPECT_EQ(AppPrinter().PrintableOffsetY(), 0);
    AppPrinter().SetLandscape(true);
    EXPECT_EQ(AppPrinter().Printer()->pageLayout().orientation(), QPageLayout::Landscape);
    AppPrinter().Reset();
    EXPECT_EQ(AppPrinter().Printer(), nullptr);
}

TEST(DocumentName, CutTo31Bytes)
{
    QWidget main;
    // Chinese characters take two bytes, the rest one: 14 + 5 + 2 + 1 + 4 + 4 = 30.
    main.setWindowTitle(QStringLiteral("朔禾岚存货软件(A4.2版) -- 存货目录"));
    SetKvMainWindow(&main);
    // 30 bytes up to 货; 目 would end at byte 32 and is not split.
    EXPECT_EQ(CSpecialPrint::DocumentName(), QStringLiteral("朔禾岚存货软件(A4.2版) -- 存货"));
    // The window is a local, so the pointer is cleared before it dies; without a window the name
    // is empty.
    SetKvMainWindow(nullptr);
    EXPECT_EQ(CSpecialPrint::DocumentName(), QString());
}

} // namespace
