#pragma once

#include <QString>

class CDaoDatabase;
class QWidget;

// Picking from the party catalogue for bills, ledgers and queries.
namespace PartyPicker {

// Pick modes of the party catalogue dialog.
constexpr int kParty = 1;    // a party (or an empty group); groups are entered
constexpr int kAny = 2;      // any entry; "打开全部" picks all (an empty code)
constexpr int kForQuery = 3; // as kAny, for the code field of a query dialog

// Opens the parties of the type (0 ... 3, fixed) at code; after OK code is
// the picked entry and true comes back; false when cancelled.
bool Pick(CDaoDatabase* db, QWidget* parent, int mode, int type, QString& code);

// The account-current ledger's pick: the type may change and the ledger
// style (1 "逐单往来帐", 2 "序时往来帐") comes back with it.
bool PickWithStyle(CDaoDatabase* db, QWidget* parent, int mode, int& type, QString& code, int& ledgerStyle);

} // namespace PartyPicker
