/*
 * Reads and writes the dated sale prices and stock limits of items, two tables with the same key
 * columns and a kind argument that picks between them. The reads funnel into ReadRows, which
 * builds its column list from the kind and, for prices, from the configured number of price kinds.
 * Writing takes two steps: InsertSetting or DeleteSetting changes the rows, then UpdateInUse moves
 * the in-use mark to the latest date. Until that second step runs, a new row is not seen by reads
 * of the settings in use.
 */
#include "inventory/catalogue/price_limit.h"

#include "core/coded/code_condition.h"
#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "core/text/number_format.h"
#include "core/text/number_text.h"
#include "inventory/catalogue/ch_subt.h"
#include "inventory/catalogue/inventory_tables.h"

#include <algorithm>

namespace {

const QString kInUse = QStringLiteral("在使用");
const QString kNotInUse = QStringLiteral("未使用");

// A kind other than kStockLimits falls to the price table, here and in the other tests on kind.
QString Table(int kind)
{
    return kind == kStockLimits ? QStringLiteral("GdNum") : QStringLiteral("GdPrice");
}

// The value columns of a kind that are read: the two limits, or the prices
// of the configured kinds.
QStringList ValueColumns(int kind, CDaoDatabase* db)
{
    if (kind == kStockLimits)
        return {QStringLiteral("NU0"), QStringLiteral("NU1")};
    // With no price kinds configured the list stays empty, and ReadRows has to cope with that.
    QStringList columns;
    for (int i = 0, n = CPriceLimit::PriceKindCount(db); i < n; ++i)
        columns << QStringLiteral("NT%1").arg(i);
    return columns;
}

// Reads the settings of a select over the kind's table; decorated records
// get their state and item text.
int ReadRows(int kind, const QString& where, const QVariantList& params, const QString& orderBy, bool decorated,
             QList<CPriceLimit>* out, CDaoDatabase* db)
{
    // Rows are appended to out, so a caller that needs just its own rows must pass an empty list
    // or remember the old size.
    const QStringList values = ValueColumns(kind, db);
    int notes = 0;
    if (decorated) {
        QStringList captions;
        // The caption count is capped at kNotes so that GetItemText does not ask for notes beyond
        // those a node has.
        notes = std::min(CSysCsTab(db).GetList(SysCsGroup::ItemCaptions, captions), CChSubt::kNotes);
    }
    KV_Dbset rs(0, int(values.size()), 3, db);
    rs.SetNames({}, values, {QStringLiteral("KNO"), QStringLiteral("T"), QStringLiteral("BISUSING")});
    // The comma belongs to the optional part: without value columns the select must end at
    // BISUSING, or the SQL would have a stray comma.
    const QString select = values.isEmpty() ? QString() : QLatin1Char(',') + values.join(QLatin1Char(','));
    rs.Open(QStringLiteral("Select KNO, T, BISUSING%1 From %2 %3 %4").arg(select, Table(kind), where, orderBy),
            params);
    int count = 0;
    for (; !rs.IsEOF(); rs.MoveNext(), ++count) {
        CPriceLimit r;
        r.m_sKNo = rs.m_sValues[0];
        r.m_sT = rs.m_sValues[1];
        r.m_nIsUsing = TextToInt(rs.m_sValues[2]);
        r.m_dValues = QList<double>(rs.m_dValues.begin(), rs.m_dValues.end());
        if (decorated) {
            r.m_sState = r.m_nIsUsing == 1 ? kInUse : kNotInUse;
            // Looks the item up in the catalogue once per row, which is why plain reads leave
            // decorated off.
            r.m_sItemText = CPriceLimit::GetItemText(r.m_sKNo, notes, db);
        }
        out->append(r);
    }
    return count;
}

int ReadSelection(int kind, const QString& code, bool inUse, bool allDates, QList<CPriceLimit>* out,
                  CDaoDatabase* db)
{
    // An item with allDates ignores inUse and gets its whole history. For a class, an unknown code
    // or an empty one, allDates has no effect and inUse alone decides between the settings in use
    // and nothing.
    if (allDates && CPriceLimit::IsGoods(code, db) != 0)
        return ReadRows(kind, QStringLiteral("Where KNO = ?"), {code}, QStringLiteral("Order By T"), true, out, db);
    if (!inUse)
        return 0;
    QString where = QStringLiteral("Where BISUSING = '1'");
    QVariantList params;
    if (!code.isEmpty())
        where += QStringLiteral(" And ") + KvSubtreeCondition(QStringLiteral("KNO"), code, QStringLiteral("-"), &params);
    return ReadRows(kind, where, params, QStringLiteral("Order By KNO, T"), true, out, db);
}

} // namespace

int CPriceLimit::ReadLimits(const QString& code, bool inUse, bool allDates, QList<CPriceLimit>* out,
                            CDaoDatabase* db)
{
    return ReadSelection(kStockLimits, code, inUse, allDates, out, db);
}

int CPriceLimit::ReadPrices(const QString& code, bool inUse, bool allDates, QList<CPriceLimit>* out,
                            CDaoDatabase* db)
{
    return ReadSelection(kSalePrices, code, inUse, allDates, out, db);
}

int CPriceLimit::ReadItemSettings(int kind, const QString& item, QList<CPriceLimit>* out, CDaoDatabase* db)
{
    // Remembers where the new rows begin, so that the loop below puts the caller's code on these
    // rows and leaves earlier entries of out alone.
    const qsizetype first = out->size();
    const int count = ReadRows(kind, QStringLiteral("Where KNO = ?"), {item}, QStringLiteral("Order By T"), false,
                               out, db);
    for (qsizetype i = first; i < out->size(); ++i)
        (*out)[i].m_sKNo = item;
    return count;
}

