// The month close against the computation it replaced: on a generated book
// every month is closed in turn both ways, and every summary row and every
// amount of every line must come out the same, in both costing modes; the
// summary's issue amount is the one the issue lines are then booked with.
#include "costing_fixture.h"

#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "inventory/bills/issue_cost.h"
#include "inventory/bills/month_costing.h"

#include <QFile>

#include <sqlite3.h>

#include <cmath>

namespace {

// The former computation: the summary as one grouped statement, the pricing
// as one update over a table of unit costs and one grouped statement for the
// stock through the month.
namespace Former {

// The comparison is on text, so an opening row with an empty or null YW falls outside both ranges
// and keeps its amount. YW '4' is priced in company mode only; in warehouse mode its F = 1 lines
// count as receipts and must keep the value they have.
QString PricedLines(bool warehouseMode)
{
    return warehouseMode ? QStringLiteral("PTT = ?1 And YW >= '1' And YW <= '3'")
                         : QStringLiteral("PTT = ?1 And YW >= '1' And YW <= '4'");
}

// The unit cost of an item without stock, from its history.
double Fallback(bool warehouseMode, const QString& month, const QString& warehouse, const QString& item,
                CDaoDatabase* db)
{
    // All rows of earlier months enter both pairs of sums. The sign picks only among the month's
    // own opening rows: those with F * NU at or above zero go to the first pair, those at or below
    // zero to the second.
    const QString earlier = QStringLiteral("trim(PTT) < ?1");
    const QString opening = QStringLiteral("(trim(PTT) = ?1 And coalesce(trim(YW), '') = '' And F * NU %1 0)");
    const auto sum = [&](const char* sign, const char* what) {
        return QStringLiteral("Total(Case When %1 Or %2 Then %3 Else 0 End)")
            .arg(earlier, opening.arg(QString::fromLatin1(sign)), QString::fromLatin1(what));
    };
    // Columns 0 and 1 are quantity and value with the non-negative opening rows, 2 and 3 the same
    // with the non-positive ones. Column 4 counts the item's rows.
    CDaoStatement st(db->Handle(), QStringLiteral("Select %1, %2, %3, %4, Count(*) From P3 Where KNO = ?2%5")
                                       .arg(sum(">=", "F * NU"), sum(">=", "F * MY"), sum("<=", "F * NU"),
                                            sum("<=", "F * MY"),
                                            warehouseMode ? QStringLiteral(" And CNO = ?3") : QString()));
    // The order follows ?1, ?2, ?3; the warehouse is bound only when the statement has the ?3
    // condition.
    QVariantList params{month, item};
    if (warehouseMode)
        params << warehouse;
    st.Bind(params);
    // An aggregate without Group By returns a row even when nothing matched, so the count is what
    // tells an item without lines. Its cost is 0.
    if (!st.Step() || st.ColumnInt(4) == 0)
        return 0;
    // A pair is used only if its quantity is not zero and quantity and value do not have opposite
    // signs. 10 pieces for 25 give 2.5; 10 pieces for -5 have the product -50, so the second pair
    // is tried, and after that the cost is 0.
    const double qp = st.ColumnDouble(0), ap = st.ColumnDouble(1), qn = st.ColumnDouble(2), an = st.ColumnDouble(3);
    if (std::fabs(qp) > 0.000001 && qp * ap > -0.0000001)
        return ap / qp;
    if (std::fabs(qn) > 0.000001 && qn * an > -0.0000001)
        return an / qn;
    return 0;
}

// Returns one text row per group that has lines to price in the month, and appends the same
// groups' unrounded unit costs to prices for Price. It only reads, so it must run before the month
// is priced.
QStringList Summary(bool warehouseMode, const QString& month, CDaoDatabase* db, QList<IssueLinePrice>* prices)
{
    // Rows of the month itself with an empty YW count as opening too, next to everything from
    // earlier months.
    const QString opening = QStringLiteral("(PTT < ?1 Or coalesce(trim(YW), '') = '')");
    // No line counted here is one that PricedLines selects for the same mode. Pricing a month
    // therefore leaves its own opening and receipt sums alone, and the month can be computed again
    // with the same cost.
    const QString receipts = warehouseMode ? QStringLiteral("(PTT = ?1 And (YW In ('0', '5') Or (YW = '4' And F = 1)))")
                                           : QStringLiteral("(PTT = ?1 And YW In ('0', '5'))");
    // In company mode the outgoing side of YW '4' is an issue, while its F = 1 side is priced but
    // shown neither as a receipt nor as an issue.
    const QString issues = warehouseMode
                               ? QStringLiteral("(PTT = ?1 And YW In ('1', '2', '3'))")
                               : QStringLiteral("(PTT = ?1 And (YW In ('1', '2', '3') Or (YW = '4' And F = -1)))");
    const QString groups = warehouseMode ? QStringLiteral("CNO, KNO") : QStringLiteral("KNO");
    // The unary plus leaves the value as it is but keeps SQLite from using an index for the term.
    const QString order = warehouseMode ? QStringLiteral("+CNO, +KNO") : QStringLiteral("+KNO");
    const auto sum = [](const QString& when, const char* what, const char* name) {
        return QStringLiteral("Total(Case When %1 Then %2 Else 0 End) As %3")
            .arg(when, QString::fromLatin1(what), QString::fromLatin1(name));
    };
    // N counts the lines to be priced. Opening and receipts are signed by F, while issues sum the
    // plain NU and MY and so come out positive for ordinary issue lines.
    const QString sql =
        QStringLiteral("Select %1, Sum(Case When %2 Then 1 Else 0 End) As N, %3, %4, %5, %6, %7, %8 From P3 "
                       "Where PTT <= ?1 Group By %9 Order By %9")
            .arg(groups, PricedLines(warehouseMode), sum(opening, "F * NU", "Q0"), sum(opening, "F * MY", "A0"),
                 sum(receipts, "F * NU", "Q1"), sum(receipts, "F * MY", "A1"), sum(issues, "NU", "Q2"),
                 sum(issues, "MY", "A2"), order);
    // One integer, six doubles and two strings are read, in the order of the names below. Company
    // mode has no CNO column, so KNO fills the second string there and is not used.
    KV_Dbset rs(1, 6, 2, db);
    rs.SetNames({QStringLiteral("N")},
                {QStringLiteral("Q0"), QStringLiteral("A0"), QStringLiteral("Q1"), QStringLiteral("A1"),
                 QStringLiteral("Q2"), QStringLiteral("A2")},
                {QStringLiteral("KNO"), warehouseMode ? QStringLiteral("CNO") : QStringLiteral("KNO")});
    rs.Open(sql, {month});
    QStringList rows;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // A group with stock but nothing to price this month gets no row and no price.
        if (rs.m_lValues[0] == 0)
            continue;
        const std::vector<double>& v = rs.m_dValues;
        const double q = v[0] + v[2];
        const double a = v[1] + v[3];
        const QString warehouse = warehouseMode ? rs.m_sValues[1] : QString();
        const QString item = rs.m_sValues[0];
        // The average cost of opening plus receipts: 10 pieces for 100 and 5 for 65 make 165 / 15
        // = 11. With a quantity of practically zero the division has no meaning, so the item's
        // history decides.
        double c = std::fabs(q) >= 0.000001 ? a / q : Fallback(warehouseMode, month, warehouse, item, db);
        if (c < -0.00001)
            c = 0;
        // The digits must agree with the texts of IssueCostRow, because the test compares the rows
        // as strings: the group above reads 15.0000 11.000000 165.00. In company mode the row
        // begins with a space, as the warehouse is empty.
        rows << QString::asprintf("%s %s | %.4lf %lf %.2lf | %.4lf %lf", qPrintable(warehouse), qPrintable(item), q, c,
                                  a, v[4], c);
        prices->append({warehouse, item, c});
    }
    return rows;
}

// What the month's issue lines of a group are booked with.
double IssueAmount(bool warehouseMode, const QString& month, const QString& warehouse, const QString& item,
                   CDaoDatabase* db)
{
    // In company mode the F = 1 lines of YW '4' are priced as well but left out here, so that the
    // sum matches the issues of the summary.
    const QString issues = warehouseMode ? QStringLiteral("YW In ('1', '2', '3') And CNO = ?3")
                                         : QStringLiteral("(YW In ('1', '2', '3') Or (YW = '4' And F = -1))");
    CDaoStatement st(db->Handle(),
                     QStringLiteral("Select Total(MY) From P3 Where PTT = ?1 And KNO = ?2 And ") + issues);
    QVariantList params{month, item};
    if (warehouseMode)
        params << warehouse;
    st.Bind(params);
    return st.Step() ? st.ColumnDouble(0) : 0;
}

// Books the month's lines at the given costs, then moves any value left on a used-up group to one
// of its issue lines. The stock has to be read after the update, since the remainder comes from
// rounding the new amounts.
void Price(bool warehouseMode, const QString& month, const QList<IssueLinePrice>& prices, CDaoDatabase* db)
{
    // A temporary table lasts as long as the connection, which serves all twelve months, so it is
    // emptied before each use.
    db->Execute(QStringLiteral("Create Temp Table If Not Exists FormerPrice (CNO Text Collate NoCase, "
                               "KNO Text Collate NoCase, C Real, Primary Key (CNO, KNO))"));
    db->Execute(QStringLiteral("Delete From FormerPrice"));
    for (const IssueLinePrice& p : prices)
        db->Execute(QStringLiteral("Insert Or Replace Into FormerPrice Values (?, ?, ?)"),
                    {warehouseMode ? p.warehouse : QString(), p.item, QString::asprintf("%lf", p.unitCost).toDouble()});
    // Company prices are stored under an empty CNO, and this condition finds them for a line of
    // any warehouse.
    const QString match = warehouseMode ? QStringLiteral("i.CNO = P3.CNO And i.KNO = P3.KNO")
                                        : QStringLiteral("i.CNO = '' And i.KNO = P3.KNO");
    const QString x = QStringLiteral("(NU * (Select C From FormerPrice i Where %1))").arg(match);
    // Rounds to cents, halves away from zero: 2.5 at 1.25 is 3.125, then 312.5 + 0.5 = 313, so
    // 3.13, and -2.5 gives -3.13. Without the Exists test a line whose group has no price would
    // get a null amount.
    db->Execute(QStringLiteral("Update P3 Set MY = (Case When %1 < 0 Then -1 When %1 > 0 Then 1 Else 0 End) "
                               "* Cast(100 * Abs(%1) + 0.5 As Integer) / 100.0 "
                               "Where %2 And Exists (Select 1 From FormerPrice i Where %3)")
                    .arg(x, PricedLines(warehouseMode), match),
                {month});
    // Every group is priced here, so the stock of all groups is read.
    const QString groups = warehouseMode ? QStringLiteral("CNO, KNO") : QStringLiteral("'', KNO");
    KV_Dbset stock(0, 2, 2, db);
    stock.SetNames({}, {QStringLiteral("Q"), QStringLiteral("A")}, {QStringLiteral("W"), QStringLiteral("K")});
    // The first part of groups becomes W: CNO, or the empty text in company mode, which the last
    // update below takes as no limit on the warehouse.
    stock.Open(QStringLiteral("Select %1 As W, KNO As K, Total(F * NU) As Q, Total(F * MY) As A From P3 "
                              "Where PTT <= ?1 And KNO In (Select KNO From FormerPrice) Group By %2")
                   .arg(groups.section(u',', 0, 0), groups),
               {month});
    // The remainders are gathered first and booked after the loop, so P3 is not changed while it
    // is being read.
    QList<std::tuple<QString, QString, double>> settle;
    for (; !stock.IsEOF(); stock.MoveNext()) {
        bool priced = false;
        for (const IssueLinePrice& p : prices)
            priced = priced || (p.item == stock.m_sValues[1] && (!warehouseMode || p.warehouse == stock.m_sValues[0]));
        const double q = stock.m_dValues[0];
        const double a = stock.m_dValues[1];
        // Three pieces bought for 10.00 cost 3.333333 each; issued singly they take 3.33 three
        // times and leave 0.01 with no stock. That 0.01 is booked on one issue, which becomes
        // 3.34.
        if (priced && std::fabs(q) <= 0.000001 && std::fabs(a) >= 0.000001)
            settle.append({stock.m_sValues[0], stock.m_sValues[1], QString::asprintf("%lf", a).toDouble()});
    }
    // Adding to MY of an F = -1 line lowers the stock value by the same amount. The line with the
    // highest YW, GNO and Rn takes it; if the group has no F = -1 line among the priced ones, the
    // subquery is null and nothing changes.
    for (const auto& [warehouse, item, value] : settle)
        db->Execute(QStringLiteral("Update P3 Set MY = MY + ?4 Where rowid = (Select rowid From P3 Where %1 "
                                   "And KNO = ?2 And (?3 = '' Or CNO = ?3) And F = -1 "
                                   "Order By YW Desc, GNO Desc, Rn Desc Limit 1)")
                        .arg(PricedLines(warehouseMode)),
                    {month, item, warehouse, value});
}

} // namespace Former

