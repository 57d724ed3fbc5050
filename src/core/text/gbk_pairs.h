#pragma once

#include <QByteArrayView>

#include <QtGlobal>

// Decoding of the common GBK bytes without the converter: ASCII bytes and
// two-byte characters (lead 0x81-0xFE, trail 0x40-0xFE). Each two-byte
// character decodes through a table made once from the converter itself
// (GB18030, which the program reads and writes), so the result is the
// converter's.
namespace GbkPairs {

// Decodes bytes into out, which has room for bytes.size() units, and
// returns the units written; -1 when the bytes hold anything else (a
// four-byte character, a byte the converter refuses, a character cut at
// the end), which only the converter decodes as it does.
qsizetype Decode(QByteArrayView bytes, char16_t* out);

} // namespace GbkPairs
