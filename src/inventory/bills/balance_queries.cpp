/*
 * Computes inventory balances and turnover by summing the lines of P3, where F is 1 for receipts
 * and -1 for issues. The classified query reads the catalogue nodes first, then lays the sums per
 * code over them and appends codes the catalogue lacks. The dated query starts with the opening
 * row and carries the balance from row to row. Both build their line conditions with
 * BuildLineFilter and derive unit prices from summed quantities and amounts. Rows with an empty YW
 * count as opening whatever their date, so the dated query's period sums exclude them.
 */
#include "inventory/bills/balance_queries.h"

#include "core/coded/code_condition.h"
#include "core/coded/schema_info.h"
#include "core/db/dao_schema.h"
#include "core/db/kv_dbset.h"
#include "inventory/bills/classified_sums.h"
#include "inventory/catalogue/ch_subt.h"

#include <QHash>

#include <algorithm>
#include <cmath>

namespace BalanceQueries {

namespace {

// Sums of doubles can leave tiny residues; below this size they neither serve as a divisor nor
// produce an opening row.
constexpr double kZero = 0.000001;
const QString kSeparator = QStringLiteral("-");

// The opening, carried-forward and bill rows before the start date.
const QString kBeforeStart = QStringLiteral("(PT < ? Or ifnull(YW, '') = '')");
const QString kInRange = QStringLiteral("(PT >= ? And ifnull(YW, '') <> '')");

QString Where(const QString& condition, const QString& filter)
{
    return filter.isEmpty() ? condition : condition + QStringLiteral(" And ") + filter;
}

// Sets the unit price of each triple from its quantity and amount.
template <size_t N>
void SetUnitPrices(std::array<double, N>& v)
{
    // Steps over whole triples: with N = 15, i takes 0, 3, 6, 9 and 12. The price slot is
    // overwritten, so quantities and amounts must be filled in first.
    for (size_t i = 0; i + 2 < N; i += 3)
        v[i + 1] = UnitPrice(v[i], v[i + 2]);
}

// The catalogue's nodes of a classified table, reading only the columns it
// shows: their codes, and their names, costs, tax rates and first notes
// appended to nodes.
QStringList ReadCatalogueNodes(CDaoDatabase* db, const QString& code, bool goodsMode, int notes,
                               QList<ClassifiedNode>* nodes)
{
    const CChSubt start(code);
    const SchemaInfo info = start.GetSchemaInfo();
    const int mode = goodsMode ? kvWhereSubtree : kvWhereChildren;
    QVariantList params;
    const QString where = start.BuildWhere(info, mode, &params);
    // The qualified call picks the base class's ordering for the lower-level list, bypassing any
    // override in CChSubt.
    const QString order =
        goodsMode ? start.BuildOrderBy(info, mode) : start.CKvData::BuildOrderBy(info, mode);
    auto text = [&info](int i) { return info.names[info.TextColumn(i)]; };
    auto number = [&info](int i) { return info.names[info.DoubleColumn(i)]; };
    // The positions matter below: t[0] is the code, t[1] the name, t[2] the goods flag, and the
    // notes start at t[3].
    QStringList texts{text(CChSubt::kCode), text(CChSubt::kName), text(CChSubt::kIsGoods)};
    for (int n = 0; n < notes; ++n)
        texts << text(CChSubt::kFirstNote + n);
    const QStringList doubles{number(CChSubt::kReferenceCost), number(CChSubt::kTaxRate)};
    KV_Dbset rs(0, int(doubles.size()), int(texts.size()), db);
    rs.SetNames({}, doubles, texts);
    rs.Open(QStringLiteral("Select %1 From %2 %3 %4")
                .arg(DaoQuoteNames(doubles + texts), DaoQuoteName(info.table), where, order),
            params);
    QStringList codes;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const std::vector<QString>& t = rs.m_sValues;
        // Goods mode lists the items only, and never the class asked for.
        if (goodsMode && ((!code.isEmpty() && t[0] == code) || t[2] != QLatin1String("1")))
            continue;
        ClassifiedNode node;
        node.name = t[1];
        node.referenceCost = rs.m_dValues[0];
        node.taxRate = rs.m_dValues[1];
        for (int n = 0; n < notes; ++n)
            node.notes << t[size_t(3 + n)];
        // One code per appended node, so the returned list runs parallel to nodes when that list
        // was empty at the start.
        codes << t[0];
        nodes->append(node);
    }
    return codes;
}

} // namespace

double UnitPrice(double quantity, double amount)
{
    // A quantity near zero gives price 0 instead of a huge or infinite one: quantity 0 with amount
    // 50 yields 0, quantity 4 with amount 50 yields 12.5.
    return std::fabs(quantity) > kZero ? amount / quantity : 0.0;
}

