#include "../editor/editor_fixture.h"
#include "../engine/monthly_stock_report.h"

#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/session/command_ids.h"
#include "core/text/column_letters.h"
#include "pdf_text.h"
#include "recording_paint_device.h"
#include "report/editor_ui/bb_audit_dlg.h"
#include "report/editor_ui/bb_calc_dlg.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_print_job.h"
#include "report/editor_ui/kvar_view.h"
#include "report/engine/bb_data_type.h"
#include "report/engine/report_cell_text.h"
#include "report_window_opener.h"
#include "scoped_user_settings.h"
#include "temp_dir.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/mdi_client.h"
#include "ui/print/app_printer.h"
#include "ui/print/page_preview_dlg.h"
#include "when_modal.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPicture>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

namespace {

void WaitFor(const std::function<bool()>& done, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A key as the user presses it in a pane.
void Key(QWidget* w, int key)
{
    QKeyEvent override(QEvent::ShortcutOverride, key, Qt::NoModifier);
    QApplication::sendEvent(w, &override);
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// A sub-table of a report file in the report window of the main window,
// printing to a PDF in the test's folder.
class ReportRunTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        app.AddDataType(std::make_unique<CBbDataType>());
        SetKvApp(&app);
        main = std::make_unique<CKvMainFrm>(app);
        ASSERT_TRUE(main->Create());
        main->resize(1000, 700);
        main->show();
        CKvarData sheet = GridSheet(30, 6);
        sheet.sNa = QStringLiteral("利润表");
        sheet.sizePaper = {2100, 2970};
        sheet.rectBound = {200, 200, 200, 200};
        sheet.rectStatic = {0, 0, 0, 0};
        for (int r = 0; r < 30; ++r)
            for (int c = 0; c < 6; ++c)
                sheet.arText[sheet.CellIndex(c, r)] =
                    Cell({QString(), QStringLiteral("%1").arg(r * 10 + c), QStringLiteral("get(A1)>=0"), QString()});
        auto doc = std::make_unique<CKvarDoc>();
        doc->EditSheet() = std::move(sheet);
        doc->SetDatabaseFormat(false);
        doc->SetSubTable(true);
        doc->SetFilePath(QStringLiteral("/r/利润表.JVQ"));
        doc->SetSubFilePath(QStringLiteral("/r/利润表/1.BSJ"));
        doc->SetEditState(3);
        ASSERT_NE(OpenReportWindow(std::move(doc), true), nullptr);
        frame = qobject_cast<CKvarChildFrm*>(main->MdiClient()->activeSubWindow());
        ASSERT_NE(frame, nullptr);
        AppPrinter().Reset();
        ASSERT_TRUE(AppPrinter().EnsurePrinter());
        AppPrinter().Printer()->setOutputFileName(pdf());
        previousDialog = CSpecialPrint::SetDialogRunner([](QPrinter&, CPrintInfo&) { return true; });
        QApplication::processEvents();
    }
    void TearDown() override
    {
        CSpecialPrint::SetDialogRunner(previousDialog);
        main.reset();
        AppPrinter().Reset();
        SetKvApp(nullptr);
    }
    // Chooses a command from the main window's menu.
    bool Choose(const QString& menu, int id) const
    {
        for (QAction* m : main->menuBar()->actions())
            if (m->menu() && m->text() == menu)
                for (QAction* a : m->menu()->actions())
                    if (a->data().toInt() == id && a->isEnabled()) {
                        a->trigger();
                        return true;
                    }
        return false;
    }
    QString pdf() const { return dir.file(QStringLiteral("report.pdf")); }
    int PdfPages() const
    {
        QFile f(pdf());
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
        return int(QString::fromLatin1(f.readAll()).count(page));
    }
    QString Value(int column, int row) const
    {
        const CKvarData& d = frame->Doc().Sheet();
        return ReportCellText::GetPlainPart(d.arText.at(d.CellIndex(column, row)), 3);
    }

    TempDir dir;
    CSpecialPrint::DialogRunner previousDialog;
    ScopedUserSettings userSettings;
    CKvApp app;
    std::unique_ptr<CKvMainFrm> main;
    CKvarChildFrm* frame = nullptr;
};

} // namespace

