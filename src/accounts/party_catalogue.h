#pragma once

#include "core/coded/kv_data.h"

#include <QString>
#include <QStringList>

class CDaoDatabase;
class CFrd;

// What the party catalogue dialog and its editor read and write, apart
// from the widgets. Changes write their log lines (category 800) after
// they succeeded.
namespace PartyCatalogue {

// The types the type combo offers: four, or three with a ledger style
// (no "存货领用单位").
QStringList TypeNames(bool ledgerStyle);
// The note captions of the type in use (group 20 + type).
QStringList NoteCaptions(int type, CDaoDatabase* db);

// The children of the level within the type, groups first.
void ReadChildren(int type, const QString& level, CKvDataArray* out, CDaoDatabase* db);
// code, name, then "客户" and the notes for a party, "类组" for a group.
QStringList RowTexts(const CKvData& node, int noteCount);

bool Read(int type, const QString& code, CFrd* out, CDaoDatabase* db);
// A party, or a group without members: its subtree is one row.
bool IsLeaf(int type, const QString& code, CDaoDatabase* db);
// A group (ISGOODS not "1") that exists.
bool IsGroup(int type, const QString& code, CDaoDatabase* db);

// The list's clipboard items followed by the party type.
QStringList ClipItems(const QStringList& codes, int type);
// Splits the items read from the clipboard: false (nothing) with fewer
// than two or a last item that is not a type "0" ... "3".
bool SplitClipItems(QStringList* items, int* type);

bool Delete(int type, const QString& code, CDaoDatabase* db);
// Inserts or replaces a party or group (the node's messages shown).
bool Store(CFrd& entry, const CFrd& old, bool isNew, CDaoDatabase* db);
// Pastes a party with its subtree under the shown type: a move when the
// types agree and move is set, else a copy from source (another type or
// file). target may come back changed.
bool Paste(CDaoDatabase* source, int sourceType, const QString& code, int type, QString* target, bool move,
           CDaoDatabase* db);

} // namespace PartyCatalogue
