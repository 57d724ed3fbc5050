// The item ledger and the classified balance table on a generated book
// (bench/support), each opened as the program opens it (the form document
// with its layout and rows) beside raw SQL that gives the same figures, at
// two book sizes. Every timed open reads: the ledger of an item not opened
// before, or of the same item after another program wrote to the book; a
// reopen with the book unchanged, which shows the rows kept from the last
// open, is given apart. The sides of each measure take turns to go first.
// The memory of the classified table held open, each figure from a process
// of its own, beside a bare process and a raw one holding the same figures.
//
//   ledger_bench [small lines] [large lines]   (default 100000 500000)
//
// The year files go to $KV_BENCH_DIR when set, else to a temporary folder.
#include "bench_args.h"
#include "bench_book.h"
#include "bench_child.h"
#include "bench_memory.h"
#include "bench_session.h"
#include "bench_timing.h"
#include "other_writer.h"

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
using BenchTiming::ThreadCpu;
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

// The classified table's query answered as a user would: the whole
// catalogue (goods mode) over the year.
struct ClassifiedQuery final : IInventoryUiServices
{
    CChReportDoc::Query query = [] {
        CChReportDoc::Query q;
        q.type = -1;
        q.start = QStringLiteral("20260101");
        q.end = QStringLiteral("20261231");
        q.removeEmpty = 0;
        q.mode = 1;
        return q;
    }();
    bool AskBalanceTable(CChReportDoc&, CChReportDoc::Query& q) override
    {
        q = query;
        return true;
    }
};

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

