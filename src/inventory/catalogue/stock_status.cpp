#include "inventory/catalogue/stock_status.h"

#include "core/coded/code_condition.h"
#include "core/db/kv_dbset.h"

int CStockStatus::ReadAll(const QString& classCode, QList<CStockStatus>* out, CDaoDatabase* db)
{
    QString where = QStringLiteral("Where BISUSING = '1'");
    QVariantList params;
    if (!classCode.isEmpty())
        where += QStringLiteral(" And ") + KvSubtreeCondition(QStringLiteral("KNO"), classCode, QStringLiteral("-"), &params);
    KV_Dbset rs(0, 2, 1, db);
    rs.SetNames({}, {QStringLiteral("NU0"), QStringLiteral("NU1")}, {QStringLiteral("KNO")});
    rs.Open(QStringLiteral("Select KNO, NU0, NU1 From GdNum %1 Order By KNO").arg(where), params);
    int count = 0;
    for (; !rs.IsEOF(); rs.MoveNext(), ++count) {
        CStockStatus s;
        s.m_sKNo = rs.m_sValues[0];
        s.m_dLow = rs.m_dValues[0];
        s.m_dHigh = rs.m_dValues[1];
        s.m_dQuantity = GetStockQuantity(s.m_sKNo, db);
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
    return DaoSelectDouble(db, QStringLiteral("Select Sum(F*NU) From P3 Where KNO = ?"), {item});
}
