// Forms in the running program on a generated book (bench/support): the item
// ledger ("存货明细账") and the payables table ("应付账款余额及发生额表")
// opened through the template box (a click on the entry, as the user makes
// it, then the open command) to their first paint, beside a bare Qt
// window that paints the same cells from prepared strings, measured in the
// same process; the same opens each after another program wrote to the book,
// when nothing is kept from the last open, beside the raw reads of the same
// figures (after a write of their own, compared with the form's) and the bare
// window; the disk syncs of a read-only open and close; and a durable
// save of a 20-line purchase through the frame's command beside the same
// rows written in one raw transaction (every other one before the next save,
// so that neither side always follows the other), with the syncs of each.
// The syncs are counted by a file layer in front of the engine's. Each book
// size runs in a process of its own; every time is the median of the runs.
//
//   form_bench [small lines] [large lines]   (default 100000 500000)
//
// The year files go to $KV_BENCH_DIR when set, else to a temporary folder;
// with $KV_BENCH_SHOTS set to a folder, a picture of the main window with
// each form goes there (its first open, and the next); $KV_BENCH_SAVES sets
// the number of timed saves (9 unless set). For a profiler,
// $KV_BENCH_RUNS sets the opens of each form (7 unless set; no saves then)
// and $KV_BENCH_ONLY_PAYABLES leaves the item ledger out.
#include "bench_args.h"
#include "bench_bare_window.h"
#include "bench_book.h"
#include "bench_login.h"
#include "bench_offscreen.h"
#include "bench_queries.h"
#include "bench_start.h"
#include "bench_timing.h"
#include "other_writer.h"
#include "raw_form_reads.h"
#include "raw_poster.h"
#include "sync_counter.h"

#include "accounts/accounts_ui_services.h"
#include "accounts/ch_m_data_type.h"
#include "accounts/yue_fa_doc.h"
#include "core/app/message_sink.h"
#include "core/app/user_settings.h"
#include "core/session/command_ids.h"
#include "forms/form_data_type.h"
#include "forms/kv_doc.h"
#include "forms/kv_doc_template.h"
#include "forms/kv_doc_template_list.h"
#include "forms_ui/form_ui_host.h"
#include "forms_ui/forth_view.h"
#include "forms_ui/kv_form_view.h"
#include "forms_ui/template_list/kv_template_list.h"
#include "inventory/bills/goods_bill_kind.h"
#include "inventory/bills/inventory_ui_services.h"
#include "inventory/bills/kvon_doc_dj.h"
#include "inventory/bills/kvon_goods_doc.h"
#include "product/kvon_app.h"
#include "startup/kv_startup.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/kv_template_box.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <vector>

namespace {

using BenchBareWindow::Cells;
using BenchBareWindow::TimeBareWindow;
using BenchTiming::Clock;
using BenchTiming::Median;
using BenchTiming::Since;
const int kRuns = qEnvironmentVariableIntValue("KV_BENCH_RUNS") ? qEnvironmentVariableIntValue("KV_BENCH_RUNS") : 7;
const int kSaves = qEnvironmentVariableIsSet("KV_BENCH_RUNS")    ? 0
                   : qEnvironmentVariableIsSet("KV_BENCH_SAVES") ? qEnvironmentVariableIntValue("KV_BENCH_SAVES")
                                                                 : 9;
constexpr int kSaveLines = 20;

// Notes the paints of form views (their viewports) and of every window.
class PaintWatch : public QObject
{
public:
    int formPaints = 0;
    int paints = 0;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            ++paints;
            if (o->parent() && qobject_cast<CKvFormView*>(o->parent()))
                ++formPaints;
        }
        return false;
    }
};

// What the program's event loop does once a command has run: the events
// it posted, then the windows it closed deleted (processEvents alone never
// deletes them, so they would pile up with their commands and shortcuts),
// then what the deletions posted (the main window repainted where the
// window was). Left over, that work would be timed with the next window.
void AfterCommand()
{
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
}