// Each condition is added together with its value, so the placeholders and params keep the same
// order. Type 1 and warehouse "02" give "YW = ? And CNO = ?" with "1" and "02" appended. Callers
// put the values of their own leading conditions into params first.
QString BuildLineFilter(const BalanceQuery& q, QVariantList* params)
{
    QStringList parts;
    if (q.type >= 0) {
        parts << QStringLiteral("YW = ?");
        params->append(QString::number(q.type));
    }
    if (!q.warehouse.isEmpty()) {
        parts << QStringLiteral("CNO = ?");
        params->append(q.warehouse);
    }
    if (!q.item.isEmpty())
        parts << KvSubtreeCondition(QStringLiteral("KNO"), q.item, kSeparator, params);
    // With type -1 the party is ignored as well, not just for types above 3.
    if (!q.party.isEmpty() && q.type >= 0 && q.type <= 3)
        parts << KvSubtreeCondition(QStringLiteral("FNO"), q.party, kSeparator, params);
    return parts.join(QStringLiteral(" And "));
}

int QueryClassifiedBalances(CDaoDatabase* db, const BalanceQuery& q, bool removeEmpty, bool goodsMode,
                            QList<ClassifiedBalanceRow>* rows, QList<ClassifiedNode>* nodes, int notes)
{
    rows->clear();
    nodes->clear();
    const QString& c = q.item;
    KvRequireSafeCode(c, kSeparator);

    // The catalogue nodes, one row each: goods mode the items below c in
    // code order, else c's children strictly by the number of their
    // segment, classes and items mixed.
    const QStringList codes = ReadCatalogueNodes(db, c, goodsMode, std::clamp(notes, 0, CChSubt::kNotes), nodes);
    // Maps a code to its row in the catalogue part of the list, so each sum finds its place
    // without a search.
    QHash<QString, int> index;
    index.reserve(nodes->size());
    rows->reserve(nodes->size());
    for (int i = 0; i < nodes->size(); ++i) {
        ClassifiedBalanceRow r;
        r.code = codes[i];
        index.insert(r.code, i);
        rows->append(r);
    }

    // The sums per group over one pass of the lines.
    QVariantList filterParams;
    const QString filter = BuildLineFilter(q, &filterParams);
    // For c = "01" this is 3, the length of "01-". Goods mode passes -1 instead and uses the
    // returned codes as they are.
    const int skipped = c.isEmpty() ? 0 : int(c.size()) + 1; // "c-" before the segment
    for (const ClassifiedSums& g :
         SumClassified(db, filter, filterParams, q.start, q.end, goodsMode ? -1 : skipped, size_t(nodes->size()))) {
        QString code = g.code;
        // The lower-level sums come back without the parent's prefix: below "01", the group "02"
        // becomes "01-02" again, the form the index holds.
        if (!goodsMode && !c.isEmpty())
            code = c + kSeparator + code;
        const double* d = g.sums.data();
        ClassifiedBalanceRow r;
        r.code = code;
        r.hasData = true;
        using R = ClassifiedBalanceRow;
        r.values[R::Opening] = d[0];
        r.values[R::Opening + 2] = d[1];
        r.values[R::Receipts] = d[2];
        r.values[R::Receipts + 2] = d[3];
        r.values[R::Issues] = d[4];
        r.values[R::Issues + 2] = d[5];
        r.values[R::Sales] = d[6];
        r.values[R::Sales + 2] = d[7];
        // Sales stay out of the closing balance, since only receipts and issues move stock:
        // opening 10, receipts 5 and issues 3 close at 12. The amounts follow the same rule.
        r.values[R::Closing] = d[0] + d[2] - d[4];
        r.values[R::Closing + 2] = d[1] + d[3] - d[5];
        SetUnitPrices(r.values);
        const auto found = index.constFind(code);
        if (found != index.constEnd()) {
            (*rows)[*found] = r;
        } else {
            // Row and node are appended together to keep the two lists parallel. Such a row keeps
            // the sums of lines whose code is not among the nodes read.
            ClassifiedNode undefined;
            undefined.name = kUndefinedName;
            rows->append(r);
            nodes->append(undefined);
        }
    }
    if (removeEmpty) {
        // Runs backwards so that a removal does not shift the rows still to be visited; both lists
        // lose the same index.
        for (int i = int(rows->size()) - 1; i >= 0; --i) {
            if (!(*rows)[i].hasData) {
                rows->removeAt(i);
                nodes->removeAt(i);
            }
        }
    }
    return int(rows->size());
}

