#pragma once

#include <QString>

#include <functional>

class CDaoDatabase;
class QWidget;

// The party catalogue as the settlement bill and its list reach it: the
// dialog on the parties of one type, picking or keeping them. The party
// catalogue's library installs it; without it the pickers do nothing.
namespace PartyPicker {

enum Mode {
    Keep,       // maintenance
    PickParty,  // a party, not a group
    PickAny,    // a party or a group
};

// code: the starting code, and after OK in a picking mode the chosen one.
// True on OK.
using Run = std::function<bool(QWidget* parent, CDaoDatabase* db, int type, QString& code, Mode mode)>;

void Set(Run run);
bool IsSet();
bool Show(QWidget* parent, CDaoDatabase* db, int type, QString& code, Mode mode);

} // namespace PartyPicker