// Runs events until a form view was painted (or a second has passed).
void UntilFormPainted(PaintWatch& watch)
{
    const int before = watch.formPaints;
    QElapsedTimer t;
    t.start();
    while (watch.formPaints == before && t.elapsed() < 1000)
        QApplication::processEvents();
    // What the same paint set off (the rest of the window) goes too.
    QApplication::processEvents();
}

// The cells a form view shows on its first screen, as the bare window paints
// them: the column captions, then the first rows.
Cells FirstScreen(CKvDoc* doc, int rows)
{
    Cells c;
    for (int i = 0; i < doc->Columns().ShownCount(); ++i)
        c.captions << QStringLiteral("栏目%1").arg(i + 1);
    for (int r = 0; r < std::min(rows, doc->GetRowCount()); ++r) {
        QStringList row;
        for (int i = 0; i < doc->Columns().ShownCount(); ++i)
            row << doc->Rows().cell(r, i);
        c.rows << row;
    }
    return c;
}

// A click of the left button at the point, its press and release as the
// window system delivers them.
void Click(QWidget* widget, QPoint at)
{
    const QPointF local(at);
    const QPointF global(widget->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// Every document open in the program.
QList<CKvDoc*> OpenDocuments()
{
    QList<CKvDoc*> docs;
    for (const auto& t : KvDocTemplates().Templates())
        for (CKvDoc* d : t->GetDocuments())
            docs << d;
    return docs;
}

CKvFormView* ViewOf(CKvDoc* doc)
{
    for (QWidget* w : QApplication::allWidgets())
        if (auto* v = qobject_cast<CForthView*>(w); v && v->GetDocument() == doc)
            return v;
    return nullptr;
}

struct FormResult
{
    double open = 0;    // program, to the first paint
    double bare = 0;    // the bare window
    double raw = 0;     // the raw reads of the same figures, when asked for
    int syncs = 0;      // most syncs of one open and close after the first
    int firstSyncs = 0; // of the first: it stores the form's layout and query
    int rows = 0;
    int paints = 0;   // widgets painted for the open
    bool same = true; // raw figures equal to the program's
};

// The operator a new year file gives every right but the administration
// (the administrator holds that one only, and may open no ledger).
const QString kClerk = QStringLiteral("102");

class Program
{
public:
    Program(int argc, char** argv, const QString& book) : m_argc(argc), m_qapp(m_argc, argv), m_login(book, kClerk)
    {
        m_frame = BenchStartProgram(m_app, m_login, m_settings);
        if (!m_frame)
            return;
        m_host = BenchShowMainWindow(*m_frame);
        qApp->installEventFilter(&m_watch);
        // A window that waits for the user ends the wait rather than the run.
        QObject::connect(&m_guard, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                std::fprintf(stderr, "unexpected window %s \"%s\"\n", modal->metaObject()->className(),
                             qPrintable(modal->windowTitle()));
                modal->close();
            }
        });
        m_guard.start(200);
        QApplication::processEvents();
    }
    ~Program()
    {
        for (CKvDoc* d : OpenDocuments())
            d->OnCloseDocument();
        m_host.reset();
        m_frame.reset();
        m_app.ExitInstance();
        SetKvApp(nullptr);
    }
    bool Ok() const { return m_frame != nullptr; }
    CKvMainFrm& Frame() { return *m_frame; }
    CKvApp& App() { return m_app; }
    CDaoDatabase* Db() { return m_app.GetEnv().GetDatabase(); }
    PaintWatch& Watch() { return m_watch; }
    QString Messages() const { return m_sink.Texts().join(QLatin1Char('|')); }

    // Clicks the entry in its module's template list and runs "open".
    bool OpenThroughBox(int moduleId, const QString& entry)
    {
        auto* module = dynamic_cast<CFormDataType*>(m_app.FindDataType(moduleId));
        auto* list = module ? dynamic_cast<CKvTemplateList*>(module->FormList()) : nullptr;
        if (!list) {
            std::fprintf(stderr, "no template list of module %d\n", moduleId);
            return false;
        }
        CKvTemplateBox* box = m_frame->TemplateBox();
        for (int i = 0; i < box->TabCount(); ++i)
            if (box->TabPage(i) && (box->TabPage(i) == list || box->TabPage(i)->isAncestorOf(list)))
                box->Tabs()->setCurrentIndex(i);
        // A click on the entry, as the user makes it: the press and release
        // of the left button on its row in the list's current view.
        QAbstractItemView* view = list->CurrentView();
        QModelIndex index;
        for (int row = 0; row < list->ItemCount() && !index.isValid(); ++row)
            if (list->ItemText(row, 0) == entry)
                index = view->model()->index(row, 0);
        if (!index.isValid()) {
            std::fprintf(stderr, "no entry \"%s\" among %d\n", qPrintable(entry), list->ItemCount());
            return false;
        }
        view->scrollTo(index);
        Click(view->viewport(), view->visualRect(index).center());
        if (list->GetSelectedPositions().size() != 1) {
            std::fprintf(stderr, "the click on \"%s\" selected %d entries\n", qPrintable(entry),
                         int(list->GetSelectedPositions().size()));
            return false;
        }
        return m_frame->Commands().Execute(CommandId::FileOpen);
    }

    // The timed part of an open: through the box to the form's first paint
    // (a function of its own, for a profiler to pick out).
    [[gnu::noinline]] bool OpenToFirstPaint(int moduleId, const QString& entry, double* seconds)
    {
        const auto t0 = Clock::now();
        if (!OpenThroughBox(moduleId, entry))
            return false;
        UntilFormPainted(m_watch);
        *seconds = Since(t0);
        return true;
    }

    // The figures of an open form as rows of text, and the same rows read
    // raw from the book.
    struct Figures
    {
        std::function<QStringList(CKvDoc*)> shown;
        std::function<QStringList()> raw;
    };

    // Opens through the box and closes again, n runs after one warm-up;
    // beforeOpen, when given, runs untimed ahead of each open. With raw
    // figures, it runs again after the close, and the raw reads are timed
    // before the bare window and compared with the form's figures.
    FormResult MeasureForm(int moduleId, const QString& entry, const std::function<bool(CKvDoc*)>& check,
                           const std::function<void()>& beforeOpen = {}, const Figures& figures = {})
    {
        FormResult r;
        std::vector<double> open, bare, raw;
        for (int run = 0; run <= kRuns; ++run) {
            if (beforeOpen)
                beforeOpen();
            const SyncCounter::Counts before = SyncCounter::Now();
            const int paints = m_watch.paints;
            double seconds = 0;
            if (!OpenToFirstPaint(moduleId, entry, &seconds)) {
                std::fprintf(stderr, "\"%s\" did not open: %s\n", qPrintable(entry), qPrintable(Messages()));
                r.same = false;
                return r;
            }
            const QList<CKvDoc*> docs = OpenDocuments();
            CKvDoc* doc = docs.isEmpty() ? nullptr : docs.last();
            CKvFormView* view = doc ? ViewOf(doc) : nullptr;
            if (!doc || !view) {
                std::fprintf(stderr, "\"%s\" shows no view\n", qPrintable(entry));
                r.same = false;
                return r;
            }
            const int rowsShown = std::max(1, view->viewport()->height() / std::max(view->fontMetrics().height(), 1));
            const Cells cells = FirstScreen(doc, rowsShown);
            const QSize size = view->viewport()->size();
            if (run == 0)
                r.same = check(doc);
            // Pictures of the window to look at, when asked for: the first
            // open, and the next (a window that got the bars of the first).
            if (run < 2 && qEnvironmentVariableIsSet("KV_BENCH_SHOTS"))
                m_frame->grab().save(qEnvironmentVariable("KV_BENCH_SHOTS") + u'/' + entry
                                     + (run == 0 ? QStringLiteral(".png") : QStringLiteral("-2.png")));
            const QStringList shown = figures.shown ? figures.shown(doc) : QStringList();
            r.rows = doc->GetRowCount();
            r.paints = m_watch.paints - paints;
            m_frame->Commands().Execute(CommandId::FileClose);
            AfterCommand();
            const int syncs = SyncCounter::Since(before).Total();
            if (run == 0) {
                r.firstSyncs = syncs;
                continue;
            }
            r.syncs = std::max(r.syncs, syncs);
            open.push_back(seconds);
            if (figures.raw) {
                if (beforeOpen)
                    beforeOpen();
                const auto t0 = Clock::now();
                const QStringList read = figures.raw();
                raw.push_back(Since(t0));
                if (read.isEmpty() || read != shown) {
                    std::fprintf(stderr, "\"%s\": %d raw rows against %d shown, first \"%s\" against \"%s\"\n",
                                 qPrintable(entry), int(read.size()), int(shown.size()), qPrintable(read.value(0)),
                                 qPrintable(shown.value(0)));
                    r.same = false;
                }
            }
            bare.push_back(TimeBareWindow(cells, size));
            // The bare window took the focus: the program's window gets it
            // back, as the next form or bill opens in it.
            m_frame->activateWindow();
            QApplication::processEvents();
        }
        r.open = Median(open);
        r.bare = Median(bare);
        r.raw = raw.empty() ? 0 : Median(raw);
        return r;
    }

private:
    int m_argc; // the application keeps a reference to it
    QApplication m_qapp;
    QTemporaryDir m_settings;
    CRecordingSink m_sink;
    CKvonApp m_app;
    CBenchLogin m_login;
    std::unique_ptr<CKvMainFrm> m_frame;
    std::unique_ptr<CFormUiHost> m_host;
    PaintWatch m_watch;
    QTimer m_guard;
};

