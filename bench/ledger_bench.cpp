// The item ledger and the classified balance table on a generated book
// (bench/support), each opened as the program opens it (the form document
// with its layout and rows) beside raw SQL that gives the same figures, at
// two book sizes.
//
//   ledger_bench [small lines] [large lines]   (default 100000 500000)
//
// The year files go to $KV_BENCH_DIR when set, else to a temporary folder.
#include "bench_args.h"
#include "bench_book.h"
#include "bench_session.h"
#include "bench_timing.h"

#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/text/exact_sum.h"
#include "forms/form_data_type.h"
#include "forms/form_kind_registry.h"
#include "forms/kv_doc.h"
#include "forms/null_form_frame.h"
#include "inventory/bills/balance_queries.h"
#include "inventory/bills/ch_report_doc.h"
#include "inventory/bills/inventory_ui_services.h"
#include "inventory/bills/item_ledger.h"
#include "inventory/bills/kvon_goods_doc.h"
#include "inventory/bills/ledger_kinds.h"
#include "inventory/catalogue/ch_data_type.h"

#include <QDir>
#include <QHash>
#include <QTemporaryDir>

#include <time.h>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using BenchTiming::Clock;
using BenchTiming::Median;
using BenchTiming::Since;
constexpr int kRuns = 7;
// The classified table's rounds: its three sides run in turn.
constexpr int kTableRounds = 11;

// Median seconds of kRuns runs after one warm-up run.
double Time(const std::function<void()>& run)
{
    run();
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const auto t0 = Clock::now();
        run();
        times.push_back(Since(t0));
    }
    return Median(times);
}

// The same for a run that times its own part (a document's opening, not its
// closing).
double TimeOwn(const std::function<double()>& run)
{
    run();
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i)
        times.push_back(run());
    return Median(times);
}

QString Text(sqlite3_stmt* st, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, column)),
                             sqlite3_column_bytes(st, column));
}

// The CPU time this thread has used, in seconds: on a loaded machine it
// leaves out the time spent waiting for a core.
double ThreadCpu()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Wall and CPU seconds from a start.
struct Span
{
    Clock::time_point wall = Clock::now();
    double cpu = ThreadCpu();
    std::pair<double, double> Since() const { return {BenchTiming::Since(wall), ThreadCpu() - cpu}; }
};

// What a ledger or a table shows, to compare the two ways.
struct Figures
{
    int rows = 0;
    double quantity = 0;
    double amount = 0;
    bool operator==(const Figures& o) const
    {
        return rows == o.rows && std::fabs(quantity - o.quantity) < 1e-6 && std::fabs(amount - o.amount) < 1e-4;
    }
};

// The ledger of an item by raw statements: the opening balances, then the
// lines in order with the running balance (sales, transfers and
// requisitions of months not yet costed count with no amount), each month
// closed with its totals. Rows as the ledger counts them.
Figures RawLedger(CDaoDatabase* db, const QString& item, const QString& endMonth, const QString& lastCosted)
{
    Figures f;
    {
        CDaoStatement st(db->Handle(), QStringLiteral("Select Count(*), Sum(F * NU), Sum(F * MY) From P3 "
                                                      "Where KNO = ? And ifnull(trim(GNO), '') = ''"));
        st.Bind({item});
        if (st.Step() && sqlite3_column_int(st.Handle(), 0) > 0) {
            f.quantity = sqlite3_column_double(st.Handle(), 1);
            f.amount = sqlite3_column_double(st.Handle(), 2);
            ++f.rows;
        }
    }
    CDaoStatement st(db->Handle(),
                     QStringLiteral("Select trim(YW), trim(GNO), trim(PTT), trim(PT), trim(TT), trim(T), trim(CER), "
                                    "trim(FNO), trim(OP0), trim(OP1), trim(OP2), trim(OP3), trim(CNO), trim(MRY), F, "
                                    "NU, MY, MYS, TAX From P3 Where KNO = ? And PTT >= '01' And PTT <= ? And "
                                    "ifnull(trim(GNO), '') <> '' Order By PT, GNO, -F, Rn"));
    st.Bind({item, endMonth});
    QString month;
    int inMonth = 0;
    auto close = [&] {
        f.rows += inMonth >= 2 ? 2 : 1;
        inMonth = 0;
    };
    while (st.Step()) {
        sqlite3_stmt* h = st.Handle();
        QStringList texts;
        for (int c = 0; c < 14; ++c)
            texts << Text(h, c);
        if (texts[2] != month && inMonth > 0)
            close();
        month = texts[2];
        const int sign = sqlite3_column_int(h, 14);
        const double nu = sqlite3_column_double(h, 15);
        double my = sqlite3_column_double(h, 16);
        const QString& yw = texts[0];
        if (texts[2] > lastCosted && (yw == QLatin1String("1") || yw == QLatin1String("2") || yw == QLatin1String("3")))
            my = 0;
        f.quantity += sign * nu;
        f.amount += sign * my;
        ++f.rows;
        ++inMonth;
    }
    if (inMonth > 0)
        close();
    return f;
}

