// Opening a report from the report tab of the running main window, as the
// user does: sub-table (1) double-clicked in the tree "我的报表" to the
// first painted screen of its window, on a 900 x 60 and a 100 x 20 report
// (bench/support's generated report, one sub-table each, in one year file),
// beside the least work giving the same screen: the rows of the report's
// tables, its variables and the sub-table's values read raw in one read
// transaction on a connection of its own, with the page cache of the
// program's, plus a bare window of the pane's size painting the cells the
// pane shows first (goal: at most 1.5 x at both sizes); the values read are
// checked equal to the window's. Then the first screen's paint alone on
// each (goal: flat in the size of the report). Medians of 9 runs after a
// warm-up, the sides taking turns (program, raw reads, bare window); the
// window is closed between runs.
//
//   report_open_bench   (the year file goes to $KV_BENCH_DIR when set, else a
//   temporary folder; with $KV_BENCH_SHOTS set to a folder, a picture of the
//   main window with each report goes there; $KV_BENCH_RUNS sets the runs,
//   for a profiler)
#include "bench_args.h"
#include "bench_bare_window.h"
#include "bench_login.h"
#include "bench_offscreen.h"
#include "bench_report.h"
#include "bench_report_raw.h"
#include "bench_start.h"
#include "bench_timing.h"
#include "test_year_file.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/text/column_letters.h"
#include "forms/kv_doc_template_list.h"
#include "forms_ui/form_ui_host.h"
#include "product/kvon_app.h"
#include "report/editor/kvar_pane_geometry.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_view.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/report_cell_text.h"
#include "report/engine_ui/kvar_tree.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/kv_template_box.h"
#include "ui/frame/mdi_client.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTabWidget>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

using BenchReportRaw::Check;
using BenchTiming::Clock;
using BenchTiming::Median;
using BenchTiming::Since;

const int kRuns = qEnvironmentVariableIntValue("KV_BENCH_RUNS") > 0 ? qEnvironmentVariableIntValue("KV_BENCH_RUNS") : 9;

// Notes the paints of report panes (their viewports).
class PaintWatch : public QObject
{
public:
    int panePaints = 0;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->parent() && qobject_cast<CKvarView*>(o->parent()))
            ++panePaints;
        return false;
    }
};

// The program as main starts it, logged in as "102" on the year file, its
// main window shown on the report tab.
class Program
{
public:
    Program(const QString& book, const QTemporaryDir& settings) : m_login(book, QStringLiteral("102"))
    {
        m_frame = BenchStartProgram(m_app, m_login, settings);
        if (!m_frame)
            return;
        m_host = BenchShowMainWindow(*m_frame);
        qApp->installEventFilter(&m_watch);
        QTabWidget* tabs = m_frame->TemplateBox()->Tabs();
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QStringLiteral("报表"))
                m_frame->TemplateBox()->SelectModule(i);
        QApplication::processEvents();
        m_tree = m_frame->TemplateBox()->findChild<CKvarTree*>();
    }
    ~Program()
    {
        CloseWindows();
        m_host.reset();
        m_frame.reset();
        m_app.ExitInstance();
        SetKvApp(nullptr);
    }
    bool Ok() const { return m_frame && m_tree && m_tree->Root(); }
    void SavePicture(const QString& path) { m_frame->grab().save(path); }
    // The bare window took the focus: the program's window gets it back.
    void Reactivate()
    {
        m_frame->activateWindow();
        QApplication::processEvents();
    }
    QSize FrameSize() const { return m_frame->size(); }
    QString Messages() const { return m_sink.Texts().join(QLatin1Char('|')); }

    // The tree's item of the sub-table, or null.
    QTreeWidgetItem* SubTableItem(int nNo, const QString& subNo)
    {
        const QStringList wanted{QString::number(nNo), subNo};
        for (int r = 0; r < m_tree->Root()->childCount(); ++r) {
            QTreeWidgetItem* report = m_tree->Root()->child(r);
            for (int s = 0; s < report->childCount(); ++s) {
                QStringList path;
                if (m_tree->GetItemPath(path, report->child(s)) == 2 && path == wanted)
                    return report->child(s);
            }
        }
        return nullptr;
    }

    // Clicks the item and double-clicks it; returns when a report pane was
    // painted, with the window, or null after ten seconds.
    CKvarChildFrm* OpenByDoubleClick(QTreeWidgetItem* item)
    {
        m_tree->scrollToItem(item);
        m_tree->setCurrentItem(item);
        const QPoint at = m_tree->visualItemRect(item).center();
        const QPointF global = m_tree->viewport()->mapToGlobal(QPointF(at));
        const int before = m_watch.panePaints;
        QMouseEvent click(QEvent::MouseButtonDblClick, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(m_tree->viewport(), &click);
        QElapsedTimer t;
        t.start();
        while (m_watch.panePaints == before && t.elapsed() < 10000)
            QApplication::processEvents();
        if (m_watch.panePaints == before)
            return nullptr;
        return qobject_cast<CKvarChildFrm*>(m_frame->MdiClient()->activeSubWindow());
    }

    void CloseWindows()
    {
        if (!m_frame)
            return;
        for (QMdiSubWindow* sub : m_frame->MdiClient()->subWindowList())
            sub->close();
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }

private:
    CRecordingSink m_sink;
    CKvonApp m_app;
    CBenchLogin m_login;
    std::unique_ptr<CKvMainFrm> m_frame;
    std::unique_ptr<CFormUiHost> m_host;
    CKvarTree* m_tree = nullptr;
    PaintWatch m_watch;
};