// ---- The figures the raw statements give --------------------------------------

// The item's closing balance from its lines.
bool LedgerMatches(CDaoDatabase* db, CKvDoc* doc, const QString& item)
{
    CDaoStatement st(db, QStringLiteral("Select Total(F * NU) From P3 Where KNO = ?"));
    st.Bind({item});
    const double quantity = st.Step() ? sqlite3_column_double(st.Handle(), 0) : 0;
    const int p = doc->GetShownColumnIndex(CKvonGoodsDoc::BalanceQuantity);
    const int last = doc->GetRowCount() - 1;
    return p >= 0 && last >= 0 && std::fabs(doc->Rows().cell(last, p).remove(u',').toDouble() - quantity) < 1e-6;
}

// The suppliers' balances at the year end, summed, against the table's.
bool PayablesMatch(CDaoDatabase* db, CKvDoc* doc, const QString& end)
{
    CDaoStatement st(db, QStringLiteral("Select FNo, Total(F * MY) From MoneySheet Where Yw = '0' And JT <= ? "
                                        "Group By FNo"));
    st.Bind({end});
    double raw = 0;
    int parties = 0;
    while (st.Step()) {
        raw += sqlite3_column_double(st.Handle(), 1);
        ++parties;
    }
    // The signed closing balance of each row, kept after its shown cells.
    double shown = 0;
    int rows = 0;
    const int cell = doc->Columns().ShownCount() + CYueFaDoc::ExtraClosing;
    for (int r = 0; r < doc->GetRowCount(); ++r, ++rows)
        shown += doc->Rows().cell(r, cell).remove(u',').toDouble();
    // Payables are credit balances: the table may show them with either sign.
    const double off = std::min(std::fabs(shown - raw), std::fabs(shown + raw));
    if (off > 0.005 * std::max(parties, 1))
        std::fprintf(stderr, "payables differ: %d rows %.2f against %d parties %.2f\n", rows, shown, parties, raw);
    return off <= 0.005 * std::max(parties, 1);
}

