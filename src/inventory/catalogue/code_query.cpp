/*
 * Decides whether a typed code selects anything, by counting rows in the table that the mode
 * stands for. Modes 0 to 3 look in Frd, StockLimits in GDNUM, and every other value falls through
 * to the catalogue CH. Caption and RefusalMessage split the modes in the same way, so a new mode
 * needs a branch in all three.
 */
#include "inventory/catalogue/code_query.h"

#include "core/coded/code_condition.h"
#include "core/db/kv_dbset.h"

namespace CodeQuery {

namespace {
bool IsParty(int mode)
{
    return mode >= 0 && mode <= 3;
}

const QString kSeparator = QStringLiteral("-");
} // namespace

QString Caption(int mode)
{
    switch (mode) {
    case 0: return QStringLiteral("供货客户查询");
    case 1: return QStringLiteral("销货客户查询");
    case 2: return QStringLiteral("零售点查询");
    case 3: return QStringLiteral("存货领用单位查询");
    case StockLimits: return QStringLiteral("存货储量状态查询");
    default: return QStringLiteral("存货目录查询");
    }
}

long CodeExists(int mode, const QString& code, CDaoDatabase* db)
{
    // A malformed code gives 0, the same answer as an unknown one, so the caller refuses both
    // alike.
    if (!KvIsSafeCode(code, kSeparator))
        return 0;
    if (IsParty(mode)) {
        const QString type = QString::number(mode);
        if (code.isEmpty())
            return DaoSelectLong(db, QStringLiteral("Select Count(*) From Frd Where YW = ?"), {type});
        return DaoSelectLong(db, QStringLiteral("Select Count(*) From Frd Where YW = ? And KNO = ?"), {type, code});
    }
    if (mode == StockLimits) {
        if (code.isEmpty())
            return DaoSelectLong(db, QStringLiteral("Select Count(*) From GDNUM"));
        // Limits may sit on items below a class, so "01" also counts a row of "01-2"; the result
        // can exceed 1 for a single code.
        QVariantList params;
        const QString where = KvSubtreeCondition(QStringLiteral("KNO"), code, kSeparator, &params);
        return DaoSelectLong(db, QStringLiteral("Select Count(*) From GDNUM Where ") + where, params);
    }
    if (code.isEmpty())
        return DaoSelectLong(db, QStringLiteral("Select Count(*) From CH"));
    return DaoSelectLong(db, QStringLiteral("Select Count(*) From CH Where KNO = ?"), {code});
}

QString RefusalMessage(int mode)
{
    if (IsParty(mode))
        return QStringLiteral("该代码不是一个客户(或其类组)的代码！");
    if (mode == StockLimits)
        return QStringLiteral("该代码不是存货代码或尚未设置高低储量控制！");
    return QStringLiteral("该代码不是存货类组代码或尚未设置存货目录！");
}

} // namespace CodeQuery
