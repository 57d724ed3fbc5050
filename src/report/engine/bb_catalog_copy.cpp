// Deleting and copying reports and sub-tables.
#include "report/engine/bb_catalog_entry.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/text/text_helpers.h"
#include "report/engine/bb_data_type.h"
#include "report/engine/kvar_data.h"
#include "report/engine/kvar_store.h"
#include "report/engine/kvar_support.h"
#include "report/engine/report_tables.h"

namespace {

using KvarSupport::StoredSubNo;

const QString kCopyPrefix = QStringLiteral("复件_");

// A failure of the sheet's own storage, carried as a database failure.
void Check(bool ok, const QString& error)
{
    // Throwing sends a failed load or save into the same catch as the SQL errors, with the
    // transaction left uncommitted.
    if (!ok)
        throw CDaoException(error);
}

// The number a copy takes in target: its own, unless the number is taken
// by a report or its catalogue row; then one above the highest of either.
int CopyNumber(int no, CDaoDatabase* target)
{
    const long taken = DaoSelectLong(target, QStringLiteral("SELECT count(*) FROM bbInfo WHERE nNo = ?"), {no})
                       + DaoSelectLong(target, QStringLiteral("SELECT count(*) FROM bbInfo7 WHERE nNo = ?"), {no});
    if (taken == 0)
        return no;
    // coalesce turns the null maximum of an empty table into 0, as a null would otherwise make the
    // whole result null. With highest numbers 12 in bbInfo and 15 in bbInfo7 the copy gets 16.
    return int(DaoSelectLong(target, QStringLiteral("SELECT 1 + max(coalesce((SELECT max(nNo) FROM bbInfo), 0), "
                                                    "coalesce((SELECT max(nNo) FROM bbInfo7), 0))")));
}

} // namespace

// A filled subNo touches only bbInfo6 and bbInfo7, for the node and its descendants. An empty one
// takes the other branch, which clears bbInfo, bbInfo1 to bbInfo7 and the report's variables in
// KVVAR.
bool CBbCatalogEntry::DeleteReport(int no, const QString& subNo, CDaoDatabase* db)
{
    try {
        CDaoTransaction tr(db, true);
        if (!subNo.isEmpty()) {
            for (const char* table : {"bbInfo6", "bbInfo7"}) {
                QVariantList params{no};
                const QString condition = CBbCatalogFilter::SubtreeCondition(subNo, &params);
                db->Execute(QStringLiteral("DELETE FROM %1 WHERE nNo = ? AND ").arg(QLatin1String(table)) + condition,
                            params);
            }
        } else {
            db->Execute(QStringLiteral("DELETE FROM bbInfo WHERE nNo = ?"), {no});
            for (int i = 1; i <= 7; ++i)
                db->Execute(QStringLiteral("DELETE FROM bbInfo%1 WHERE nNo = ?").arg(i), {no});
            db->Execute(QStringLiteral("DELETE FROM KVVAR WHERE nSoft = ? AND nNo = ?"), {CBbDataType::kModuleId, no});
        }
        tr.Commit();
        return true;
    } catch (const CDaoException& e) {
        KvMessageBox(e.message(), MsgIcon::Error);
        return false;
    }
}

