#pragma once

#include <QString>
#include <QStringList>

#include <sqlite3.h>

// The raw side of a form opened after another program wrote to the book: the
// least reads that give the figures the form shows, each row made into one
// text ("key|figure|...", the amounts with two decimals) so that they
// compare with the form's rows read the same way.

// A figure as these texts write it: two decimals, no minus before a zero.
QString RawFigureText(double value);

// The payables table: each party of the kind at the top of its tree, with its
// name and its opening balance, debit, credit and closing balance over the
// span ("code|name|opening|debit|credit|closing"), in the order of these
// texts. A party's figures take in those of the parties below it.
QStringList RawPartyBalances(sqlite3* db, const QString& kind, const QString& start, const QString& end);

// The item ledger over the year: each bill line of the item in the ledger's
// order with its receipt, issue and balance after it, in quantity and amount
// ("bill|in qty|in amt|out qty|out amt|balance qty|balance amt"). Receipts
// and issues of a month not yet costed carry no amount.
QStringList RawItemLedgerLines(sqlite3* db, const QString& item);
