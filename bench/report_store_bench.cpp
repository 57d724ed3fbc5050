// Opens and saves the sheets of a generated report (bench/support: one
// 60 x 20 report with 20 or 200 sub-tables) as the program does, beside the
// least work that gives the same stored rows and file bytes:
//
//   year file: each sub-table sheet loaded (the report's tables, its
//   variables and the sub-table's values) and saved after one changed
//   value, vs prepared SELECTs of the same rows and DELETE + INSERT of the
//   rows the save writes, in one transaction per sheet;
//   files: the report file and each sub-table file read and written back
//   after one changed value, vs the same bytes read and written in one
//   call each (and flushed to the disk, as the program's replacing write
//   does), with the same texts decoded and encoded.
//
// Both sides work on copies of the same files, and the stored rows and file
// bytes are compared after the runs. Medians of 9 runs after a warm-up, the
// two sides taking turns.
//
//   report_store_bench   (the files go to $KV_BENCH_DIR when set, else a temporary folder)
#include "bench_args.h"
#include "bench_report.h"
#include "bench_report_raw.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "report/engine/kvar_data.h"
#include "report/engine/report_cell_text.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <tuple>

namespace {

using BenchReportRaw::ChangedValue;
using BenchReportRaw::Check;
using BenchReportRaw::kRuns;
const int kChangedCell = BenchReportRaw::kChangedRow * BenchReport::Spec{}.columns + BenchReportRaw::kChangedColumn;

// --- year file, as the program does it

void ProgramDatabase(CDaoDatabase* db, const BenchReport::Spec& spec, int run)
{
    for (int s = 0; s < spec.subTables; ++s) {
        CKvarData sheet;
        Check(sheet.LoadFromDatabase(spec.nNo, BenchReport::SubNo(s), false, db), "load failed");
        CKvarData saved(sheet);
        saved.vars = sheet.vars;
        ReportCellText::SetCellPart(sheet.arText[kChangedCell], ChangedValue(run), ReportCellText::ChildValue);
        QString error;
        Check(sheet.SaveToDatabase(&saved, true, spec.nNo, BenchReport::SubNo(s), db, &error), "save failed");
    }
}

// --- files, as the program does it

void ProgramFiles(const BenchReport::Files& files, int run)
{
    for (const QString& sub : files.subTables) {
        CKvarData mother;
        Check(mother.ReadFile(files.report), "report file not read");
        CKvarData values;
        Check(values.ReadFile(sub), "sub-table file not read");
        values.arText[kChangedCell] = ChangedValue(run);
        Check(values.WriteFile(sub), "sub-table file not written");
        Check(mother.WriteFile(files.report), "report file not written");
    }
}

struct Figures
{
    double programDb, rawDb, programFiles, rawFiles;
};

Figures Measure(const QString& folder, int subTables)
{
    BenchReport::Spec spec;
    spec.subTables = subTables;
    const BenchReportRaw::Copies copies =
        BenchReportRaw::WriteCopies(folder, QStringLiteral("report%1").arg(subTables), spec);
    const BenchReport::Files& programFiles = copies.programFiles;
    const BenchReport::Files& rawFiles = copies.rawFiles;
    CDaoDatabase programDb, rawDb;
    programDb.Open(copies.programBook);
    rawDb.Open(copies.rawBook);
    Figures f{};
    std::tie(f.programDb, f.rawDb) =
        BenchReportRaw::TimeSideBySide([&](int run) { ProgramDatabase(&programDb, spec, run); },
                                       [&](int run) { BenchReportRaw::ReadWriteSheets(rawDb.Handle(), spec, run); });
    Check(BenchReportRaw::ReportRows(&programDb) == BenchReportRaw::ReportRows(&rawDb), "the year files differ");
    std::tie(f.programFiles, f.rawFiles) =
        BenchReportRaw::TimeSideBySide([&](int run) { ProgramFiles(programFiles, run); },
                                       [&](int run) { BenchReportRaw::ReadWriteFiles(rawFiles, run); });
    Check(BenchReportRaw::SameFiles(programFiles, rawFiles), "the files differ");
    for (double* t : {&f.programDb, &f.rawDb, &f.programFiles, &f.rawFiles})
        *t /= subTables;
    return f;
}

} // namespace

int main(int argc, char** argv)
{
    CRecordingSink quiet;
    QTemporaryDir temp;
    const QString folder = BenchArgs::Folder(temp);
    const Figures small = Measure(folder, 20);
    const Figures large = Measure(folder, 200);
    std::printf("report of 60 x 20 cells, ms per sheet, medians of %d runs\n", kRuns);
    std::printf("%-34s %10s %10s %8s\n", "", "program", "raw", "ratio");
    const auto line = [](const char* what, double program, double raw) {
        std::printf("%-34s %10.3f %10.3f %7.2fx\n", what, program * 1e3, raw * 1e3, program / raw);
    };
    line("year file, 20 sub-tables", small.programDb, small.rawDb);
    line("year file, 200 sub-tables", large.programDb, large.rawDb);
    line("files, 20 sub-tables", small.programFiles, small.rawFiles);
    line("files, 200 sub-tables", large.programFiles, large.rawFiles);
    std::printf("per sheet at 200 / at 20: year file %.2f, files %.2f\n", large.programDb / small.programDb,
                large.programFiles / small.programFiles);
    return 0;
}