TEST_F(ReportRunTest, CalculateStartConfirmShowsTheValues)
{
    QString area, caption, afterStart, endCell, endResult;
    WhenModal<CBbCalcDlg>([&](CBbCalcDlg* dlg) {
        area = dlg->AreaText();
        caption = dlg->windowTitle();
        EXPECT_EQ(dlg->MainButton()->text(), QStringLiteral("&B.开始"));
        dlg->FormulaBox()->setText(QStringLiteral("\"改\""));
        dlg->MainButton()->click();
        WaitFor([dlg] { return dlg->StepRun().Done() && !dlg->IsRunning(); });
        afterStart = dlg->MainButton()->text();
        // The run ends showing its last cell beside that cell's result.
        endCell = dlg->CellText();
        endResult = dlg->ResultText();
        EXPECT_FALSE(dlg->FormulaBox()->isEnabled());
        dlg->MainButton()->click();
    });
    Key(frame->Pane(0, 0), Qt::Key_F5);
    EXPECT_EQ(area, QStringLiteral("全部：A1 至 F30"));
    EXPECT_EQ(caption, QStringLiteral("报表计算：/r/利润表/1.BSJ"));
    EXPECT_EQ(afterStart, QStringLiteral("&S.确认"));
    EXPECT_EQ(endCell + u' ' + endResult, QStringLiteral("F30 295.00"));
    EXPECT_EQ(Value(0, 0), QStringLiteral("改"));
    EXPECT_EQ(Value(1, 0), QStringLiteral("1.00"));
    EXPECT_EQ(Value(5, 29), QStringLiteral("295.00"));
    EXPECT_EQ(frame->Doc().History().UndoList().size(), 1);
    EXPECT_EQ(frame->Doc().EditState(), 3);

    // Esc in the middle of a run changes nothing.
    const CKvarData before(frame->Doc().Sheet());
    WhenModal<CBbCalcDlg>([&](CBbCalcDlg* dlg) {
        dlg->FormulaBox()->setText(QStringLiteral("7"));
        dlg->MainButton()->click();
        dlg->reject();
    });
    frame->Commands().Execute(CommandId::ReportCalculate);
    EXPECT_TRUE(frame->Doc().Sheet().IsSameTexts(before));
    EXPECT_EQ(frame->Doc().History().UndoList().size(), 1);
}

TEST_F(ReportRunTest, AuditListsEveryCell)
{
    int rows = 0;
    QString firstResult;
    WhenModal<CBbAuditDlg>([&](CBbAuditDlg* dlg) {
        dlg->MainButton()->click();
        WaitFor([dlg] { return dlg->StepRun().Done() && !dlg->IsRunning(); });
        rows = dlg->List()->topLevelItemCount();
        firstResult = dlg->List()->topLevelItem(0)->text(2);
        EXPECT_EQ(dlg->MainButton()->text(), QStringLiteral("&S.确认"));
        dlg->MainButton()->click();
    });
    Key(frame->Pane(0, 0), Qt::Key_F7);
    EXPECT_EQ(rows, 180);
    EXPECT_EQ(firstResult, QStringLiteral("正确!"));
    EXPECT_TRUE(frame->Doc().History().UndoList().isEmpty());

    // Showing audit formulas, the calculation is not offered.
    frame->Doc().SetEditState(2);
    EXPECT_FALSE(frame->Commands().IsEnabled(CommandId::ReportCalculate));
    EXPECT_TRUE(frame->Commands().IsEnabled(CommandId::ReportAudit));
}

