// Starting the program on a generated book (bench/support) to the main window
// with the template box filled, then opening "存货明细账" for one item through
// the template box, beside opening the same file raw (SQLite alone: the
// unit row, the catalogue the box would list, and the item's lines). Each run
// is a process of its own so its peak memory is its own.
//
//   startup_bench [small lines] [large lines]   (default 100000 500000)
//
// The year files go to $KV_BENCH_DIR when set, else to a temporary folder.
#include "bench_args.h"
#include "bench_book.h"
#include "bench_login.h"
#include "bench_offscreen.h"
#include "bench_queries.h"
#include "bench_start.h"

#include "core/app/message_sink.h"
#include "core/app/user_settings.h"
#include "core/session/command_ids.h"
#include "forms/form_data_type.h"
#include "forms/kv_doc.h"
#include "forms/kv_doc_template.h"
#include "forms/kv_doc_template_list.h"
#include "forms_ui/form_ui_host.h"
#include "forms_ui/template_list/kv_template_list.h"
#include "inventory/bills/inventory_ui_services.h"
#include "inventory/bills/kvon_goods_doc.h"
#include "product/kvon_app.h"
#include "startup/kv_startup.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/kv_template_box.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 5;

double Since(Clock::time_point t0)
{
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Peak resident memory of this process so far, in MiB.
double PeakMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return double(u.ru_maxrss) / 1024.0;
}

// One start of the program: prints "start-seconds start-MiB ledger-seconds
// peak-MiB ledger-rows".
int RunProgram(int argc, char** argv, const QString& book, const QString& item)
{
    BenchUseOffscreenPlatform();
    const auto t0 = Clock::now();
    QApplication qapp(argc, argv);
    QTemporaryDir settings;
    CRecordingSink sink;
    CKvonApp app;
    CBenchLogin login(book, QStringLiteral("102")); // holds every right of a new file
    std::unique_ptr<CKvMainFrm> frame = BenchStartProgram(app, login, settings);
    if (!frame) {
        std::fprintf(stderr, "start failed: %s\n", qPrintable(sink.Texts().join(QLatin1Char('|'))));
        return 1;
    }
    CFormUiHost host(frame.get());
    host.Install();
    QApplication::processEvents();
    auto* inventory = dynamic_cast<CFormDataType*>(app.FindDataType(7));
    auto* list = inventory ? dynamic_cast<CKvTemplateList*>(inventory->FormList()) : nullptr;
    if (!list || list->ItemCount() == 0 || frame->TemplateBox()->TabCount() == 0)
        return 2;
    const double start = Since(t0);
    const double startMiB = PeakMiB();

    // "存货明细账" selected in the box and opened, its query answered.
    BenchItemQuery itemQuery;
    itemQuery.item = item;
    KvScopedUiServices<IInventoryUiServices> answered(itemQuery);
    // A window that waits for the user ends the run rather than hanging it.
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            std::fprintf(stderr, "unexpected window %s \"%s\"\n", modal->metaObject()->className(),
                         qPrintable(modal->windowTitle()));
            modal->close();
        }
    });
    guard.start(200);
    const auto t1 = Clock::now();
    for (int row = 0; row < list->ItemCount(); ++row)
        if (list->ItemText(row, 0) == QStringLiteral("存货明细账"))
            list->SelectRow(row);
    if (!frame->Commands().Execute(CommandId::FileOpen))
        std::fprintf(stderr, "open refused: %s\n", qPrintable(sink.Texts().join(QLatin1Char('|'))));
    QApplication::processEvents();
    CKvDoc* doc = nullptr;
    for (const auto& t : KvDocTemplates().Templates())
        for (CKvDoc* d : t->GetDocuments())
            doc = d;
    const double ledger = Since(t1);
    std::printf("%.6f %.1f %.6f %.1f %d\n", start, startMiB, ledger, PeakMiB(), doc ? doc->GetRowCount() : -1);
    for (const auto& t : KvDocTemplates().Templates())
        for (CKvDoc* d : t->GetDocuments())
            d->OnCloseDocument();
    frame.reset();
    app.ExitInstance();
    SetKvApp(nullptr);
    return 0;
}

int Exec(sqlite3* db, const char* sql, const char* text = nullptr)
{
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK)
        return -1;
    if (text)
        sqlite3_bind_text(st, 1, text, -1, SQLITE_TRANSIENT);
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW)
        ++rows;
    sqlite3_finalize(st);
    return rows;
}

