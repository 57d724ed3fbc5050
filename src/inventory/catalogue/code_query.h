#pragma once

#include <QString>

class CDaoDatabase;

// The code asked for before a catalogue is shown: an inventory class or
// item, an item or class with stock limits, or a party (or party group) of
// one type. An empty code means everything. Only a code that selects
// something is accepted.
namespace CodeQuery {

enum Mode {
    StockLimits = -2, // an item or class with stock-limit rows
    Goods = -1,       // a node of the inventory catalogue (also any other mode below 0)
    // 0 ... 3: a party node of that party type
};

// The caption of the query in a mode.
QString Caption(int mode);
// The number of rows the code selects in a mode: the catalogue node or the
// party node of exactly that code (any at all for an empty code), or the
// stock-limit rows of the code and the codes below it (every row for an
// empty code).
long CodeExists(int mode, const QString& code, CDaoDatabase* db);
// The refusal of a code that selects nothing.
QString RefusalMessage(int mode);

} // namespace CodeQuery
