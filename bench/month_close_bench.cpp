// Closing a month's issue costs on a generated book (bench/support): one
// month through the cost computation sheet's new-and-save path against a
// raw-SQL lower bound that computes the same summary and writes the same
// amounts in one run, and all twelve months costed in turn, at two book
// sizes.
//
//   month_close_bench [small lines] [large lines]   (default 100000 500000)
//
// The year files go to $KV_BENCH_DIR when set, else to a temporary folder.
#include "bench_args.h"
#include "bench_book.h"
#include "bench_session.h"

#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "inventory/bills/kvon_doc_ben.h"

#include <QDir>
#include <QFile>
#include <QPair>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since)
{
    return std::chrono::duration<double>(Clock::now() - since).count();
}

// Opens a new sheet (the first uncosted month) and saves it as it stands.
struct SheetTimes
{
    double open = -1; // building the rows
    double save = -1; // the save: the check against the stored bills, pricing, stamping
};

SheetTimes CloseThroughSheet(CBenchSession& session, int expectedMonth)
{
    SheetTimes t;
    const auto t0 = Clock::now();
    CKvonDocBen* doc = session.NewCostSheet();
    if (!doc || doc->m_nMonth != expectedMonth)
        return t;
    t.open = Seconds(t0);
    const auto t1 = Clock::now();
    const bool saved = doc->SaveDocument(false);
    if (saved)
        t.save = Seconds(t1);
    doc->OnCloseDocument();
    return t;
}

// The same month closed by hand-written SQL in one run: one grouped select
// gives every item's unit cost (to six decimals, as the sheet writes it), one
// update over a table of those costs prices every line, one grouped select
// finds the used-up items whose value remains and those remainders are
// settled, and the month is stamped; one transaction.
double CloseRaw(CDaoDatabase* db, int month)
{
    const QString m = QString::asprintf("%02d", month);
    const auto t0 = Clock::now();
    CDaoTransaction tr(db, true);
    db->Execute(QStringLiteral("Create Temp Table If Not Exists Cost (KNO Text Collate NoCase Primary Key, C Real)"));
    db->Execute(QStringLiteral("Delete From Cost"));
    {
        CDaoStatement insert(db->Handle(), QStringLiteral("Insert Into Cost Values (?, ?)"));
        CDaoStatement summary(
            db->Handle(),
            QStringLiteral("Select KNO, Sum(Case When PTT = ?1 And YW >= '1' And YW <= '4' Then 1 Else 0 End), "
                           "Total(Case When PTT < ?1 Or coalesce(YW, '') = '' Or YW In ('0', '5') Then F * NU End), "
                           "Total(Case When PTT < ?1 Or coalesce(YW, '') = '' Or YW In ('0', '5') Then F * MY End) "
                           "From P3 Where PTT <= ?1 Group By +KNO"));
        summary.Bind({m});
        while (summary.Step()) {
            sqlite3_stmt* h = summary.Handle();
            if (sqlite3_column_int(h, 1) == 0)
                continue;
            const double q = sqlite3_column_double(h, 2);
            double c = std::fabs(q) >= 0.000001 ? sqlite3_column_double(h, 3) / q : 0;
            if (c < -0.00001)
                c = 0;
            insert.Bind({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(h, 0))),
                         QString::asprintf("%lf", c).toDouble()});
            insert.Step();
            insert.Reset();
        }
    }
    const QString x = QStringLiteral("(NU * (Select C From Cost c Where c.KNO = P3.KNO))");
    db->Execute(QStringLiteral("Update P3 Set MY = (Case When %1 < 0 Then -1 When %1 > 0 Then 1 Else 0 End) "
                               "* Cast(100 * Abs(%1) + 0.5 As Integer) / 100.0 "
                               "Where PTT = ?1 And YW >= '1' And YW <= '4' And KNO In (Select KNO From Cost)")
                    .arg(x),
                {m});
    QList<QPair<QString, double>> remainders;
    {
        CDaoStatement stock(db->Handle(), QStringLiteral("Select KNO, Total(F * NU), Total(F * MY) From P3 "
                                                         "Where PTT <= ?1 And KNO In (Select KNO From Cost) "
                                                         "Group By +KNO"));
        stock.Bind({m});
        while (stock.Step()) {
            sqlite3_stmt* h = stock.Handle();
            const double value = sqlite3_column_double(h, 2);
            if (std::fabs(sqlite3_column_double(h, 1)) <= 0.000001 && std::fabs(value) >= 0.000001)
                remainders.append({QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(h, 0))),
                                   QString::asprintf("%lf", value).toDouble()});
        }
    }
    for (const auto& [item, value] : remainders)
        db->Execute(QStringLiteral("Update P3 Set MY = MY + ?3 Where rowid = (Select rowid From P3 Where PTT = ?1 "
                                   "And YW >= '1' And YW <= '4' And KNO = ?2 And F = -1 "
                                   "Order By YW Desc, GNO Desc, Rn Desc Limit 1)"),
                    {m, item, value});
    db->Execute(QStringLiteral("Delete From SysCsTab Where CS = 6 And CSN = ?"), {month});
    db->Execute(QStringLiteral("Insert Into SysCsTab (CS, CSN, CSNA, CSVAL) Values (6, ?, '', '101')"), {month});
    tr.Commit();
    return Seconds(t0);
}

