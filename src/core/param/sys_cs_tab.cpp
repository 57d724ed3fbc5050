/*
 * Runs parameterised SQL against the SysCsTab table; where Pick is used, a database argument wins
 * over the member one. Numeric reads build on each other: GetList takes its length from GetInt,
 * which clamps GetNumber, which parses the text from GetValue. Replacing means deleting and
 * inserting inside a transaction. Named-list entries share one group and item, so statements keyed
 * on that pair alone act on all of them.
 */
#include "core/param/sys_cs_tab.h"

#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_groups.h"

namespace {

const QString kSelectRow = QStringLiteral(
    "SELECT CS, CSN, rtrim(CSNA), rtrim(CSVAL) FROM SysCsTab WHERE CS = ? AND CSN = ?");

// The three-character position prefix of a named-list entry.
QString PositionPrefix(int i)
{
    // Pads to width three, so 7 gives "  7" and 12 gives " 12"; text order then equals numeric
    // order, and GetNamedList can cut exactly three characters.
    return QStringLiteral("%1").arg(i, 3, 10, QLatin1Char(' '));
}

// Opens a select of CS, CSN, CSNA and CSVAL, in that order, on a recordset
// of two numbers and two texts.
void OpenRows(KV_Dbset& rs, const QString& sql, const QVariantList& params)
{
    // An expression column goes by Expr plus 1000 and its position from 0, so the two rtrim
    // columns at positions 2 and 3 are Expr1002 and Expr1003.
    rs.SetNames({QStringLiteral("CS"), QStringLiteral("CSN")}, {},
                {QStringLiteral("Expr1002"), QStringLiteral("Expr1003")});
    rs.Open(sql, params);
}

// The row the recordset of OpenRows stands on.
void ReadRow(const KV_Dbset& rs, CSysCsTab* row)
{
    row->SetValues(rs.m_lValues[0], rs.m_lValues[1], rs.m_sValues[0], rs.m_sValues[1]);
}

// A named list holds at most kMaxNamedList entries; a longer one is refused
// before anything is written.
void CheckNamedListSize(const QStringList& values)
{
    // With 1000 entries the last index is 999; one more would need a four-character prefix,
    // breaking both the sort and the cut.
    if (values.size() > CSysCsTab::kMaxNamedList)
        throw CDaoException(QStringLiteral("列表最多只能保存 %1 项！").arg(CSysCsTab::kMaxNamedList));
}

} // namespace

CSysCsTab& CSysCsTab::operator=(const CSysCsTab& o)
{
    Cs = o.Cs;
    CsN = o.CsN;
    CsNa = o.CsNa;
    CsVal = o.CsVal;
    return *this;
}

DaoTableDef CSysCsTab::TableDef()
{
    DaoTableDef def;
    def.name = QStringLiteral("SysCsTab");
    def.fields = {DaoLong(QStringLiteral("CS")), DaoLong(QStringLiteral("CSN")),
                  DaoText(QStringLiteral("CSNA"), 200), DaoText(QStringLiteral("CSVAL"), 200)};
    def.indexes = {DaoIndexDef{QStringLiteral("SysCsTab"), {QStringLiteral("CS")}, false}};
    return def;
}

void CSysCsTab::ClearValues()
{
    SetValues(0, 0, QString(), QString());
}

void CSysCsTab::SetValues(long group, long item, const QString& caption, const QString& value)
{
    Cs = group;
    CsN = item;
    CsNa = caption;
    CsVal = value;
}

QString CSysCsTab::GetValue(long group, long item) const
{
    if (!m_db)
        return QString();
    return DaoSelectString(m_db, QStringLiteral("SELECT rtrim(CSVAL) FROM SysCsTab WHERE CS = ? AND CSN = ?"),
                           {qint64(group), qint64(item)});
}

double CSysCsTab::GetNumber(long group, long item) const
{
    const QString v = GetValue(group, item);
    if (v.isEmpty())
        return -1;
    return LeadingNumber(v);
}

