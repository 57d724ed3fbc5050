#include "accounts/party_balances.h"

#include "accounts/frd.h"
#include "core/db/kv_dbset.h"
#include "core/text/text_helpers.h"

#include <QHash>

#include <cmath>

QString BalanceDirection(double balance)
{
    if (balance > 0.00001)
        return QStringLiteral("借");
    if (balance < -0.00001)
        return QStringLiteral("贷");
    return QStringLiteral("平");
}

int ComputePartyBalances(bool dropIdle, const QString& kind, const QString& partyCode, CKvDataArray& nodes,
                         QList<BalanceAccumulator>& sums, const QString& start, const QString& end,
                         CDaoDatabase* db)
{
    sums = QList<BalanceAccumulator>(nodes.size());
    QHash<QString, int> nodeOfCode;
    // The code by its column: the node's schema is not parsed per row.
    for (int i = 0; i < nodes.size(); ++i)
        nodeOfCode.insert(nodes[i].Text(CFrd::kCode).trimmed(), i);

    QString sql = QStringLiteral(
        "Select Trim(FNo) As Party, "
        "Sum(Case When JT < ? Then F * MY Else 0 End) As Opening, "
        "Sum(Case When F > 0 And JT >= ? Then MY Else 0 End) As Debit, "
        "Sum(Case When F < 0 And JT >= ? Then MY Else 0 End) As Credit "
        "From MoneySheet Where Yw = ? And JT <= ?");
    QVariantList params{start, start, start, kind, end};
    if (!partyCode.isEmpty()) {
        // The party and every code below it: "code-..." sorts between
        // "code-" and "code." ("." follows "-").
        sql += QStringLiteral(" And (FNo = ? Or (FNo > ? And FNo < ?))");
        params << partyCode << partyCode + QLatin1Char('-') << partyCode + QLatin1Char('.');
    }
    sql += QStringLiteral(" Group By FNo");

    KV_Dbset rs(0, 3, 1, db);
    rs.SetNames({}, {QStringLiteral("Opening"), QStringLiteral("Debit"), QStringLiteral("Credit")},
                {QStringLiteral("Party")});
    rs.Open(sql, params);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // The party itself and each of its ancestors that is a node.
        for (QString code = rs.m_sValues[0]; !code.isEmpty(); code = TextBeforeLast(code, QLatin1Char('-'))) {
            const auto it = nodeOfCode.constFind(code);
            if (it == nodeOfCode.constEnd())
                continue;
            BalanceAccumulator& s = sums[*it];
            s.opening += rs.m_dValues[0];
            s.debit += rs.m_dValues[1];
            s.credit += rs.m_dValues[2];
            s.Close();
        }
    }
    rs.Close();

    if (dropIdle) {
        for (int i = int(nodes.size()) - 1; i >= 0; --i) {
            if (std::fabs(sums[i].debit) + std::fabs(sums[i].credit) < 0.001) {
                nodes.removeAt(i);
                sums.removeAt(i);
            }
        }
    }
    return int(nodes.size());
}
