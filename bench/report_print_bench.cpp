// Printing a report to PDF: a sheet of 900 rows and 60 columns (about 230
// pages) against a sheet that fills one page, through the report window's
// print job: the time per page (goal: at most 1.2 times the one-page
// report's) and the time until the print preview is up with its first page
// drawn (goal: at most 1.2 times the one-page report's). Medians of the runs.
#include "core/session/command_ids.h"
#include "bench_offscreen.h"
#include "bench_timing.h"
#include "report/editor_ui/kvar_print_job.h"
#include "report/engine/kvar_doc.h"
#include "ui/print/app_printer.h"
#include "ui/print/page_preview_dlg.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRuns = 5;

// Columns of 15 mm and rows of 8 mm on A4 with the default margins and
// fixed rows and columns; every cell shows a number.
void MakeSheet(CKvarDoc& doc, int rows, int columns)
{
    CKvarData& d = doc.data;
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
    doc.nEditState = 3;
}

struct Printed
{
    double perPage = 0;
    double preview = 0;
    int pages = 0;
};

Printed Measure(int rows, int columns, const QString& file)
{
    CKvarDoc doc;
    MakeSheet(doc, rows, columns);
    std::vector<double> perPage, preview;
    Printed out;
    for (int run = 0; run <= kRuns; ++run) {
        AppPrinter().Reset();
        AppPrinter().EnsurePrinter();
        AppPrinter().Printer()->setOutputFileName(file);
        QElapsedTimer timer;
        timer.start();
        CKvarPrintJob job(doc);
        if (!job.Print(CommandId::FilePrintDirect))
            return out;
        const double seconds = timer.nsecsElapsed() / 1e9;
        out.pages = job.PageCount();

        double shown = 0;
        std::function<void()> closeWhenUp = [&] {
            if (auto* dlg = qobject_cast<CPagePreviewDlg*>(QApplication::activeModalWidget())) {
                shown = timer.nsecsElapsed() / 1e9;
                dlg->reject();
                return;
            }
            QTimer::singleShot(0, closeWhenUp);
        };
        QTimer::singleShot(0, closeWhenUp);
        timer.restart();
        CKvarPrintJob previewJob(doc);
        previewJob.Preview(nullptr);
        if (run == 0)
            continue; // warming up
        perPage.push_back(seconds / out.pages);
        preview.push_back(shown);
    }
    out.perPage = BenchTiming::Median(perPage);
    out.preview = BenchTiming::Median(preview);
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    BenchUseOffscreenPlatform();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const Printed one = Measure(20, 9, dir.filePath(QStringLiteral("one.pdf")));
    const Printed many = Measure(900, 60, dir.filePath(QStringLiteral("many.pdf")));
    std::printf("Report printing to PDF through the report's print job; median of %d runs\n\n", kRuns);
    std::printf("%-40s %8s %14s %18s\n", "", "pages", "ms per page", "preview up (ms)");
    std::printf("%-40s %8d %14.2f %18.1f\n", "20 x 9 report", one.pages, one.perPage * 1000, one.preview * 1000);
    std::printf("%-40s %8d %14.2f %18.1f\n", "900 x 60 report", many.pages, many.perPage * 1000,
                many.preview * 1000);
    std::printf("\nratio per page %.2f (goal at most 1.2), preview %.2f (goal at most 1.2)\n",
                one.perPage > 0 ? many.perPage / one.perPage : 0.0, one.preview > 0 ? many.preview / one.preview : 0.0);
    return 0;
}
