#pragma once

#include <QChar>
#include <QString>

// Initial letter of the pinyin of the text's first character, from its
// place in GB2312 code order: "A" to "Z" for a Chinese character of the
// first level, "0" for anything sorting below 啊 (ASCII, symbols, empty).
char GetPinyinInitial(const QString& text);

// The initials (A to Z) of the text's Chinese characters, other characters
// skipped: the query-code initials of a name.
QString GetPinyinInitials(const QString& text);
