// Printing a report: a sheet of 900 rows and 60 columns (231 pages) against
// a sheet that fills exactly one page of the same layout, both through the
// report's print job. Three figures, each the long report's against the
// one-page report's, each with the goal beside it:
// - printing to PDF, per page;
// - the print preview paged through from its first page to its last, each
//   page drawn and shown, per page;
// - the time until the preview is up with its first page drawn;
// - each page drawn by the job on a recording as the preview's, without
//   the job around it: what a page costs where it lies in the report.
// The two sheets are measured in turns (one, long, one, long, ...) so that
// a loaded machine slows both alike; medians of the runs after a warm-up.
//
// Beside them, in the same turns, the raw floor of printing: the words the
// long report's PDF holds (as pdftotext reads them) drawn where they stand
// by a bare QPainter into a PDF of the same pages, per page against the
// long report's printing (goal: at most 1.5 times). The raw PDF must hold
// the same text page for page, or the benchmark fails (exit status 1).
#include "bench_offscreen.h"
#include "bench_timing.h"
#include "core/path/common_tools.h"
#include "core/session/command_ids.h"
#include "report/editor/kvar_print_layout.h"
#include "report/editor_ui/kvar_print_job.h"
#include "report/engine/kvar_doc.h"
#include "ui/print/app_printer.h"
#include "ui/print/page_preview_dlg.h"
#include "ui/print/print_font.h"
#include "ui/print/print_info.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRuns = 5;
constexpr double kGoal = 1.2;
constexpr double kRawGoal = 1.5;

// Columns of 15 mm and rows of 8 mm on A4 with the default margins and
// fixed rows and columns; every cell shows a number, the first column a
// word before it.
void MakeSheet(CKvarDoc& doc, int rows, int columns)
{
    CKvarData& d = doc.EditSheet();
    d.nRowNum = rows;
    d.nColNum = columns;
    d.FitArraysToCounts();
    for (int i = 0; i < d.CellCount(); ++i) {
        d.arText[i] = QStringLiteral("%1\x01\x01\x01%2").arg(i % columns == 0 ? QStringLiteral("项目") : QString()).arg(i % 997 * 13.25);
        d.arNumFormat[i] = {2, 2};
        d.arBkColor[i] = 0xFFFFFF;
    }
    for (int i = 0; i < d.PointCount(); ++i) {
        d.arLineStyle[i] = {1, 1};
        d.arLineColor[i] = {0, 0};
    }
    d.arColWidth = QList<qint32>(columns, 150);
    d.arRowHeight = QList<qint32>(rows, 80);
    doc.SetEditState(3);
}

// The cells a page draws: its body range framed by the fixed rows and
// columns.
int CellsOnPage(const CKvarDoc& doc, const CKvarPrintLayout& layout, int page)
{
    const KvarPair at = layout.PageAt(page);
    const KvarRect range = layout.PageRange(at.first, at.second);
    const KvarRect& fixed = doc.Sheet().rectStatic;
    return (range.right - range.left + fixed.left + fixed.right)
           * (range.bottom - range.top + fixed.top + fixed.bottom);
}

struct Report
{
    CKvarDoc doc;
    QString file;
    int pages = 0;
    std::vector<double> printPerPage, previewPerPage, previewUp, drawnPerPage;
};

void PrepareOutput(const QString& file)
{
    AppPrinter().Reset();
    AppPrinter().EnsurePrinter();
    AppPrinter().Printer()->setOutputFileName(file);
}

