#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CDaoDatabase;

// The report tree without its widget: the nodes of the catalogue, tree
// paths and the month, quarter and unit sub-tables a node generates.
//
// A tree path is the report number followed by one element per level of
// the sub-number: report 5, sub-table 3\12 is [5, 3, 12].
namespace ReportTree {

struct Node
{
    int nNo = 0;
    QString sSubNo; // empty for a report
    QString text;   // "(5)资产负债表" or "(12)月"
    QList<Node> children;
};

constexpr int kSubNoWidth = 15;

// The reports of the catalogue in ascending number, each with its
// sub-tables nested by level, numbers ascending by value at every level.
QList<Node> Build(CDaoDatabase* db);

// The path of an item from its text and its ancestors' (root first): the
// digits between the first "(" and ")" of each below the root. Returns
// the depth (0 the root, 1 a report, more a sub-table), -1 for no item or
// a text without ")".
int PathFromTexts(const QStringList& texts, QStringList* path);
void PathToKey(const QStringList& path, int* nNo, QString* sSubNo);
QStringList KeyToPath(int nNo, const QString& sSubNo);

// The node to select for a remembered path, as indexes from the top
// level down: the node itself, or when it is gone (without exact) the
// next sibling with a greater number or the last one. Empty when the tree
// is empty; [0] for an empty path.
QList<int> SelectionFor(const QList<Node>& reports, const QStringList& path, bool exact);

enum class Kind { Months, Quarters, Units };
// Creates the catalogue rows of the node's month (1 to 12, "月"), quarter
// (1 to 4, "季") or unit (one per row of CKDW, numbered by the value of
// its code KNO, named NA) sub-tables in one transaction. Refused with a
// message ("该表已有子表！", "该表子表的长度不够！") when the node has
// sub-tables or the numbers would not fit. Units whose code's value is 0
// or repeats get none; *skipped counts them. False when nothing was
// created (the message shown).
bool Generate(CDaoDatabase* db, Kind kind, int nNo, const QString& sSubNo, int* skipped = nullptr);

} // namespace ReportTree
