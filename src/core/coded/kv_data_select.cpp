// Reading coded records: selects, the tree listing, references and code
// lengths.

#include "core/coded/kv_data.h"

#include "core/app/message_sink.h"
#include "core/coded/code_condition.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_schema.h"
#include "core/db/kv_dbset.h"
#include "core/db/sql_text_functions.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace {

// The names of the given text columns (positions among the texts).
QStringList TextNames(const SchemaInfo& info, const QList<int>& texts)
{
    QStringList names;
    names.reserve(texts.size());
    for (int i : texts)
        names << info.names[info.TextColumn(i)];
    return names;
}

// Opens the select; a failing select is shown to the user as error number
// errorNumber with the engine's failure in words (never the statement), and
// gives false.
bool OpenSelect(KV_Dbset& rs, const QString& sql, const QVariantList& params, int errorNumber)
{
    // Only CDaoException is handled here. Callers take false as an empty result, so the user's
    // message is what tells a failure from no rows.
    try {
        rs.Open(sql, params);
    } catch (const CDaoException& e) {
        KvMessageBox(QStringLiteral("错误%1：\n").arg(errorNumber) + e.message(), MsgIcon::Error);
        return false;
    }
    return true;
}

// OpenSelect with the recordset's columns named after the schema.
bool OpenRecords(KV_Dbset& rs, const SchemaInfo& info, const QString& sql, const QVariantList& params,
                 int errorNumber)
{
    // The names are cut in schema order: the longs, the doubles behind them, then the texts.
    rs.SetNames(info.names.mid(0, info.longCount), info.names.mid(info.longCount, info.doubleCount),
                info.names.mid(info.longCount + info.doubleCount, info.textCount));
    return OpenSelect(rs, sql, params, errorNumber);
}

// The selects of count codes, each "Select <its place> As At<tail>",
// joined without anything to sort or keep aside. A bill's save asks the
// same shape each time: the text is built once per tail and count.
QString UnionOfCodeSelects(const QString& tail, qsizetype count)
{
    // One cache per thread needs no lock.
    thread_local QHash<QString, QString> built;
    // The count holds digits only, so the first bar ends it and two different pairs of count and
    // tail cannot share a key.
    const QString key = QString::number(count) + QLatin1Char('|') + tail;
    if (const auto it = built.constFind(key); it != built.cend())
        return *it;
    QStringList selects;
    selects.reserve(count);
    // The number is filled in before the tail is joined on, so a percent sign within a column or
    // table name is not taken for a placeholder.
    for (qsizetype i = 0; i < count; ++i)
        selects << QStringLiteral("Select %1 As At").arg(i) + tail;
    // The cache is emptied whole at 64 texts, which bounds its size; a text dropped here is simply
    // built again when next asked for.
    if (built.size() >= 64)
        built.clear();
    return *built.insert(key, selects.join(QStringLiteral(" Union All ")));
}

} // namespace

// Reads as many values as this record holds, so the recordset must have been made with at least
// the same counts. Extra values are not columns and stay as they are.
void CKvData::LoadRow(const KV_Dbset& rs)
{
    for (int i = 0; i < LongCount(); ++i)
        m_lValues[i] = rs.m_lValues[size_t(i)];
    for (int i = 0; i < DoubleCount(); ++i)
        m_dValues[i] = rs.m_dValues[size_t(i)];
    for (int i = 0; i < TextCount(); ++i)
        m_sValues[i] = rs.m_sValues[size_t(i)];
}

QString CKvData::SelectText(const SchemaInfo& info, const QString& where, const QString& orderBy) const
{
    // An empty where or orderBy leaves just a blank behind; a given one must bring its own
    // keyword.
    return QStringLiteral("Select ") + info.selectList + QStringLiteral(" From ") + DaoQuoteName(info.table)
           + QLatin1Char(' ') + where + QLatin1Char(' ') + orderBy;
}

