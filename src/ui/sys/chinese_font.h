#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

// The installed face Chinese text is set in: a Simplified Chinese face
// whose text reads back from a PDF as typed (faces that share the glyphs of
// ideographs and radicals have 月 read back as the radical U+2F49), else any
// face that reads back so, else a Simplified Chinese face; empty when no
// face writes Simplified Chinese.
QString KvChineseFamily();
// The families to draw a stored face name with: an installed face, then
// the Chinese one; a face the machine lacks (宋体) after the Chinese one, so
// it is not replaced by whatever the system picks.
QStringList KvFontFamilies(const QString& face);
