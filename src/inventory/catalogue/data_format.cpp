/*
 * Reads and changes the note and price counts and their captions, all kept in SysCsTab. The item
 * number of a count row is also the group number of its captions, and that link lets SetCount go
 * from a count to the captions it must add or delete. Both setters write their log line after the
 * change.
 */
#include "inventory/catalogue/data_format.h"

#include "core/app/app_services.h"
#include "core/db/dao_database.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "core/text/number_text.h"
#include "inventory/catalogue/ch_data_type.h"

#include <QSet>

namespace DataFormat {

namespace {
// Operation "数据格式" of the module's log.
constexpr int kLogOperation = 5;
// Group 5 items 30 ... 39 are no counts.
constexpr long kOtherFirst = 30;
constexpr long kOtherLast = 39;

void Log(const QString& note)
{
    AppServices::WriteLog(CChDataType::kModuleId, kLogOperation, note);
}
} // namespace

QList<Count> Counts(CDaoDatabase* db)
{
    QList<CSysCsTab> rows;
    CSysCsTab(db).SelectRows(SysCsGroup::ListLengths, &rows);
    QList<Count> counts;
    for (const CSysCsTab& row : rows) {
        if (row.CsN >= kOtherFirst && row.CsN <= kOtherLast)
            continue;
        counts.append({row.CsN, row.CsNa, TextToInt(row.CsVal.trimmed())});
    }
    return counts;
}

QList<Caption> Captions(long group, CDaoDatabase* db)
{
    QList<CSysCsTab> rows;
    CSysCsTab(db).SelectRows(group, &rows);
    QList<Caption> captions;
    for (const CSysCsTab& row : rows)
        captions.append({row.CsN, row.CsVal});
    return captions;
}

void SetCount(const Count& count, int newCount, CDaoDatabase* db)
{
    const CSysCsTab params(db);
    // Read before the delete, so it may hold items that are about to go; the loop below stops
    // short of newCount and never asks for those.
    QSet<long> present;
    for (const Caption& c : Captions(count.item, db))
        present.insert(c.item);
    CDaoTransaction tr(db);
    if (newCount != count.count)
        params.SetValue(SysCsGroup::ListLengths, count.item, QString::number(newCount));
    // Items start at 0, so the first one past the end is newCount itself. Going from 3 to 2
    // deletes item 2; 0 deletes the whole list.
    db->Execute(QStringLiteral("Delete From SysCsTab Where CS = ? And CSN >= ?"),
                {qint64(count.item), qint64(newCount)});
    // Only gaps are filled, which keeps captions the user has edited. Going from 3 to 5 with items
    // 0 to 2 present adds "参数 3" and "参数 4".
    for (long item = 0; item < newCount; ++item) {
        if (present.contains(item))
            continue;
        db->Execute(QStringLiteral("Insert Into SysCsTab (CS, CSN, CSNA, CSVAL) Values (?, ?, Null, ?)"),
                    {qint64(count.item), qint64(item), QStringLiteral("参数 %1").arg(item)});
    }
    tr.Commit();
    Log(QStringLiteral("修改数据格式：%1:%2->%3").arg(count.caption).arg(count.count).arg(newCount));
}

bool SetCaption(long group, long item, const QString& oldText, const QString& newText, CDaoDatabase* db)
{
    if (newText.isEmpty() || newText.size() > kMaxCaption)
        return false;
    CSysCsTab(db).SetValue(group, item, newText);
    // Both texts go into one arg call, so a "%2" inside the old caption is not taken for a
    // placeholder.
    Log(QStringLiteral("修改数据格式参数值：%1->%2").arg(oldText, newText));
    return true;
}

} // namespace DataFormat