// The classified table of the whole catalogue (goods mode) raw: the item
// list, and one plain scan of the lines with the eight sums per item kept
// in the program (the codes hashed in place, never copied per line), each
// sum exact as the table's must be to give the same figures.
struct RawTable
{
    QStringList items;            // the catalogue's goods, by code
    std::deque<std::string> keys; // the codes met, which the map points into
    std::unordered_map<std::string_view, std::array<double, 8>> sums;
};

RawTable RawClassified(CDaoDatabase* db, const QString& start, const QString& end)
{
    RawTable t;
    {
        CDaoStatement st(db->Handle(), QStringLiteral("Select KNO, NA, BEN, TaxRate From CH Where ISGOODS = '1' "
                                                      "Order By KNO"));
        while (st.Step())
            t.items << Text(st.Handle(), 0);
    }
    const QByteArray from = start.toUtf8();
    const QByteArray to = end.toUtf8();
    const std::string_view first(from.constData(), size_t(from.size()));
    const std::string_view last(to.constData(), size_t(to.size()));
    std::unordered_map<std::string_view, std::array<CExactSum, 8>> groups;
    groups.reserve(size_t(t.items.size()) * 2);
    CDaoStatement st(db->Handle(), QStringLiteral("Select KNO, PT, YW, F, NU, MY, MYS From P3"));
    sqlite3_stmt* h = st.Handle();
    auto view = [h](int c) {
        return std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(h, c)),
                                size_t(sqlite3_column_bytes(h, c)));
    };
    while (st.Step()) {
        const std::string_view pt = view(1);
        if (pt > last)
            continue;
        const std::string_view code = view(0);
        auto found = groups.find(code);
        if (found == groups.end())
            found = groups.try_emplace(t.keys.emplace_back(code)).first;
        std::array<CExactSum, 8>& s = found->second;
        const std::string_view yw = view(2);
        const double f = sqlite3_column_double(h, 3);
        const double nu = sqlite3_column_double(h, 4);
        const double my = sqlite3_column_double(h, 5);
        if (pt < first || yw.empty()) {
            s[0].Add(f * nu);
            s[1].Add(f * my);
            continue;
        }
        if (f == 1 || f == -1) {
            const int k = f == 1 ? 2 : 4;
            s[k].Add(nu);
            s[k + 1].Add(my);
        }
        if (yw == "1") {
            s[6].Add(nu);
            s[7].Add(sqlite3_column_double(h, 6));
        }
    }
    for (auto& [code, s] : groups) {
        std::array<double, 8>& d = t.sums[code];
        for (size_t i = 0; i < d.size(); ++i)
            d[i] = s[i].Value();
    }
    return t;
}

// The figures of an open document: its rows, and the sums of the closing
// quantity and amount columns (the classified table) or the last balances
// (the ledger).
double CellNumber(CKvDoc* doc, int row, int id)
{
    const int p = doc->GetShownColumnIndex(id);
    return p < 0 ? 0 : doc->m_aRows.value(row).value(p).remove(u',').toDouble();
}

struct Measure
{
    double program = 0; // the form opened
    double rows = 0;    // its rows computed, without the form
    double raw = 0;
    bool same = false;
    // The fastest and slowest runs of the three and their median CPU time,
    // where timed interleaved.
    std::array<double, 3> low{}, high{}, cpu{};
};

class Bench
{
public:
    explicit Bench(const QString& book)
    {
        // The ledger kinds open without windows, before the modules register.
        CFormKindRegistry& inventory = CFormKindRegistry::OfModule(CChDataType::kModuleId);
        inventory.Install(TEMPLATE_ITEM_LEDGER, [] { return std::unique_ptr<CKvDoc>(new CKvonGoodsDoc); }, &m_frames);
        inventory.Install(TEMPLATE_CLASSIFIED_TABLE, [] { return std::unique_ptr<CKvDoc>(new CChReportDoc); },
                          &m_frames);
        m_session = std::make_unique<CBenchSession>();
        m_ok = m_session->Open(book);
        m_module = dynamic_cast<CFormDataType*>(m_session->App().FindDataType(7));
    }
    bool Ok() const { return m_ok && m_module; }
    CDaoDatabase* Db() { return m_session->Database(); }