// For " -3.5kg" start is 1, the scan stops at 5 and "-3.5" is converted. Exponents are not read,
// so "1e5" gives 1.
double CSysCsTab::LeadingNumber(QStringView v)
{
    const auto blank = [](char16_t c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); };
    const auto digit = [](char16_t c) { return c >= u'0' && c <= u'9'; };
    const qsizetype n = v.size();
    qsizetype i = 0;
    while (i < n && blank(v[i].unicode()))
        ++i;
    const qsizetype start = i;
    if (i < n && (v[i] == u'+' || v[i] == u'-'))
        ++i;
    const qsizetype whole = i;
    while (i < n && digit(v[i].unicode()))
        ++i;
    const bool wholeDigits = i > whole;
    if (i < n && v[i] == u'.') {
        const qsizetype fraction = ++i;
        while (i < n && digit(v[i].unicode()))
            ++i;
        if (!wholeDigits && i == fraction)
            return 0.0;
    } else if (!wholeDigits) {
        return 0.0;
    }
    return v.mid(start, i - start).toDouble();
}

int CSysCsTab::GetInt(long group, long item, int min, int max) const
{
    const double n = GetNumber(group, item);
    if (!(n >= min)) // also not a number
        return min;
    // The limit is checked before the cast because converting an out-of-range double to int is
    // undefined. Fractions are dropped: 2.9 gives 2.
    return n > max ? max : int(n);
}

int CSysCsTab::GetList(long group, QStringList& out) const
{
    out.clear();
    const int n = GetInt(SysCsGroup::ListLengths, group, 0, kMaxList);
    // A missing length row gives -1, clamped to 0, so the list is empty. A null m_db ends here
    // too, so the recordset below has a database.
    if (n <= 0)
        return 0;
    KV_Dbset rs(0, 0, 1, m_db);
    rs.m_sNames[0] = QStringLiteral("Expr1000");
    rs.Open(QStringLiteral("SELECT rtrim(CSVAL) FROM SysCsTab WHERE CS = ? ORDER BY CSN"), {qint64(group)});
    while (!rs.IsEOF() && out.size() < n) {
        out << rs.m_sValues[0];
        rs.MoveNext();
    }
    // Entries follow row order, not CSN values: with length 4 and rows 1 and 3, those fill
    // positions 0 and 1 and two fillers follow.
    while (out.size() < n)
        out << QStringLiteral("未定义");
    return n;
}

// The caption is not part of the condition, so this also removes every named-list entry stored
// under the pair.
void CSysCsTab::DeleteRow(long group, long item, CDaoDatabase* db) const
{
    CDaoDatabase* d = Pick(db);
    if (!d)
        return;
    d->Execute(QStringLiteral("DELETE FROM SysCsTab WHERE CS = ? AND CSN = ?"), {qint64(group), qint64(item)});
}

void CSysCsTab::InsertRow(const CSysCsTab& row, CDaoDatabase* db, int options) const
{
    CDaoDatabase* d = Pick(db);
    if (!d)
        return;
    d->Execute(QStringLiteral("INSERT INTO SysCsTab (CS, CSN, CSNA, CSVAL) VALUES (?, ?, ?, ?)"),
               {qint64(row.Cs), qint64(row.CsN), row.CsNa, row.CsVal}, options);
}

void CSysCsTab::ReplaceRow(const CSysCsTab& row, CDaoDatabase* db) const
{
    CDaoDatabase* d = Pick(db);
    if (!d)
        return;
    CDaoTransaction tr(d);
    DeleteRow(row.Cs, row.CsN, d);
    // dbFailOnError makes a rejected insert throw before Commit; without it the delete would be
    // committed with no new row.
    InsertRow(row, d, dbFailOnError);
    tr.Commit();
}

int CSysCsTab::SelectRow(long group, long item, CSysCsTab* out, CDaoDatabase* db) const
{
    // Cleared before the database check, so results -1 and 0 both leave zeros and empty texts in
    // out.
    out->ClearValues();
    CDaoDatabase* d = Pick(db);
    if (!d)
        return -1;
    KV_Dbset rs(2, 0, 2, d);
    OpenRows(rs, kSelectRow, {qint64(group), qint64(item)});
    if (rs.IsEOF())
        return 0;
    ReadRow(rs, out);
    return 1;
}

