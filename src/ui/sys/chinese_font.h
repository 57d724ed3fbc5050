#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The installed face Chinese text is set in: a Simplified Chinese one when
// the machine has it (a pan-CJK font family comes in Japanese, Korean and
// Chinese cuts, whose ideographs differ and whose PDF text a reader maps
// back differently), else the first face that writes Simplified Chinese;
// empty when none does.
QString KvChineseFamily();
// A stored face name followed by that face: a face the machine lacks (宋体)
// falls back to the Chinese one, not to whatever the system picks.
QStringList KvFontFamilies(const QString& face);
// Sets the font's families to KvFontFamilies of its family.
void KvUseChineseFallback(QFont& font);