// One run of the three figures; false when a job was refused or the
// preview did not show every page.
bool RunOnce(Report& report, bool keep)
{
    PrepareOutput(report.file);
    QElapsedTimer timer;
    timer.start();
    CKvarPrintJob job(report.doc);
    if (!job.Print(CommandId::FilePrintDirect))
        return false;
    const double printed = timer.nsecsElapsed() / 1e9;
    report.pages = job.PageCount();

    // The preview: up when its first page is drawn; then every further page
    // by its next button, each painted before the next is asked for.
    double up = 0, paged = 0;
    int shownPages = 0;
    std::function<void()> pageThrough = [&] {
        auto* dlg = qobject_cast<CPagePreviewDlg*>(QApplication::activeModalWidget());
        if (!dlg) {
            QTimer::singleShot(0, pageThrough);
            return;
        }
        dlg->repaint();
        up = timer.nsecsElapsed() / 1e9;
        while (dlg->NextButton()->isEnabled()) {
            dlg->NextButton()->click();
            dlg->repaint();
        }
        paged = timer.nsecsElapsed() / 1e9;
        shownPages = dlg->DrawnPages();
        dlg->reject();
    };
    PrepareOutput(report.file);
    QTimer::singleShot(0, pageThrough);
    timer.restart();
    CKvarPrintJob previewJob(report.doc);
    if (!previewJob.Preview(nullptr) || shownPages != report.pages)
        return false;

    // Every page drawn by itself, each on a recording of its own.
    timer.restart();
    CKvarPrintJob drawJob(report.doc);
    for (int page = 1; page <= report.pages; ++page) {
        CPrintInfo info;
        info.m_nCurPage = page;
        QPicture picture;
        QPainter dc(&picture);
        drawJob.OnPrint(&dc, info);
    }
    const double drawn = timer.nsecsElapsed() / 1e9;

    if (keep) {
        report.drawnPerPage.push_back(drawn / report.pages);
        report.printPerPage.push_back(printed / report.pages);
        report.previewPerPage.push_back(paged / report.pages);
        report.previewUp.push_back(up);
    }
    return true;
}

// One word of a PDF page as pdftotext reads it, in points from the page's
// top-left corner.
struct PdfWord
{
    QString text;
    QRectF box;
};
struct PdfPage
{
    QSizeF size;
    QList<PdfWord> words;
};

// Runs pdftotext on file with args; its output, empty when it is missing.
QString PdfToText(const QString& file, const QStringList& args)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty())
        return QString();
    QProcess p;
    p.start(tool, args + QStringList{file, QStringLiteral("-")});
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The pages of a PDF file with their words.
QList<PdfPage> PdfPages(const QString& file)
{
    static const QRegularExpression tag(
        QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\"|<word xMin=\"([\\d.]+)\" "
                       "yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PdfPage> pages;
    const QString html = PdfToText(file, {QStringLiteral("-bbox")});
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            pages.append({QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()), {}});
            continue;
        }
        if (pages.isEmpty())
            continue;
        QString text = m.captured(7);
        text.replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""))
            .replace(QLatin1String("&apos;"), QLatin1String("'"))
            .replace(QLatin1String("&amp;"), QLatin1String("&"));
        const QPointF topLeft(m.captured(3).toDouble(), m.captured(4).toDouble());
        const QPointF bottomRight(m.captured(5).toDouble(), m.captured(6).toDouble());
        pages.last().words.append({text, QRectF(topLeft, bottomRight)});
    }
    return pages;
}

// The text of every page of a PDF file without white space.
QStringList PdfPageTexts(const QString& file)
{
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QStringList pages = PdfToText(file, {}).split(QChar(u'\f'));
    for (QString& page : pages)
        page.remove(space);
    if (!pages.isEmpty() && pages.last().isEmpty())
        pages.removeLast();
    return pages;
}

// The raw side: the words drawn by a bare painter into a PDF of the same
// pages, each word in the report's face at its box's height, its baseline
// a fifth of that above the box's bottom. Seconds per page.
double PrintRaw(const QList<PdfPage>& pages, const QString& file)
{
    QElapsedTimer timer;
    timer.start();
    QPdfWriter writer(file);
    writer.setResolution(72);
    writer.setPageMargins(QMarginsF());
    writer.setPageSize(QPageSize(pages.first().size, QPageSize::Point));
    QPainter painter(&writer);
    LogFont face;
    CCommonTools::GetDefaultFont(&face);
    QHash<int, QFont> fonts;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        if (p > 0)
            writer.newPage();
        for (const PdfWord& w : pages[p].words) {
            const int height = std::max(1, qRound(w.box.height()));
            auto font = fonts.find(height);
            if (font == fonts.end())
                font = fonts.insert(height, MakePrintFont(face, height));
            painter.setFont(*font);
            painter.drawText(QPointF(w.box.left(), w.box.bottom() - w.box.height() / 5), w.text);
        }
    }
    painter.end();
    return timer.nsecsElapsed() / 1e9 / pages.size();
}

double Ratio(double many, double one)
{
    return one > 0 ? many / one : 0.0;
}

} // namespace

