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

// Writes one data file per report into folder. False with *error naming the
// file when a file cannot be written, or when the year file cannot be read.
bool Export(CDaoDatabase* db, int year, const QString& folder, QString* error);

// Reads the section of the interface text and its data files from folder
// into the report tables, in one transaction: the reports are numbered from
// 1 in the order listed, each with its sub-tables named "月", its values,
// and a plain layout (row heights 70, column widths 400; 10 rows and 4
// columns when it has no values). Lines that do not fit are skipped, as is
// a report whose data file is missing or is not a bare name inside folder.
// False with *error (and nothing written) when a data file cannot be read
// or the database fails.
bool Import(CDaoDatabase* db, int year, const QString& text, const QString& folder, QString* error);

} // namespace ReportInterchange