    // The item with about that many lines (the busiest for 0) and its count.
    QString Item(int lines, int* count)
    {
        CDaoStatement st(Db()->Handle(),
                         lines > 0 ? QStringLiteral("Select KNO, Count(*) As N From P3 Group By KNO "
                                                    "Order By abs(Count(*) - ?), KNO Limit 1")
                                   : QStringLiteral("Select KNO, Count(*) As N From P3 Group By KNO "
                                                    "Order By N Desc, KNO Limit 1"));
        if (lines > 0)
            st.Bind({lines});
        if (!st.Step())
            return QString();
        *count = sqlite3_column_int(st.Handle(), 1);
        return Text(st.Handle(), 0);
    }

    Measure Ledger(const QString& item, const QString& endMonth)
    {
        Measure m;
        Figures program;
        m.program = TimeOwn([&] {
            const auto t0 = Clock::now();
            CKvDoc* doc = m_module->OpenFormWithParams(TEMPLATE_ITEM_LEDGER, 0,
                                                       {item, QString(), QStringLiteral("01"), endMonth});
            const double seconds = Since(t0);
            if (!doc)
                return seconds;
            const int last = doc->GetRowCount() - 1;
            program = {doc->GetRowCount(), CellNumber(doc, last, CKvonGoodsDoc::BalanceQuantity),
                       CellNumber(doc, last, CKvonGoodsDoc::BalanceAmount)};
            doc->OnCloseDocument();
            return seconds;
        });
        QList<LedgerRow> lines;
        m.rows = Time([&] {
            ItemLedger::BuildLedgerRows(QString(), item, QStringLiteral("01"), endMonth, &lines, QStringLiteral("00"),
                                        Db());
        });
        Figures raw;
        m.raw = Time([&] { raw = RawLedger(Db(), item, endMonth, QStringLiteral("00")); });
        raw.quantity = std::round(raw.quantity * 1e4) / 1e4;
        raw.amount = std::round(raw.amount * 100) / 100;
        m.same = program == raw;
        if (!m.same)
            std::printf("  ledger figures differ: %d rows %.4f %.2f against %d rows %.4f %.2f\n", program.rows,
                        program.quantity, program.amount, raw.rows, raw.quantity, raw.amount);
        return m;
    }

    Measure Classified()
    {
        CChReportDoc::Query query;
        query.type = -1;
        query.start = QStringLiteral("20260101");
        query.end = QStringLiteral("20261231");
        query.removeEmpty = 0;
        query.mode = 1;
        struct TableQuery final : IInventoryUiServices
        {
            CChReportDoc::Query query;
            bool AskBalanceTable(CChReportDoc&, CChReportDoc::Query& q) override
            {
                q = query;
                return true;
            }
        } tableQuery;
        tableQuery.query = query;
        std::optional<KvScopedUiServices<IInventoryUiServices>> answered(std::in_place, tableQuery);
        BalanceQuery q;
        q.start = query.start;
        q.end = query.end;

        // The three sides, each keeping what it gave for the comparison.
        QStringList shownCodes;
        QList<double> shownClosing;
        QList<ClassifiedBalanceRow> rows;
        RawTable raw;
        const std::array<std::function<std::pair<double, double>()>, 3> sides{
            [&] {
                const Span span;
                CFormEntry entry;
                CKvDocTemplate* t = m_module->FindFormEntry(entry, TEMPLATE_CLASSIFIED_TABLE, 0);
                CKvDoc* doc = t ? t->OpenForm(entry, 1, false, false) : nullptr;
                const auto seconds = span.Since();
                shownCodes.clear();
                shownClosing.clear();
                if (!doc)
                    return seconds;
                const int code = doc->GetShownColumnIndex(CChReportDoc::Code);
                for (int r = 0; r < doc->GetRowCount(); ++r) {
                    shownCodes << doc->m_aRows.value(r).value(code);
                    shownClosing << CellNumber(doc, r, 24);
                }
                doc->OnCloseDocument();
                return seconds;
            },
            [&] {
                const Span span;
                QList<ClassifiedNode> nodes;
                BalanceQueries::QueryClassifiedBalances(Db(), q, false, true, &rows, &nodes);
                return span.Since();
            },
            [&] {
                const Span span;
                raw = RawClassified(Db(), query.start, query.end);
                return span.Since();
            },
        };
        // One warm-up round, then kTableRounds rounds, the sides' order
        // turning from round to round so that none always runs first.
        std::array<std::vector<double>, 3> times, cpu;
        for (int round = 0; round <= kTableRounds; ++round) {
            for (int k = 0; k < 3; ++k) {
                const size_t side = size_t((round + k) % 3);
                const auto [wall, used] = sides[side]();
                if (round > 0) {
                    times[side].push_back(wall);
                    cpu[side].push_back(used);
                }
            }
        }
        Measure m;
        m.program = Median(times[0]);
        m.rows = Median(times[1]);
        m.raw = Median(times[2]);
        for (size_t i = 0; i < 3; ++i) {
            m.low[i] = *std::min_element(times[i].begin(), times[i].end());
            m.high[i] = *std::max_element(times[i].begin(), times[i].end());
            m.cpu[i] = Median(cpu[i]);
        }
        answered.reset();
        m.same = SameTable(raw, rows, shownCodes, shownClosing);
        return m;
    }