std::optional<QString> CSysCsTab::GetValueByName(long group, long item, const QString& caption,
                                                 CDaoDatabase* db) const
{
    CDaoDatabase* d = Pick(db);
    if (!d)
        return std::nullopt;
    return DaoSelectString(d,
                           QStringLiteral("SELECT rtrim(CSVAL) FROM SysCsTab WHERE CS = ? AND CSN = ? "
                                          "AND rtrim(CSNA) = rtrim(?)"),
                           {qint64(group), qint64(item), caption});
}

int CSysCsTab::SelectRows(long group, QList<CSysCsTab>* out, CDaoDatabase* db) const
{
    CDaoDatabase* d = Pick(db);
    if (!d)
        return -1;
    KV_Dbset rs(2, 0, 2, d);
    OpenRows(rs, QStringLiteral("SELECT CS, CSN, rtrim(CSNA), rtrim(CSVAL) FROM SysCsTab WHERE CS = ? ORDER BY CSN"),
             {qint64(group)});
    int n = 0;
    for (; !rs.IsEOF(); rs.MoveNext(), ++n) {
        CSysCsTab row;
        ReadRow(rs, &row);
        // The copy in the list carries no database, so later calls on it need one passed in or
        // set.
        out->append(row);
    }
    return n;
}

// Updates all rows of the pair; on a named list it would overwrite every entry, position prefix
// included.
void CSysCsTab::SetValue(long group, long item, const QString& value, CDaoDatabase* db) const
{
    CDaoDatabase* d = Pick(db);
    if (!d)
        return;
    d->Execute(QStringLiteral("UPDATE SysCsTab SET CSVAL = ? WHERE CS = ? AND CSN = ?"),
               {value, qint64(group), qint64(item)});
}

int CSysCsTab::GetNamedList(long group, long item, int list, QStringList& out, CDaoDatabase* db) const
{
    CDaoDatabase* d = Pick(db);
    if (!d)
        return -1;
    out.clear();
    KV_Dbset rs(0, 0, 1, d);
    rs.m_sNames[0] = QStringLiteral("CSVAL");
    // Byte order puts a blank before the digits, so "  9" comes before " 10". The column is not
    // trimmed, so trailing blanks of an entry survive.
    rs.Open(QStringLiteral("SELECT CSVAL FROM SysCsTab WHERE CS = ? AND CSN = ? AND rtrim(CSNA) = ? "
                           "ORDER BY CSVAL COLLATE BINARY"),
            {qint64(group), qint64(item), QString::number(list)});
    for (; !rs.IsEOF(); rs.MoveNext())
        out << rs.m_sValues[0].mid(3);
    return int(out.size());
}

// Positions start at 0 on each call and nothing is deleted first, so adding to a filled list would
// mix both orders. There is no fallback to the member database.
void CSysCsTab::InsertNamedList(long group, long item, int list, const QStringList& values,
                                CDaoDatabase* db) const
{
    if (!db)
        return;
    CheckNamedListSize(values);
    for (int i = 0; i < values.size(); ++i)
        db->Execute(QStringLiteral("INSERT INTO SysCsTab (CS, CSN, CSNA, CSVAL) VALUES (?, ?, ?, ?)"),
                    {qint64(group), qint64(item), QString::number(list), PositionPrefix(i) + values[i]});
}

void CSysCsTab::DeleteNamedList(long group, long item, int list, CDaoDatabase* db) const
{
    CDaoDatabase* d = Pick(db);
    if (!d)
        return;
    d->Execute(QStringLiteral("DELETE FROM SysCsTab WHERE CS = ? AND CSN = ? AND rtrim(CSNA) = ?"),
               {qint64(group), qint64(item), QString::number(list)});
}

void CSysCsTab::ReplaceNamedList(long group, long item, int list, const QStringList& values,
                                 CDaoDatabase* db) const
{
    if (!db)
        return;
    // Checked here as well as in InsertNamedList, so that an oversized list throws before the old
    // entries are deleted.
    CheckNamedListSize(values);
    CDaoTransaction tr(db);
    DeleteNamedList(group, item, list, db);
    InsertNamedList(group, item, list, values, db);
    tr.Commit();
}
