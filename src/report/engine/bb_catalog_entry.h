#pragma once

#include "report/engine/bb_catalog_filter.h"

#include <QList>
#include <QString>

class CDaoDatabase;
class CBbCatalogEntry;

using CBbCatalogEntryArray = QList<CBbCatalogEntry>;

// One row of the report catalogue bbInfo7: a report (empty sub-number) or
// one of its sub-tables (levels joined by "\", at most 15 characters), with
// its name and submission number. Besides reading rows it renames,
// renumbers, deletes and copies reports and sub-tables across every report
// table of a year file, each change in one transaction.
//
// Messages for refused changes reach the user through KvMessageBox.
class CBbCatalogEntry
{
public:
    CBbCatalogEntry() = default;
    CBbCatalogEntry(int no, const QString& subNo, const QString& name, const QString& reportNo)
        : nNo(no), sSubNo(subNo), sNa(name), srptNo(reportNo)
    {
    }
    virtual ~CBbCatalogEntry() = default;
    CBbCatalogEntry(const CBbCatalogEntry&) = default;
    CBbCatalogEntry& operator=(const CBbCatalogEntry&) = default;

    bool operator==(const CBbCatalogEntry& other) const
    {
        return nNo == other.nNo && sSubNo == other.sSubNo && sNa == other.sNa && srptNo == other.srptNo;
    }
    bool operator!=(const CBbCatalogEntry& other) const { return !(*this == other); }
    void Clear();

    // Appends the selected rows (texts right-trimmed) to list and returns
    // its new size; this entry ends holding the last row read.
    int Query(const CBbCatalogFilter& filter, CBbCatalogEntryArray* list, CDaoDatabase* db);
    // Reads the row of exactly (nNo, sSubNo): true and this entry set, or
    // false and this entry unchanged.
    bool Load(int no, const QString& subNo, CDaoDatabase* db);
    // The index of the first entry of the list with that number and
    // sub-number, copied into this entry; -1 when there is none.
    int FindInList(int no, const QString& subNo, const CBbCatalogEntryArray& list);

    // Splits a tree path ("12\3\1": report 12, sub-table 3\1; "/" is read as
    // "\"): an empty path gives -1 and "".
    static void ParsePath(const QString& path, int* no, QString* subNo);
    // True when bbInfo6 holds a value of the report.
    static bool HasSubTableValues(int no, CDaoDatabase* db);

    // This entry holds the new values of the row that `old` describes: a
    // sub-table is renamed or moved to another sub-number with its values
    // and its descendants; a report renamed or renumbered in every report
    // table and its formula variables. Refused with a message when the
    // sub-number or report number is taken, when a descendant's sub-number
    // would grow beyond 15 characters, or when a sub-table would move into
    // its own subtree; refused silently when a sub-table would change
    // report or become a report, or a report a sub-table. True when done or
    // when nothing had to change.
    bool ApplyChange(const CBbCatalogEntry& old, CDaoDatabase* db);

    // Deletes a report with everything it has (empty sub-number), or a
    // sub-table with its values and descendants. False, with the message
    // shown, when the database fails; nothing is deleted then.
    static bool DeleteReport(int no, const QString& subNo, CDaoDatabase* db);
    // Copies report `no` with its sub-tables from source into target (which
    // may be the same file): under its own number when target has no report
    // of that number, else under the next free number and with the name
    // prefixed "复件_" (once). False when source holds no such report or the
    // copy fails (target unchanged then, the message shown).
    static bool CopyReport(int no, int* newNo, CDaoDatabase* target, CDaoDatabase* source);
    // Copies the catalogue rows below a node of source to below a node of
    // target (names and submission numbers; no values). A row whose new
    // sub-number would be longer than 15 characters is skipped; a row target
    // has already takes the copied name and submission number. False, with
    // the message shown, when the database fails (target unchanged).
    static bool CopySubTables(int no, const QString& subNo, int targetNo, const QString& targetSubNo,
                              CDaoDatabase* target, CDaoDatabase* source);

    int nNo = 0;
    QString sSubNo;
    QString sNa;
    QString srptNo;
};
