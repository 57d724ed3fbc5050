#pragma once

#include "core/db/dao_schema.h"

#include <QList>

class CDaoDatabase;

// The report tables of a year file, columns in stored order. Row and column
// numbers in them count from 1.
//   bbInfo  one row per report: name, magic, passwords, counts
//   bbInfo1 page set-up          bbInfo2 manual page breaks
//   bbInfo3 row heights and column widths
//   bbInfo4 format values that differ from their defaults, and the
//           consolidation program in chunks
//   bbInfo5 cell parts 0 to 2    bbInfo6 sub-table values
//   bbInfo7 the catalogue: the report and its sub-tables
//   bbInfo8 per report the mark of its rows and columns
// and the report groups' tables FMT1, FMT2, FMT3 (group formats by level)
// and SheetTab (the reports a group format names).
namespace ReportTables {

// Characters of the text columns the sheet's savers fill.
constexpr int kNameWidth = 60;     // bbInfo.sNa, bbInfo7.sNa
constexpr int kSubNoWidth = 15;    // bbInfo6.sSubNo, bbInfo7.sSubNo
constexpr int kReportNoWidth = 20; // bbInfo7.srptNo
constexpr int kBreakWidth = 20;    // bbInfo2.sValue
constexpr int kFormatWidth = 30;   // bbInfo4.sValue
constexpr int kCellWidth = 250;    // bbInfo5.sValue, bbInfo6.sValue

// bbInfo4's second index, which covers the loading of a report's formats;
// files made before it get it when they are brought up to date.
inline const QString kFormatReadIndex = QStringLiteral("bbInfo4Cells");

DaoTableDef BbInfo();
DaoTableDef BbInfo1();
DaoTableDef BbInfo2();
DaoTableDef BbInfo3();
DaoTableDef BbInfo4();
DaoTableDef BbInfo5();
DaoTableDef BbInfo6();
DaoTableDef BbInfo7();
// bbInfo8: per report the mark of its rows and columns, which a window
// opened before they changed finds changed: nChanges counts the saves that
// inserted or deleted rows or columns, nMark is a random value drawn anew
// at each of them and whenever the report is replaced whole (NULL in rows
// written before it was kept: not known). Not one of All(): a year file made
// before it gets it at the first such save, a table made before nMark the
// column then; CreateReportTables makes it with the others, so that a year
// file rebuilt from a backup takes the backup's rows of it.
DaoTableDef BbInfo8();

// All eight in creation order.
QList<DaoTableDef> All();

// Creates the report tables a year file lacks and the indexes the existing
// ones lack. Failures arrive as CDaoException.
void CreateReportTables(CDaoDatabase* db);

// The report groups' tables, without indexes.
DaoTableDef Fmt1();
DaoTableDef Fmt2();
DaoTableDef Fmt3();
DaoTableDef SheetTab();
QList<DaoTableDef> GroupTables();

// Brings the report tables of a year file up to date, at every login and
// for a new file:
//   - without bbInfo1 every report table and the group tables are created;
//   - with bbInfo1 but without bbInfo7 (a file from before sub-tables had
//     levels) the user is told, then in one transaction bbInfo6 gets text
//     sub-numbers (the old number as text, at most 15 characters), bbInfo7
//     one row per report and one named "月" per former sub-table, and the
//     password columns their width;
//   - otherwise only narrow password columns are widened, rows kept;
// and an existing bbInfo4 gets the index its loading reads (its rows in
// the load's order) when it lacks it.
// A failure raises CDaoException and leaves the file as it was.
void CreateOrUpgrade(CDaoDatabase* db);

// The default group formats of a new year file, in one transaction: the
// formats "年报表" and "月报表", their levels "年度" and "月份", the year
// given (the clock's) and the twelve months.
void InsertDefaultGroupFormats(CDaoDatabase* db, int year);

} // namespace ReportTables