// A figure of a cell as RawFigureText writes it.
QString CellFigure(const QString& cell)
{
    return RawFigureText(QString(cell).remove(u',').toDouble());
}

// The payables table's rows as RawPartyBalances gives them; none when a
// figure is not shown.
QStringList ShownPartyBalances(CKvDoc* doc)
{
    const int code = doc->GetShownColumnIndex(CYueFaDoc::Code);
    const int debit = doc->GetShownColumnIndex(CYueFaDoc::Debit);
    const int credit = doc->GetShownColumnIndex(CYueFaDoc::Credit);
    if (code < 0 || debit < 0 || credit < 0)
        return {};
    const int shownName = doc->GetShownColumnIndex(CYueFaDoc::Name);
    const int name = shownName >= 0 ? shownName : doc->Columns().ShownCount() + CYueFaDoc::ExtraName;
    QStringList rows;
    for (int r = 0; r < doc->GetRowCount(); ++r)
        rows << QStringList{doc->Rows().cell(r, code).trimmed(),
                            doc->Rows().cell(r, name),
                            CellFigure(doc->Rows().cell(r, doc->Columns().ShownCount() + CYueFaDoc::ExtraOpening)),
                            CellFigure(doc->Rows().cell(r, debit)),
                            CellFigure(doc->Rows().cell(r, credit)),
                            CellFigure(doc->Rows().cell(r, doc->Columns().ShownCount() + CYueFaDoc::ExtraClosing))}
                    .join(u'|');
    rows.sort();
    return rows;
}