    // Item by item: the raw rows (the catalogue's goods, then the codes it
    // lacks in code order) against the program's rows, every sum to the last
    // bit, and against the table shown, each code and closing amount.
    static bool SameTable(const RawTable& raw, const QList<ClassifiedBalanceRow>& rows, const QStringList& shownCodes,
                          const QList<double>& shownClosing)
    {
        QStringList codes = raw.items;
        QStringList extra;
        for (const auto& entry : raw.sums) {
            const QString code = QString::fromUtf8(entry.first.data(), qsizetype(entry.first.size()));
            if (!raw.items.contains(code))
                extra << code;
        }
        std::sort(extra.begin(), extra.end(),
                  [](const QString& a, const QString& b) { return a.toUtf8() < b.toUtf8(); });
        codes += extra;
        int differ = 0;
        auto report = [&differ](const QString& what) {
            if (++differ <= 5)
                std::printf("  table differs: %s\n", qPrintable(what));
        };
        if (rows.size() != codes.size() || shownCodes.size() != codes.size())
            report(QStringLiteral("%1 rows and %2 shown against %3 raw")
                       .arg(rows.size())
                       .arg(shownCodes.size())
                       .arg(codes.size()));
        using R = ClassifiedBalanceRow;
        constexpr int kAt[8] = {R::Opening, R::Opening + 2, R::Receipts, R::Receipts + 2,
                                R::Issues,  R::Issues + 2,  R::Sales,    R::Sales + 2};
        for (qsizetype i = 0; i < std::min(rows.size(), codes.size()); ++i) {
            const QByteArray key = codes[i].toUtf8();
            const auto found = raw.sums.find(std::string_view(key.constData(), size_t(key.size())));
            const std::array<double, 8> d = found == raw.sums.end() ? std::array<double, 8>{} : found->second;
            if (rows[i].code != codes[i])
                report(QStringLiteral("row %1 is %2, raw %3").arg(i).arg(rows[i].code, codes[i]));
            for (int k = 0; k < 8; ++k)
                if (std::memcmp(&rows[i].values[size_t(kAt[k])], &d[size_t(k)], sizeof(double)) != 0
                    && !(d[size_t(k)] == 0 && rows[i].values[size_t(kAt[k])] == 0))
                    report(QStringLiteral("%1 sum %2: %3 against %4")
                               .arg(codes[i])
                               .arg(k)
                               .arg(rows[i].values[size_t(kAt[k])], 0, 'g', 17)
                               .arg(d[size_t(k)], 0, 'g', 17));
            if (i < shownCodes.size()) {
                const double closing = d[1] + d[3] - d[5];
                if (shownCodes[i] != codes[i]
                    || std::fabs(shownClosing[i] - closing) > 1e-6 + std::fabs(closing) * 1e-15)
                    report(QStringLiteral("shown row %1: %2 %3 against %4 %5")
                               .arg(i)
                               .arg(shownCodes[i])
                               .arg(shownClosing[i], 0, 'f', 6)
                               .arg(codes[i])
                               .arg(closing, 0, 'f', 6));
            }
        }
        return differ == 0;
    }

private:
    NullFrameFactory m_frames;
    std::unique_ptr<CBenchSession> m_session;
    CFormDataType* m_module = nullptr;
    bool m_ok = false;
};

void Row(const char* what, const Measure& m, const char* goal)
{
    std::printf("%-50s %9.2f ms %9.2f ms %9.2f ms %6.2f %6.2f  %-4s %s\n", what, m.program * 1000, m.rows * 1000,
                m.raw * 1000, m.raw > 0 ? m.program / m.raw : 0.0, m.raw > 0 ? m.rows / m.raw : 0.0,
                m.same ? "same" : "DIFF", goal);
}

struct BookResult
{
    int lines = 0;
    int itemLines = 0;
    Measure firstScreen, fullYear, table;
};

