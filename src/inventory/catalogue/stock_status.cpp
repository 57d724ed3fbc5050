/*
 * Compares the stock of items with their stock limits in use. Stock is not kept anywhere as a
 * total: both methods have the database add up F*NU over P3, through the same SQL fragment, so the
 * list and the single lookup agree on what counts as stock.
 */
#include "inventory/catalogue/stock_status.h"

#include "core/coded/code_condition.h"
#include "core/db/kv_dbset.h"

namespace {

// The stock of the item whose code the SQL term gives: every P3 row of it,
// whatever its warehouse, date and kind, opening rows included.
QString StockQuantity(const QString& term)
{
    // The term is a column of the outer query in ReadAll, which sums anew for each limit row, and
    // a parameter mark in GetStockQuantity.
    return QStringLiteral("(Select Sum(F*NU) From P3 Where P3.KNO = %1)").arg(term);
}

} // namespace

int CStockStatus::ReadAll(const QString& classCode, QList<CStockStatus>* out, CDaoDatabase* db)
{
    // Starting from GdNum means an item without limits in use does not appear, whatever its stock.
    QString where = QStringLiteral("Where BISUSING = '1'");
    QVariantList params;
    if (!classCode.isEmpty())
        where += QStringLiteral(" And ") + KvSubtreeCondition(QStringLiteral("KNO"), classCode, QStringLiteral("-"), &params);
    KV_Dbset rs(0, 3, 1, db);
    rs.SetNames({}, {QStringLiteral("NU0"), QStringLiteral("NU1"), QStringLiteral("Expr1003")}, {QStringLiteral("KNO")});
    rs.Open(QStringLiteral("Select KNO, NU0, NU1, %1 From GdNum %2 Order By KNO")
                .arg(StockQuantity(QStringLiteral("GdNum.KNO")), where),
            params);
    int count = 0;
    for (; !rs.IsEOF(); rs.MoveNext(), ++count) {
        CStockStatus s;
        s.m_sKNo = rs.m_sValues[0];
        s.m_dLow = rs.m_dValues[0];
        s.m_dHigh = rs.m_dValues[1];
        s.m_dQuantity = rs.m_dValues[2];
        // With limits 10 and 50, a stock of 9.5 is low, 10 and 50 are normal and 50.5 is high. The
        // comparison is exact, without a tolerance.
        if (s.m_dQuantity < s.m_dLow)
            s.m_sStatus = QStringLiteral("偏低");
        else if (s.m_dQuantity > s.m_dHigh)
            s.m_sStatus = QStringLiteral("偏高");
        else
            s.m_sStatus = QStringLiteral("正常");
        out->append(s);
    }
    return count;
}

double CStockStatus::GetStockQuantity(const QString& item, CDaoDatabase* db)
{
    return DaoSelectDouble(db, QStringLiteral("Select ") + StockQuantity(QStringLiteral("?")), {item});
}
