/*
 * Runs list print jobs against a device that records texts, lines and rectangles page by page, so
 * that page breaks and geometry can be checked without paper; the last test writes a PDF instead.
 * Settings are saved in the database under a print key, and a job given the same key prints with
 * them. Each test uses its own keys, which keeps the settings apart. Messages the job raises are
 * collected in the sink.
 */
#include "core/app/message_sink.h"
#include "core/session/command_ids.h"
#include "ui/print/list_print.h"

#include "print_fixture.h"
#include "qstring_printer.h"
#include "recording_paint_device.h"

#include <QPageLayout>
#include <QSet>

namespace {

class ListPrintTest : public PrintTest
{
protected:
    void SetUp() override
    {
        PrintTest::SetUp();
        data.titles = {QStringLiteral("编码"), QStringLiteral("名称"), QStringLiteral("数量")};
        data.widths = {60, 150, 80};
        data.aligns = {IListPrintData::AlignLeft, IListPrintData::AlignLeft, IListPrintData::AlignRight};
    }
    // Appends without clearing. Row 7 becomes C0007, 螺丝钉7号 and 70; the padded code makes the
    // joined text of each row unique, so a search can't hit another row.
    void AddRows(int n)
    {
        for (int i = 0; i < n; ++i)
            data.rows << QStringList{QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0')),
                                     QStringLiteral("螺丝钉%1号").arg(i), QString::number(i * 10)};
    }
    // Prepares the job and prints every page on a recording A4 sheet at 300 dpi.
    bool Record(CListPrint& job, CRecordingPaintDevice& device)
    {
        CPrintInfo info;
        info.m_bDirect = true;
        // A job that fails to prepare returns here, before anything is drawn on the device.
        if (!job.OnPreparePrinting(info))
            return false;
        return job.Render(&device, info, [&] {
            device.NewPage();
            return true;
        });
    }