int CKvData::Select(CDaoDatabase* db, int whereMode, bool bOrder)
{
    const SchemaInfo info = GetSchemaInfo();
    // Tested here because BuildWhere would raise an exception for such a code, while this method
    // answers 0.
    if (info.HasCode() && !KvIsSafeCode(m_sValues[info.codeIndex], info.separator))
        return 0;
    QVariantList params;
    const QString where = BuildWhere(info, whereMode, &params);
    const QString sql = SelectText(info, where, bOrder ? BuildOrderBy(info, whereMode) : QString());
    KV_Dbset rs(info.longCount, info.doubleCount, info.textCount, db);
    if (!OpenRecords(rs, info, sql, params, 1))
        return 0;
    if (rs.IsEOF())
        return 0;
    // The first row is copied before MoveLast puts the recordset on the last one; in the other
    // order the record would take the last row's values.
    LoadRow(rs);
    rs.MoveLast();
    const int count = rs.GetRecordCount();
    rs.Close();
    return count;
}

int CKvData::Count(CDaoDatabase* db, int whereMode) const
{
    const SchemaInfo info = GetSchemaInfo();
    if (info.HasCode() && !KvIsSafeCode(m_sValues[info.codeIndex], info.separator))
        return 0;
    QVariantList params;
    const QString where = BuildWhere(info, whereMode, &params);
    KV_Dbset rs(1, 0, 0, db);
    rs.SetNames({QStringLiteral("Rows")}, {}, {});
    if (!OpenSelect(rs, QStringLiteral("Select Count(*) As Rows From ") + DaoQuoteName(info.table) + QLatin1Char(' ')
                            + where,
                    params, 1))
        return 0;
    // The count itself is one row even when nothing matches, so the end of the set is just a
    // guard.
    return rs.IsEOF() ? 0 : int(rs.m_lValues[0]);
}

int CKvData::SelectAll(CDaoDatabase* db, CKvDataArray* out, int whereMode, const QString& where,
                       const QString& orderBy, const QVariantList& whereParams)
{
    const SchemaInfo info = GetSchemaInfo();
    QVariantList params;
    QString w;
    // A caller's condition replaces the built one together with its values, and the record's code
    // is then not checked. whereParams without a where is ignored.
    if (!where.isEmpty()) {
        w = where;
        params = whereParams;
    } else {
        if (info.HasCode() && !KvIsSafeCode(Code(), info.separator))
            return 0;
        w = BuildWhere(info, whereMode, &params);
    }
    // The built order still depends on whereMode and the record's code, even when the caller
    // supplies the condition.
    const QString sql = SelectText(info, w, orderBy.isEmpty() ? BuildOrderBy(info, whereMode) : orderBy);
    KV_Dbset rs(info.longCount, info.doubleCount, info.textCount, db);
    if (!OpenRecords(rs, info, sql, params, 2))
        return 0;
    int count = 0;
    while (!rs.IsEOF()) {
        LoadRow(rs);
        // The row is stored as a plain CKvData, whatever this record's class. The list is appended
        // to, not cleared.
        out->append(CKvData(*this));
        ++count;
        try {
            rs.MoveNext();
        } catch (const CDaoException&) {
            KvMessageBox(QStringLiteral("移动记录指针出错！"), MsgIcon::Error);
            // The rows read so far stay in out and in the returned count.
            break;
        }
    }
    return count;
}

QList<QStringList> CKvData::SelectTexts(CDaoDatabase* db, int whereMode, const QList<int>& texts) const
{
    QList<QStringList> out;
    const SchemaInfo info = GetSchemaInfo();
    if (info.HasCode() && !KvIsSafeCode(Code(), info.separator))
        return out;
    QVariantList params;
    const QString where = BuildWhere(info, whereMode, &params);
    const QStringList names = TextNames(info, texts);
    const QString sql = QStringLiteral("Select ") + DaoQuoteNames(names) + QStringLiteral(" From ")
                        + DaoQuoteName(info.table) + QLatin1Char(' ') + where;
    KV_Dbset rs(0, 0, int(names.size()), db);
    rs.SetNames({}, {}, names);
    if (!OpenSelect(rs, sql, params, 2))
        return out;
    try {
        // A failure while moving on ends the loop with a message, and the rows gathered before it
        // are still returned.
        for (; !rs.IsEOF(); rs.MoveNext())
            out.append(QStringList(rs.m_sValues.begin(), rs.m_sValues.end()));
    } catch (const CDaoException&) {
        KvMessageBox(QStringLiteral("移动记录指针出错！"), MsgIcon::Error);
    }
    return out;
}