RawTable RawClassified(sqlite3* db, const QString& start, const QString& end)
{
    RawTable t;
    {
        CDaoStatement st(db, QStringLiteral("Select KNO, NA, BEN, TaxRate From CH Where ISGOODS = '1' "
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
    CDaoStatement st(db, QStringLiteral("Select KNO, PT, YW, F, NU, MY, MYS From P3"));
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
    return p < 0 ? 0 : doc->Rows().value(row).value(p).remove(u',').toDouble();
}

struct Measure
{
    double program = 0; // the form opened
    double rows = 0;    // its rows computed, without the form
    double raw = 0;
    bool same = false;
    int differences = 0; // runs whose figures differ from the raw ones
    double form = 0;     // the form without its rows: the median of each run's difference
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
    CKvEnv& Env() { return m_session->App().GetEnv(); }

    // count items with about that many lines (the busiest for 0), each
    // with its count; each has lines in the first month (a form without
    // rows still shows an empty one).
    QList<std::pair<QString, int>> Items(int lines, int count)
    {
        CDaoStatement st(Db()->Handle(), lines > 0 ? QStringLiteral("Select KNO, Count(*) As N From P3 Group By KNO "
                                                                    "Having Sum(PTT <= '01') > 0 "
                                                                    "Order By abs(Count(*) - ?1), KNO Limit ?2")
                                                   : QStringLiteral("Select KNO, Count(*) As N From P3 Group By KNO "
                                                                    "Having Sum(PTT <= '01') > 0 "
                                                                    "Order By N Desc, KNO Limit ?2"));
        st.Bind({lines, count});
        QList<std::pair<QString, int>> items;
        while (st.Step())
            items.append({Text(st.Handle(), 0), sqlite3_column_int(st.Handle(), 1)});
        return items;
    }

    // The ledger of an item three ways, the sides taking turns to go first:
    // the form opened (an open that reads: itemOf gives an item not opened
    // before, or before() makes another program write to the book first),
    // its rows alone, and raw statements (after before() too).
    Measure Ledger(const std::function<QString(int)>& itemOf, const QString& endMonth,
                   const std::function<void()>& before = {})
    {
        const auto ready = [&before] {
            if (before)
                before();
        };
        Figures program, raw;
        const std::array<std::function<double(const QString&)>, 3> sides{
            [&](const QString& item) {
                ready();
                const auto t0 = Clock::now();
                CKvDoc* doc = m_module->OpenFormWithParams(TEMPLATE_ITEM_LEDGER, 0,
                                                           {item, QString(), QStringLiteral("01"), endMonth});
                const double seconds = Since(t0);
                program = {};
                if (doc) {
                    const int last = doc->GetRowCount() - 1;
                    program = {doc->GetRowCount(), CellNumber(doc, last, CKvonGoodsDoc::BalanceQuantity),
                               CellNumber(doc, last, CKvonGoodsDoc::BalanceAmount)};
                    doc->OnCloseDocument();
                }
                return seconds;
            },
            [&](const QString& item) {
                QList<LedgerRow> lines;
                const auto t0 = Clock::now();
                ItemLedger::BuildLedgerRows(QString(), item, QStringLiteral("01"), endMonth, &lines,
                                            QStringLiteral("00"), Db());
                return Since(t0);
            },
            [&](const QString& item) {
                ready();
                const auto t0 = Clock::now();
                raw = RawLedger(Db(), item, endMonth, QStringLiteral("00"));
                const double seconds = Since(t0);
                raw.quantity = std::round(raw.quantity * 1e4) / 1e4;
                raw.amount = std::round(raw.amount * 100) / 100;
                return seconds;
            },
        };
        Measure m;
        std::array<std::vector<double>, 3> times;
        std::vector<double> form;
        for (int run = 0; run <= kRuns; ++run) {
            const QString item = itemOf(run);
            std::array<double, 3> t{};
            for (int k = 0; k < 3; ++k) {
                const size_t side = size_t((run + k) % 3);
                t[side] = sides[side](item);
            }
            if (!(program == raw) && m.differences++ < 3)
                std::printf("  ledger of %s differs: %d rows %.4f %.2f against %d rows %.4f %.2f\n", qPrintable(item),
                            program.rows, program.quantity, program.amount, raw.rows, raw.quantity, raw.amount);
            if (run == 0)
                continue; // warm-up
            for (size_t k = 0; k < 3; ++k)
                times[k].push_back(t[k]);
            form.push_back(t[0] - t[1]);
        }
        m.program = Median(times[0]);
        m.rows = Median(times[1]);
        m.raw = Median(times[2]);
        m.form = Median(form);
        m.same = m.differences == 0;
        return m;
    }

    // The form of an item opened again, the book unchanged: what it shows is
    // kept from the last open, nothing is read.
    double Reopen(const QString& item, const QString& endMonth)
    {
        std::vector<double> times;
        for (int run = 0; run <= kRuns; ++run) {
            const auto t0 = Clock::now();
            if (CKvDoc* doc = m_module->OpenFormWithParams(TEMPLATE_ITEM_LEDGER, 0,
                                                           {item, QString(), QStringLiteral("01"), endMonth}))
                doc->OnCloseDocument();
            if (run > 0)
                times.push_back(Since(t0));
        }
        return Median(times);
    }

    // The classified table, opened as the program opens it (its query
    // answered by the caller); null when it did not open.
    CKvDoc* OpenTable()
    {
        CFormEntry entry;
        CKvDocTemplate* t = m_module->FindFormEntry(entry, TEMPLATE_CLASSIFIED_TABLE, 0);
        return t ? t->OpenForm(entry, 1, false, false) : nullptr;
    }

    Measure Classified()
    {
        ClassifiedQuery tableQuery;
        const CChReportDoc::Query& query = tableQuery.query;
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
                CKvDoc* doc = OpenTable();
                const auto seconds = span.Since();
                shownCodes.clear();
                shownClosing.clear();
                if (!doc)
                    return seconds;
                const int code = doc->GetShownColumnIndex(CChReportDoc::Code);
                for (int r = 0; r < doc->GetRowCount(); ++r) {
                    shownCodes << doc->Rows().value(r).value(code);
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
                raw = RawClassified(Db()->Handle(), query.start, query.end);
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
    std::printf("%-58s %9.2f ms %9.2f ms %9.2f ms %6.2f %6.2f  %-4s %s\n", what, m.program * 1000, m.rows * 1000,
                m.raw * 1000, m.raw > 0 ? m.program / m.raw : 0.0, m.raw > 0 ? m.rows / m.raw : 0.0,
                m.same ? "same" : "DIFF", goal);
}

struct BookResult
{
    int lines = 0;
    int itemLines = 0; // the median of the opened items' lines
    // Opens of items not opened before, and of one item after another
    // program wrote to the book; both read.
    Measure firstScreen, fullYear, firstWritten, fullWritten, table;
    double reopenFirst = 0, reopenFull = 0; // nothing read: the rows kept
    bool ok = false;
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
    // An item for each run (the warm-up's too), none opened before.
    const QList<std::pair<QString, int>> items = bench.Items(itemLines, kRuns + 1);
    if (items.size() < kRuns + 1) {
        std::fprintf(stderr, "too few items in %s\n", qPrintable(book));
        return r;
    }
    std::vector<double> counts;
    for (const auto& item : items)
        counts.push_back(item.second);
    r.itemLines = int(Median(counts));
    const auto another = [&items](int run) { return items[run].first; };
    r.firstScreen = bench.Ledger(another, QStringLiteral("01"));
    r.fullYear = bench.Ledger(another, QStringLiteral("12"));
    r.reopenFirst = bench.Reopen(items.back().first, QStringLiteral("01"));
    r.reopenFull = bench.Reopen(items.back().first, QStringLiteral("12"));
    {
        OtherWriter other(book);
        const auto write = [&other] { other.Write(); };
        const auto same = [&items](int) { return items.front().first; };
        r.firstWritten = bench.Ledger(same, QStringLiteral("01"), write);
        r.fullWritten = bench.Ledger(same, QStringLiteral("12"), write);
        if (!other.Ok())
            return r;
    }
    r.table = bench.Classified();
    r.ok = true;
    return r;
}

QString FormText(double seconds)
{
    // A difference of two medians under the timer's noise is no figure.
    return seconds > 0 ? QStringLiteral("%1 ms").arg(seconds * 1000, 0, 'f', 2) : QStringLiteral("within the noise");
}

void Print(const BookResult& r)
{
    char what[120];
    std::snprintf(what, sizeof what, "item ledger, first month, another item (%d lines)", r.lines);
    Row(what, r.firstScreen, "at most 1.5");
    Row("  the same item after another program's write", r.firstWritten, "at most 1.5");
    std::snprintf(what, sizeof what, "item ledger, full year, another item (of %d lines)", r.itemLines);
    Row(what, r.fullYear, "at most 2");
    Row("  the same item after another program's write", r.fullWritten, "at most 2");
    std::printf(
        "  item ledger reopened, the book unchanged (its rows kept, nothing read): %.2f ms first month, %.2f ms "
        "full year\n",
        r.reopenFirst * 1000, r.reopenFull * 1000);
    // What an opening costs besides its rows: the document, its layout and
    // query strings, the formatting; the same for any item or month.
    std::printf("  item ledger's form without its rows (month, year): %s, %s\n",
                qPrintable(FormText(r.firstScreen.form)), qPrintable(FormText(r.fullYear.form)));
    std::snprintf(what, sizeof what, "classified table, whole catalogue (%d lines)", r.lines);
    Row(what, r.table, "at most 1.5");
    std::printf("%-58s %6.1f-%.1f ms %6.1f-%.1f ms %6.1f-%.1f ms\n", "  fastest-slowest run (interleaved)",
                r.table.low[0] * 1000, r.table.high[0] * 1000, r.table.low[1] * 1000, r.table.high[1] * 1000,
                r.table.low[2] * 1000, r.table.high[2] * 1000);
    const auto& c = r.table.cpu;
    std::printf("%-58s %9.2f ms %9.2f ms %9.2f ms %6.2f %6.2f\n", "  CPU time of the thread (median)", c[0] * 1000,
                c[1] * 1000, c[2] * 1000, c[2] > 0 ? c[0] / c[2] : 0.0, c[2] > 0 ? c[1] / c[2] : 0.0);
}

// The program's memory around the classified table, the table kept open:
// prints the process before the book, its peak, right after the open and
// settled (as when the program waits for the user again), and the table's
// cell texts.
int RunTableMemory(const QString& book)
{
    const double start = BenchMemory::ResidentMiB();
    Bench bench(book);
    if (!bench.Ok())
        return 1;
    ClassifiedQuery tableQuery;
    KvScopedUiServices<IInventoryUiServices> answered(tableQuery);
    CKvDoc* doc = bench.OpenTable();
    if (!doc)
        return 1;
    const double peak = BenchMemory::PeakMiB();
    const double after = BenchMemory::ResidentMiB();
    bench.Env().SettleMemory();
    const double settled = BenchMemory::ResidentMiB();
    double texts = 0;
    for (int r = 0; r < doc->GetRowCount(); ++r)
        for (const QString& cell : doc->Rows().row(r))
            texts += double(cell.capacity()) * 2 + 32;
    std::printf("%.1f %.1f %.1f %.1f %.2f\n", start, peak, after, settled, texts / (1024.0 * 1024.0));
    doc->OnCloseDocument();
    return 0;
}

// A raw process holding the same figures (the engine's own cache), or a
// bare one: prints the resident and the peak memory.
int RunRawTableMemory(const QString& book)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(book.toUtf8().constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK)
        return 1;
    const RawTable table = RawClassified(db, QStringLiteral("20260101"), QStringLiteral("20261231"));
    sqlite3_close(db);
    BenchMemory::PrintProcess(table.sums.size());
    return 0;
}

int Child(int argc, char** argv)
{
    const std::string mode = argc > 2 ? argv[2] : "";
    const QString book = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    if (mode == "memory")
        return RunTableMemory(book);
    if (mode == "raw-memory")
        return RunRawTableMemory(book);
    BenchMemory::PrintProcess(0);
    return 0;
}

// The memory figures of the classified table on a book, each from a
// process of its own.
void PrintTableMemory(const QString& self, const QString& book, int lines)
{
    const QStringList program = BenchChild::Run(self, {QStringLiteral("memory"), book}, 5);
    const QStringList raw = BenchChild::Run(self, {QStringLiteral("raw-memory"), book}, 3);
    const QStringList bare = BenchChild::Run(self, {QStringLiteral("bare")}, 3);
    if (program.isEmpty() || raw.isEmpty() || bare.isEmpty())
        return;
    const double held = program[3].toDouble() - bare[0].toDouble();
    std::printf("  program, %-48d %6.1f %6.1f %6.1f %6.1f %6.1f %6.1f   at most 64 + the table's %.1f\n", lines,
                bare[0].toDouble(), program[0].toDouble(), program[1].toDouble(), program[2].toDouble(),
                program[3].toDouble(), held, program[4].toDouble());
    std::printf("  %-57s %6s %6s %6.1f %6.1f\n", "  a raw process holding the same figures", "", "", raw[1].toDouble(),
                raw[0].toDouble());
}

} // namespace

int main(int argc, char** argv)
{
    if (BenchChild::IsChild(argc, argv))
        return Child(argc, argv);
    const auto [small, large] = BenchArgs::Sizes(argc, argv);
    QTemporaryDir temp;
    const QString folder = BenchArgs::Folder(temp);
    const QString self = QString::fromLocal8Bit(argv[0]);
    BenchBook::Spec spec;
    // The opens after another program's write write to the book: the run
    // gets a copy of each.
    QStringList books;
    for (const auto& [name, lines] :
         {std::pair{QStringLiteral("small"), small}, std::pair{QStringLiteral("large"), large}}) {
        BenchBook::Spec s = spec;
        s.billLines = lines;
        const QString book = BenchBook::Kept(folder, name, s);
        QDir(temp.path()).mkpath(name + QStringLiteral("-copy"));
        const QString copy = temp.filePath(name + QStringLiteral("-copy/2026.chd"));
        QFile::remove(copy);
        QFile::copy(book, copy);
        books << copy;
    }
    std::printf("Item ledger and classified balance table on a generated book: %d items, %d warehouses, "
                "%d parties, every bill kind over 12 months; median of %d runs, the sides in turn (the table's: "
                "%d rounds)\n\n",
                spec.items, spec.warehouses, spec.parties, kRuns, kTableRounds);
    std::printf("%-58s %12s %12s %12s %6s %6s\n", "", "form opened", "rows only", "raw SQL", "ratio", "rows");
    const BookResult a = Run(books[0], 0);
    if (!a.ok)
        return 1;
    Print(a);
    // Ledgers of items with as many lines in the large book: their cost
    // should not grow with the book.
    const BookResult b = Run(books[1], a.itemLines);
    if (!b.ok)
        return 1;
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

    std::printf("\nclassified table held open, memory in MiB (each a process of its own)   bare  before  peak  "
                "after settled  held   goal\n");
    PrintTableMemory(self, books[0], a.lines);
    PrintTableMemory(self, books[1], b.lines);
    return 0;
}