TEST_F(ReportRunTest, PrintWritesEveryPageAndPreviewShowsTheFirst)
{
    CKvarDoc& doc = frame->Doc();
    doc.EditSheet().arRowHeight = QList<qint32>(30, 200);
    const int expected = 3; // 12, 12 and 6 rows of 20 mm
    ASSERT_TRUE(Choose(QStringLiteral("文件(&F)"), CommandId::FilePrint));
    EXPECT_EQ(PdfPages(), expected);

    int pages = 0, drawn = 0;
    bool barHidden = false;
    WhenModal<CPagePreviewDlg>([&](CPagePreviewDlg* dlg) {
        pages = dlg->PageCount();
        drawn = dlg->DrawnPages();
        barHidden = frame->ToolBar()->isHidden();
        dlg->reject();
    });
    ASSERT_TRUE(Choose(QStringLiteral("文件(&F)"), CommandId::FilePrintPreview));
    EXPECT_EQ(pages, expected);
    EXPECT_EQ(drawn, 1);
    EXPECT_TRUE(barHidden);
    EXPECT_FALSE(frame->ToolBar()->isHidden());

    // Nothing to print: a message and no job.
    CRecordingSink sink;
    doc.EditSheet().rectStatic = {0, 30, 0, 0};
    QFile::remove(pdf());
    frame->Commands().Execute(CommandId::FilePrint);
    EXPECT_FALSE(QFile::exists(pdf()));
    EXPECT_EQ(sink.Last(), QStringLiteral("报表没有可打印的页！"));
}

TEST_F(ReportRunTest, PageNumbersAndLandscapeOnThePrinter)
{
    CKvarDoc& doc = frame->Doc();
    // Seven pages of one body row under a fixed row showing "page/total".
    doc.EditSheet() = GridSheet(8, 2, 400, 1000);
    doc.EditSheet().sizePaper = {2100, 2970};
    doc.EditSheet().rectBound = {0, 0, 0, 0};
    doc.EditSheet().bIsRowFirst = 2;
    doc.EditSheet().rectStatic = {0, 1, 0, 0};
    doc.EditSheet().arText[0] = Cell({QStringLiteral("第\x14页共\x15页"), QString(), QString()});
    doc.EditSheet().arRowHeight = {400, 2500, 2500, 2500, 2500, 2500, 2500, 2500};
    CKvarPrintJob job(doc);
    CPrintInfo info;
    info.m_bDirect = true;
    ASSERT_TRUE(job.OnPreparePrinting(info));
    EXPECT_EQ(AppPrinter().Printer()->pageLayout().orientation(), QPageLayout::Landscape);
    ASSERT_EQ(info.m_nMaxPage, 7);
    info.m_nFromPage = info.m_nToPage = 3;
    CRecordingPaintDevice device(2100, 2970, 254);
    ASSERT_TRUE(job.Render(&device, info, [&device] {
        device.NewPage();
        return true;
    }));
    EXPECT_TRUE(device.Joined(0).contains(QStringLiteral("第3页共7页"))) << qPrintable(device.Joined(0));
}

namespace {

// The monthly report's sheet columns on its three printed pages: the fixed
// column A, the page's body columns, the fixed column J.
const QList<QList<int>> kPageColumns{{0, 1, 2, 3, 9}, {0, 4, 5, 6, 9}, {0, 7, 8, 9}};

// Where the monthly report's cells lie on a printed page, in printer dots:
// the print area's corner at the margins (a PDF printer has no margins of
// its own), the page's columns side by side in the order given.
class PrintedCells
{
public:
    PrintedCells(const CKvarData& sheet, QList<int> columns, int dpi)
        : m_sheet(sheet), m_columns(std::move(columns)), m_dpi(dpi)
    {
    }
    const CKvarData& Sheet() const { return m_sheet; }
    const QList<int>& Columns() const { return m_columns; }
    QRect Cell(int column, int row) const
    {
        int x = Dots(m_sheet.rectBound.left);
        for (int c : m_columns) {
            if (c == column)
                break;
            x += Dots(m_sheet.arColWidth[c]);
        }
        int y = Dots(m_sheet.rectBound.top);
        for (int r = 0; r < row; ++r)
            y += Dots(m_sheet.arRowHeight[r]);
        return QRect(x, y, Dots(m_sheet.arColWidth[column]), Dots(m_sheet.arRowHeight[row]));
    }
    QRect Table() const { return Cell(m_columns.first(), 0).united(Cell(m_columns.last(), m_sheet.nRowNum - 1)); }
    // A column's cells from the top row to the bottom one.
    QRect Column(int column) const { return Cell(column, 0).united(Cell(column, m_sheet.nRowNum - 1)); }
    // The texts the page shows whole, each with the cell or span it stands
    // in: a span with a column on another page shows only a share of its
    // text, which the page images check.
    QList<std::pair<QString, QRect>> WholeTexts() const
    {
        QList<std::pair<QString, QRect>> out;
        const QList<QStringList> shown = MonthlyStockReport::ShownTexts();
        for (int r = 0; r < m_sheet.nRowNum; ++r)
            for (int c : m_columns) {
                const int i = m_sheet.CellIndex(c, r);
                const bool across = m_sheet.arAlign[i].first > 3;
                const bool down = m_sheet.arAlign[i].second == 4;
                const KvarPair first{across ? m_sheet.arSpanStart[i].first : c,
                                     down ? m_sheet.arSpanStart[i].second : r};
                const KvarPair last{across ? m_sheet.arSpanEnd[i].first : c, down ? m_sheet.arSpanEnd[i].second : r};
                const QString text = shown[first.second][first.first];
                if (c != first.first || r != first.second || text.isEmpty())
                    continue;
                QList<int> spanned;
                for (int s = first.first; s <= last.first; ++s)
                    spanned << s;
                if (m_columns.mid(m_columns.indexOf(first.first), spanned.size()) != spanned)
                    continue;
                out.append({text, Cell(first.first, first.second).united(Cell(last.first, last.second))});
            }
        return out;
    }

private:
    int Dots(int tenths) const { return int(tenths * m_dpi / 254.0); }