void CPriceLimit::ReadSetting(int kind, const QString& item, const QString& date, CPriceLimit* out,
                              CDaoDatabase* db)
{
    // The values are sized for the kind before the lookup, so a caller can index them even when no
    // setting exists. An empty m_sT afterwards is the sign that none was found.
    out->m_dValues = QList<double>(ValueColumns(kind, db).size(), 0.0);
    out->m_sT.clear();
    QList<CPriceLimit> rows;
    if (ReadRows(kind, QStringLiteral("Where KNO = ? And T = ?"), {item, date}, QString(), false, &rows, db) == 0)
        return;
    out->m_sKNo = item;
    out->m_sT = date;
    out->m_nIsUsing = rows.first().m_nIsUsing;
    out->m_dValues = rows.first().m_dValues;
}

void CPriceLimit::InsertSetting(int kind, const QString& item, const QString& date, const CPriceLimit& values,
                                CDaoDatabase* db)
{
    // A value list shorter than the column count is filled up with 0 instead of being read past
    // its end.
    auto value = [&](int i) { return i < values.m_dValues.size() ? values.m_dValues[i] : 0.0; };
    CDaoTransaction tr(db);
    // The table has no unique key, so the old row of the same date must go first or the date would
    // be stored twice.
    DeleteSetting(kind, item, date, db);
    if (kind == kStockLimits) {
        db->Execute(QStringLiteral("Insert Into GdNum (KNO, T, NU0, NU1, BISUSING) Values (?, ?, ?, ?, '0')"),
                    {item, date, value(0), value(1)});
    } else {
        const int n = PriceKindCount(db);
        QVariantList params{item, date};
        QStringList columns;
        // All ten price columns are written whatever the configuration: with 3 kinds, NT0 to NT2
        // come from values and NT3 to NT9 are set to 0.
        for (int i = 0; i < InventoryTables::kValueColumns; ++i) {
            columns << QStringLiteral("NT%1").arg(i);
            params << (i < n ? value(i) : 0.0);
        }
        // Ten columns give ten repeated marks, which with the two for item and date match the
        // twelve parameters. BISUSING is a literal and takes none.
        db->Execute(QStringLiteral("Insert Into GdPrice (KNO, T, BISUSING, %1) Values (?, ?, '0'%2)")
                        .arg(columns.join(QLatin1Char(',')), QStringLiteral(", ?").repeated(columns.size())),
                    params);
    }
    tr.Commit();
}

bool CPriceLimit::DeleteSetting(int kind, const QString& item, const QString& date, CDaoDatabase* db)
{
    db->Execute(QStringLiteral("Delete From %1 Where KNO = ? And T = ?").arg(Table(kind)), {item, date});
    return true;
}

void CPriceLimit::UpdateInUse(int kind, const QString& item, CDaoDatabase* db)
{
    const QString table = Table(kind);
    CDaoTransaction tr(db);
    KV_Dbset rs(1, 0, 1, db);
    rs.SetNames({QStringLiteral("Expr1000")}, {}, {QStringLiteral("Expr1001")});
    rs.Open(QStringLiteral("Select Count(*), Max(T) From %1 Where KNO = ?").arg(table), {item});
    // Max(T) compares text. That finds the latest date because yyyymmdd sorts by time: "20240115"
    // comes after "20231231".
    const int count = rs.IsEOF() ? 0 : rs.m_lValues[0];
    const QString latest = rs.IsEOF() ? QString() : rs.m_sValues[0];
    rs.Close();
    // An item whose last setting was deleted has nothing to mark, and nothing has been changed
    // yet, so no commit is needed.
    if (count == 0)
        return;
    // The old mark must be cleared before the new one is set. In the other order this statement
    // would also clear the row just marked.
    db->Execute(QStringLiteral("Update %1 Set BISUSING = '0' Where KNO = ? And BISUSING = '1'").arg(table), {item});
    db->Execute(QStringLiteral("Update %1 Set BISUSING = '1' Where KNO = ? And T = ?").arg(table), {item, latest});
    tr.Commit();
}

int CPriceLimit::IsGoods(const QString& code, CDaoDatabase* db)
{
    if (code.isEmpty())
        return 0;
    return TextToInt(DaoSelectString(db, QStringLiteral("Select ISGOODS From CH Where KNO = ?"), {code}));
}

QString CPriceLimit::GetItemText(const QString& item, int notes, CDaoDatabase* db)
{
    // The separators are added for an unknown code as well: with 2 notes, name "A" and notes "x"
    // and "y" give "A x y", while a missing code gives two blanks.
    CChSubt node(item);
    const bool found = node.Select(db, kvWhereSelf, false) > 0;
    QString text = found ? node.Name() : QString();
    for (int i = 0; i < notes; ++i)
        text += QLatin1Char(' ') + (found ? node.Text(CChSubt::kFirstNote + i) : QString());
    return text;
}

int CPriceLimit::PriceKindCount(CDaoDatabase* db)
{
    // The upper bound matches the NT columns of GdPrice, so a column name built from a smaller
    // index exists in the table.
    return CSysCsTab(db).GetInt(SysCsGroup::ListLengths, SysCsGroup::SalePriceKinds, 0, InventoryTables::kValueColumns);
}