QHash<QString, QStringList> CKvData::SelectTextsOfCodes(CDaoDatabase* db, const QStringList& codes,
                                                        const QList<int>& texts) const
{
    QHash<QString, QStringList> found;
    const SchemaInfo info = GetSchemaInfo();
    if (!info.HasCode())
        return found;
    // Looking up by code alone could find rows that differ in another key, so a record with
    // further keys gets no answer here.
    for (int col = 0; col < info.ColumnCount(); ++col)
        if (info.keyFlags[col] && col != info.TextColumn(info.codeIndex))
            return found;
    // The codes without repeats, in the order first given. A code's position in this list is what
    // ties a row back to it.
    QStringList asked;
    QSet<QString> seen;
    for (const QString& code : codes)
        if (KvIsSafeCode(code, info.separator) && !seen.contains(code)) {
            seen.insert(code);
            asked << code;
        }
    if (asked.isEmpty())
        return found;
    const QStringList names = TextNames(info, texts);
    // With no texts asked for there is no comma either, and a found code gets an empty list, so
    // its presence still tells that one row has it.
    const QString columns = names.isEmpty() ? QString() : QLatin1Char(',') + DaoQuoteNames(names);
    const QString from = QStringLiteral(" From ") + DaoQuoteName(info.table) + QStringLiteral(" Where ")
                         + DaoQuoteName(info.CodeName()) + QStringLiteral(" = ?");
    // Per asked code, the rows its select gave and the first one's texts.
    std::vector<int> rows(size_t(asked.size()), 0);
    std::vector<QStringList> first(size_t(asked.size()));
    // A bill's codes go at once; a longer list in parts of this many (the
    // engine joins at most 500 selects in one).
    constexpr qsizetype kPart = 200;
    try {
        for (qsizetype start = 0; start < asked.size(); start += kPart) {
            // mid stops at the end of the list: 450 codes go in parts of 200, 200 and 50.
            const QStringList part = asked.mid(start, kPart);
            // The code's own select for each code, numbered by its place,
            // joined without anything to sort or keep aside: the engine
            // seeks each code as a select of it alone does.
            KV_Dbset rs(1, 0, int(names.size()), db);
            rs.SetNames({QStringLiteral("At")}, {}, names);
            rs.Open(UnionOfCodeSelects(columns + from, part.size()), QVariantList(part.cbegin(), part.cend()));
            for (; !rs.IsEOF(); rs.MoveNext()) {
                // The selects number their codes from 0 within the part, so place 5 of the part
                // starting at 200 is asked[205].
                const size_t at = size_t(start + rs.m_lValues[0]);
                // Later rows of the same code raise the count without replacing the texts; the
                // count is what excludes the code below.
                if (++rows[at] == 1)
                    first[at] = QStringList(rs.m_sValues.begin(), rs.m_sValues.end());
            }
        }
    } catch (const CDaoException&) {
        // found is still empty here because it is filled after the last part, so a failure in a
        // later part also gives up the earlier ones.
        return found;
    }
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i] == 1)
            found.insert(asked[qsizetype(i)], first[i]);
    return found;
}

int CKvData::CountWithCode(CDaoDatabase* db, const QString& code, int whereMode) const
{
    // Select loads the first row it finds into its record, so it runs on a copy that is thrown
    // away.
    std::unique_ptr<CKvData> probe = Twin();
    probe->SetCode(code);
    return probe->Select(db, whereMode, false);
}