bool QueryOpeningBalance(CDaoDatabase* db, const BalanceQuery& q, QList<DatedTurnoverRow>* out)
{
    // The start date fills the first placeholder, the one in kBeforeStart, so it stands ahead of
    // the filter's values.
    QVariantList params{q.start};
    const QString filter = BuildLineFilter(q, &params);
    KV_Dbset rs(1, 2, 0, db);
    rs.SetNames({QStringLiteral("N")}, {QStringLiteral("Q"), QStringLiteral("A")}, {});
    // Multiplying by F signs each line, so a receipt of 10 and an issue of 4 sum to 6.
    rs.Open(QStringLiteral("Select Count(*) As N, Sum(F * NU) As Q, Sum(F * MY) As A From P3 Where ") +
                Where(kBeforeStart, filter),
            params);
    // An aggregate without Group By returns a row even when no line matches; the count tells that
    // case apart from sums that are really zero.
    if (rs.IsEOF() || rs.m_lValues[0] <= 0)
        return false;
    const double quantity = rs.m_dValues[0];
    const double amount = rs.m_dValues[1];
    // The magnitudes are added, not the signed values, so a quantity of 5 with an amount of -5
    // still gives an opening row.
    if (std::fabs(quantity) + std::fabs(amount) < kZero)
        return false;
    DatedTurnoverRow row;
    row.label = kOpeningLabel;
    row.values[DatedTurnoverRow::Balance] = quantity;
    row.values[DatedTurnoverRow::Balance + 1] = UnitPrice(quantity, amount);
    row.values[DatedTurnoverRow::Balance + 2] = amount;
    out->append(row);
    return true;
}

int QueryDatedTurnover(CDaoDatabase* db, const BalanceQuery& q, bool daily, QList<DatedTurnoverRow>* out)
{
    QString label = QStringLiteral("PTT");
    QString group = QStringLiteral("PTT");
    if (daily) {
        group = QStringLiteral("PT");
        // Within one month the day is enough: "20240315" is labelled "15". If start and end differ
        // in year or month, it becomes "03.15".
        label = q.start.left(6) == q.end.left(6) ? QStringLiteral("substr(PT, 7)")
                                                 : QStringLiteral("substr(PT, 5, 2) || '.' || substr(PT, 7)");
    }
    // Must run before the period rows, because the first of them takes its previous balance from
    // the last row in out. The list is not cleared here, so rows already in it would feed the
    // running balance too.
    QueryOpeningBalance(db, q, out);

    QVariantList params{q.start, q.end};
    const QString filter = BuildLineFilter(q, &params);
    KV_Dbset rs(0, 6, 1, db);
    rs.SetNames({}, {QStringLiteral("RQ"), QStringLiteral("RA"), QStringLiteral("IQ"), QStringLiteral("IA"),
                     QStringLiteral("SQ"), QStringLiteral("SA")},
                {QStringLiteral("L")});
    // Max() only picks the label, which is the same for all lines of a group. Sales amounts come
    // from MYS, while receipts and issues use MY.
    rs.Open(QStringLiteral("Select Max(%1) As L, "
                           "Sum(CASE WHEN F = 1 THEN NU ELSE 0 END) As RQ, "
                           "Sum(CASE WHEN F = 1 THEN MY ELSE 0 END) As RA, "
                           "Sum(CASE WHEN F = -1 THEN NU ELSE 0 END) As IQ, "
                           "Sum(CASE WHEN F = -1 THEN MY ELSE 0 END) As IA, "
                           "Sum(CASE WHEN YW = '1' THEN NU ELSE 0 END) As SQ, "
                           "Sum(CASE WHEN YW = '1' THEN MYS ELSE 0 END) As SA "
                           "From P3 Where %2 Group By %3 Order By %3")
                .arg(label,
                     Where(QStringLiteral("PT >= ? And PT <= ? And ifnull(YW, '') <> ''"), filter), group),
            params);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        using R = DatedTurnoverRow;
        const std::vector<double>& d = rs.m_dValues;
        R row;
        row.label = rs.m_sValues[0];
        row.values[R::Receipts] = d[0];
        row.values[R::Receipts + 2] = d[1];
        row.values[R::Issues] = d[2];
        row.values[R::Issues + 2] = d[3];
        row.values[R::Sales] = d[4];
        row.values[R::Sales + 2] = d[5];
        // Without an opening row the first period starts from zero. With a balance of 6 before it,
        // receipts of 10 and issues of 4 give 12, which the next row starts from.
        const double previousQuantity = out->isEmpty() ? 0 : out->last().values[R::Balance];
        const double previousAmount = out->isEmpty() ? 0 : out->last().values[R::Balance + 2];
        row.values[R::Balance] = previousQuantity + d[0] - d[2];
        row.values[R::Balance + 2] = previousAmount + d[1] - d[3];
        // Comes last because the balance price needs the balance quantity and amount just
        // computed.
        SetUnitPrices(row.values);
        out->append(row);
    }
    return int(out->size());
}

} // namespace BalanceQueries
