/*
 * Turns a path format with numbered marks into file paths, and keeps the tables of groups,
 * formats, keys and values that such formats draw on. The path functions work on text alone and
 * touch no database. A save makes its change and the follow-up changes first, then counts the rows
 * holding the new number, and commits when that count is exactly 1. Leaving the transaction block
 * without a commit undoes the lot. The log line comes after the block, so a refused change leaves
 * no entry.
 */
#include "report/engine/report_groups.h"

#include "core/app/app_services.h"
#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/text/text_helpers.h"
#include "report/engine/bb_data_type.h"

#include <QDir>

namespace ReportGroups {

namespace {

constexpr int kFormatsOperation = 0; // 报表文件组格式设置
constexpr int kGroupsOperation = 1;  // 报表文件组的格式指定

// The brackets are part of the mark, so looking for key 1 does not hit the "<12>" of key 12.
QString Placeholder(int key)
{
    return QStringLiteral("<%1>").arg(key);
}

void Log(int operation, const QString& note)
{
    AppServices::WriteLog(CBbDataType::kModuleId, operation, note);
}

} // namespace

// Example: "/r/<1>/<2>.x" with the values 2023 and 2024 for key 1 and 01 and 02 for key 2 gives
// /r/2023/01.x, /r/2023/02.x, /r/2024/01.x and /r/2024/02.x.
QStringList ExpandPaths(const QString& pathFormat, const QList<KeyChoice>& keys)
{
    QStringList paths{pathFormat};
    for (const KeyChoice& key : keys) {
        const QString mark = Placeholder(key.nKey);
        // The format as given is tested, not the paths built so far: a value that happens to
        // contain a mark does not bring a further key into play.
        if (!pathFormat.contains(mark))
            continue;
        // A key without values adds nothing here, so the list becomes empty and stays empty
        // whatever the later keys hold.
        QStringList next;
        for (const QString& path : paths)
            for (const QString& value : key.values)
                next << ReplaceAll(path, mark, value);
        paths = next;
    }
    return paths;
}

// Makes the same two tests as ExpandPaths, so -1 means that ExpandPaths yields at least one path.
// The result is a position in keys, not a key number.
int KeyWithoutChoice(const QString& pathFormat, const QList<KeyChoice>& keys)
{
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (keys.at(i).values.isEmpty() && pathFormat.contains(Placeholder(keys.at(i).nKey)))
            return int(i);
    return -1;
}

QString NoChoiceMessage(const QString& keyName)
{
    return QStringLiteral("没有选择“%1”！").arg(keyName);
}

// The separators are turned before the test because Qt takes "\" as a separator on Windows only.
// "\data\a\..\b.x" becomes "/data/b.x"; "a\b.x" stays relative and gives an empty string.
QString FilePathOf(const QString& path)
{
    QString file = path;
    file.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::isAbsolutePath(file) ? QDir::cleanPath(file) : QString();
}

QString InvalidPathMessage(const QString& path)
{
    return path + QStringLiteral("\n\n该文件名无效!");
}

// Both statements deliver five columns, the plain one with an empty format name, so one loop reads
// either. The join drops a group whose N2 matches no format.
QList<Group> ReadGroups(CDaoDatabase* db, bool withFormatOnly)
{
    QList<Group> out;
    CDaoStatement st(db, withFormatOnly ? QStringLiteral("SELECT p1.N1, p1.N2, trim(p1.Na), trim(p1.pth), trim(p2.Na) "
                                                         "FROM SheetTab p1, FMT1 p2 WHERE p1.N2 = p2.N1 ORDER BY p1.N1")
                                        : QStringLiteral("SELECT N1, N2, trim(Na), trim(pth), '' FROM SheetTab "
                                                         "ORDER BY N1"));
    while (st.Step())
        out.append({int(st.ColumnInt(0)), int(st.ColumnInt(1)), st.ColumnText(2), st.ColumnText(3), st.ColumnText(4)});
    return out;
}

// The number of an item comes from a different column at each level: N1, N2 or N3. Format and key
// are ignored where the level's statement has no place for them, and only the places it has may be
// bound.
QList<Item> ReadItems(CDaoDatabase* db, Level level, int format, int key)
{
    QList<Item> out;
    CDaoStatement st(db, level == Formats ? QStringLiteral("SELECT N1, trim(Na) FROM FMT1 ORDER BY N1")
                         : level == Keys  ? QStringLiteral("SELECT N2, trim(Na) FROM FMT2 WHERE N1 = ? ORDER BY N2")
                                          : QStringLiteral("SELECT N3, trim(Na) FROM FMT3 WHERE N1 = ? AND N2 = ? "
                                                           "ORDER BY N3"));
    if (level == Keys)
        st.Bind({format});
    else if (level == Values)
        st.Bind({format, key});
    while (st.Step())
        out.append({int(st.ColumnInt(0)), st.ColumnText(1)});
    return out;
}

// The aggregate returns one row even when no value exists, and the CASE then supplies 6 in place
// of a null maximum.
int LongestValue(CDaoDatabase* db, int format, int key)
{
    return int(DaoSelectLong(db,
                             QStringLiteral("SELECT CASE WHEN count(*) > 0 THEN max(length(trim(Na))) ELSE 6 END "
                                            "FROM FMT3 WHERE N1 = ? AND N2 = ?"),
                             {format, key}));
}

// The number is tested after the write rather than before. Changing group 3 into 5 while a 5
// exists leaves two rows numbered 5; the count of 2 returns Duplicate and the rollback gives group
// 3 its number back.
SaveResult SaveGroup(CDaoDatabase* db, bool add, int oldNo, const Group& group)
{
    QString note;
    {
        CDaoTransaction tr(db, true);
        if (add) {
            db->Execute(QStringLiteral("INSERT INTO SheetTab (N1, N2, Na, pth) VALUES (?, ?, ?, ?)"),
                        {group.nNo, group.nFormat, group.sNa, group.sPth});
            note = QStringLiteral("增加报表组定义：(%1)%2").arg(group.nNo).arg(group.sNa);
        } else {
            db->Execute(QStringLiteral("UPDATE SheetTab SET N1 = ?, N2 = ?, Na = ?, pth = ? WHERE N1 = ?"),
                        {group.nNo, group.nFormat, group.sNa, group.sPth, oldNo});
            note = QStringLiteral("增加报表组定义(%1)为：(%2)%3").arg(oldNo).arg(group.nNo).arg(group.sNa);
        }
        // A count of 0 is refused too: an update whose oldNo matches no row, with a new number
        // nobody has, ends here.
        if (DaoSelectLong(db, QStringLiteral("SELECT count(*) FROM SheetTab WHERE N1 = ?"), {group.nNo}) != 1)
            return SaveResult::Duplicate; // rolled back
        tr.Commit();
    }
    Log(kGroupsOperation, note);
    return SaveResult::Saved;
}

void DeleteGroup(CDaoDatabase* db, int nNo)
{
    db->Execute(QStringLiteral("DELETE FROM SheetTab WHERE N1 = ?"), {nNo});
    Log(kGroupsOperation, QStringLiteral("删除报表组定义：(%1)").arg(nNo));
}

// With add, the level's own current number is not used: a new key needs format and number, a new
// value format, key and number. Without add, the current numbers find the row and number replaces
// the last of them.
SaveResult SaveItem(CDaoDatabase* db, Level level, bool add, int format, int key, int value, int number,
                    const QString& name)
{
    QString note;
    {
        CDaoTransaction tr(db, true);
        if (add) {
            switch (level) {
            case Formats:
                db->Execute(QStringLiteral("INSERT INTO FMT1 (N1, Na) VALUES (?, ?)"), {number, name});
                break;
            case Keys:
                db->Execute(QStringLiteral("INSERT INTO FMT2 (N1, N2, Na) VALUES (?, ?, ?)"), {format, number, name});
                break;
            case Values:
                db->Execute(QStringLiteral("INSERT INTO FMT3 (N1, N2, N3, Na) VALUES (?, ?, ?, ?)"),
                            {format, key, number, name});
                break;
            }
            note = QStringLiteral("增加组格式：(%1)%2").arg(number).arg(name);
        } else {
            switch (level) {
            case Formats:
                // The cascade runs before the new number is tested. If format 2 becomes 3 while a
                // 3 exists, the keys, values and groups of both are mixed at this point, and only
                // the rollback after the count separates them again.
                db->Execute(QStringLiteral("UPDATE FMT1 SET N1 = ?, Na = ? WHERE N1 = ?"), {number, name, format});
                // Its keys, values and groups follow the new number.
                db->Execute(QStringLiteral("UPDATE FMT2 SET N1 = ? WHERE N1 = ?"), {number, format});
                db->Execute(QStringLiteral("UPDATE FMT3 SET N1 = ? WHERE N1 = ?"), {number, format});
                db->Execute(QStringLiteral("UPDATE SheetTab SET N2 = ? WHERE N2 = ?"), {number, format});
                note = QStringLiteral("修改组格式(%1)为：(%2)%3").arg(format).arg(number).arg(name);
                break;
            case Keys: {
                db->Execute(QStringLiteral("UPDATE FMT2 SET N2 = ?, Na = ? WHERE N1 = ? AND N2 = ?"),
                            {number, name, format, key});
                // The values carry the key's number themselves, so they must move with it or
                // ReadItems would no longer find them under the key.
                db->Execute(QStringLiteral("UPDATE FMT3 SET N2 = ? WHERE N1 = ? AND N2 = ?"), {number, format, key});
                // The groups of the format name the key by its new number.
                if (number != key) {
                    // The paths are read to the end before the first update, so the SELECT is not
                    // still walking the table that the updates change.
                    QList<QPair<int, QString>> paths;
                    CDaoStatement st(db, QStringLiteral("SELECT N1, pth FROM SheetTab WHERE N2 = ?"));
                    st.Bind({format});
                    while (st.Step())
                        paths.append({int(st.ColumnInt(0)), st.ColumnText(1)});
                    // Example: key 2 renumbered to 5 turns "/r/<1>/<2>.x" into "/r/<1>/<5>.x".
                    // Paths without the mark are not written.
                    for (const auto& [group, path] : paths)
                        if (path.contains(Placeholder(key)))
                            db->Execute(QStringLiteral("UPDATE SheetTab SET pth = ? WHERE N1 = ? AND N2 = ?"),
                                        {ReplaceAll(path, Placeholder(key), Placeholder(number)), group, format});
                }
                note = QStringLiteral("修改组格式(%1)的关键字(%2)为：(%3)%4").arg(format).arg(key).arg(number).arg(name);
                break;
            }
            // No other table updated here holds a value's number, so a single row changes and
            // nothing follows it.
            case Values:
                db->Execute(QStringLiteral("UPDATE FMT3 SET N3 = ?, Na = ? WHERE N1 = ? AND N2 = ? AND N3 = ?"),
                            {number, name, format, key, value});
                note = QStringLiteral("修改组格式(%1)的关键字(%2)的值(%3)为：(%4)%5")
                           .arg(format)
                           .arg(key)
                           .arg(value)
                           .arg(number)
                           .arg(name);
                break;
            }
        }
        // A number has to be unique within its parent only: two formats may both have a key 1, and
        // two keys both a value 1. The parents are the current format and key, which a change at a
        // lower level leaves as they are.
        const long count =
            level == Formats ? DaoSelectLong(db, QStringLiteral("SELECT count(*) FROM FMT1 WHERE N1 = ?"), {number})
            : level == Keys  ? DaoSelectLong(db, QStringLiteral("SELECT count(*) FROM FMT2 WHERE N1 = ? AND N2 = ?"),
                                             {format, number})
                             : DaoSelectLong(db,
                                             QStringLiteral("SELECT count(*) FROM FMT3 WHERE N1 = ? AND N2 = ? AND N3 = ?"),
                                             {format, key, number});
        if (count != 1)
            return SaveResult::Duplicate; // rolled back
        tr.Commit();
    }
    Log(kFormatsOperation, note);
    return SaveResult::Saved;
}

// Levels above the one deleted are given by their numbers; the numbers below it are ignored.
// Deleting a row that does not exist still counts as Deleted and is logged. The return for a
// format in use leaves before any DELETE has run.
DeleteResult DeleteItem(CDaoDatabase* db, Level level, int format, int key, int value)
{
    QString note;
    {
        CDaoTransaction tr(db, true);
        switch (level) {
        case Formats:
            // Tested under the write lock: another program may have given a
            // group this format since the list was read.
            if (DaoSelectLong(db, QStringLiteral("SELECT count(*) FROM SheetTab WHERE N2 = ?"), {format}) >= 1)
                return DeleteResult::Referenced;
            // The children go in the same transaction, since rows left in FMT2 or FMT3 would turn
            // up again under a later format given this number.
            db->Execute(QStringLiteral("DELETE FROM FMT1 WHERE N1 = ?"), {format});
            db->Execute(QStringLiteral("DELETE FROM FMT2 WHERE N1 = ?"), {format});
            db->Execute(QStringLiteral("DELETE FROM FMT3 WHERE N1 = ?"), {format});
            note = QStringLiteral("删除组格式：(%1)").arg(format);
            break;
        case Keys:
            db->Execute(QStringLiteral("DELETE FROM FMT2 WHERE N1 = ? AND N2 = ?"), {format, key});
            db->Execute(QStringLiteral("DELETE FROM FMT3 WHERE N1 = ? AND N2 = ?"), {format, key});
            note = QStringLiteral("删除组格式：(%1)的关键字(%2)").arg(format).arg(key);
            break;
        case Values:
            db->Execute(QStringLiteral("DELETE FROM FMT3 WHERE N1 = ? AND N2 = ? AND N3 = ?"), {format, key, value});
            note = QStringLiteral("删除组格式：(%1)的关键字(%2)的值(%3)").arg(format).arg(key).arg(value);
            break;
        }
        tr.Commit();
    }
    Log(kFormatsOperation, note);
    return DeleteResult::Deleted;
}

} // namespace ReportGroups
