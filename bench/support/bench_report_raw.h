#pragma once

#include "bench_report.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class CDaoDatabase;
struct sqlite3;

// The raw side of the report benchmarks: the least work that leaves the
// same rows in the year file and the same bytes in the report files as the
// program's reports do (bench_report.h's generated report), and the checks
// that they did.
namespace BenchReportRaw {

constexpr int kRuns = 9;
// The cell one edit changes: row 3, column B, a cell without mother text.
constexpr int kChangedColumn = 1;
constexpr int kChangedRow = 2;
// The value the edit of a run writes.
QString ChangedValue(int run);

// Median seconds of kRuns runs of each side after one warm-up run, the two
// sides taking turns so that both meet the same load; each side gets the
// run's number.
std::pair<double, double> TimeSideBySide(const std::function<void(int)>& program, const std::function<void(int)>& raw);

// The generated report twice, for the program and for the raw side, in
// <folder>/<name>/program and <folder>/<name>/raw: a year file "2026.chd"
// and the report files in each.
struct Copies
{
    QString programBook, rawBook;
    BenchReport::Files programFiles, rawFiles;
};
Copies WriteCopies(const QString& folder, const QString& name, const BenchReport::Spec& spec);

// Ends the benchmark with the message unless ok.
void Check(bool ok, const char* what);

// --- year file
// The rows of one sub-table's sheet as read raw: the texts and integers of
// the report's tables and variables in read order, the sub-table's values
// with their columns and rows (from 1), and its name.
struct RawSheet
{
    std::vector<QString> texts;
    std::vector<int> numbers;
    std::vector<int> nx, ny;
    std::vector<QString> values; // bbInfo6, in stored order
    QString subName, subReportNo;
};
// Reads sheets with statements prepared once, each in one read transaction.
class SheetReader
{
public:
    explicit SheetReader(sqlite3* db);
    ~SheetReader();
    RawSheet Read(int nNo, const QByteArray& subNo);

private:
    struct Statements;
    sqlite3* m_db;
    std::unique_ptr<Statements> m_st;
};
// Each sub-table's sheet read (the report's tables, its variables, the
// sub-table's values and name) and its values and name written back with
// the changed cell, one transaction per sheet.
void ReadWriteSheets(sqlite3* db, const BenchReport::Spec& spec, int run);
// One empty row inserted before `row` (from 0) of the report and of every
// sub-table, in one transaction: the rows below move down, the row's
// height, lines and cell formats are copied from the row it is inserted at
// (the generated report has no span across rows).
void InsertRow(sqlite3* db, int nNo, int row);
// Every row of the report tables and of the report variables, sorted.
QStringList ReportRows(CDaoDatabase* db);

// --- report files
// The report file and each sub-table file read and written back, the
// sub-table with the changed cell: the same bytes read and written in one
// call each (and on the disk before the next step, as the program's
// replacing write is), the texts decoded and encoded.
void ReadWriteFiles(const BenchReport::Files& files, int run);
// One empty row inserted before `row` in the report file and in every
// sub-table file, as InsertRow does in the year file, by moving bytes.
void InsertRowInFiles(const BenchReport::Files& files, int row);
bool SameFiles(const BenchReport::Files& a, const BenchReport::Files& b);

} // namespace BenchReportRaw
