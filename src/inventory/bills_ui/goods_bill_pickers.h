#pragma once

#include <QString>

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

} // namespace GoodsBillPickers
