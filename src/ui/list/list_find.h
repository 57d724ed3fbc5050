#pragma once

#include <QString>
#include <QStringList>

// Find next over the cells of one column: starting at the row after the
// last hit and wrapping past the end, each row is visited once; in pinyin
// mode a cell is compared by the pinyin initials of its Chinese characters.
// The first cell that contains the text is the hit; -1 when none does.
int FindNextRow(const QStringList& cells, int lastHit, const QString& text, bool pinyin);

// The message of a search without a hit.
QString ListNotFoundMessage(const QString& text);