int main(int argc, char** argv)
{
    BenchUseOffscreenPlatform();
    QApplication app(argc, argv);
    QTemporaryDir dir;

    Report many;
    MakeSheet(many.doc, 900, 60);
    many.file = dir.filePath(QStringLiteral("many.pdf"));
    // The one-page report is the long report's first page as a sheet of its
    // own: the same fixed rows and columns, the same body cells.
    const CKvarPrintLayout manyLayout(many.doc, 1, 1, {0, 0});
    const KvarRect first = manyLayout.PageRange(0, 0);
    const KvarRect& fixed = many.doc.Sheet().rectStatic;
    Report one;
    MakeSheet(one.doc, first.bottom - first.top + fixed.top + fixed.bottom,
              first.right - first.left + fixed.left + fixed.right);
    one.file = dir.filePath(QStringLiteral("one.pdf"));
    const CKvarPrintLayout oneLayout(one.doc, 1, 1, {0, 0});
    // Both sides draw the same page: a full page of cells each.
    if (oneLayout.PageCount() != 1 || CellsOnPage(one.doc, oneLayout, 1) != CellsOnPage(many.doc, manyLayout, 1)) {
        std::fprintf(stderr, "the one-page report does not fill one page as the long report's pages do\n");
        return 1;
    }

    QList<PdfPage> words;
    const QString rawFile = dir.filePath(QStringLiteral("raw.pdf"));
    std::vector<double> rawPerPage;
    for (int run = 0; run <= kRuns; ++run) {
        if (!RunOnce(one, run > 0) || !RunOnce(many, run > 0)) {
            std::fprintf(stderr, "a print job was refused or its preview did not show every page\n");
            return 1;
        }
        if (run == 0)
            words = PdfPages(many.file);
        if (words.isEmpty()) {
            std::printf("FAILED: the long report's PDF could not be read (pdftotext is needed)\n");
            return 1;
        }
        const double raw = PrintRaw(words, rawFile);
        if (run > 0)
            rawPerPage.push_back(raw);
    }
    // The raw PDF holds the long report's text, page for page.
    const QStringList printedTexts = PdfPageTexts(many.file), rawTexts = PdfPageTexts(rawFile);
    int differ = printedTexts.size() == many.pages ? 0 : 1;
    for (qsizetype p = 0; p < std::max(printedTexts.size(), rawTexts.size()); ++p)
        differ += printedTexts.value(p) != rawTexts.value(p) ? 1 : 0;

    const double printOne = BenchTiming::Median(one.printPerPage), printMany = BenchTiming::Median(many.printPerPage);
    const double pagedOne = BenchTiming::Median(one.previewPerPage),
                 pagedMany = BenchTiming::Median(many.previewPerPage);
    const double upOne = BenchTiming::Median(one.previewUp), upMany = BenchTiming::Median(many.previewUp);
    std::printf("Report printing through the report's print job: a %d x %d report against one that fills one\n"
                "page; the two measured in turns, median of %d runs\n\n",
                many.doc.Sheet().nRowNum, many.doc.Sheet().nColNum, kRuns);
    std::printf("%-34s %12s %12s %8s %6s\n", "", "one page", "long", "ratio", "goal");
    std::printf("%-34s %12d %12d\n", "pages", one.pages, many.pages);
    std::printf("%-34s %12.2f %12.2f %8.2f %6.1f\n", "printing to PDF, ms per page", printOne * 1000, printMany * 1000,
                Ratio(printMany, printOne), kGoal);
    std::printf("%-34s %12.2f %12.2f %8.2f %6.1f\n", "preview paged through, ms per page", pagedOne * 1000,
                pagedMany * 1000, Ratio(pagedMany, pagedOne), kGoal);
    const double drawnOne = BenchTiming::Median(one.drawnPerPage), drawnMany = BenchTiming::Median(many.drawnPerPage);
    std::printf("%-34s %12.2f %12.2f %8.2f %6.1f\n", "a page drawn, ms per page", drawnOne * 1000, drawnMany * 1000,
                Ratio(drawnMany, drawnOne), kGoal);
    std::printf("%-34s %12.1f %12.1f %8.2f %6.1f\n", "preview up, first page (ms)", upOne * 1000, upMany * 1000,
                Ratio(upMany, upOne), kGoal);
    const double rawMany = BenchTiming::Median(rawPerPage);
    std::printf("\n%-34s %12s %12s %8s %6s\n", "", "raw painter", "long", "ratio", "goal");
    std::printf("%-34s %12.2f %12.2f %8.2f %6.1f\n", "printing to PDF, ms per page", rawMany * 1000, printMany * 1000,
                Ratio(printMany, rawMany), kRawGoal);
    if (differ > 0) {
        std::printf("\nFAILED: %d pages of the raw PDF hold other text than the long report's\n", differ);
        return 1;
    }
    return 0;
}
