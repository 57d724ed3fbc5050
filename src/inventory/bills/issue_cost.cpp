#include "inventory/bills/issue_cost.h"

#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "inventory/bills/issue_cost_pricing.h"
#include "inventory/bills/issue_cost_scan.h"

#include <cmath>
#include <memory>

namespace {

constexpr double kNoQuantity = 0.000001;
constexpr double kLowestCost = -0.00001;

using IssueCostScan::SixDecimals;

// The month's lines to be priced, as a condition on P3 (?1 the month).
QString PricedLines(bool warehouseMode)
{
    return warehouseMode ? QStringLiteral("PTT = ?1 And YW >= '1' And YW <= '3'")
                         : QStringLiteral("PTT = ?1 And YW >= '1' And YW <= '4'");
}

// The rows of one item (?2), and of one warehouse (?3) in warehouse mode.
QString GroupRows(bool warehouseMode)
{
    return warehouseMode ? QStringLiteral("KNO = ?2 And CNO = ?3") : QStringLiteral("KNO = ?2");
}

QVariantList GroupParams(bool warehouseMode, const QString& month, const QString& warehouse, const QString& item)
{
    QVariantList params{month, item};
    if (warehouseMode)
        params << warehouse;
    return params;
}

} // namespace

QString IssueCostMonthText(int month)
{
    return QString::asprintf("%02d", month);
}

namespace {

// Every line of the group, in the order of the item index.
QString FallbackSql(bool warehouseMode)
{
    return QStringLiteral("Select PTT, YW, F, NU, MY From P3 Where %1").arg(GroupRows(warehouseMode));
}

// The unit cost of the history of an item without stock: of the earlier
// months' lines and this month's lines without a type, those of a quantity
// of 0 or more, else those of 0 or less; 0 when neither has a quantity and
// an amount of the same sign, or the item has no line at all.
double FallbackFrom(CDaoStatement& st, const QVariantList& params)
{
    st.Bind(params);
    const IssueCostScan::History h = IssueCostScan::SumHistory(st, params.first().toString().toUtf8());
    st.Reset();
    if (h.lines == 0)
        return 0;
    const double qp = h.quantityUp, ap = h.valueUp, qn = h.quantityDown, an = h.valueDown;
    if (std::fabs(qp) > kNoQuantity && qp * ap > -0.0000001)
        return ap / qp;
    if (std::fabs(qn) > kNoQuantity && qn * an > -0.0000001)
        return an / qn;
    return 0;
}

} // namespace

int ComputeIssueCostSummary(bool warehouseMode, const QString& month, bool reopen, QList<IssueCostRow>& rows,
                            CDaoDatabase* db)
{
    rows.clear();
    // The lines and every item's history from one state of the book, under
    // one lock of the file.
    CDaoReadTransaction reading(db);
    std::unique_ptr<CDaoStatement> fallback;
    for (const IssueCostScan::Group& g : IssueCostScan::SumThroughMonth(warehouseMode, month, db)) {
        if (g.priced == 0)
            continue;
        const double q = g.openingQuantity + g.receiptQuantity;
        const double a = g.openingValue + g.receiptValue;
        const double q2 = g.issueQuantity;
        const double a2 = g.issueValue;
        IssueCostRow row;
        row.item = g.item;
        row.warehouse = warehouseMode ? g.warehouse : QString();
        row.restQuantity = g.restQuantity;
        row.restValue = g.restValue;
        double c = 0;
        if (std::fabs(q) >= kNoQuantity) {
            c = a / q;
        } else {
            // One statement serves every item without stock; one that
            // cannot be made gives no history.
            try {
                if (!fallback)
                    fallback = std::make_unique<CDaoStatement>(db->Handle(), FallbackSql(warehouseMode));
                c = FallbackFrom(*fallback, GroupParams(warehouseMode, month, row.warehouse, row.item));
            } catch (const CDaoException&) {
                c = 0;
            }
        }
        if (c < kLowestCost)
            c = 0;
        row.pricedLines = g.pricedLines;
        double issueCost = c;
        double issueAmount = BookedIssueAmount(row, c);
        if (reopen) {
            issueAmount = a2;
            issueCost = std::fabs(q2) > 0 ? a2 / q2 : 0;
            if (issueCost < kLowestCost)
                issueCost = 0;
        }
        row.quantity = QString::number(q, 'f', 4);
        row.unitCost = QString::number(c, 'f', 6);
        row.amount = QString::number(a, 'f', 2);
        row.issueQuantity = QString::number(q2, 'f', 4);
        row.issueUnitCost = QString::number(issueCost, 'f', 6);
        row.issueAmount = QString::number(issueAmount, 'f', 2);
        rows.append(row);
    }
    reading.Commit();
    return int(rows.size());
}

