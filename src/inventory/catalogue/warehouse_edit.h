#pragma once

#include "inventory/catalogue/warehouse.h"

#include <QString>
#include <QStringList>

class CDaoDatabase;

// What the warehouse dialogs do to the stored warehouses, without their
// windows: the editor's checks and store, the list's delete and paste.
// Messages go to the message sink; changes are logged under category 700.
namespace WarehouseEdit {

enum class Field { None, Code, Name };

struct Outcome
{
    QString code;              // the typed code as two digits
    Field focus = Field::None; // the field a refusal puts the focus on
    bool stored = false;
};

// The editor's OK: a code that is not a number from 1 to 99 and an empty
// name are refused before anything is written; then the warehouse is
// inserted (isNew) or replaces old, and a taken code is refused.
Outcome Save(bool isNew, const CWarehouse& old, const CWarehouse& typed, CDaoDatabase* db);

// Deletes the warehouses in the order given; each one with movements is
// refused with its message and kept. Returns the codes deleted; when there
// are any, one log line names them.
QStringList Delete(const QStringList& codes, CDaoDatabase* db);

// Pastes the warehouses of codes from the source file (db's own file or
// another year file, opened read-only) under the codes that follow the
// largest one here. A cut within db's file deletes each source warehouse
// that has no movements; from another file a cut is a copy. Codes stop at
// "99": the warehouses left over are reported. A source that is not a year
// file with warehouses is refused with a message. Returns the new codes;
// when there are any, one log line names them.
QStringList Paste(const QStringList& codes, bool cut, const QString& source, CDaoDatabase* db);

// The message of a clipboard source that cannot be read.
QString SourceRefusedMessage(const QString& source);

} // namespace WarehouseEdit