BookResult Run(const QString& book, int itemLines)
{
    BookResult r;
    Bench bench(book);
    if (!bench.Ok()) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(book));
        return r;
    }
    r.lines = int(DaoSelectLong(bench.Db(), QStringLiteral("Select Count(*) From P3")));
    const QString item = bench.Item(itemLines, &r.itemLines);
    r.firstScreen = bench.Ledger(item, QStringLiteral("01"));
    r.fullYear = bench.Ledger(item, QStringLiteral("12"));
    r.table = bench.Classified();
    return r;
}

void Print(const BookResult& r)
{
    char what[120];
    std::snprintf(what, sizeof what, "item ledger, first month (%d lines in the book)", r.lines);
    Row(what, r.firstScreen, "at most 1.5");
    std::snprintf(what, sizeof what, "item ledger, full year (item of %d lines)", r.itemLines);
    Row(what, r.fullYear, "at most 2");
    // What an opening costs besides its rows: the document, its layout and
    // query strings, the formatting; the same for any item or month.
    std::printf("%-50s %9.2f ms %9.2f ms\n", "  item ledger's form without its rows (month, year)",
                (r.firstScreen.program - r.firstScreen.rows) * 1000, (r.fullYear.program - r.fullYear.rows) * 1000);
    std::snprintf(what, sizeof what, "classified table, whole catalogue (%d lines)", r.lines);
    Row(what, r.table, "at most 1.5");
    std::printf("%-50s %6.1f-%.1f ms %6.1f-%.1f ms %6.1f-%.1f ms\n", "  fastest-slowest run (interleaved)",
                r.table.low[0] * 1000, r.table.high[0] * 1000, r.table.low[1] * 1000, r.table.high[1] * 1000,
                r.table.low[2] * 1000, r.table.high[2] * 1000);
    const auto& c = r.table.cpu;
    std::printf("%-50s %9.2f ms %9.2f ms %9.2f ms %6.2f %6.2f\n", "  CPU time of the thread (median)", c[0] * 1000,
                c[1] * 1000, c[2] * 1000, c[2] > 0 ? c[0] / c[2] : 0.0, c[2] > 0 ? c[1] / c[2] : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    const auto [small, large] = BenchArgs::Sizes(argc, argv);
    QTemporaryDir temp;
    const QString folder = BenchArgs::Folder(temp);
    QDir(folder).mkpath(QStringLiteral("small"));
    QDir(folder).mkpath(QStringLiteral("large"));
    const QString smallBook = folder + QStringLiteral("/small/2026.chd");
    const QString largeBook = folder + QStringLiteral("/large/2026.chd");
    BenchBook::Spec spec;
    for (const auto& [book, lines] : {std::pair{smallBook, small}, std::pair{largeBook, large}}) {
        if (QFile::exists(book))
            continue;
        BenchBook::Spec s = spec;
        s.billLines = lines;
        BenchBook::Generate(book, s);
    }
    std::printf("Item ledger and classified balance table on a generated book: %d items, %d warehouses, "
                "%d parties, every bill kind over 12 months; median of %d runs (the table's three sides: %d "
                "rounds, run in turn)\n\n",
                spec.items, spec.warehouses, spec.parties, kRuns, kTableRounds);
    std::printf("%-50s %12s %12s %12s %6s %6s\n", "", "form opened", "rows only", "raw SQL", "ratio", "rows");
    const BookResult a = Run(smallBook, 0);
    Print(a);
    // The ledger of an item with as many lines in the large book: its cost
    // should not grow with the book.
    const BookResult b = Run(largeBook, a.itemLines);
    Print(b);
    // Items carry more lines in the larger book: the ledger's growth is given
    // per line of the item, which stays flat when the ledger reads by index.
    const double perLineA = a.itemLines > 0 ? a.fullYear.program / a.itemLines : 0;
    const double perLineB = b.itemLines > 0 ? b.fullYear.program / b.itemLines : 0;
    std::printf("\ngrowth from %d to %d lines (%.1fx):\n", a.lines, b.lines, double(b.lines) / std::max(a.lines, 1));
    std::printf("  item ledger, full year, per line of the item (%d / %d lines): %.2fx (goal: flat)\n", a.itemLines,
                b.itemLines, perLineA > 0 ? perLineB / perLineA : 0.0);
    std::printf("  item ledger, first month:                                    %.2fx\n",
                a.firstScreen.program > 0 ? b.firstScreen.program / a.firstScreen.program : 0.0);
    std::printf("  classified table:                                            %.2fx (goal: linear, %.1fx)\n",
                a.table.program > 0 ? b.table.program / a.table.program : 0.0,
                double(b.lines) / std::max(a.lines, 1));
    return 0;
}