// The item ledger's bill lines as RawItemLedgerLines gives them; none when a
// figure is not shown.
QStringList ShownLedgerLines(CKvDoc* doc)
{
    using D = CKvonGoodsDoc;
    QList<int> at;
    for (const int id : {D::BillNumber, D::InQuantity, D::InAmount, D::OutQuantity, D::OutAmount, D::BalanceQuantity,
                         D::BalanceAmount}) {
        at << doc->GetShownColumnIndex(id);
        if (at.last() < 0)
            return {};
    }
    QStringList rows;
    for (int r = 0; r < doc->GetRowCount(); ++r) {
        const QString bill = doc->Rows().cell(r, at[0]).trimmed();
        if (bill.isEmpty())
            continue;
        QStringList row{bill};
        for (int i = 1; i < at.size(); ++i)
            row << CellFigure(doc->Rows().cell(r, at[i]));
        rows << row.join(u'|');
    }
    return rows;
}

// ---- The bill save ------------------------------------------------------------

struct SaveResult
{
    double program = 0, raw = 0;
    int programSyncs = 0, programCommits = 0, rawSyncs = 0, rawCommits = 0;
    bool ok = true;
    bool same = true; // the raw rows equal to the program's
};

// The rows stored for a bill of that type and number: header, lines and
// settlement, every column but the number, with its type.
QStringList StoredRows(CDaoDatabase* db, const QString& type, const QString& number)
{
    QStringList rows;
    for (const char* sql :
         {"Select * From GDDIR Where YW = ? And GNO = ?", "Select * From P3 Where YW = ? And GNO = ? Order By Rn",
          "Select * From MoneySheet Where Yw = ? And GNo = ?"}) {
        CDaoStatement st(db, QString::fromLatin1(sql));
        st.Bind({type, number});
        while (st.Step()) {
            QStringList cells;
            for (int c = 0; c < st.ColumnCount(); ++c)
                if (st.ColumnName(c).compare(QLatin1String("GNO"), Qt::CaseInsensitive) != 0)
                    cells << QString::number(sqlite3_column_type(st.Handle(), c)) + u':' + st.ColumnText(c);
            rows << cells.join(u'|');
        }
    }
    return rows;
}