class MonthCloseTest : public CostingTest
{
protected:
    // Every line's amount, exactly, in stored order.
    static QList<QByteArray> Amounts(CDaoDatabase* on)
    {
        // The bytes of each double are compared, not a printed number, so a difference in the last
        // bit fails the test. The row id in front also reveals a line that is missing or added.
        QList<QByteArray> out;
        CDaoStatement st(on->Handle(), QStringLiteral("Select rowid, MY From P3 Order By rowid"));
        while (st.Step()) {
            const double my = sqlite3_column_double(st.Handle(), 1);
            QByteArray bits(reinterpret_cast<const char*>(&my), sizeof my);
            out << QByteArray::number(sqlite3_column_int64(st.Handle(), 0)) + ':' + bits.toHex();
        }
        return out;
    }
};

} // namespace

TEST_F(MonthCloseTest, EveryMonthGivesTheFormerSummaryAndAmountsInBothModes)
{
    GenerateBook();
    const QString former = dir.file(QStringLiteral("former.chd"));
    for (bool warehouseMode : {false, true}) {
        SCOPED_TRACE(warehouseMode ? "warehouse mode" : "company mode");
        // The same book for the former computation, in a file of its own
        // (copied as it stands: the lines keep their row ids).
        QFile::remove(former);
        // QFile::copy does not overwrite an existing file, hence the removal before it. Equal row
        // ids matter because Amounts lists them.
        ASSERT_TRUE(QFile::copy(file, former));
        CDaoDatabase other;
        other.Open(former);
        int settled = 0;
        // The months must run in order: the opening stock of each one includes the issue amounts
        // booked in the months before.
        for (int m = 1; m <= 12; ++m) {
            SCOPED_TRACE(m);
            const QString month = IssueCostMonthText(m);
            QList<IssueLinePrice> formerPrices;
            // Both summaries are taken before either book is priced for this month.
            const QStringList formerRows = Former::Summary(warehouseMode, month, &other, &formerPrices);
            QList<IssueCostRow> rows;
            ComputeIssueCostSummary(warehouseMode, month, false, rows, db);
            QStringList shown;
            QList<MonthCosting::Price> prices;
            for (const IssueCostRow& r : rows) {
                shown << QStringLiteral("%1 %2 | %3 %4 %5 | %6 %7")
                             .arg(r.warehouse, r.item, r.quantity, r.unitCost, r.amount, r.issueQuantity,
                                  r.issueUnitCost);
                // The cost is parsed back from its six-decimal text, the precision Former::Price
                // also rounds to. The rest quantity and value of the summary go along here, while
                // the repeated close below omits them.
                prices.append({r.warehouse, r.item, r.unitCost.toDouble(), true, r.restQuantity, r.restValue});
            }
            // This also checks the order of the rows, and an unequal summary ends the test before
            // wrong prices are booked.
            ASSERT_EQ(shown, formerRows);
            {
                // The pricing is committed as a whole, before the amounts of the two books are
                // compared.
                CDaoTransaction tr(&other);
                Former::Price(warehouseMode, month, formerPrices, &other);
                tr.Commit();
            }
            MonthCosting::Close(warehouseMode, m, prices, QStringLiteral("101"), db);
            ASSERT_EQ(Amounts(db), Amounts(&other));
            // The sheet showed what the issue lines now hold, to the cent.
            for (const IssueCostRow& r : rows)
                EXPECT_NEAR(r.issueAmount.toDouble(),
                            Former::IssueAmount(warehouseMode, month, r.warehouse, r.item, db), 0.001)
                    << qPrintable(r.warehouse + u' ' + r.item);
            // The used-up item left no value behind.
            settled += StockValue("9-1", qPrintable(month), "01") == QLatin1String("0.00");
        }
        // Item 9-1 must end every month at 0.00 in warehouse 01, which shows that the settling of
        // remainders was really exercised.
        EXPECT_EQ(settled, 12);
        // Priced again without the summary's stock, the amounts stay.
        const QList<QByteArray> closed = Amounts(db);
        // June is closed a second time after December. Its costs come from lines the close does
        // not change, so the amounts have to be identical, settled remainders included.
        QList<MonthCosting::Price> again;
        QList<IssueCostRow> rows;
        ComputeIssueCostSummary(warehouseMode, "06", false, rows, db);
        for (const IssueCostRow& r : rows)
            again.append({r.warehouse, r.item, r.unitCost.toDouble()});
        MonthCosting::Close(warehouseMode, 6, again, QStringLiteral("101"), db);
        EXPECT_EQ(Amounts(db), closed);
        // The next mode starts from the book as generated.
        other.Close();
        // The closed book holds the issue amounts of this mode, so its lines are removed and
        // generated anew before the other mode is tried.
        Exec(QStringLiteral("Delete From P3"));
        GenerateBook();
    }
}
