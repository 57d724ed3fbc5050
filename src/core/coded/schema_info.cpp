/*
 * Turns the marked column names of a record class into clean names, key flags and the positions of
 * the special columns, and does the arithmetic on hierarchical codes. Parse checks the counts
 * first, because column kinds are told only by position. Depth and parent both work by finding the
 * separator in the code.
 */
#include "core/coded/schema_info.h"

#include "core/db/dao_exception.h"
#include "core/db/dao_schema.h"

SchemaInfo SchemaInfo::Parse(const QString& table, const QStringList& markedNames, int longs, int doubles,
                             int texts)
{
    if (markedNames.isEmpty() && longs + doubles + texts > 0)
        throw CDaoException(QStringLiteral("记录类没有说明表结构！"));
    if (markedNames.size() != longs + doubles + texts)
        throw CDaoException(QStringLiteral("表“%1”的记录结构与字段数不符！").arg(table));
    SchemaInfo info;
    info.table = table.trimmed();
    info.longCount = longs;
    info.doubleCount = doubles;
    info.textCount = texts;
    for (int col = 0; col < markedNames.size(); ++col) {
        QString name = markedNames[col].trimmed();
        const bool isLong = col < longs;
        const bool isText = col >= longs + doubles;
        int key = 0;
        if (name.startsWith(QLatin1Char('#'))) {
            key = 1;
            name.remove(0, 1);
            // For "#-#NAME" the rest is now "-#NAME": the second mark is at 1, so the separator is
            // "-" and the name "NAME".
            const qsizetype second = name.indexOf(QLatin1Char('#'));
            if (second >= 0) {
                // Later columns marked this way, or ones that are not text, still lose the mark
                // and stay keys.
                if (isText && info.codeIndex < 0) {
                    info.codeIndex = col - longs - doubles;
                    info.separator = name.left(second);
                }
                name.remove(0, second + 1);
            }
        } else if (name.startsWith(QLatin1Char('?'))) {
            name.remove(0, 1);
            if (isText && info.nameIndex < 0)
                info.nameIndex = col - longs - doubles;
        } else if (name.startsWith(QLatin1Char('|'))) {
            name.remove(0, 1);
            if (isLong && info.levelIndex < 0)
                info.levelIndex = col;
        }
        info.names << name.trimmed();
        info.keyFlags << key;
    }
    info.selectList = DaoQuoteNames(info.names);
    return info;
}

int KvCodeDepth(const QString& code, const QString& separator)
{
    if (code.isEmpty())
        return 0;
    if (separator.isEmpty())
        return 1;
    // "1-02-3" holds two separators, so its depth is 3.
    return int(code.count(separator)) + 1;
}

QString KvParentCode(const QString& code, const QString& separator)
{
    // Without a separator codes are flat, so none has a parent.
    if (separator.isEmpty())
        return QString();
    const qsizetype pos = code.lastIndexOf(separator);
    return pos < 0 ? QString() : code.left(pos);
}