// The same file opened raw, in the same output shape.
int RunRaw(const QString& book, const QString& item)
{
    const auto t0 = Clock::now();
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(book.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 1;
    Exec(db, "SELECT * FROM SYSTAB");
    Exec(db, "SELECT * FROM OPR");
    Exec(db, "SELECT * FROM PWR WHERE OPNO = '101'");
    const double start = Since(t0);
    const double startMiB = PeakMiB();
    const auto t1 = Clock::now();
    const QByteArray code = item.toUtf8();
    Exec(db, "SELECT * FROM CH WHERE KNO = ?", code.constData());
    const int rows = Exec(db, "SELECT * FROM P3 WHERE KNO = ? ORDER BY PT, GNO, -F, Rn", code.constData());
    const double ledger = Since(t1);
    std::printf("%.6f %.1f %.6f %.1f %d\n", start, startMiB, ledger, PeakMiB(), rows);
    sqlite3_close(db);
    return 0;
}

struct Result
{
    double start = 0, startMiB = 0, ledger = 0, peakMiB = 0;
    int rows = 0;
};

// The median of kRuns child processes in a mode.
Result Measure(const QString& self, const QString& mode, const QString& book, const QString& item)
{
    std::vector<Result> runs;
    for (int i = 0; i < kRuns; ++i) {
        QProcess p;
        p.start(self, {QStringLiteral("--child"), mode, book, item});
        p.waitForFinished(600000);
        const QStringList f = QString::fromUtf8(p.readAllStandardOutput()).simplified().split(QLatin1Char(' '));
        if (p.exitCode() != 0 || f.size() != 5) {
            std::fprintf(stderr, "%s run failed (%d): %s\n", qPrintable(mode), p.exitCode(),
                         p.readAllStandardError().constData());
            return {};
        }
        runs.push_back({f[0].toDouble(), f[1].toDouble(), f[2].toDouble(), f[3].toDouble(), f[4].toInt()});
    }
    auto median = [&runs](double Result::*field) {
        std::vector<double> v;
        for (const Result& r : runs)
            v.push_back(r.*field);
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    return {median(&Result::start), median(&Result::startMiB), median(&Result::ledger), median(&Result::peakMiB),
            runs.front().rows};
}

// An item of about a hundred lines, the same code in every book.
QString PickItem(const QString& book)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(book.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    QString item;
    if (sqlite3_prepare_v2(db, "SELECT KNO FROM P3 GROUP BY KNO ORDER BY abs(count(*) - 100), KNO LIMIT 1", -1, &st,
                           nullptr) == SQLITE_OK
        && sqlite3_step(st) == SQLITE_ROW)
        item = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return item.trimmed();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 5 && std::string(argv[1]) == "--child") {
        const QString book = QString::fromLocal8Bit(argv[3]);
        const QString item = QString::fromLocal8Bit(argv[4]);
        if (std::string(argv[2]) == "program")
            return RunProgram(1, argv, book, item);
        return RunRaw(book, item);
    }
    const auto [small, large] = BenchArgs::Sizes(argc, argv);
    QTemporaryDir temp;
    const QString folder = BenchArgs::Folder(temp);
    const QString self = QString::fromLocal8Bit(argv[0]);
    std::printf("Start-up to the main window with the template box filled, then \"存货明细账\" for one item, on a "
                "generated book; median of %d processes each\n\n", kRuns);
    std::printf("%-34s %11s %11s %11s %11s %6s\n", "", "start", "start MiB", "ledger", "peak MiB", "rows");
    std::vector<std::pair<int, Result>> program;
    QString item;
    for (const auto& [name, lines] : {std::pair{QStringLiteral("small"), small}, std::pair{QStringLiteral("large"), large}}) {
        BenchBook::Spec spec;
        spec.billLines = lines;
        const QString book = BenchBook::Kept(folder, name, spec);
        if (item.isEmpty())
            item = PickItem(book);
        // The program writes to the file it opens: each process gets a copy,
        // beside the book rather than over it when the book is temporary.
        QDir(temp.path()).mkpath(name + QStringLiteral("-copy"));
        const QString copy = temp.filePath(name + QStringLiteral("-copy/2026.chd"));
        QFile::remove(copy);
        QFile::copy(book, copy);
        const Result p = Measure(self, QStringLiteral("program"), copy, item);
        const Result r = Measure(self, QStringLiteral("raw"), copy, item);
        for (const auto& [what, m] : {std::pair{"program", p}, std::pair{"raw SQLite", r}}) {
            char label[80];
            std::snprintf(label, sizeof label, "%s, %d lines", what, lines);
            std::printf("%-34s %8.1f ms %11.1f %8.1f ms %11.1f %6d\n", label, m.start * 1000, m.startMiB,
                        m.ledger * 1000, m.peakMiB, m.rows);
        }
        program.push_back({lines, p});
    }
    if (program.size() == 2 && program[0].second.start > 0)
        std::printf("\nstart growth from %d to %d lines: %.2fx time, %.2fx memory (goal: flat)\n", program[0].first,
                    program[1].first, program[1].second.start / program[0].second.start,
                    program[1].second.startMiB / std::max(program[0].second.startMiB, 1.0));
    return 0;
}