// The amounts of a month's lines in stored order.
std::vector<double> Amounts(CDaoDatabase* db, int month)
{
    std::vector<double> out;
    CDaoStatement st(db->Handle(), QStringLiteral("Select MY From P3 Where PTT = ? Order By rowid"));
    st.Bind({QString::asprintf("%02d", month)});
    while (st.Step())
        out.push_back(sqlite3_column_double(st.Handle(), 0));
    return out;
}

int Differences(const std::vector<double>& a, const std::vector<double>& b)
{
    if (a.size() != b.size())
        return int(std::max(a.size(), b.size()));
    int n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += std::fabs(a[i] - b[i]) > 0.0000001;
    return n;
}

struct Result
{
    int lines = 0;
    double open = 0;        // month 1: opening the sheet
    double sheet = 0;       // month 1: saving the sheet
    double raw = 0;         // month 1 raw
    int differences = 0;    // amounts of month 1 that differ
    std::vector<double> months; // months 1 ... 12 through the sheet, open and save
};

Result Run(const QString& folder, int lines)
{
    Result r;
    BenchBook::Spec spec;
    spec.billLines = lines;
    const QString book = folder + QStringLiteral("/sheet/2026.chd");
    const QString raw = folder + QStringLiteral("/raw/2026.chd");
    QFile::remove(book);
    QFile::remove(raw);
    r.lines = BenchBook::Generate(book, spec).lines;
    QFile::copy(book, raw);

    {
        CDaoDatabase db;
        db.Open(raw);
        r.raw = CloseRaw(&db, 1);
    }
    CBenchSession session;
    if (!session.Open(book)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(book));
        return r;
    }
    for (int month = 1; month <= 12; ++month) {
        const SheetTimes s = CloseThroughSheet(session, month);
        if (s.open < 0 || s.save < 0) {
            std::fprintf(stderr, "the sheet of month %d was refused\n", month);
            return r;
        }
        r.months.push_back(s.open + s.save);
        if (month == 1) {
            r.open = s.open;
            r.sheet = s.save;
            CDaoDatabase db;
            db.Open(raw, DaoOpenMode::ReadOnly);
            r.differences = Differences(Amounts(session.Database(), 1), Amounts(&db, 1));
        }
    }
    QFile::remove(raw);
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    const auto [small, large] = BenchArgs::Sizes(argc, argv);
    QTemporaryDir temp;
    const QString folder = BenchArgs::Folder(temp);
    QDir(folder).mkpath(QStringLiteral("sheet"));
    QDir(folder).mkpath(QStringLiteral("raw"));

    BenchBook::Spec spec;
    std::printf("Month close of issue costs on a generated book: %d items, %d warehouses, every bill kind over "
                "12 months, company mode\n\n",
                spec.items, spec.warehouses);
    const Result a = Run(folder, small);
    const Result b = Run(folder, large);

    std::printf("%-44s %12s %12s %8s %12s   %s\n", "", "sheet", "raw", "ratio", "differences", "goal");
    for (const Result* r : {&a, &b}) {
        char what[96];
        std::snprintf(what, sizeof what, "close month 1 (save), %d lines", r->lines);
        std::printf("%-44s %9.3f s  %9.3f s  %8.2f %12d   at most 2\n", what, r->sheet, r->raw,
                    r->raw > 0 ? r->sheet / r->raw : 0.0, r->differences);
        std::snprintf(what, sizeof what, "close month 1 (open and save), %d lines", r->lines);
        std::printf("%-44s %9.3f s  %9.3f s  %8.2f\n", what, r->open + r->sheet, r->raw,
                    r->raw > 0 ? (r->open + r->sheet) / r->raw : 0.0);
    }
    std::printf("\nclosing each month in turn through the sheet, open and save (seconds):\n%-8s", "month");
    for (int m = 1; m <= 12; ++m)
        std::printf(" %7d", m);
    for (const Result* r : {&a, &b}) {
        std::printf("\n%-8d", r->lines);
        for (double s : r->months)
            std::printf(" %7.3f", s);
    }
    const auto ratio = [](const Result& r) {
        return r.months.size() == 12 && r.months.front() > 0 ? r.months.back() / r.months.front() : 0.0;
    };
    const auto total = [](const Result& r) {
        double t = 0;
        for (double s : r.months)
            t += s;
        return t;
    };
    std::printf("\n\nmonth 12 / month 1: %.2f at %d lines, %.2f at %d lines "
                "(goal: about 12, linear in the rows up to the month)\n",
                ratio(a), a.lines, ratio(b), b.lines);
    std::printf("all twelve months: %.2f s at %d lines, %.2f s at %d lines; %d / %d lines: %.2f "
                "(goal: the ratio of the lines, %.2f)\n",
                total(a), a.lines, total(b), b.lines, b.lines, a.lines, total(a) > 0 ? total(b) / total(a) : 0.0,
                a.lines > 0 ? double(b.lines) / a.lines : 0.0);
    return 0;
}
