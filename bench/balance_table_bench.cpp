// The payables table on a generated book (bench/support): the table of all
// suppliers over the whole year opened as the program opens it (the form
// document with its layout and rows), against the raw grouped sum of the
// same rows, whose balances are compared with the table's, at two sizes of
// the current-account table. Each timed open reads: another program wrote to
// the book before it (and before each raw sum), the two sides in turn; a
// reopen with the book unchanged, which shows the rows kept from the last
// open, is given apart.
//
//   balance_table_bench [small lines] [large lines]   (default 100000 500000)
//
// The year files go to $KV_BENCH_DIR when set, else to a temporary folder.
#include "bench_args.h"
#include "bench_book.h"
#include "bench_queries.h"
#include "bench_session.h"
#include "bench_timing.h"
#include "other_writer.h"

#include "accounts/accounts_ui_services.h"
#include "accounts/ch_m_data_type.h"
#include "accounts/yue_fa_doc.h"
#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "forms/form_data_type.h"
#include "forms/form_kind_registry.h"
#include "forms/null_form_frame.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using BenchTiming::Clock;
using BenchTiming::Median;
using BenchTiming::Since;
constexpr int kRuns = 7;
// Goods-bill lines of the book besides the settlement rows added.
constexpr int kBillLines = 20000;

struct Times
{
    long lines = 0;
    int rows = 0;
    double table = 0;  // opened after another program's write: read
    double raw = 0;    // after a write of its own
    double reopen = 0; // opened again, the book unchanged: its rows kept
    bool same = false;
};

// The grouped sum the table's figures come from, raw: every supplier's
// opening, debit and credit; the closing balances summed.
double RawGroupedSum(CDaoDatabase* db, const QString& start, const QString& end, int* parties)
{
    CDaoStatement st(db->Handle(), QStringLiteral("Select FNo, "
                                                  "Sum(Case When JT < ? Then F * MY Else 0 End), "
                                                  "Sum(Case When F > 0 And JT >= ? Then MY Else 0 End), "
                                                  "Sum(Case When F < 0 And JT >= ? Then MY Else 0 End) "
                                                  "From MoneySheet Where Yw = '0' And JT <= ? Group By FNo"));
    st.Bind({start, start, start, end});
    double total = 0;
    *parties = 0;
    while (st.Step()) {
        total += sqlite3_column_double(st.Handle(), 1) + sqlite3_column_double(st.Handle(), 2)
                 - sqlite3_column_double(st.Handle(), 3);
        ++*parties;
    }
    return total;
}