double BookedIssueAmount(const IssueCostRow& row, double unitCost)
{
    return IssueCostPricing::BookedIssueAmount(row.pricedLines, row.restQuantity, row.restValue, unitCost);
}

double GetFallbackUnitCost(bool warehouseMode, const QString& month, const QString& warehouse, const QString& item,
                           CDaoDatabase* db)
{
    try {
        CDaoStatement st(db->Handle(), FallbackSql(warehouseMode));
        return FallbackFrom(st, GroupParams(warehouseMode, month, warehouse, item));
    } catch (const CDaoException&) {
        return 0;
    }
}

namespace {

// Half away from zero to the cent: sgn(x) * int(100 |x| + 0.5) / 100.
QString RoundedCents(const QString& x)
{
    return QStringLiteral("(Case When %1 < 0 Then -1 When %1 > 0 Then 1 Else 0 End) "
                          "* Cast(100 * Abs(%1) + 0.5 As Integer) / 100.0")
        .arg(x);
}

QString PricedLinesOfGroup(bool warehouseMode)
{
    return PricedLines(warehouseMode) + QStringLiteral(" And ") + GroupRows(warehouseMode);
}

// The remainder ?4 onto the last outgoing line to be priced of the group.
QString SettleSql(bool warehouseMode)
{
    return QStringLiteral("Update P3 Set MY = MY + ?4 Where rowid = (Select rowid From P3 Where %1 And F = -1 "
                          "Order By YW Desc, GNO Desc, Rn Desc Limit 1)")
        .arg(PricedLinesOfGroup(warehouseMode));
}

void Run(CDaoStatement& st, const QVariantList& params)
{
    st.Bind(params);
    while (st.Step()) {
    }
    st.Reset();
}

// Settles the group's remainder when its stock through the month is used up
// and a value remains.
void SettleIfUsedUp(CDaoStatement& settle, bool warehouseMode, const QString& month, const QString& warehouse,
                    const QString& item, double quantity, double value)
{
    if (std::fabs(quantity) > kNoQuantity || std::fabs(value) < kNoQuantity)
        return;
    QVariantList params = GroupParams(warehouseMode, month, warehouse, item);
    if (!warehouseMode)
        params << QVariant(); // ?3 is not used in company mode
    params << SixDecimals(value);
    Run(settle, params);
}

} // namespace

void PriceIssueLines(bool warehouseMode, const QString& month, const QString& warehouse, const QString& item,
                     double unitCost, CDaoDatabase* db)
{
    const QVariantList group = GroupParams(warehouseMode, month, warehouse, item);
    QVariantList priced = group;
    if (!warehouseMode)
        priced << QVariant(); // ?3 is not used in company mode
    priced << SixDecimals(unitCost);
    db->Execute(QStringLiteral("Update P3 Set MY = %1 Where %2")
                    .arg(RoundedCents(QStringLiteral("(NU * ?4)")), PricedLinesOfGroup(warehouseMode)),
                priced);

    KV_Dbset rs(1, 2, 0, db);
    rs.SetNames({QStringLiteral("Expr1002")}, {QStringLiteral("Expr1000"), QStringLiteral("Expr1001")}, {});
    rs.Open(QStringLiteral("Select Total(F * NU), Total(F * MY), Count(*) From P3 Where PTT <= ?1 And ")
                + GroupRows(warehouseMode),
            group);
    if (rs.IsEOF() || rs.m_lValues[0] <= 0)
        return;
    const double quantity = rs.m_dValues[0];
    const double value = rs.m_dValues[1];
    rs.Close();
    CDaoStatement settle(db->Handle(), SettleSql(warehouseMode));
    SettleIfUsedUp(settle, warehouseMode, month, warehouse, item, quantity, value);
}

void PriceIssueLinesOfMonth(bool warehouseMode, const QString& month, const QList<IssueLinePrice>& prices,
                            CDaoDatabase* db)
{
    IssueCostPricing::PriceMonth(warehouseMode, month, prices, db);
}
