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

int ComputePartyBalances(bool dropIdle, const QString& kind, const QString& partyCode, QList<PartyNode>& nodes,
                         QList<BalanceAccumulator>& sums, const QString& start, const QString& end,
                         CDaoDatabase* db)
{
    sums = QList<BalanceAccumulator>(nodes.size());
    QHash<QString, int> nodeOfCode;
    for (int i = 0; i < nodes.size(); ++i)
        nodeOfCode.insert(nodes[i].code.trimmed(), i);

    // One pass over the kind's rows in the order of the covering index
    // (Yw, FNo, JT, F, MY): the groups need no sorting, and each sum takes
    // only its own rows.
    QString sql = QStringLiteral(
        "Select FNo As Party, "
        "Total(F * MY) Filter (Where JT < ?) As Opening, "
        "Total(MY) Filter (Where F > 0 And JT >= ?) As Debit, "
        "Total(MY) Filter (Where F < 0 And JT >= ?) As Credit "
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
        for (QString code = rs.m_sValues[0].trimmed(); !code.isEmpty();
             code = TextBeforeLast(code, QLatin1Char('-'))) {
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
