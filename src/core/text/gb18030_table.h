#pragma once

#include <QStringView>

// GB18030 bytes of texts without surrogates, looked up in a table filled
// once from the converter's own answers (Gbk::Encode), so the bytes are
// exactly the converter's at a fraction of its cost.
namespace Gb18030Table {

// The most bytes one QChar unit takes.
constexpr qsizetype kMaxBytesPerUnit = 4;

// Writes the bytes of text at out, which has room for
// kMaxBytesPerUnit * text.size() bytes, and gives the end of what it
// wrote; null (out left undefined) when the text holds a surrogate or the
// table is not at hand: the converter then does the work.
char* Encode(QStringView text, char* out);

} // namespace Gb18030Table
