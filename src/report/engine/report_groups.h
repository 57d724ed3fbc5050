#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CDaoDatabase;

// Report (file) groups: families of report files whose paths differ by
// keys such as the year and the month. A group (SheetTab) has a path
// format in which "<k>" stands for key k of its group format; the formats
// (FMT1), their keys (FMT2) and the keys' values (FMT3) are numbered rows
// without an index, kept unique here: each change runs in one transaction
// with its cascade, the count of rows with the new number is tested inside
// it and the change is rolled back unless it is exactly 1. The log line
// (module 3; operation 1 for groups, 0 for formats) is written after the
// commit. Database failures arrive as CDaoException with nothing changed.
namespace ReportGroups {

// One group as the lists show it.
struct Group
{
    int nNo = 0;         // 报表序号
    int nFormat = 0;     // FMT1.N1
    QString sNa;         // 报表名称
    QString sPth;        // 路径格式
    QString sFormatName; // FMT1.Na (the group dialog's list only)
};

// A format (level 0), a key (1) or a value (2): its number and name.
struct Item
{
    int nNo = 0;
    QString sNa;
};

enum Level { Formats = 0, Keys = 1, Values = 2 };

// The values chosen of one key of a group's format, in row order.
struct KeyChoice
{
    int nKey = 0;
    QStringList values;
};

// The file paths of a path format: for each key in order whose placeholder
// "<k>" occurs, every path so far becomes one path per chosen value (each
// occurrence replaced), the first key outermost. A key whose placeholder
// does not occur is passed over; one that occurs without a chosen value
// leaves no path at all.
QStringList ExpandPaths(const QString& pathFormat, const QList<KeyChoice>& keys);
// The index of the first key whose placeholder occurs in the path format
// without a chosen value (the one that leaves no path); -1 when there is
// none.
int KeyWithoutChoice(const QString& pathFormat, const QList<KeyChoice>& keys);
// What opening by group says of such a key: "没有选择“%s”！" with its name.
QString NoChoiceMessage(const QString& keyName);

// The file a built path names: "\" separates folders as "/" does. Empty
// when the path is still not absolute (it names no file here).
QString FilePathOf(const QString& path);
// The message for a path that names no file.
QString InvalidPathMessage(const QString& path);

// Every group in number order (the open dialog); with withFormatOnly only
// those whose format exists, with the format's name (the group dialog).
QList<Group> ReadGroups(CDaoDatabase* db, bool withFormatOnly);
// The rows of a level: formats; the keys of a format; the values of a key.
QList<Item> ReadItems(CDaoDatabase* db, Level level, int format = 0, int key = 0);
// The longest value text of a key in characters, 6 when it has none.
int LongestValue(CDaoDatabase* db, int format, int key);

enum class SaveResult {
    Saved,
    Duplicate // the number is taken: nothing changed
};

// Adds a group, or changes the group numbered oldNo (with add false).
SaveResult SaveGroup(CDaoDatabase* db, bool add, int oldNo, const Group& group);
// Deletes a group (nothing when there is none); logged either way.
void DeleteGroup(CDaoDatabase* db, int nNo);

// Adds a row of a level, or renumbers and renames the current one (with
// add false: format, key and value are the current ones; oldNo the
// current row's number of the level). A format renumbered takes its keys,
// values and groups along; a key its values, and the path formats of its
// format's groups have "<old>" turned into "<new>".
SaveResult SaveItem(CDaoDatabase* db, Level level, bool add, int format, int key, int value, int number,
                    const QString& name);

enum class DeleteResult {
    Deleted,
    Referenced // a format some group uses: nothing deleted
};
// Deletes a format with its keys and values, a key with its values, or a
// value.
DeleteResult DeleteItem(CDaoDatabase* db, Level level, int format, int key, int value);

} // namespace ReportGroups