SaveResult MeasureSaves(Program& program)
{
    SaveResult r;
    BenchBook::Spec spec;
    const BenchBook::Masters m = BenchBook::MakeMasters(spec);
    auto* inventory = dynamic_cast<CFormDataType*>(program.App().FindDataType(7));
    std::vector<double> saves, raws;
    // The raw copy of a bill is written in one transaction, right after the
    // program's save or, every other bill, just before the next save (after
    // that bill's form is filled): each side runs half its times right after
    // the other side's write of the same kind, and half after a form.
    struct Copy
    {
        BenchBook::Bill bill;
        QString saved; // the program's number for the same rows
        bool timed = false;
    };
    std::optional<Copy> waiting;
    const auto writeRaw = [&](const Copy& copy) {
        RawPoster poster(program.Db());
        const SyncCounter::Counts rawBefore = SyncCounter::Now();
        const auto t1 = Clock::now();
        program.Db()->Execute(QStringLiteral("BEGIN IMMEDIATE"));
        poster.Post(copy.bill, spec.year);
        program.Db()->Execute(QStringLiteral("COMMIT"));
        const double raw = Since(t1);
        const SyncCounter::Counts rawSyncs = SyncCounter::Since(rawBefore);
        const QStringList stored = StoredRows(program.Db(), copy.bill.header.m_sYw, copy.saved);
        if (stored.size() != kSaveLines + 2
            || StoredRows(program.Db(), copy.bill.header.m_sYw, copy.bill.header.m_sGNo) != stored)
            r.same = false;
        if (!copy.timed)
            return;
        raws.push_back(raw);
        r.rawSyncs = std::max(r.rawSyncs, rawSyncs.Total());
        r.rawCommits = std::max(r.rawCommits, rawSyncs.yearCommits);
    };
    for (int i = 0; i <= kSaves; ++i) {
        CFormEntry entry;
        CKvDocTemplate* bills =
            inventory ? inventory->FindFormEntry(entry, TEMPLATE_GOODS_BILL, BILL_PURCHASE) : nullptr;
        auto* doc = bills ? dynamic_cast<CKvonDocDj*>(bills->OpenForm(entry, 0, false, false)) : nullptr;
        if (!doc) {
            r.ok = false;
            return r;
        }
        QApplication::processEvents();
        int row = 0, position = 0;
        bool tail = false;
        doc->FindNoteField(QStringLiteral("供货方名称"), row, position, tail);
        doc->SetNoteText(false, row, position, m.parties[0].first());
        for (int l = 0; l < kSaveLines; ++l) {
            if (doc->GetRowCount() <= l)
                doc->AddEmptyRow();
            QStringList cells = doc->Rows().row(l);
            const auto set = [&](int id, const QString& text) {
                const int p = doc->GetShownColumnIndex(id);
                if (p >= 0)
                    cells[p] = text;
            };
            set(CKvonDocDj::kWarehouse, m.warehouses[l % m.warehouses.size()]);
            set(CKvonDocDj::kItemCode, m.items[(l * 97 + i) % m.items.size()]);
            set(CKvonDocDj::kQuantity, QString::number(l + 1));
            set(CKvonDocDj::kAmount, QString::number((l + 1) * 12.5));
            set(CKvonDocDj::kTax, QString::number((l + 1) * 1.82));
            for (int c = 0; c < cells.size(); ++c)
                doc->SetCellText(l, c, cells[c]);
        }
        if (waiting) {
            writeRaw(*waiting);
            waiting.reset();
        }
        const SyncCounter::Counts before = SyncCounter::Now();
        const auto t0 = Clock::now();
        program.Frame().Commands().Execute(CommandId::FileSave);
        const double seconds = Since(t0);
        const SyncCounter::Counts syncs = SyncCounter::Since(before);
        if (!doc->IsOpened()) {
            std::fprintf(stderr, "the bill was not saved: %s\n", qPrintable(program.Messages()));
            r.ok = false;
            return r;
        }
        CGoodsBillLineArray lines;
        CGoodsBillLine::LoadLines(BILL_PURCHASE, doc->BillHeader().m_sGNo, lines, program.Db());
        BenchBook::Bill bill{doc->BillHeader(), lines};
        Copy copy{bill, bill.header.m_sGNo, i > 0};
        copy.bill.header.m_sGNo = CGoodsBillHeader::FormatSerialNo(900000 + i);
        program.Frame().Commands().Execute(CommandId::FileClose);
        AfterCommand();
        if (i % 2 == 0)
            writeRaw(copy);
        else
            waiting = copy;
        if (i == 0)
            continue;
        saves.push_back(seconds);
        r.programSyncs = std::max(r.programSyncs, syncs.Total());
        r.programCommits = std::max(r.programCommits, syncs.yearCommits + (syncs.other > 0 ? 1 : 0));
    }
    if (waiting)
        writeRaw(*waiting);
    r.program = Median(saves);
    r.raw = Median(raws);
    return r;
}

