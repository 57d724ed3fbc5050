// Renaming and renumbering reports and sub-tables.
#include "report/engine/bb_catalog_entry.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "report/engine/bb_data_type.h"
#include "report/engine/kvar_store.h"
#include "report/engine/kvar_support.h"
#include "report/engine/report_tables.h"

namespace {

using KvarSupport::StoredSubNo;

// Characters as the database counts them.
int Length(const QString& text)
{
    // QString::size counts UTF-16 units, so a character outside the basic plane would count as 2;
    // toUcs4 makes it 1, as SQL length() and substr() do.
    return int(text.toUcs4().size());
}

// The longest sub-number of a node's subtree in a table (0 when none).
int LongestInSubtree(CDaoDatabase* db, const char* table, int no, const QString& subNo)
{
    // The report number is bound first because "nNo = ?" stands before the condition, whose values
    // SubtreeCondition appends.
    QVariantList params{no};
    const QString condition = CBbCatalogFilter::SubtreeCondition(subNo, &params);
    return int(DaoSelectLong(db,
                             QStringLiteral("SELECT max(length(rtrim(sSubNo))) FROM %1 WHERE nNo = ? AND ")
                                     .arg(QLatin1String(table))
                                 + condition,
                             params));
}

// Gives the rows of a table under oldSub (the node and its descendants, or
// the descendants only) the new head newSub.
void MoveSubtree(CDaoDatabase* db, const char* table, int no, const QString& oldSub, const QString& newSub,
                 bool withNode)
{
    // These three values match the placeholders up to nNo; the condition adds its own after them.
    // substr starts just past the old head: with oldSub "3" and newSub "5", position 2 of "3\1"
    // leaves "\1" and the row becomes "5\1", while the node "3" leaves nothing and becomes "5".
    QVariantList params{newSub, Length(oldSub) + 1, no};
    const QString condition = withNode ? CBbCatalogFilter::SubtreeCondition(oldSub, &params)
                                       : CBbCatalogFilter::DescendantCondition(oldSub, &params);
    db->Execute(QStringLiteral("UPDATE %1 SET sSubNo = ? || substr(sSubNo, ?) WHERE nNo = ? AND ")
                        .arg(QLatin1String(table))
                    + condition,
                params);
}

} // namespace

// Updates the entry's own row first, then counts the rows holding the new key to detect a clash,
// and only then moves the dependent rows. A refusal is just noted inside the transaction, so tr
// ends uncommitted before the message box opens.
bool CBbCatalogEntry::ApplyChange(const CBbCatalogEntry& old, CDaoDatabase* db)
{
    if (*this == old)
        return true;
    const QString newSub = StoredSubNo(sSubNo);
    const QString oldSub = StoredSubNo(old.sSubNo);
    const bool subTable = !newSub.isEmpty();
    if (subTable ? (old.nNo != nNo || oldSub.isEmpty()) : !oldSub.isEmpty())
        return false;
    // A node moved into its own subtree would become its own descendant.
    if (subTable && newSub.startsWith(oldSub + QLatin1Char('\\'))) {
        KvMessageBox(QStringLiteral("该子表无父级！"), MsgIcon::Warning);
        return false;
    }

    QString refusal;
    try {
        CDaoTransaction tr(db, true);
        if (subTable) {
            // No descendant's sub-number, in the catalogue or among the
            // values, may grow beyond its column.
            const int longest = qMax(qMax(LongestInSubtree(db, "bbInfo7", nNo, oldSub),
                                          LongestInSubtree(db, "bbInfo6", nNo, oldSub)),
                                     Length(oldSub));
            // Each descendant grows by the difference between the two heads, so testing the
            // longest is enough: an old head of 2 characters, a new one of 4 and a longest
            // sub-number of 14 give 4 + 14 - 2 = 16, over the 15 allowed.
            if (Length(newSub) + longest - Length(oldSub) > ReportTables::kSubNoWidth) {
                refusal = QStringLiteral("修改成目标表号后表号超长！");
            } else {
                db->Execute(QStringLiteral("UPDATE bbInfo7 SET sSubNo = ?, sNa = ?, srptNo = ? "
                                           "WHERE nNo = ? AND sSubNo = ?"),
                            {newSub, sNa, srptNo, nNo, oldSub});
                // The check comes after the update: if another row already had newSub, the count
                // is now 2.
                if (DaoSelectLong(db, QStringLiteral("SELECT count(*) FROM bbInfo7 WHERE nNo = ? AND sSubNo = ?"),
                                  {nNo, newSub})
                    != 1) {
                    refusal = QStringLiteral("该子表已存在！");
                } else if (newSub != oldSub) {
                    // The values move together with those of the node itself, while in bbInfo7 the
                    // node's own row was renamed above and only its descendants remain.
                    MoveSubtree(db, "bbInfo6", nNo, oldSub, newSub, true);
                    MoveSubtree(db, "bbInfo7", nNo, oldSub, newSub, false);
                }
            }
        } else {
            db->Execute(QStringLiteral("UPDATE bbInfo SET nNo = ?, sNa = ? WHERE nNo = ?"), {nNo, sNa, old.nNo});
            if (DaoSelectLong(db, QStringLiteral("SELECT count(*) FROM bbInfo WHERE nNo = ?"), {nNo}) != 1) {
                refusal = QStringLiteral("该报表已存在！");
            } else {
                // The row is still addressed by old.nNo, since bbInfo7 is renumbered only in the
                // loop below.
                db->Execute(QStringLiteral("UPDATE bbInfo7 SET sNa = ?, srptNo = ? WHERE nNo = ? AND sSubNo = ''"),
                            {sNa, srptNo, old.nNo});
                if (nNo != old.nNo) {
                    for (int i = 1; i <= 7; ++i)
                        db->Execute(QStringLiteral("UPDATE bbInfo%1 SET nNo = ? WHERE nNo = ?").arg(i),
                                    {nNo, old.nNo});
                    // KVVAR is selected by module as well, so variables of other modules that use
                    // the same number stay untouched.
                    db->Execute(QStringLiteral("UPDATE KVVAR SET nNo = ? WHERE nSoft = ? AND nNo = ?"),
                                {nNo, CBbDataType::kModuleId, old.nNo});
                    // Another report may have had the number before.
                    CKvarStore::NoteLayoutChange(nNo, db);
                }
            }
        }
        if (refusal.isEmpty()) {
            tr.Commit();
            return true;
        }
    } catch (const CDaoException& e) {
        KvMessageBox(e.message(), MsgIcon::Error);
        return false;
    }
    KvMessageBox(refusal, MsgIcon::Warning);
    return false;
}