    CTableData data;
    CRecordingSink sink;
};

TEST_F(ListPrintTest, PagesHoldEveryRowOnce)
{
    // With 28 rows a page, 29 rows spill onto a second page and 60 split into 28, 28 and 4. An
    // empty list still takes one page.
    struct { int rows; int pages; } cases[] = {{0, 1}, {1, 1}, {28, 1}, {29, 2}, {60, 3}};
    for (const auto& c : cases) {
        data.rows.clear();
        AddRows(c.rows);
        CListPrint job(&data, &db);
        job.m_set.m_nPrintKey = 1;
        job.m_set.m_sText[0] = QStringLiteral("存货目录");
        // A4 is 210 by 297 mm, which at 300 dpi comes to about 2480 by 3508 pixels.
        CRecordingPaintDevice device(2480, 3508, 300);
        ASSERT_TRUE(Record(job, device)) << c.rows;
        EXPECT_EQ(job.RowsPerPage(), 28);   // default A4 settings: one page-foot line
        EXPECT_EQ(job.PageCount(), c.pages) << c.rows;
        ASSERT_EQ(device.PageCount(), c.pages) << c.rows;

        int seen = 0;
        for (int p = 0; p < device.PageCount(); ++p) {
            const QString text = device.Joined(p);
            // Title, then the column titles, then the rows of this page in order, then the foot.
            const qsizetype title = text.indexOf(QStringLiteral("存货目录"));
            const qsizetype heading = text.indexOf(QStringLiteral("编码名称数量"));
            const qsizetype foot = text.indexOf(QStringLiteral("第 %1/%2 页").arg(p + 1).arg(c.pages));
            EXPECT_EQ(title, 0);
            EXPECT_GT(heading, title);
            EXPECT_GT(foot, heading);
            qsizetype last = heading;
            // Page index p holds rows p * 28 up to the next multiple of 28 or the end of the list:
            // for 60 rows, index 2 holds rows 56 to 59.
            for (int i = p * 28; i < std::min(c.rows, (p + 1) * 28); ++i, ++seen) {
                const qsizetype at = text.indexOf(data.rows[i].join(QString()));
                // A missing row gives -1 and a misplaced one a smaller position, so both fail this
                // check.
                EXPECT_GT(at, last) << "row " << i << " on page " << p + 1;
                last = at;
            }
            EXPECT_LT(last, foot);
        }
        // Adds up the ranges checked on all pages, so it falls short if the pages don't cover the
        // list.
        EXPECT_EQ(seen, c.rows);
        if (c.rows > 0) {
            EXPECT_TRUE(device.Joined(c.pages - 1).contains(data.rows.last().join(QString())));
        }
        EXPECT_TRUE(sink.Texts().isEmpty());
    }
}

TEST_F(ListPrintTest, EmptyListPrintsRuledTable)
{
    CListPrint job(&data, &db);
    CRecordingPaintDevice device(2480, 3508, 300);
    ASSERT_TRUE(Record(job, device));
    ASSERT_EQ(device.PageCount(), 1);
    const auto& page = device.PageAt(0);
    EXPECT_EQ(device.Texts(0).join(QString()), QStringLiteral("编码名称数量   第 1/1 页"));
    // Double frame, 28 lines between rows and one line at the right of every column.
    EXPECT_EQ(page.rects.size(), 2);
    // The heading and 28 body rows make 29 rows with 28 lines between them; three columns add 3,
    // giving 31.
    EXPECT_EQ(page.lines.size(), 28 + 3);
    // The last column ends at the table's right edge (less what the integer
    // spreading of the widths drops).
    EXPECT_NEAR(page.lines.last().x1(), page.rects[1].right(), 3);
}

TEST_F(ListPrintTest, PageNumbersInHeadAndFoot)
{
    CListPrintSet set;
    set.m_nPrintKey = 4;
    set.m_sText[0] = QStringLiteral("库存表");
    // %0 becomes the page number and %1 the page count. The line break splits the text in two, and
    // nothing stands for it in the joined text below.
    set.m_sText[1] = QStringLiteral("单位：朔禾\r\n第 %0 页，共 %1 页");
    // The percent sign at the end has no digit after it and is dropped in print, as the last check
    // shows.
    set.m_sText[2] = QStringLiteral("完成 100%");
    set.Save(&db);
    AddRows(100);

    CListPrint job(&data, &db);
    job.m_set.m_nPrintKey = 4;
    // The text saved under key 4 wins over this caption: the page starts with 库存表.
    job.m_set.m_sText[0] = QStringLiteral("list caption");
    CRecordingPaintDevice device(2480, 3508, 300);
    ASSERT_TRUE(Record(job, device));
    // 2970 - 400 - 2 * 80 - 80 - 120 - 80 = 2130 -> 26 rows, 4 pages.
    EXPECT_EQ(job.RowsPerPage(), 26);
    // Three pages of 26 take 78 of the 100 rows, leaving 22 for the fourth.
    ASSERT_EQ(device.PageCount(), 4);
    const QString page2 = device.Joined(1);
    EXPECT_TRUE(page2.startsWith(QStringLiteral("库存表单位：朔禾第 2 页，共 4 页编码"))) << page2.toStdString();
    EXPECT_TRUE(page2.endsWith(QStringLiteral("完成 100")));
}

TEST_F(ListPrintTest, LandscapeTurnsThePage)
{
    CListPrintSet set;
    set.m_nPrintKey = 5;
    set.m_bLandscape = 1;
    set.Save(&db);
    AddRows(40);
    CListPrint job(&data, &db);
    job.m_set.m_nPrintKey = 5;
    // Width and height are swapped against the portrait tests to match the turned page.
    CRecordingPaintDevice device(3508, 2480, 300);
    ASSERT_TRUE(Record(job, device));
    EXPECT_EQ(job.RowsPerPage(), 17);   // 2100 - 680 = 1420
    // 40 rows at 17 a page split into 17, 17 and 6.
    EXPECT_EQ(device.PageCount(), 3);
    // The job turns the application's printer as well, although the drawing went to the recorder.
    EXPECT_EQ(AppPrinter().Printer()->pageLayout().orientation(), QPageLayout::Landscape);
    // The table spans the landscape page less the margins.
    const QRectF table = device.PageAt(0).rects[1];
    // 2570 * 300 * 0.003937824 is about 3036 pixels, with 3 allowed for rounding.
    EXPECT_NEAR(table.width(), (2970 - 400) * 300 * 0.003937824, 3);
}

TEST_F(ListPrintTest, Messages)
{
    // Not one body row fits: nothing is printed.
    CListPrintSet tall;
    tall.m_nPrintKey = 6;
    tall.m_nRowHeight[CListPrintSet::Body] = 1200;
    tall.Save(&db);
    CListPrint job(&data, &db);
    job.m_set.m_nPrintKey = 6;
    CRecordingPaintDevice device(2480, 3508, 300);
    EXPECT_FALSE(Record(job, device));
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("纸张长度太小！")});
    EXPECT_EQ(sink.Messages().last().icon, MsgIcon::Error);

    // Margins below what the printer can print are named, and printing goes on.
    sink.Clear();
    CListPrintSet narrow;
    narrow.m_nPrintKey = 7;
    narrow.m_nMargin[CListPrintSet::Left] = -5;
    narrow.m_nMargin[CListPrintSet::Bottom] = -1;
    narrow.Save(&db);
    CListPrint job2(&data, &db);
    job2.m_set.m_nPrintKey = 7;
    EXPECT_TRUE(Record(job2, device));
    // Both sides are named in one message, left before bottom.
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("左下边纸边距太小！")});
}

TEST_F(ListPrintTest, PrintsToPdf)
{
    AddRows(60);
    CListPrint job(&data, &db);
    job.m_set.m_sText[0] = QStringLiteral("存货目录");
    ASSERT_TRUE(job.Print(CommandId::FilePrintDirect));
    EXPECT_EQ(PdfPages(), 3);

    // Through the print dialog: the range chosen is printed, clamped to the pages.
    auto previous = CSpecialPrint::SetDialogRunner([](QPrinter&, CPrintInfo& info) {
        // Runs inside Print, once the page count is known. Asking for pages 2 to 9 of 3 leaves
        // pages 2 and 3, hence the two PDF pages expected below.
        EXPECT_EQ(info.m_nMaxPage, 3);
        info.m_nFromPage = 2;
        info.m_nToPage = 9;
        return true;
    });
    CListPrint job2(&data, &db);
    ASSERT_TRUE(job2.Print(CommandId::FilePrint));
    EXPECT_EQ(PdfPages(), 2);

    // Returning false stands for a cancelled dialog, which makes Print return false.
    CSpecialPrint::SetDialogRunner([](QPrinter&, CPrintInfo&) { return false; });
    // The PDF of the previous job would otherwise still be there and hide whether the cancelled
    // one wrote anything.
    QFile::remove(pdf());
    CListPrint job3(&data, &db);
    EXPECT_FALSE(job3.Print(CommandId::FilePrint));
    EXPECT_FALSE(QFile::exists(pdf()));
    // The runner is shared by all print jobs, so the one found at the start is put back.
    CSpecialPrint::SetDialogRunner(previous);
}

} // namespace
