#pragma once

#include <QString>

class CDaoDatabase;

// The reports' share of the standard interface data: the section "[报表]"
// of "Format.int", which lists the reports and the six fields of a data
// line, and one file "报表<n>.txt" per report holding the cells of its
// first-level sub-tables, one line each:
//   year TAB period (the sub-number) TAB row TAB column TAB type TAB value
// with type 1 for a number and 2 for a text. Files are GB18030 text,
// written with CR LF and read with CR LF or LF. Layouts, formats and
// formulas do not travel.
namespace ReportInterchange {

// The section text (lines ended by a line feed).
QString DescriptionText(CDaoDatabase* db);

// What an export wrote, for the command's closing message.
struct ExportCounts
{
    int reports = 0;   // data files written, one per report
    qint64 values = 0; // lines written, one per cell value
};

// Writes one data file per report into folder. False with *error naming the
// file when a file cannot be written, or when the year file cannot be read.
// counts (when given) gets what was written.
bool Export(CDaoDatabase* db, int year, const QString& folder, QString* error, ExportCounts* counts = nullptr);
// The reports' line of the export's closing message.
QString ExportSummary(const ExportCounts& counts);

// The longest line of a data file that can be read: the export writes at
// most about a kilobyte (a value of 250 characters of up to four bytes).
constexpr qsizetype kMaxLineBytes = 4096;

// What an import read, for the command's closing message.
struct ImportCounts
{
    int listed = 0;      // reports the interface text lists
    int reports = 0;     // reports imported
    int withoutFile = 0; // reports skipped: their data file is not in the folder
    qint64 values = 0;   // lines stored as a cell's value
    qint64 replaced = 0; // lines of a cell an earlier line of its file gave already
    // Lines skipped, by the field that did not fit.
    qint64 wrongFieldCount = 0;
    qint64 otherYear = 0;
    qint64 periodOutside = 0;
    qint64 rowOutside = 0;
    qint64 columnOutside = 0;

    qint64 Skipped() const { return wrongFieldCount + otherYear + periodOutside + rowOutside + columnOutside; }
};

// The reports' lines of the import's closing message; empty when the
// interface text lists no reports.
QString ImportSummary(const ImportCounts& counts);

// Reads the section of the interface text and its data files from folder
// into the report tables, in one transaction: the reports are numbered from
// 1 in the order listed, each with its sub-tables named "月", its values,
// a plain layout (row heights 70, column widths 400; 10 rows and 4 columns
// when it has no values) and the module's default formula variables, as a
// new report has them. A cell holds one value: a later line of the same
// period, row and column replaces an earlier one. Lines that do not fit
// are skipped, as is a report whose data file is missing or is not a bare
// name inside folder; counts (when given) gets what was read and skipped.
// False with *error (and nothing written) when a data file cannot be read,
// holds a line longer than kMaxLineBytes, or the database fails.
bool Import(CDaoDatabase* db, int year, const QString& text, const QString& folder, QString* error,
            ImportCounts* counts = nullptr);

} // namespace ReportInterchange
