#pragma once

#include "accounts/frd.h"

#include <QList>
#include <QString>

class CDaoDatabase;

// The figures of one party row of the payables and receivables tables.
struct BalanceAccumulator
{
    double opening = 0;
    double debit = 0;
    double credit = 0;
    double closing = 0;

    void Close() { closing = opening + debit - credit; }
};

// "借" above 0.00001, "贷" below -0.00001, else "平".
QString BalanceDirection(double balance);

// Sizes the sums to the nodes and fills them from one grouped query over
// MoneySheet: per party of the kind the balance before the start date and
// the debit and credit turnover from start to end (dates "yyyymmdd"), each
// node totalling itself and every party below it. With a party code only
// that party and those below it are read. With dropIdle the nodes without
// turnover (|debit| + |credit| below 0.001) are removed from both lists.
// Returns the number of nodes left.
int ComputePartyBalances(bool dropIdle, const QString& kind, const QString& partyCode, QList<PartyNode>& nodes,
                         QList<BalanceAccumulator>& sums, const QString& start, const QString& end,
                         CDaoDatabase* db);