    const CKvarData& m_sheet;
    QList<int> m_columns;
    int m_dpi;
};

// A text as a page shows it: the point it stands at, in printer dots.
using ShownText = std::pair<QString, QPointF>;

// Every text the page shows whole stands in its own cell or span, and no
// figure or quantity and amount heading stands anywhere else.
void ExpectTextsInTheirCells(const QList<ShownText>& shown, const PrintedCells& cells, int page)
{
    const auto expected = cells.WholeTexts();
    for (const auto& [text, rect] : expected) {
        bool found = false;
        for (const auto& [seen, at] : shown)
            found = found || (seen == text && QRectF(rect).contains(at));
        EXPECT_TRUE(found) << "page " << page << ": " << qPrintable(text) << " not in its cell";
    }
    static const QRegularExpression figure(QStringLiteral("^(\\d+\\.\\d\\d|数量|金额)$"));
    for (const auto& [seen, at] : shown) {
        if (!figure.match(seen).hasMatch())
            continue;
        bool placed = false;
        for (const auto& [text, rect] : expected)
            placed = placed || (seen == text && QRectF(rect).contains(at));
        EXPECT_TRUE(placed) << "page " << page << ": " << qPrintable(seen) << " at " << at.x() << "," << at.y();
    }
}

// The characters of a page's text layer whose middles lie between left and
// right (printer dots), top to bottom and left to right; a word's
// characters share its box evenly.
QString TextLayerBetween(const QList<PdfWord>& words, int dpi, int left, int right)
{
    QList<std::tuple<int, double, QChar>> chars;
    for (const PdfWord& w : words) {
        const double x0 = w.box.left() * dpi / 72.0, width = w.box.width() * dpi / 72.0 / w.text.size();
        for (qsizetype i = 0; i < w.text.size(); ++i) {
            const double middle = x0 + (i + 0.5) * width;
            if (middle >= left && middle < right)
                chars.append({int(w.box.top()), middle, w.text[i]});
        }
    }
    std::sort(chars.begin(), chars.end());
    QString out;
    for (const auto& c : chars)
        out += std::get<2>(c);
    return out;
}

// Each column of every page holds in its text layer what the column holds
// in the whole sheet printed on one page: the part of a span's text that
// the page's cut hides is no text of the page (a search or a copy of the
// page finds only what it shows).
void ExpectTextLayersCutFromTheWholeSheet(const CKvarData& sheet, int dpi, const QList<QList<PdfWord>>& pages,
                                          const QList<PdfWord>& whole)
{
    QList<int> all;
    for (int c = 0; c < sheet.nColNum; ++c)
        all << c;
    const PrintedCells wholeCells(sheet, all, dpi);
    for (int p = 0; p < kPageColumns.size(); ++p) {
        const PrintedCells cells(sheet, kPageColumns[p], dpi);
        for (int c : cells.Columns()) {
            const QRect on = cells.Column(c), in = wholeCells.Column(c);
            EXPECT_EQ(TextLayerBetween(pages[p], dpi, on.left(), on.right() + 1).toStdString(),
                      TextLayerBetween(whole, dpi, in.left(), in.right() + 1).toStdString())
                << "page " << p + 1 << ", column " << qPrintable(ColumnIndexToLetters(c));
        }
    }
}

// The grey image of part of a page (from 1), in printer dots.
using PagePart = std::function<QImage(int page, const QRect& part)>;

// Each column of every page looks exactly as it does in the whole sheet
// printed on one page: a span's cell shows its own share of the span's
// text, wherever the span's other cells are printed, and nothing of a
// neighbour that is not beside it in the sheet.
void ExpectPagesCutFromTheWholeSheet(const CKvarData& sheet, int dpi, const PagePart& pages, const PagePart& whole)
{
    QList<int> all;
    for (int c = 0; c < sheet.nColNum; ++c)
        all << c;
    // Down to below the frame's bottom line; the lines at a column's sides
    // depend on its neighbours (ExpectFrameAndLines checks them).
    const QMargins below(0, 0, 0, dpi / 20);
    const QMargins sides(dpi / 60, 0, dpi / 60, 0);
    const PrintedCells wholeCells(sheet, all, dpi);
    const QRect wholeBand = wholeCells.Table() + below;
    const QImage wholeImage = whole(1, wholeBand);
    ASSERT_FALSE(wholeImage.isNull());
    for (int p = 0; p < kPageColumns.size(); ++p) {
        const PrintedCells cells(sheet, kPageColumns[p], dpi);
        const QRect band = cells.Table() + below;
        const QImage page = pages(p + 1, band);
        ASSERT_FALSE(page.isNull());
        for (int c : cells.Columns()) {
            const QImage got = page.copy((cells.Column(c) + below - sides).translated(-band.topLeft()));
            const QImage want =
                wholeImage.copy((wholeCells.Column(c) + below - sides).translated(-wholeBand.topLeft()));
            EXPECT_TRUE(got == want) << "page " << p + 1 << ", column " << qPrintable(ColumnIndexToLetters(c));
        }
    }
}

// On a page image (printer dots scaled by scale, the paper's corner at
// paper's top-left) nothing lies outside the frame, and every cell of the
// table's rows shows its top edge, unless a span down from the row above
// holds it, and its left edge, unless it holds it together with the column
// printed before it; the last row and column show their bottom and right
// edges.
void ExpectFrameAndLines(const QImage& image, const QRect& paper, double scale, const PrintedCells& cells, int page)
{
    const auto map = [&](QPoint p) { return (QPointF(paper.topLeft()) + QPointF(p) * scale).toPoint(); };
    const QRect table(map(cells.Table().topLeft()), map(cells.Table().bottomRight() + QPoint(1, 1)));
    const QRect inside = table.adjusted(-2, -2, 2, 2);
    int outside = 0;
    for (int y = paper.top(); y <= paper.bottom(); ++y)
        for (int x = paper.left(); x <= paper.right(); ++x)
            if (!inside.contains(x, y) && qGray(image.pixel(x, y)) < 250)
                ++outside;
    EXPECT_EQ(outside, 0) << "page " << page << ": ink outside the frame";

    // Dark near most points of the middle half of a segment (a text may
    // touch it, a missing line leaves it white).
    const auto line = [&](QPoint from, QPoint to) {
        const QPoint a = map(from), b = map(to);
        const bool across = a.y() == b.y();
        const int length = across ? b.x() - a.x() : b.y() - a.y();
        int dark = 0, points = 0;
        for (int t = length / 4; t <= length * 3 / 4; ++t, ++points) {
            int darkest = 255;
            for (int d = -2; d <= 2; ++d) {
                const QPoint at = across ? QPoint(a.x() + t, a.y() + d) : QPoint(a.x() + d, a.y() + t);
                if (image.rect().contains(at))
                    darkest = std::min(darkest, qGray(image.pixel(at)));
            }
            dark += darkest < 220 ? 1 : 0;
        }
        return points > 0 && dark * 10 >= points * 8;
    };
    const CKvarData& sheet = cells.Sheet();
    const QList<int>& columns = cells.Columns();
    for (int r = 1; r < sheet.nRowNum; ++r)
        for (int k = 0; k < columns.size(); ++k) {
            const int c = columns[k];
            const QRect cell = cells.Cell(c, r);
            const QString name = ColumnIndexToLetters(c) + QString::number(r + 1);
            const int i = sheet.CellIndex(c, r);
            const bool heldDown = sheet.arAlign[i].second == 4 && sheet.arSpanStart[i].second != r;
            const bool heldAcross =
                sheet.arAlign[i].first > 3 && sheet.arSpanStart[i].first != c && k > 0 && columns[k - 1] == c - 1;
            if (!heldDown) {
                EXPECT_TRUE(line(cell.topLeft(), cell.topRight())) << "page " << page << ": above " << qPrintable(name);
            }
            if (!heldAcross) {
                EXPECT_TRUE(line(cell.topLeft(), cell.bottomLeft()))
                    << "page " << page << ": left of " << qPrintable(name);
            }
            if (k + 1 == columns.size()) {
                EXPECT_TRUE(line(cell.topRight() + QPoint(1, 0), cell.bottomRight() + QPoint(1, 0)))
                    << "page " << page << ": right of " << qPrintable(name);
            }
            if (r + 1 == sheet.nRowNum) {
                EXPECT_TRUE(line(cell.bottomLeft() + QPoint(0, 1), cell.bottomRight() + QPoint(0, 1)))
                    << "page " << page << ": below " << qPrintable(name);
            }
        }
}

// The report window's doc showing the monthly report's figures.
void ShowMonthlyReport(CKvarDoc& doc)
{
    doc.EditSheet() = MonthlyStockReport::Sheet();
    doc.SetEditState(3);
}

} // namespace

