// Goods-bill posting on a generated book (bench/support): bulk posting
// through the bill store against raw prepared inserts of the same rows, one
// durable save of a 20-line purchase through the bill document against the
// same statements run raw, and how that save time grows with the book.
//
//   bill_posting_bench [small lines] [large lines]   (default 100000 500000)
//
// The year files go to $KV_BENCH_DIR when set, else to a temporary folder.
#include "bench_args.h"
#include "bench_book.h"
#include "bench_session.h"
#include "bench_timing.h"
#include "raw_poster.h"

#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "inventory/bills/kvon_doc_dj.h"

#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using BenchTiming::Clock;
using BenchTiming::Median;
using BenchTiming::Since;
constexpr int kSaves = 15;
constexpr int kSaveLines = 20;

// Durable saves of the same 20-line purchase through the document and raw,
// each a new bill; median seconds of each.
struct SaveTimes
{
    // Both are in seconds and stay 0 when the measurement fails.
    double document = 0;
    double raw = 0;
};

// Saves a bill through the document, then posts the same bill raw, in turn within one book, so
// both sides meet tables of nearly the same size. A failure at any save drops the times gathered
// so far and returns zeros.
SaveTimes TimeSaves(const QString& book, const BenchBook::Spec& spec)
{
    const BenchBook::Masters m = BenchBook::MakeMasters(spec);
    std::vector<double> document, raw;
    CBenchSession session;
    if (!session.Open(book)) {
        std::fprintf(stderr, "cannot open %s\n", qPrintable(book));
        return {};
    }
    CDaoDatabase* db = session.Database();
    for (int i = 0; i < kSaves; ++i) {
        CKvonDocDj* doc = session.NewBill(BILL_PURCHASE);
        if (!doc)
            return {};
        int row = 0, position = 0;
        bool tail = false;
        doc->FindNoteField(QStringLiteral("供货方名称"), row, position, tail);
        doc->SetNoteText(false, row, position, m.parties[0].first());
        for (int r = 0; r < kSaveLines; ++r) {
            if (doc->GetRowCount() <= r)
                doc->AddEmptyRow();
            // The row is edited in this copy; the loop over c below writes it back cell by cell
            // through SetCellText.
            QStringList cells = doc->Rows().row(r);
            const auto set = [&](int id, const QString& text) {
                // A column the document does not show has a negative index, and its text is
                // dropped.
                const int p = doc->GetShownColumnIndex(id);
                if (p >= 0)
                    cells[p] = text;
            };
            set(CKvonDocDj::kWarehouse, m.warehouses[r % m.warehouses.size()]);
            set(CKvonDocDj::kItemCode, m.items[(r * 97 + i) % m.items.size()]);
            set(CKvonDocDj::kQuantity, QString::number(r + 1));
            set(CKvonDocDj::kAmount, QString::number((r + 1) * 12.5));
            set(CKvonDocDj::kTax, QString::number((r + 1) * 1.82));
            for (int c = 0; c < cells.size(); ++c)
                doc->SetCellText(r, c, cells[c]);
        }
        // The clock starts once the cells are filled, so only SaveDocument is measured.
        const auto t0 = Clock::now();
        const bool saved = doc->SaveDocument(false);
        document.push_back(Since(t0));
        if (!saved) {
            std::fprintf(stderr, "the document refused the save\n");
            return {};
        }

        // The same bill's statements, raw, under the next number.
        CGoodsBillLineArray lines;
        // Reads the lines back from the book under the saved number, so the raw side posts what
        // the document stored and not what was typed in.
        CGoodsBillLine::LoadLines(BILL_PURCHASE, doc->BillHeader().m_sGNo, lines, db);
        BenchBook::Bill bill{doc->BillHeader(), lines};
        bill.header.m_sGNo = CGoodsBillHeader::FormatSerialNo(900000 + i);
        doc->OnCloseDocument();
        RawPoster poster(db);
        const auto t1 = Clock::now();
        // Takes the write lock at once. The COMMIT lies inside the timed part as well, because a
        // durable save includes it.
        db->Execute(QStringLiteral("BEGIN IMMEDIATE"));
        poster.Post(bill, spec.year);
        db->Execute(QStringLiteral("COMMIT"));
        raw.push_back(Since(t1));
    }
    return {Median(document), Median(raw)};
}

// Takes seconds and multiplies them by scale for display: 0.012 against 0.008 with scale 1000
// prints 12.000 and 8.000, ratio 1.50. A raw time of 0 prints ratio 0 instead of dividing by it.
void Row(const char* what, double store, double raw, const char* unit, double scale, const char* goal)
{
    std::printf("%-44s %12.3f %s %12.3f %s %8.2f   %s\n", what, store * scale, unit, raw * scale, unit,
                raw > 0 ? store / raw : 0.0, goal);
}

} // namespace

