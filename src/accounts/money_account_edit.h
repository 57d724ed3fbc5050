#pragma once

#include <QString>
#include <QStringList>

class CDaoDatabase;

// What the money-account editor and list do to the stored accounts, without
// their windows: the editor's checks and store, and the list's delete loop.
// Messages go to the message sink; changes are logged under category 802.
namespace MoneyAccountEdit {

enum class Field { None, Code, Name };

struct Outcome
{
    QString code;              // the typed code as four digits, empty for an empty or zero code
    Field focus = Field::None; // the field a refusal puts the focus on
    bool stored = false;
};

// The editor's OK: the code is padded to four digits; an empty or zero
// code, an empty name or one wider than the column is refused before
// anything is written; then the account is inserted (isNew) or replaces the
// one of oldCode, and a taken code is refused.
Outcome Save(bool isNew, const QString& oldCode, const QString& typedCode, const QString& typedName,
             CDaoDatabase* db);

// Deletes the accounts in the order given; each referenced one is refused
// with its message and kept. Returns the codes deleted; when there are any,
// one log line names them.
QStringList Delete(const QStringList& codes, CDaoDatabase* db);

} // namespace MoneyAccountEdit
