#pragma once

#include <QString>

class CDaoDatabase;
class QWidget;

// The module's ledgers and balance tables as form kinds of the template
// box, with the pickers their queries open.
namespace AccountsForms {

// Installs the account-current ledger (161), the payables and receivables
// tables (162, 163) and the money-account ledger (164) with their views (their
// pickers and query dialog are CAccountsUiServices'); called before the
// modules initialise.
void Install();

// Opens the account-current ledger of a party (type 0 ... 3 and code) by
// goods bill, without asking when the party exists; the goods bill view
// links to it through this. False when the ledger did not open.
bool OpenPartyLedger(int partyType, const QString& partyCode);

} // namespace AccountsForms
