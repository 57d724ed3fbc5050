/*
 * Searches one column's cells cyclically and words the message for a search without a hit.
 */
#include "ui/list/list_find.h"

#include "core/text/pinyin.h"

int FindNextRow(const QStringList& cells, int lastHit, const QString& text, bool pinyin)
{
    const int count = int(cells.size());
    if (count == 0)
        return -1;
    // The modulo wraps and absorbs an outdated hit: with 4 rows, lastHit 3 starts at 0, lastHit 9
    // at 2.
    const int start = (lastHit < 0 ? 0 : lastHit + 1) % count;
    for (int i = 0; i < count; ++i) {
        const int row = (start + i) % count;
        const QString cell = pinyin ? GetPinyinInitials(cells[row]) : cells[row];
        if (cell.contains(text))
            return row;
    }
    return -1;
}

QString ListNotFoundMessage(const QString& text)
{
    return QStringLiteral("没有查找到含 “") + text + QStringLiteral("”的项！");
}