// An item of about a hundred lines.
QString PickItem(CDaoDatabase* db)
{
    CDaoStatement st(db, QStringLiteral("Select KNO From P3 Group By KNO Order By abs(count(*) - 100), KNO Limit 1"));
    return st.Step() ? QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st.Handle(), 0))).trimmed()
                     : QString();
}

// One book in this process: prints one line of figures.
int RunChild(int argc, char** argv, const QString& book)
{
    SyncCounter::Install();
    BenchUseOffscreenPlatform();
    Program program(argc, argv, book);
    if (!program.Ok()) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    const QString item = PickItem(program.Db());
    // The forms' queries answered: the item, and all suppliers over the year.
    BenchItemQuery itemQuery;
    itemQuery.item = item;
    KvScopedUiServices<IInventoryUiServices> itemAnswered(itemQuery);
    const QString end = QStringLiteral("20261231");
    BenchBalanceQuery yearQuery;
    yearQuery.start = QStringLiteral("20260101");
    yearQuery.end = end;
    KvScopedUiServices<IAccountsUiServices> yearAnswered(yearQuery);
    const bool onlyPayables = qEnvironmentVariableIsSet("KV_BENCH_ONLY_PAYABLES");
    const FormResult ledger =
        onlyPayables ? FormResult{} : program.MeasureForm(7, QStringLiteral("存货明细账"), [&](CKvDoc* doc) {
            return LedgerMatches(program.Db(), doc, item);
        });
    const FormResult payables = program.MeasureForm(CChMDataType::kModuleId, QStringLiteral("应付账款余额及发生额表"),
                                                    [&](CKvDoc* doc) { return PayablesMatch(program.Db(), doc, end); });
    // The same opens, each after another program wrote to the book; that
    // program is gone before the saves.
    FormResult ledgerWritten, payablesWritten;
    {
        OtherWriter other(book);
        const auto write = [&] { other.Write(); };
        sqlite3* db = program.Db()->Handle();
        if (!onlyPayables)
            ledgerWritten = program.MeasureForm(
                7, QStringLiteral("存货明细账"), [&](CKvDoc* doc) { return LedgerMatches(program.Db(), doc, item); },
                write, {ShownLedgerLines, [&] { return RawItemLedgerLines(db, item); }});
        payablesWritten = program.MeasureForm(
            CChMDataType::kModuleId, QStringLiteral("应付账款余额及发生额表"),
            [&](CKvDoc* doc) { return PayablesMatch(program.Db(), doc, end); }, write,
            {ShownPartyBalances, [&] { return RawPartyBalances(db, QStringLiteral("0"), yearQuery.start, end); }});
        if (!other.Ok())
            return 1;
    }
    const SaveResult save = MeasureSaves(program);
    std::printf(
        "%.6f %.6f %d %d %d %d %.6f %.6f %d %d %d %d %.6f %.6f %d %d %d %d %d %d %d %d %.6f %.6f %.6f %.6f %d %d %.6f "
        "%.6f\n",
        ledger.open, ledger.bare, ledger.syncs, ledger.rows, ledger.paints, ledger.same, payables.open, payables.bare,
        payables.syncs, payables.rows, payables.paints, payables.same, save.program, save.raw, save.programSyncs,
        save.programCommits, save.rawSyncs, save.rawCommits, save.ok, ledger.firstSyncs, payables.firstSyncs, save.same,
        ledgerWritten.open, ledgerWritten.bare, payablesWritten.open, payablesWritten.bare, int(ledgerWritten.same),
        int(payablesWritten.same), ledgerWritten.raw, payablesWritten.raw);
    return 0;
}