int main(int argc, char** argv)
{
    const auto [small, large] = BenchArgs::Sizes(argc, argv);
    QTemporaryDir temp;
    const QString folder = BenchArgs::Folder(temp);
    // Each book has a folder of its own because all three files are named 2026.chd.
    QDir(folder).mkpath(QStringLiteral("store"));
    QDir(folder).mkpath(QStringLiteral("raw"));
    QDir(folder).mkpath(QStringLiteral("large"));
    const QString storeBook = folder + QStringLiteral("/store/2026.chd");
    const QString rawBook = folder + QStringLiteral("/raw/2026.chd");
    const QString largeBook = folder + QStringLiteral("/large/2026.chd");
    // A folder kept between runs may still hold the books of the last one.
    for (const QString& f : {storeBook, rawBook, largeBook})
        QFile::remove(f);

    BenchBook::Spec spec;
    spec.billLines = small;
    std::printf("Goods-bill posting on a generated book: %d items in a three-level catalogue, %d warehouses, "
                "%d parties, every bill kind over 12 months\n\n",
                spec.items, spec.warehouses, spec.parties);

    // Bulk posting: the same bills into two books that hold only the masters.
    BenchBook::Spec masters = spec;
    masters.billLines = 0;
    BenchBook::Generate(storeBook, masters);
    BenchBook::Generate(rawBook, masters);
    // Made in memory before either clock starts, and the same list goes to both sides.
    const QList<BenchBook::Bill> bills = BenchBook::MakeBills(spec);
    double storeSeconds = 0, rawSeconds = 0;
    {
        CDaoDatabase db;
        db.Open(storeBook);
        const auto t0 = Clock::now();
        BenchBook::PostThroughStore(&db, bills, spec.year);
        storeSeconds = Since(t0);
    }
    {
        CDaoDatabase db;
        db.Open(rawBook);
        RawPoster poster(&db);
        // Opening the book and setting up the poster are left out of the time; the single commit
        // for all bills is counted.
        const auto t0 = Clock::now();
        CDaoTransaction tr(&db);
        for (const BenchBook::Bill& bill : bills)
            poster.Post(bill, spec.year);
        tr.Commit();
        rawSeconds = Since(t0);
    }
    // Only the store book is needed from here on: with the bulk bills in it, it serves as the
    // small book for the saves.
    QFile::remove(rawBook);

    BenchBook::Spec largeSpec = spec;
    largeSpec.billLines = large;
    const auto g0 = Clock::now();
    const BenchBook::Summary made = BenchBook::Generate(largeBook, largeSpec);
    const double generated = Since(g0);

    // Has to follow the bulk posting, which brought this book up to its small size; before that it
    // held only the masters.
    const SaveTimes smallSaves = TimeSaves(storeBook, spec);
    const SaveTimes largeSaves = TimeSaves(largeBook, largeSpec);

    std::printf("%-44s %15s %15s %8s   %s\n", "", "bill store", "raw", "ratio", "goal");
    // One buffer serves the three labels, since Row prints each before the next overwrites it.
    char what[96];
    std::snprintf(what, sizeof what, "bulk posting, %d lines (%d bills)", small, int(bills.size()));
    Row(what, storeSeconds, rawSeconds, "s ", 1, "at most 3");
    std::snprintf(what, sizeof what, "durable save of a %d-line bill, %d lines", kSaveLines, small);
    Row(what, smallSaves.document, smallSaves.raw, "ms", 1000, "at most 1.5");
    std::snprintf(what, sizeof what, "durable save of a %d-line bill, %d lines", kSaveLines, made.lines);
    Row(what, largeSaves.document, largeSaves.raw, "ms", 1000, "at most 1.5");
    // Large book first, small second. A ratio near 1 means that the save time does not grow with
    // the book; 0 stands for a small run that failed.
    std::printf("\nsave through the document at %d / at %d lines: %.3f ms / %.3f ms = %.2f (goal: flat)\n",
                made.lines, small, largeSaves.document * 1000, smallSaves.document * 1000,
                smallSaves.document > 0 ? largeSaves.document / smallSaves.document : 0.0);
    std::printf("generating the %d-line book: %.1f s (%d bills: %d purchases, %d sales, %d transfers, "
                "%d requisitions, %d moves, %d losses and gains)\n",
                made.lines, generated, made.bills, made.billsOfType[0], made.billsOfType[1], made.billsOfType[2],
                made.billsOfType[3], made.billsOfType[4], made.billsOfType[5]);
    return 0;
}
