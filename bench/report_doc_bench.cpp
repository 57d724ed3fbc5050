// The report document on a generated report (bench/support: one 60 x 20
// report with 20 or 200 sub-tables), in the year file and in report files,
// beside the least work that leaves the same rows and bytes
// (bench_report_raw.h):
//
//   sheets: every sub-table opened through the document, one cell typed and
//   the Save command, vs the raw reads and writes of the same rows (goal
//   1.5x at most);
//   row: one row inserted in the report itself and the Save command, which
//   carries the row into every sub-table, vs the same rows moved raw in one
//   transaction, in files the same bytes moved in every file (goal 1.5x at
//   most);
//   both at 20 and at 200 sub-tables (goal: the time per sub-table stays).
//
// Both sides work on copies of the same files; the stored rows and file
// bytes are compared after the runs. Medians of 9 runs after a warm-up, the
// two sides taking turns.
//
//   report_doc_bench   (the files go to $KV_BENCH_DIR when set, else a temporary folder)
#include "bench_args.h"
#include "bench_report.h"
#include "bench_report_raw.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "report/engine/kvar_doc.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <tuple>

namespace {

using BenchReportRaw::Check;

// The row the row benchmark inserts before: one of the body rows.
constexpr int kInsertedRow = 5;

// Types the run's value into the changed cell, as one undo record.
void TypeOneCell(CKvarDoc& doc, int run)
{
    CKvarUndoEntry typed;
    typed.nColumn = BenchReportRaw::kChangedColumn;
    typed.nRow = BenchReportRaw::kChangedRow;
    typed.nKind = KvarUndoTypingClosed;
    typed.sText = doc.GetCellPartText(typed.nColumn, typed.nRow, doc.EditState());
    doc.SetCellText(typed.nColumn, typed.nRow, BenchReportRaw::ChangedValue(run));
    doc.AddUndoRecord(typed, false, true, true);
}

void SaveAfterOneCell(CKvarDoc& doc, int run)
{
    Check(doc.OnOpenDocument(doc.FilePath()), "open failed");
    doc.SetPathName();
    TypeOneCell(doc, run);
    Check(doc.IsModified(), "the typed cell left the report unchanged");
    Check(doc.DoFileSave(), "save failed");
}

void ProgramSheetsInYearFile(CDaoDatabase* db, const BenchReport::Spec& spec, int run)
{
    for (int s = 0; s < spec.subTables; ++s) {
        CKvarDoc doc;
        doc.SetDatabase(db);
        doc.SetNumber(spec.nNo);
        doc.SetSubNumber(BenchReport::SubNo(s));
        SaveAfterOneCell(doc, run);
    }
}

void ProgramSheetsInFiles(const BenchReport::Files& files, int run)
{
    for (const QString& sub : files.subTables) {
        CKvarDoc doc;
        doc.SetDatabaseFormat(false);
        doc.SetFilePath(sub);
        SaveAfterOneCell(doc, run);
    }
}

void InsertRowAndSave(CKvarDoc& doc)
{
    Check(doc.InsertRowsColumns(0, kInsertedRow, 0, 1), "row not inserted");
    Check(doc.DoFileSave(), "save with the inserted row failed");
}

struct Figures
{
    // seconds per sheet
    double programSheetsDb, rawSheetsDb, programSheetsFiles, rawSheetsFiles;
    // seconds per save
    double programRowDb, rawRowDb, programRowFiles, rawRowFiles;
};

Figures Measure(const QString& folder, int subTables)
{
    BenchReport::Spec spec;
    spec.subTables = subTables;
    const BenchReportRaw::Copies copies =
        BenchReportRaw::WriteCopies(folder, QStringLiteral("doc%1").arg(subTables), spec);
    const BenchReport::Files& programFiles = copies.programFiles;
    const BenchReport::Files& rawFiles = copies.rawFiles;
    CDaoDatabase programDb, rawDb;
    programDb.Open(copies.programBook);
    rawDb.Open(copies.rawBook);
    Figures f{};
    std::tie(f.programSheetsDb, f.rawSheetsDb) =
        BenchReportRaw::TimeSideBySide([&](int run) { ProgramSheetsInYearFile(&programDb, spec, run); },
                                       [&](int run) { BenchReportRaw::ReadWriteSheets(rawDb.Handle(), spec, run); });
    Check(BenchReportRaw::ReportRows(&programDb) == BenchReportRaw::ReportRows(&rawDb),
          "the year files differ after the sheets");
    std::tie(f.programSheetsFiles, f.rawSheetsFiles) =
        BenchReportRaw::TimeSideBySide([&](int run) { ProgramSheetsInFiles(programFiles, run); },
                                       [&](int run) { BenchReportRaw::ReadWriteFiles(rawFiles, run); });
    Check(BenchReportRaw::SameFiles(programFiles, rawFiles), "the files differ after the sheets");

    // The report stays open over the runs, a row inserted and saved in each.
    CKvarDoc inBook;
    inBook.SetDatabase(&programDb);
    inBook.SetNumber(spec.nNo);
    Check(inBook.OnOpenDocument(QString()), "report not opened");
    std::tie(f.programRowDb, f.rawRowDb) =
        BenchReportRaw::TimeSideBySide([&](int) { InsertRowAndSave(inBook); },
                                       [&](int) { BenchReportRaw::InsertRow(rawDb.Handle(), spec.nNo, kInsertedRow); });
    Check(BenchReportRaw::ReportRows(&programDb) == BenchReportRaw::ReportRows(&rawDb),
          "the year files differ after the rows");
    CKvarDoc inFiles;
    inFiles.SetDatabaseFormat(false);
    Check(inFiles.OnOpenDocument(programFiles.report), "report file not opened");
    std::tie(f.programRowFiles, f.rawRowFiles) =
        BenchReportRaw::TimeSideBySide([&](int) { InsertRowAndSave(inFiles); },
                                       [&](int) { BenchReportRaw::InsertRowInFiles(rawFiles, kInsertedRow); });
    Check(BenchReportRaw::SameFiles(programFiles, rawFiles), "the files differ after the rows");

    for (double* t : {&f.programSheetsDb, &f.rawSheetsDb, &f.programSheetsFiles, &f.rawSheetsFiles})
        *t /= subTables;
    return f;
}

void Line(const char* what, double program, double raw)
{
    std::printf("%-40s %10.3f %10.3f %7.2fx\n", what, program * 1e3, raw * 1e3, program / raw);
}

} // namespace

