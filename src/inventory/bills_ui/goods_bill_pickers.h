#pragma once

#include <QString>

#include <functional>

class CDaoDatabase;
class QWidget;

// The catalogue dialogs a goods bill opens from a cell: warehouses, the
// inventory catalogue and the parties of one type. Picking starts at code
// and, after OK, puts the chosen code there (true); outside picking the
// dialog opens to keep the catalogue and its result is not used (false).
namespace GoodsBillPickers {

bool PickWarehouse(CDaoDatabase* db, QString& code, bool picking, QWidget* parent);
bool PickItem(CDaoDatabase* db, QString& code, bool picking, QWidget* parent);
bool PickParty(CDaoDatabase* db, int type, QString& code, bool picking, QWidget* parent);

// Replacements of the dialogs (tests answer without windows); an empty one
// keeps its dialog. Returns the previous ones.
struct Hooks
{
    std::function<bool(CDaoDatabase*, QString&, bool, QWidget*)> warehouse;
    std::function<bool(CDaoDatabase*, QString&, bool, QWidget*)> item;
    std::function<bool(CDaoDatabase*, int, QString&, bool, QWidget*)> party;
};
Hooks SetHooks(Hooks hooks);

} // namespace GoodsBillPickers