void Row(const char* what, double program, double raw, const char* goal)
{
    std::printf("%-48s %9.2f ms %9.2f ms %7.2f   %s\n", what, program * 1000, raw * 1000, raw > 0 ? program / raw : 0.0,
                goal);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--child")
        return RunChild(1, argv, QString::fromLocal8Bit(argv[2]));
    const auto [small, large] = BenchArgs::Sizes(argc, argv);
    QTemporaryDir temp;
    const QString folder = BenchArgs::Folder(temp);
    std::printf("Forms in the running program on a generated book: open to the first paint beside a bare window "
                "painting the same cells, the syncs of a read-only open and close, and a durable 20-line bill save "
                "through the frame's command beside one raw transaction; median of %d runs (%d saves)\n\n",
                kRuns, kSaves);
    for (const int lines : {small, large}) {
        BenchBook::Spec spec;
        spec.billLines = lines;
        const QString name = QStringLiteral("forms%1").arg(lines);
        const QString book = BenchBook::Kept(folder, name, spec);
        // The saves write to the file: the process gets a copy.
        QDir(temp.path()).mkpath(name + QStringLiteral("-copy"));
        const QString copy = temp.filePath(name + QStringLiteral("-copy/2026.chd"));
        QFile::remove(copy);
        QFile::copy(book, copy);
        QProcess p;
        p.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--child"), copy});
        p.waitForFinished(1800000);
        const QStringList f = QString::fromUtf8(p.readAllStandardOutput()).simplified().split(u' ');
        if (p.exitCode() != 0 || f.size() != 30) {
            std::fprintf(stderr, "the run at %d lines failed (%d): %s\n", lines, p.exitCode(),
                         p.readAllStandardError().constData());
            return 1;
        }
        const QByteArray errors = p.readAllStandardError();
        if (!errors.isEmpty())
            std::fprintf(stderr, "%s", errors.constData());
        std::printf("%d bill lines%40s %12s %12s %7s\n", lines, "", "program", "bare / raw", "ratio");
        char what[96];
        std::snprintf(what, sizeof what, "item ledger to its first paint (%d rows)", f[3].toInt());
        Row(what, f[0].toDouble(), f[1].toDouble(), "at most 2 (the bare window)");
        std::snprintf(what, sizeof what, "payables table to its first paint (%d rows)", f[9].toInt());
        Row(what, f[6].toDouble(), f[7].toDouble(), "at most 2 (the bare window)");
        // After another program's write the figures must be read again: the
        // raw side reads them too, after a write of its own, before it paints.
        std::printf("  the same opens, each after another program wrote to the book (nothing kept from the last "
                    "open), beside the raw reads of the same figures and the bare window:\n");
        Row("  item ledger to its first paint", f[22].toDouble(), f[28].toDouble() + f[23].toDouble(),
            "at most 2 (raw reads and bare window)");
        Row("  payables table to its first paint", f[24].toDouble(), f[29].toDouble() + f[25].toDouble(),
            "at most 2 (raw reads and bare window)");
        std::printf("    of which the raw reads: item ledger %.2f ms, payables table %.2f ms; against the bare window "
                    "alone: %.2f, %.2f\n",
                    f[28].toDouble() * 1000, f[29].toDouble() * 1000, f[22].toDouble() / f[23].toDouble(),
                    f[24].toDouble() / f[25].toDouble());
        Row("durable save of a 20-line bill, frame's command", f[12].toDouble(), f[13].toDouble(),
            "at most 1.2 (one raw transaction)");
        std::printf("  syncs of a read-only open and close: item ledger %d, payables table %d (goal: 0); the first "
                    "open, which stores the form's layout: %d, %d\n",
                    f[2].toInt(), f[8].toInt(), f[19].toInt(), f[20].toInt());
        std::printf("  widgets painted for an open: item ledger %d, payables table %d\n", f[4].toInt(), f[10].toInt());
        std::printf("  raw figures equal to the program's: item ledger %s, payables table %s, bill save %s\n",
                    f[5].toInt() && f[26].toInt() ? "yes" : "NO", f[11].toInt() && f[27].toInt() ? "yes" : "NO",
                    f[21].toInt() ? "yes" : "NO");
        std::printf("  bill save: %d syncs in %d durable commits (raw: %d syncs, %d commits; goal: one commit)\n\n",
                    f[14].toInt(), f[15].toInt(), f[16].toInt(), f[17].toInt());
    }
    return 0;
}
