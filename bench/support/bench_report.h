#pragma once

#include "report/engine/kvar_data.h"

#include <QString>
#include <QStringList>

class CDaoDatabase;

// A generated report for the report benchmarks: one sheet with its mother
// texts, fetch formulas in a third of the cells, formats in a quarter, row
// heights and column widths, page breaks, a consolidation program and its
// formula variables, and sub-tables with a value in every cell. Kept in a
// year file (through the sheet's own storage) and as report files: the
// same spec always gives the same report.
namespace BenchReport {

struct Spec
{
    int rows = 60;
    int columns = 20;
    int subTables = 20;
    int variables = 25;
    int nNo = 1; // the report number in the year file
};

// The mother sheet (three parts per cell, no child values) with its variables.
CKvarData MakeSheet(const Spec& spec);
// The child-table values of sub-table `index` (from 0), row by row; empty
// in the cells that show a mother text, as in the program's sub-tables.
QStringList MakeValues(const Spec& spec, int index);
// The number path of sub-table `index`: "1", "2", ...
QString SubNo(int index);

// Makes the year file at path (which must not exist) with the framework's
// tables and the report tables and writes the report and its sub-tables.
void WriteYearFile(const QString& path, const Spec& spec);
// Writes the report and its sub-tables into an open year file, making the
// report tables when they are missing.
void WriteReport(CDaoDatabase* db, const Spec& spec);

// The report as files: the report file <folder>/<title>.JVQ and one
// sub-table file <folder>/<title>/<n>.BSJ per sub-table.
struct Files
{
    QString report;
    QStringList subTables;
};
Files WriteFiles(const QString& folder, const Spec& spec);

} // namespace BenchReport