bool CKvData::IsReferenced(CDaoDatabase* db) const
{
    QList<CKvReference> refs;
    GetReferenceTables(&refs);
    for (const CKvReference& ref : refs) {
        // ref.where follows the table name directly and must therefore start with its own keyword.
        // The first table with a match ends the search.
        const QString sql = QStringLiteral("Select Count(*) From ") + DaoQuoteName(ref.table) + QLatin1Char(' ')
                            + ref.where;
        if (DaoSelectLong(db, sql, ref.params) > 0)
            return true;
    }
    return false;
}

void CKvData::LoadSubtree(CDaoDatabase* db, CKvDataArray* out) const
{
    const SchemaInfo info = GetSchemaInfo();
    // What follows runs only for tables the single query cannot serve. The recursion takes the
    // same way, as that choice depends on the schema alone.
    if (LoadSubtreeAtOnce(db, info, out))
        return;
    CKvDataArray children;
    // SelectAll overwrites its record, so a copy does the reading and this record keeps the code
    // used for the indent.
    Twin()->SelectAll(db, &children, kvWhereChildren);
    const QString indent(2 * KvCodeDepth(Code(), info.separator), QLatin1Char(' '));
    for (const CKvData& child : children) {
        // The indent goes into a copy. The child itself passes its values on with the name as
        // stored.
        CKvData row(child);
        if (info.nameIndex >= 0)
            row.m_sValues[info.nameIndex] = indent + row.m_sValues[info.nameIndex];
        out->append(row);
        // A child from the list is a plain CKvData without a schema; its values move into a record
        // of the right class, which also carries the child's other keys down as conditions for the
        // next level.
        std::unique_ptr<CKvData> node = Twin();
        node->CopyValues(child);
        node->LoadSubtree(db, out);
    }
}

bool CKvData::LoadSubtreeAtOnce(CDaoDatabase* db, const SchemaInfo& info, CKvDataArray* out) const
{
    // One range query for the whole subtree, put in tree order here. Only
    // for a table whose one key is a code with a separator: other keys
    // would select each level by its parent's values.
    if (!info.HasCode() || info.separator.isEmpty())
        return false;
    for (int col = 0; col < info.ColumnCount(); ++col)
        if (info.keyFlags[col] && col != info.longCount + info.doubleCount + info.codeIndex)
            return false;
    const QString top = Code();
    // True means the listing is settled, here with no rows; false would send LoadSubtree into the
    // level-by-level reading with the same code.
    if (!KvIsSafeCode(top, info.separator))
        return true;
    CKvDataArray rows;
    // A failing select has already been shown and leaves rows empty, which ends as an empty
    // listing.
    Twin()->SelectAll(db, &rows, kvWhereSubtree, QString(), QStringLiteral("Order By ") + DaoQuoteName(info.CodeName()));

    // Children by their parent's code; the level column, where there is one,
    // must agree with the code's depth, as the level-by-level reading asks.
    const QString& sep = info.separator;
    // The root has depth 0, so its direct children get no indent.
    const int topDepth = top.isEmpty() ? 0 : KvCodeDepth(top, sep);
    QHash<QString, QList<int>> children;
    for (int i = 0; i < rows.size(); ++i) {
        const QString code = rows[i].m_sValues[info.codeIndex];
        if (code.isEmpty() || code == top)
            continue;
        // The parent is what stands before the last separator: 01-02-3 is filed under 01-02, and a
        // code without a separator under the empty root code.
        const qsizetype cut = code.lastIndexOf(sep);
        const QString parent = cut < 0 ? QString() : code.left(cut);
        if (cut == 0 || (cut > 0 && cut + sep.size() >= code.size()))
            continue; // an empty segment: no level-by-level reading finds it
        // A row left out here takes its branch with it, because the walk below reaches a row only
        // through its listed parent. The same holds for a code whose parent row does not exist.
        if (info.HasLevel() && rows[i].m_lValues[info.levelIndex] != KvCodeDepth(code, sep))
            continue;
        children[parent].append(i);
    }
    // Siblings in the order of the number in their own segment, then by code.
    for (QList<int>& list : children) {
        std::stable_sort(list.begin(), list.end(), [&](int a, int b) {
            const QString& ca = rows[a].m_sValues[info.codeIndex];
            const QString& cb = rows[b].m_sValues[info.codeIndex];
            // Without a separator lastIndexOf gives -1; with a separator of one character mid then
            // starts at 0 and the whole top-level code is read as the number.
            const double va = SqlText::Val(ca.mid(ca.lastIndexOf(sep) + sep.size()));
            const double vb = SqlText::Val(cb.mid(cb.lastIndexOf(sep) + sep.size()));
            // Compared as numbers, 01-2 comes before 01-10. Codes of equal value, such as 01-2 and
            // 01-02, fall through to the comparison as text.
            if (va != vb)
                return va < vb;
            return ca.compare(cb, Qt::CaseInsensitive) < 0;
        });
    }
    // Depth first, with an explicit stack.
    std::vector<std::pair<QString, int>> stack{{top, 0}};
    // Each entry is a code and the position of its next child to visit. A code is longer than its
    // parent's, so the walk cannot come back to a code it is inside and must end.
    while (!stack.empty()) {
        // These names refer into the vector. The emplace_back below may move its contents, so they
        // must not be used after it.
        auto& [parent, next] = stack.back();
        const auto it = children.constFind(parent);
        // A leaf, or a code whose children are all done: going back one entry continues with its
        // next sibling.
        if (it == children.constEnd() || next >= it->size()) {
            stack.pop_back();
            continue;
        }
        const int i = (*it)[next++];
        CKvData row(rows[i]);
        // The stack holds one entry while the record's direct children are visited, so they get
        // the depth of the record itself: under 01, of depth 1, the row 01-2 is indented by 2
        // blanks.
        const int depth = topDepth + int(stack.size()) - 1;
        if (info.nameIndex >= 0)
            row.m_sValues[info.nameIndex] = QString(2 * depth, QLatin1Char(' ')) + row.m_sValues[info.nameIndex];
        out->append(row);
        // Pushing the row just listed makes its descendants follow before its next sibling.
        stack.emplace_back(row.m_sValues[info.codeIndex], 0);
    }
    return true;
}