// The year file with the two reports, made as the program makes one.
void MakeYearFile(const QString& path, const std::vector<BenchReport::Spec>& reports)
{
    {
        CKvonApp maker;
        maker.SetIdentity();
        maker.CreateDataTypes();
        TestYearFile::Make(maker, path, 2026);
    }
    // The maker's templates are not the program's.
    KvDocTemplates().Clear();
    CDaoDatabase db;
    db.Open(path);
    for (const BenchReport::Spec& spec : reports)
        BenchReport::WriteReport(&db, spec);
}

// The raw sheet's figures are the window's: counts and every value.
bool SameFigures(const BenchReportRaw::RawSheet& raw, const CKvarDoc& doc)
{
    const CKvarData& d = doc.Sheet();
    if (raw.numbers.size() < 2 || raw.numbers[0] != d.nRowNum || raw.numbers[1] != d.nColNum)
        return false;
    int shown = 0;
    for (const QString& cell : d.arText)
        shown += !ReportCellText::GetPart(cell, ReportCellText::ChildValue).isEmpty();
    if (shown != int(raw.values.size()))
        return false;
    for (size_t i = 0; i < raw.values.size(); ++i) {
        const int cell = d.CellIndex(raw.nx[i] - 1, raw.ny[i] - 1);
        if (ReportCellText::GetPart(d.arText.at(cell), ReportCellText::ChildValue) != raw.values[i])
            return false;
    }
    return raw.subName == d.sTitle;
}

// The cells the pane shows on its first screen, as the bare window paints
// them: the letters of the columns in view, then the rows in view, each cell
// as its text without codes.
BenchBareWindow::Cells FirstScreen(const CKvarView& pane, const CKvarDoc& doc)
{
    const CKvarPaneGeometry g = pane.Geometry();
    const QRect area = g.VisibleCellArea();
    BenchBareWindow::Cells cells;
    int lastColumn = g.FirstColumn();
    for (; lastColumn < doc.Sheet().nColNum && g.CellRect(lastColumn, 0).left() <= area.right(); ++lastColumn)
        cells.captions << ColumnIndexToLetters(lastColumn);
    for (int r = g.FirstRow(); r < doc.Sheet().nRowNum && g.CellRect(0, r).top() <= area.bottom(); ++r) {
        QStringList row;
        for (int c = g.FirstColumn(); c < lastColumn; ++c)
            row << ReportCellText::GetPlainText(doc.GetCellPartText(c, r, doc.EditState()));
        cells.rows << row;
    }
    return cells;
}

struct Figures
{
    double open = 0, raw = 0, bare = 0, paint = 0;
    bool same = false;
};

