#include "inventory/bills/issue_cost.h"

#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"

#include <cmath>

namespace {

constexpr double kNoQuantity = 0.000001;
constexpr double kLowestCost = -0.00001;

// A number as the statements and the summary write it: six decimals.
double SixDecimals(double value)
{
    return QString::asprintf("%lf", value).toDouble();
}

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

int ComputeIssueCostSummary(bool warehouseMode, const QString& month, bool reopen, QList<IssueCostRow>& rows,
                            CDaoDatabase* db)
{
    rows.clear();
    // Opening: earlier months, and this month's rows without a type.
    const QString opening = QStringLiteral("(PTT < ?1 Or coalesce(trim(YW), '') = '')");
    const QString receipts = warehouseMode
                                 ? QStringLiteral("(PTT = ?1 And (YW In ('0', '5') Or (YW = '4' And F = 1)))")
                                 : QStringLiteral("(PTT = ?1 And YW In ('0', '5'))");
    const QString issues = warehouseMode
                               ? QStringLiteral("(PTT = ?1 And YW In ('1', '2', '3'))")
                               : QStringLiteral("(PTT = ?1 And (YW In ('1', '2', '3') Or (YW = '4' And F = -1)))");
    const QString groups = warehouseMode ? QStringLiteral("CNO, KNO") : QStringLiteral("KNO");
    const auto sum = [](const QString& when, const char* what, const char* name) {
        return QStringLiteral("Total(Case When %1 Then %2 Else 0 End) As %3")
            .arg(when, QString::fromLatin1(what), QString::fromLatin1(name));
    };
    const QString sql =
        QStringLiteral("Select %1, Sum(Case When %2 Then 1 Else 0 End) As N, %3, %4, %5, %6, %7, %8 From P3 "
                       "Where PTT <= ?1 Group By %1 Order By %1")
            .arg(groups, PricedLines(warehouseMode), sum(opening, "F * NU", "Q0"), sum(opening, "F * MY", "A0"),
                 sum(receipts, "F * NU", "Q1"), sum(receipts, "F * MY", "A1"))
            .arg(sum(issues, "NU", "Q2"), sum(issues, "MY", "A2"));

    KV_Dbset rs(1, 6, 2, db);
    rs.SetNames({QStringLiteral("N")},
                {QStringLiteral("Q0"), QStringLiteral("A0"), QStringLiteral("Q1"), QStringLiteral("A1"),
                 QStringLiteral("Q2"), QStringLiteral("A2")},
                {QStringLiteral("KNO"), warehouseMode ? QStringLiteral("CNO") : QStringLiteral("KNO")});
    rs.Open(sql, {month});
    for (; !rs.IsEOF(); rs.MoveNext()) {
        if (rs.m_lValues[0] == 0)
            continue;
        const std::vector<double>& v = rs.m_dValues;
        const double q = v[0] + v[2];
        const double a = v[1] + v[3];
        const double q2 = v[4];
        const double a2 = v[5];
        IssueCostRow row;
        row.item = rs.m_sValues[0];
        row.warehouse = warehouseMode ? rs.m_sValues[1] : QString();
        double c = std::fabs(q) >= kNoQuantity ? a / q
                                               : GetFallbackUnitCost(warehouseMode, month, row.warehouse, row.item, db);
        if (c < kLowestCost)
            c = 0;
        double issueCost = c;
        double issueAmount = c * q2;
        if (reopen) {
            issueAmount = a2;
            issueCost = std::fabs(q2) > 0 ? a2 / q2 : 0;
            if (issueCost < kLowestCost)
                issueCost = 0;
        }
        row.quantity = QString::asprintf("%.4lf", q);
        row.unitCost = QString::asprintf("%lf", c);
        row.amount = QString::asprintf("%.2lf", a);
        row.issueQuantity = QString::asprintf("%.4lf", q2);
        row.issueUnitCost = QString::asprintf("%lf", issueCost);
        row.issueAmount = QString::asprintf("%.2lf", issueAmount);
        rows.append(row);
    }
    return int(rows.size());
}

double GetFallbackUnitCost(bool warehouseMode, const QString& month, const QString& warehouse, const QString& item,
                           CDaoDatabase* db)
{
    // Earlier months, or this month's rows without a type on one side of 0.
    const QString earlier = QStringLiteral("trim(PTT) < ?1");
    const QString opening = QStringLiteral("(trim(PTT) = ?1 And coalesce(trim(YW), '') = '' And F * NU %1 0)");
    const auto sum = [&](const char* sign, const char* what) {
        return QStringLiteral("Total(Case When %1 Or %2 Then %3 Else 0 End)")
            .arg(earlier, opening.arg(QString::fromLatin1(sign)), QString::fromLatin1(what));
    };
    const QString sql = QStringLiteral("Select %1, %2, %3, %4, Count(*) From P3 Where %5")
                            .arg(sum(">=", "F * NU"), sum(">=", "F * MY"), sum("<=", "F * NU"), sum("<=", "F * MY"),
                                 GroupRows(warehouseMode));
    double qp = 0, ap = 0, qn = 0, an = 0;
    try {
        KV_Dbset rs(1, 4, 0, db);
        rs.SetNames({QStringLiteral("Expr1004")},
                    {QStringLiteral("Expr1000"), QStringLiteral("Expr1001"), QStringLiteral("Expr1002"),
                     QStringLiteral("Expr1003")},
                    {});
        rs.Open(sql, GroupParams(warehouseMode, month, warehouse, item));
        if (rs.IsEOF() || rs.m_lValues[0] <= 0)
            return 0;
        qp = rs.m_dValues[0];
        ap = rs.m_dValues[1];
        qn = rs.m_dValues[2];
        an = rs.m_dValues[3];
    } catch (const CDaoException&) {
        return 0;
    }
    if (std::fabs(qp) > kNoQuantity && qp * ap > -0.0000001)
        return ap / qp;
    if (std::fabs(qn) > kNoQuantity && qn * an > -0.0000001)
        return an / qn;
    return 0;
}

void PriceIssueLines(bool warehouseMode, const QString& month, const QString& warehouse, const QString& item,
                     double unitCost, CDaoDatabase* db)
{
    const QVariantList group = GroupParams(warehouseMode, month, warehouse, item);
    const QString lines = PricedLines(warehouseMode) + QStringLiteral(" And ") + GroupRows(warehouseMode);
    // Half away from zero to the cent: sgn(x) * int(100 |x| + 0.5) / 100.
    const QString x = QStringLiteral("(NU * ?4)");
    QVariantList priced = group;
    if (!warehouseMode)
        priced << QVariant(); // ?3 is not used in company mode
    priced << SixDecimals(unitCost);
    const QString update =
        QStringLiteral("Update P3 Set MY = (Case When %1 < 0 Then -1 When %1 > 0 Then 1 Else 0 End) "
                       "* Cast(100 * Abs(%1) + 0.5 As Integer) / 100.0 Where %2")
            .arg(x, lines);
    db->Execute(update, priced);

    KV_Dbset rs(1, 2, 0, db);
    rs.SetNames({QStringLiteral("Expr1002")}, {QStringLiteral("Expr1000"), QStringLiteral("Expr1001")}, {});
    rs.Open(QStringLiteral("Select Total(F * NU), Total(F * MY), Count(*) From P3 Where PTT <= ?1 And ")
                + GroupRows(warehouseMode),
            group);
    const bool any = !rs.IsEOF() && rs.m_lValues[0] > 0;
    const double quantity = any ? rs.m_dValues[0] : 0;
    const double value = any ? rs.m_dValues[1] : 0;
    rs.Close();
    if (!any || std::fabs(quantity) > kNoQuantity || std::fabs(value) < kNoQuantity)
        return;
    // The stock is used up but a value remains: onto the last outgoing line.
    QVariantList settle = priced;
    settle.last() = SixDecimals(value);
    db->Execute(QStringLiteral("Update P3 Set MY = MY + ?4 Where rowid = (Select rowid From P3 Where %1 And F = -1 "
                               "Order By YW Desc, GNO Desc, Rn Desc Limit 1)")
                    .arg(lines),
                settle);
}