int main(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    CRecordingSink quiet;
    QTemporaryDir temp;
    const QString folder = BenchArgs::Folder(temp);
    const Figures small = Measure(folder, 20);
    const Figures large = Measure(folder, 200);
    std::printf("report document on a 60 x 20 report, medians of %d runs\n", BenchReportRaw::kRuns);
    std::printf("%-40s %10s %10s %8s\n", "ms", "program", "raw", "ratio");
    Line("open, type, save per sheet, year file, 20", small.programSheetsDb, small.rawSheetsDb);
    Line("open, type, save per sheet, year file, 200", large.programSheetsDb, large.rawSheetsDb);
    Line("open, type, save per sheet, files, 20", small.programSheetsFiles, small.rawSheetsFiles);
    Line("open, type, save per sheet, files, 200", large.programSheetsFiles, large.rawSheetsFiles);
    Line("insert a row and save, year file, 20", small.programRowDb, small.rawRowDb);
    Line("insert a row and save, year file, 200", large.programRowDb, large.rawRowDb);
    Line("insert a row and save, files, 20", small.programRowFiles, small.rawRowFiles);
    Line("insert a row and save, files, 200", large.programRowFiles, large.rawRowFiles);
    std::printf("per sheet at 200 / at 20: year file %.2f, files %.2f\n", large.programSheetsDb / small.programSheetsDb,
                large.programSheetsFiles / small.programSheetsFiles);
    std::printf("row save per sub-table at 200 / at 20: year file %.2f, files %.2f\n",
                large.programRowDb / 200 / (small.programRowDb / 20),
                large.programRowFiles / 200 / (small.programRowFiles / 20));
    return 0;
}