Figures Measure(Program& program, sqlite3* raw, const BenchReport::Spec& spec)
{
    Figures f;
    QTreeWidgetItem* item = program.SubTableItem(spec.nNo, BenchReport::SubNo(0));
    Check(item != nullptr, "the sub-table is not in the tree");
    const QByteArray sub = BenchReport::SubNo(0).toUtf8();
    std::vector<double> opens, raws, bares, paints;
    for (int run = 0; run <= kRuns; ++run) {
        const auto t0 = Clock::now();
        CKvarChildFrm* window = program.OpenByDoubleClick(item);
        const double open = Since(t0);
        if (!window) {
            std::fprintf(stderr, "report %d did not open: %s\n", spec.nNo, qPrintable(program.Messages()));
            std::exit(1);
        }
        CKvarView* pane = window->ActivePane();
        Check(pane != nullptr, "the window has no pane");
        const auto t1 = Clock::now();
        pane->viewport()->repaint();
        const double paint = Since(t1);

        const auto t2 = Clock::now();
        BenchReportRaw::SheetReader reader(raw);
        const BenchReportRaw::RawSheet sheet = reader.Read(spec.nNo, sub);
        const double rawSeconds = Since(t2);
        const BenchBareWindow::Cells cells = FirstScreen(*pane, window->Doc());
        const QSize size = pane->viewport()->size();
        if (run == 0) {
            f.same = SameFigures(sheet, window->Doc());
            // A picture of the main window with the report, when asked for.
            if (qEnvironmentVariableIsSet("KV_BENCH_SHOTS"))
                program.SavePicture(qEnvironmentVariable("KV_BENCH_SHOTS")
                                    + QStringLiteral("/report%1.png").arg(spec.nNo));
        }
        program.CloseWindows();
        const double bare = BenchBareWindow::TimeBareWindow(cells, size);
        program.Reactivate();
        if (run == 0)
            continue;
        opens.push_back(open);
        paints.push_back(paint);
        raws.push_back(rawSeconds);
        bares.push_back(bare);
    }
    f.open = Median(opens);
    f.raw = Median(raws);
    f.bare = Median(bares);
    f.paint = Median(paints);
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    BenchUseOffscreenPlatform();
    QApplication qapp(argc, argv);
    QTemporaryDir temp, settings;
    const QString folder = BenchArgs::Folder(temp);
    const QString book = folder + QStringLiteral("/report_open/2026.chd");
    QDir().mkpath(folder + QStringLiteral("/report_open"));
    QFile::remove(book);
    BenchReport::Spec large, small;
    large.rows = 900;
    large.columns = 60;
    large.subTables = 1;
    large.nNo = 1;
    small.rows = 100;
    small.columns = 20;
    small.subTables = 1;
    small.nNo = 2;
    MakeYearFile(book, {large, small});

    sqlite3* raw = nullptr;
    Check(sqlite3_open_v2(book.toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK,
          "raw connection failed");
    // The page cache the program's session gives its connection.
    sqlite3_exec(raw, "PRAGMA cache_size = -131072", nullptr, nullptr, nullptr);
    Figures bigFigures, smallFigures;
    QSize frame;
    {
        Program program(book, settings);
        if (!program.Ok()) {
            std::fprintf(stderr, "the program did not start: %s\n", qPrintable(program.Messages()));
            return 1;
        }
        smallFigures = Measure(program, raw, small);
        bigFigures = Measure(program, raw, large);
        frame = program.FrameSize();
    }
    sqlite3_close(raw);

    std::printf("report opened from the tree to its first painted screen, %d x %d main window, "
                "medians of %d runs\n",
                frame.width(), frame.height(), kRuns);
    std::printf("%-36s %10s %10s %10s %8s\n", "ms", "program", "raw reads", "bare win", "ratio");
    const auto line = [](const char* what, const Figures& f) {
        std::printf("%-36s %10.2f %10.2f %10.2f %7.2fx  goal: at most 1.50x of raw reads + bare window  "
                    "(figures %s)\n",
                    what, f.open * 1e3, f.raw * 1e3, f.bare * 1e3, f.open / (f.raw + f.bare),
                    f.same ? "equal" : "DIFFER");
    };
    line("open 900 x 60 with sub-table (1)", bigFigures);
    line("open 100 x 20 with sub-table (1)", smallFigures);
    std::printf("\n");
    std::printf("%-36s %10s %10s %8s\n", "ms", "900 x 60", "100 x 20", "ratio");
    std::printf("%-36s %10.2f %10.2f %8.2f\n", "first screen's paint", bigFigures.paint * 1e3,
                smallFigures.paint * 1e3, bigFigures.paint / smallFigures.paint);
    std::printf("goal: the paint flat in the size of the report\n");
    return bigFigures.same && smallFigures.same ? 0 : 1;
}