Times Measure(const QString& book, const BenchBook::Spec& spec)
{
    Times t;
    NullFrameFactory frames;
    CFormKindRegistry::OfModule(CChMDataType::kModuleId)
        .Install(ChMFormKinds::kPayables, [] { return std::unique_ptr<CKvDoc>(new CYueFaDoc); }, &frames);
    const QString start = QString::number(spec.year) + QStringLiteral("0101");
    const QString end = QString::number(spec.year) + QStringLiteral("1231");
    BenchBalanceQuery yearQuery;
    yearQuery.start = start;
    yearQuery.end = end;
    KvScopedUiServices<IAccountsUiServices> answered(yearQuery);
    {
        CBenchSession session;
        if (!session.Open(book)) {
            std::fprintf(stderr, "cannot open %s\n", qPrintable(book));
            return t;
        }
        CDaoDatabase* db = session.Database();
        t.lines = DaoSelectLong(db, QStringLiteral("Select Count(*) From MoneySheet"));
        auto* module = dynamic_cast<CFormDataType*>(session.App().FindDataType(CChMDataType::kModuleId));
        CFormEntry entry;
        CKvDocTemplate* tables = module ? module->FindFormEntry(entry, ChMFormKinds::kPayables, 0) : nullptr;
        std::vector<double> table, raw, reopen;
        double rawTotal = 0, shown = 0;
        int parties = 0;
        OtherWriter other(book);
        // The table: the figures it shows, or -1 when it did not open.
        const auto open = [&]() -> double {
            const auto t0 = Clock::now();
            auto* doc = tables ? dynamic_cast<CYueFaDoc*>(tables->OpenForm(entry, 1, false, false)) : nullptr;
            const double opened = Since(t0);
            if (!doc)
                return -1;
            t.rows = doc->GetRowCount();
            shown = 0;
            for (int r = 0; r < doc->GetRowCount(); ++r)
                shown +=
                    doc->Rows().cell(r, doc->Columns().ShownCount() + CYueFaDoc::ExtraClosing).remove(u',').toDouble();
            doc->OnCloseDocument();
            return opened;
        };
        // Each side after a write of another program (the table's rows kept
        // from the last open no longer hold), the sides in turn.
        for (int i = 0; i <= kRuns; ++i) {
            double opened = 0, rawSeconds = 0;
            for (int k = 0; k < 2; ++k) {
                other.Write();
                if ((i + k) % 2 == 0) {
                    opened = open();
                } else {
                    const auto t1 = Clock::now();
                    rawTotal = RawGroupedSum(db, start, end, &parties);
                    rawSeconds = Since(t1);
                }
            }
            if (opened < 0 || !other.Ok()) {
                std::fprintf(stderr, "the payables table did not open, or the other program did not write\n");
                return t;
            }
            if (i == 0)
                continue; // warm-up
            table.push_back(opened);
            raw.push_back(rawSeconds);
        }
        open();
        for (int i = 0; i < kRuns; ++i)
            reopen.push_back(open());
        // The table may show the suppliers' credit balances with either sign.
        t.same = std::min(std::fabs(shown - rawTotal), std::fabs(shown + rawTotal)) <= 0.005 * std::max(parties, 1);
        if (!t.same)
            std::printf("  figures differ: %d rows %.2f against %d parties %.2f\n", t.rows, shown, parties, rawTotal);
        t.table = Median(table);
        t.raw = Median(raw);
        t.reopen = Median(reopen);
    }
    CFormKindRegistry::OfModule(CChMDataType::kModuleId).UninstallAll();
    return t;
}

} // namespace

int main(int argc, char** argv)
{
    const BenchArgs::BookSizes bookSizes = BenchArgs::Sizes(argc, argv);
    const int sizes[2] = {bookSizes.small, bookSizes.large};
    QTemporaryDir temp;
    const QString folder = BenchArgs::Folder(temp);
    BenchBook::Spec spec;
    spec.billLines = kBillLines;
    std::printf("Payables table of all suppliers over the year on a generated book: %d parties (%d%% suppliers), "
                "%d goods-bill lines, settlement rows added to the sizes below\n\n",
                spec.parties, 40, spec.billLines);
    Times times[2];
    for (int i = 0; i < 2; ++i) {
        const QString dir = folder + QStringLiteral("/balance%1").arg(i);
        QDir().mkpath(dir);
        const QString book = dir + QStringLiteral("/2026.chd");
        QFile::remove(book);
        BenchBook::Generate(book, spec);
        {
            CDaoDatabase db;
            db.Open(book);
            BenchBook::AddSettlementLines(&db, spec, sizes[i]);
        }
        times[i] = Measure(book, spec);
    }
    std::printf("%-40s %12s %12s %8s %6s   %s\n", "", "table opened", "raw sum", "ratio", "", "goal");
    for (const Times& t : times) {
        char what[96];
        std::snprintf(what, sizeof what, "%ld current-account lines, %d rows", t.lines, t.rows);
        std::printf("%-40s %9.1f ms %9.1f ms %8.2f %6s   goal: form_bench, to the first paint\n", what, t.table * 1000,
                    t.raw * 1000, t.raw > 0 ? t.table / t.raw : 0.0, t.same ? "same" : "DIFF");
        std::printf("  reopened, the book unchanged (its rows kept, nothing read): %.2f ms\n", t.reopen * 1000);
    }
    const double lineGrowth = times[0].lines > 0 ? double(times[1].lines) / times[0].lines : 0;
    const double timeGrowth = times[0].table > 0 ? times[1].table / times[0].table : 0;
    std::printf("\ngrowth from %ld to %ld lines: lines x%.2f, table time x%.2f   goal: linear (time growth at most "
                "the line growth)\n",
                times[0].lines, times[1].lines, lineGrowth, timeGrowth);
    return 0;
}