// The report of three page columns printed as the user prints it: every
// page holds its body columns between the fixed columns A and J, each
// figure under its own heading, and the spans that cross page edges show
// only the share of their cells on that page.
TEST_F(ReportRunTest, SpansCrossingPageEdgesPrintOnlyTheirOwnShare)
{
    if (!HasPdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    CKvarDoc& doc = frame->Doc();
    ShowMonthlyReport(doc);
    ASSERT_TRUE(Choose(QStringLiteral("文件(&F)"), CommandId::FilePrint));
    const int dpi = AppPrinter().Printer()->resolution();
    const QList<QList<PdfWord>> words = PdfPageWords(pdf());
    ASSERT_EQ(words.size(), kPageColumns.size());
    for (int p = 0; p < words.size(); ++p) {
        QList<ShownText> shown;
        for (const PdfWord& w : words[p])
            shown.append({w.text, w.box.center() * dpi / 72.0});
        ExpectTextsInTheirCells(shown, PrintedCells(doc.Sheet(), kPageColumns[p], dpi), p + 1);
        const int low = 100;
        const QImage image = PdfPageImage(pdf(), p + 1, low);
        ExpectFrameAndLines(image, image.rect(), low / double(dpi), PrintedCells(doc.Sheet(), kPageColumns[p], dpi),
                            p + 1);
    }

    // The whole sheet on one wide page.
    const QString paged = pdf();
    const QString wide = dir.file(QStringLiteral("wide.pdf"));
    doc.EditSheet().sizePaper = {4000, 2970};
    AppPrinter().Printer()->setOutputFileName(wide);
    ASSERT_TRUE(Choose(QStringLiteral("文件(&F)"), CommandId::FilePrint));
    const QList<QList<PdfWord>> wholeWords = PdfPageWords(wide);
    ASSERT_EQ(wholeWords.size(), 1);
    ExpectTextLayersCutFromTheWholeSheet(doc.Sheet(), dpi, words, wholeWords[0]);
    ExpectPagesCutFromTheWholeSheet(
        doc.Sheet(), dpi, [&](int page, const QRect& part) { return PdfPageImage(paged, page, dpi, part); },
        [&](int page, const QRect& part) { return PdfPageImage(wide, page, dpi, part); });
}

// A PDF file's title is the main window's caption (with the report window's
// name) whole, however long.
TEST_F(ReportRunTest, APdfFilesTitleIsTheWholeCaption)
{
    if (!HasPdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    main->setWindowTitle(QStringLiteral("库存核算--存货管理：××单位(2026年度)"));
    ASSERT_TRUE(Choose(QStringLiteral("文件(&F)"), CommandId::FilePrint));
    const QString caption = main->windowTitle();
    ASSERT_GT(caption.size(), 31);
    EXPECT_EQ(PdfTitle(pdf()).toStdString(), caption.toStdString());
}

// The preview shows the pages the printer prints: the same texts in the
// same cells, the same cut of the whole sheet, and on the screen every
// line between the rows.
TEST_F(ReportRunTest, ThePreviewShowsThePrintedPages)
{
    CKvarDoc& doc = frame->Doc();
    ShowMonthlyReport(doc);
    const auto preview = [this](QList<QPicture>* pictures, QList<QImage>* shots) {
        WhenModal<CPagePreviewDlg>([pictures, shots](CPagePreviewDlg* dlg) {
            QWidget* canvas = nullptr;
            for (QWidget* w : dlg->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (!qobject_cast<QPushButton*>(w) && !qobject_cast<QLabel*>(w))
                    canvas = w;
            for (int p = 0; p < dlg->PageCount(); ++p) {
                if (p > 0)
                    dlg->NextButton()->click();
                pictures->append(dlg->Picture());
                if (shots && canvas)
                    shots->append(canvas->grab().toImage());
            }
            dlg->reject();
        });
        return Choose(QStringLiteral("文件(&F)"), CommandId::FilePrintPreview);
    };
    QList<QPicture> pages;
    QList<QImage> shots;
    ASSERT_TRUE(preview(&pages, &shots));
    ASSERT_EQ(pages.size(), kPageColumns.size());
    ASSERT_EQ(shots.size(), kPageColumns.size());
    const QPrinter* printer = AppPrinter().Printer();
    const int dpi = printer->resolution();
    for (int p = 0; p < pages.size(); ++p) {
        const PrintedCells cells(doc.Sheet(), kPageColumns[p], dpi);
        // A picture plays scaled by its device's resolution over the
        // screen's, at which it counts itself made.
        CRecordingPaintDevice device(printer->width(), printer->height(),
                                     QImage(1, 1, QImage::Format_RGB32).logicalDpiX());
        {
            QPainter painter(&device);
            pages[p].play(&painter);
        }
        QList<ShownText> shown;
        for (const CRecordingPaintDevice::Text& t : device.PageAt(0).Words())
            shown.append({t.text, t.pos + QPointF(1, -1)});
        ExpectTextsInTheirCells(shown, cells, p + 1);

        // The page as the preview shows it: white on grey, found along its
        // blank lower half and left margin.
        const QImage& shot = shots[p];
        QRect paper(QPoint(shot.width() / 2, shot.height() * 3 / 4), QSize(1, 1));
        const auto white = [&shot](int x, int y) {
            return shot.rect().contains(x, y) && qGray(shot.pixel(x, y)) > 250;
        };
        while (white(paper.left() - 1, paper.top()))
            paper.setLeft(paper.left() - 1);
        while (white(paper.right() + 1, paper.top()))
            paper.setRight(paper.right() + 1);
        while (white(paper.left() + 1, paper.top() - 1))
            paper.setTop(paper.top() - 1);
        while (white(paper.left() + 1, paper.bottom() + 1))
            paper.setBottom(paper.bottom() + 1);
        ExpectFrameAndLines(shot, paper, paper.width() / double(printer->width()), cells, p + 1);
    }

    QList<QPicture> wide;
    doc.EditSheet().sizePaper = {4000, 2970};
    ASSERT_TRUE(preview(&wide, nullptr));
    ASSERT_EQ(wide.size(), 1);
    const auto part = [](QList<QPicture>& pictures) {
        return [&pictures](int page, const QRect& part) {
            QImage image(part.size(), QImage::Format_Grayscale8);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.translate(-part.topLeft());
            pictures[page - 1].play(&painter);
            return image;
        };
    };
    ExpectPagesCutFromTheWholeSheet(doc.Sheet(), dpi, part(pages), part(wide));
}