// Loads the report's sheet, saves it under the number CopyNumber chose, then carries the
// sub-tables over, all within one transaction on target.
bool CBbCatalogEntry::CopyReport(int no, int* newNo, CDaoDatabase* target, CDaoDatabase* source)
{
    try {
        CDaoTransaction tr(target, true);
        // A report that vanished meanwhile is not copied as an empty one.
        if (DaoSelectLong(source, QStringLiteral("SELECT count(*) FROM bbInfo WHERE nNo = ?"), {no}) == 0)
            return false;
        CKvarData sheet;
        QString error;
        // Check takes error by reference, so it sees the text the load wrote, whichever argument
        // is evaluated first.
        Check(sheet.LoadFromDatabase(no, QString(), false, source, &error), error);
        QStringList subNos;
        {
            // The list is read to its end inside this block, so the statement is gone before the
            // first write, which matters when source and target are the same file.
            CDaoStatement st(source, QStringLiteral("SELECT sSubNo FROM bbInfo7 WHERE nNo = ? AND sSubNo <> '' "
                                                    "ORDER BY sSubNo"));
            st.Bind({no});
            while (st.Step())
                subNos << KvRightTrim(st.ColumnText(0));
        }

        const int number = CopyNumber(no, target);
        // A copy that keeps its number keeps its name. The prefix adds 3 characters, so the result
        // is cut to the width of the name column.
        if (number != no && !sheet.sNa.startsWith(kCopyPrefix))
            sheet.sNa = LeftCharacters(kCopyPrefix + sheet.sNa, ReportTables::kNameWidth);
        sheet.sTitle = sheet.sNa;
        Check(sheet.SaveAllToDatabase(number, QString(), false, target, &error), error);
        // A window of a report the number held before holds other rows.
        CKvarStore::NoteLayoutChange(number, target);

        // The sub-tables' values and catalogue rows, one sub-table at a time.
        CKvarData values;
        // Only LoadSubTable is called on values, so the grid size has to be taken from the
        // report's sheet.
        values.nRowNum = sheet.nRowNum;
        values.nColNum = sheet.nColNum;
        for (const QString& subNo : subNos) {
            // The object is reused, so the title and submission number of the previous sub-table
            // are cleared before the next load.
            values.sTitle.clear();
            values.srptNo.clear();
            values.LoadSubTable(no, subNo, true, source);
            values.SaveSubTable(number, subNo, true, target);
        }
        // newNo is written after the commit, so the caller's variable keeps its old content on
        // failure.
        tr.Commit();
        *newNo = number;
        return true;
    } catch (const CDaoException& e) {
        KvMessageBox(e.message(), MsgIcon::Error);
        return false;
    }
}

bool CBbCatalogEntry::CopySubTables(int no, const QString& subNo, int targetNo, const QString& targetSubNo,
                                    CDaoDatabase* target, CDaoDatabase* source)
{
    const QString from = StoredSubNo(subNo);
    const QString to = StoredSubNo(targetSubNo);
    try {
        CDaoTransaction tr(target, true);
        // The rows are held in memory before the first write, so rows added to the same file are
        // not picked up as further sources.
        CBbCatalogEntryArray rows;
        CBbCatalogEntry().Query(CBbCatalogFilter::Below(no, from), &rows, source);
        for (const CBbCatalogEntry& row : rows) {
            // The row's levels below the source node, under the target node.
            QString rest = row.sSubNo.mid(from.size());
            // After a non-empty source node, rest begins with "\", which must go when there is no
            // target head to join it to. From below "3", the row "3\1" becomes "5\1" under "5" and
            // "1" under the report itself; from the report itself, "1" becomes "5\1" under "5".
            if (!from.isEmpty() && to.isEmpty())
                rest.remove(0, 1);
            const QString sub = !to.isEmpty() && from.isEmpty() ? to + QLatin1Char('\\') + rest : to + rest;
            // Descendants of a skipped row have longer sub-numbers still, so they are skipped too.
            if (sub.toUcs4().size() > ReportTables::kSubNoWidth)
                continue;
            // The update doubles as the test for existence: 0 changed rows means target lacks the
            // row, and it is inserted.
            const int changed = target->Execute(
                QStringLiteral("UPDATE bbInfo7 SET sNa = ?, srptNo = ? WHERE nNo = ? AND sSubNo = ?"),
                {row.sNa, row.srptNo, targetNo, sub});
            if (changed == 0)
                target->Execute(QStringLiteral("INSERT INTO bbInfo7 (nNo, sSubNo, sNa, srptNo) VALUES (?, ?, ?, ?)"),
                                {targetNo, sub, row.sNa, row.srptNo});
        }
        tr.Commit();
        return true;
    } catch (const CDaoException& e) {
        KvMessageBox(e.message(), MsgIcon::Error);
        return false;
    }
}
