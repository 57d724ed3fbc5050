/*
 * Turns the catalogue bbInfo7 into a tree of reports and sub-tables, converts between tree
 * positions and database keys, and adds a level of sub-tables to the catalogue. Build reads the
 * rows once, groups them by parent and lets ChildrenOf and SortByValue shape each report. Node
 * texts have the form "(number)name", and PathFromTexts and SelectionFor read the number back out
 * of them, so that form must stay the same in all of them. A path is the report number followed by
 * one entry per level, while a key is the report number with the levels joined by "\".
 */
#include "report/engine/report_tree_model.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"

#include <QHash>
#include <QMap>
#include <QSet>

#include <algorithm>

namespace ReportTree {

namespace {

// "12a" gives 12, and a text without a leading digit gives 0, which Generate takes as unusable.
qint64 LevelValue(const QString& level)
{
    // The leading digits' value, as the database's val() reads it.
    qint64 value = 0;
    for (QChar c : level) {
        // The limit is tested before the multiplication, so the value stays near 10 times 2^50 at
        // most and cannot overflow.
        if (!c.isDigit() || value > (qint64(1) << 50))
            break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

void SortByValue(QList<Node>& nodes)
{
    // The query sorts sub-numbers as text, which puts "10" before "2"; here the last level is
    // compared as a number. Equal values keep the query's order.
    std::stable_sort(nodes.begin(), nodes.end(), [](const Node& a, const Node& b) {
        const QString la = a.sSubNo.mid(a.sSubNo.lastIndexOf(u'\\') + 1);
        const QString lb = b.sSubNo.mid(b.sSubNo.lastIndexOf(u'\\') + 1);
        return LevelValue(la) < LevelValue(lb);
    });
    for (Node& n : nodes)
        SortByValue(n.children);
}

} // namespace

// The children of parent (a sub-number, empty for the report) and theirs.
QList<Node> ChildrenOf(int nNo, const QString& parent, const QHash<QString, QList<QPair<QString, QString>>>& byParent)
{
    // The recursion ends because a sub-number is always longer than the parent it is filed under.
    QList<Node> out;
    for (const auto& [sub, name] : byParent.value(parent)) {
        const QString level = sub.mid(sub.lastIndexOf(u'\\') + 1);
        out.append({nNo, sub, QStringLiteral("(%1)%2").arg(level, name), ChildrenOf(nNo, sub, byParent)});
    }
    return out;
}

QList<Node> Build(CDaoDatabase* db)
{
    QMap<int, QString> names; // the reports, ascending
    QHash<int, QHash<QString, QList<QPair<QString, QString>>>> subTables; // report -> parent -> (sub, name)
    CDaoStatement st(db, QStringLiteral("SELECT nNo, sSubNo, sNa FROM bbInfo7 ORDER BY nNo, sSubNo"));
    while (st.Step()) {
        const int nNo = int(st.ColumnInt(0));
        const QString sub = st.ColumnText(1).trimmed();
        const QString name = st.ColumnText(2).trimmed();
        if (sub.isEmpty()) {
            names.insert(nNo, name);
            continue;
        }
        const qsizetype cut = sub.lastIndexOf(u'\\');
        // "3\2" is filed under "3", and "3", having no separator, under the empty text that stands
        // for the report.
        subTables[nNo][cut < 0 ? QString() : sub.left(cut)].append({sub, name});
    }
    // A sub-table whose parent has no row is not reached, as a walk from
    // the report down would not reach it.
    QList<Node> reports;
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        Node report{it.key(), QString(), QStringLiteral("(%1)%2").arg(it.key()).arg(it.value()),
                    ChildrenOf(it.key(), QString(), subTables.value(it.key()))};
        SortByValue(report.children);
        reports.append(report);
    }
    return reports;
}

int PathFromTexts(const QStringList& texts, QStringList* path)
{
    path->clear();
    if (texts.isEmpty())
        return -1;
    // The first text is skipped, as it belongs to the item above the reports. With that text alone
    // the path is empty and the result is 0, not the -1 of a failure.
    for (qsizetype i = 1; i < texts.size(); ++i) {
        const QString& t = texts.at(i);
        // The first ")" ends the number, so brackets inside the name do no harm: "(12)A(b)" gives
        // "12".
        const qsizetype close = t.indexOf(u')', 1);
        if (close < 0) {
            path->clear();
            return -1;
        }
        *path << t.mid(1, close - 1);
    }
    return int(path->size());
}

// The path 5, 3, 2 becomes report 5 with sub-number "3\2"; a path of one entry gives the empty
// sub-number of the report itself.
void PathToKey(const QStringList& path, int* nNo, QString* sSubNo)
{
    if (path.isEmpty()) {
        *nNo = -1;
        sSubNo->clear();
        return;
    }
    *nNo = path.first().toInt();
    *sSubNo = path.mid(1).join(u'\\');
}

// Reverses PathToKey, and takes "/" as a separator as well as "\".
QStringList KeyToPath(int nNo, const QString& sSubNo)
{
    QStringList path;
    if (nNo < 0)
        return path;
    path << QString::number(nNo);
    if (!sSubNo.isEmpty())
        path << QString(sSubNo).replace(u'/', u'\\').split(u'\\');
    return path;
}

// Descends one level per path entry and collects the index chosen at each: with reports 1, 3 and
// 5, the path "3" gives {1}. An empty path selects the first report.
QList<int> SelectionFor(const QList<Node>& reports, const QStringList& path, bool exact)
{
    QList<int> chosen;
    if (reports.isEmpty())
        return chosen;
    if (path.isEmpty())
        return {0};
    const QList<Node>* level = &reports;
    int i = 0;
    for (qsizetype depth = 0; depth < path.size();) {
        const qint64 target = path.at(depth).toLongLong();
        const Node& node = level->at(i);
        const QString text = node.text;
        const qint64 number = text.mid(1, text.indexOf(u')') - 1).toLongLong();
        if (number == target) {
            chosen << i;
            if (depth + 1 == path.size())
                return chosen;
            if (node.children.isEmpty()) {
                if (!exact)
                    return chosen;
                chosen.removeLast();
                ++depth;
                continue;
            }
            level = &node.children;
            i = 0;
            ++depth;
            continue;
        }
        // Without exact the search relies on the ascending order Build gives and stops at the
        // first number above the target, or at the last node: among 1, 3 and 5 a target of 2 ends
        // on 3.
        if (i + 1 < level->size() && (exact || target >= number)) {
            ++i;
            continue;
        }
        chosen << i;
        return chosen;
    }
    return chosen;
}

bool Generate(CDaoDatabase* db, Kind kind, int nNo, const QString& sSubNo, int* skipped)
{
    if (skipped)
        *skipped = 0;
    // The trailing "\" keeps neighbours apart: for "1" the prefix is "1\", which matches "1\3" but
    // not "12".
    const QString prefix = sSubNo.isEmpty() ? QString() : sSubNo + u'\\';
    const auto hasChildren = [&] {
        if (sSubNo.isEmpty())
            return DaoSelectLong(db, QStringLiteral("SELECT COUNT(*) FROM bbInfo7 WHERE nNo = ? AND sSubNo <> ''"),
                                 {nNo}) > 0;
        return DaoSelectLong(db,
                             QStringLiteral("SELECT COUNT(*) FROM bbInfo7 WHERE nNo = ? AND substr(sSubNo, 1, ?) = ?"),
                             {nNo, prefix.size(), prefix}) > 0;
    };
    QList<QPair<QString, QString>> levels; // (level, name)
    if (kind == Kind::Units) {
        QSet<qint64> seen;
        CDaoStatement st(db, QStringLiteral("SELECT KNO, NA FROM CKDW"));
        while (st.Step()) {
            // Units are compared by value, so "01" and "1" count as the same unit; the later one
            // is skipped and counted, as is a unit whose value is 0.
            const qint64 value = LevelValue(st.ColumnText(0).trimmed());
            if (value == 0 || seen.contains(value)) {
                if (skipped)
                    ++*skipped;
                continue;
            }
            seen.insert(value);
            levels.append({QString::number(value), st.ColumnText(1).trimmed()});
        }
    } else {
        const int count = kind == Kind::Months ? 12 : 4;
        const QString name = kind == Kind::Months ? QStringLiteral("月") : QStringLiteral("季");
        for (int i = 1; i <= count; ++i)
            levels.append({QString::number(i), name});
    }
    int longest = 0;
    for (const auto& level : levels)
        longest = qMax(longest, int(level.first.size()));
    if (kind == Kind::Units && levels.isEmpty())
        longest = 0;
    try {
        CDaoTransaction write(db, true);
        // Checked inside the transaction that inserts, and before anything is written, so both
        // refusals leave the catalogue unchanged.
        if (hasChildren()) {
            KvMessageBox(QStringLiteral("该表已有子表！"), MsgIcon::Error);
            return false;
        }
        // Below a report the unit level counts one character for the "\"
        // as well.
        const int separator = sSubNo.isEmpty() && kind != Kind::Units ? 0 : 1;
        // The longest new level decides for all: months below "1\12" need 4 + 1 + 2 = 7 of the 15
        // characters.
        if (sSubNo.size() + separator + longest > kSubNoWidth) {
            KvMessageBox(QStringLiteral("该表子表的长度不够！"), MsgIcon::Error);
            return false;
        }
        CDaoStatement insert(db, QStringLiteral("INSERT INTO bbInfo7 (nNo, sSubNo, sNa, srptNo) VALUES (?, ?, ?, '')"));
        for (const auto& level : levels) {
            insert.Bind({nNo, prefix + level.first, level.second});
            insert.Step();
            // The one prepared statement serves every level and must be reset before it is bound
            // again.
            insert.Reset();
        }
        write.Commit();
    } catch (const CDaoException& e) {
        KvMessageBox(e.message(), MsgIcon::Error);
        return false;
    }
    return true;
}

} // namespace ReportTree