int CKvData::GetMaxCodeLength(CDaoDatabase* db) const
{
    const SchemaInfo info = GetSchemaInfo();
    if (!info.HasCode())
        return 0;
    QVariantList params;
    // An unsafe code raises CDaoException here, unlike in Select, which returns 0.
    const QString where = BuildWhere(info, kvWhereSubtree, &params);
    const QString sql = QStringLiteral("Select Max(length(rtrim(%1))) From %2 ")
                            .arg(DaoQuoteName(info.CodeName()), DaoQuoteName(info.table))
                        + where;
    return int(DaoSelectLong(db, sql, params));
}

void CKvData::GetNextChildCode(QString* out, CDaoDatabase* db) const
{
    // Cleared first so that a class without a code column gives empty text, not what the caller
    // had in it.
    out->clear();
    const SchemaInfo info = GetSchemaInfo();
    if (!info.HasCode())
        return;
    const QString code = Code();
    // The position where a child's own segment begins: for 01 with separator - it is 4, so 01-7
    // gives 7.
    const int start = code.isEmpty() ? 1 : int(code.size() + info.separator.size()) + 1;
    QVariantList params;
    const QString where = BuildWhere(info, kvWhereChildren, &params);
    const QString sql = QStringLiteral("Select iif(Count(*) > 0, Max(Val(substr(trim(%1), %2))), 0) From %3 ")
                            .arg(DaoQuoteName(info.CodeName()))
                            .arg(start)
                            .arg(DaoQuoteName(info.table))
                        + where;
    // One more than the highest number in use, so gaps are not filled: after 01-1 and 01-7 comes
    // 01-8. Without children the query gives 0 and the first is 01-1. The number gets no leading
    // zeros, even after 01-07.
    const long next = DaoSelectLong(db, sql, params) + 1;
    *out = code.isEmpty() ? QString::number(next) : code + info.separator + QString::number(next);
}
