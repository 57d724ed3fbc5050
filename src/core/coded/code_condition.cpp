#include "core/coded/code_condition.h"

#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/dao_schema.h"
#include "core/text/number_text.h"

bool KvIsSafeCode(const QString& code, const QString& separator)
{
    if (separator.size() > 1)
        return false;
    return IsClassCodeText(code, -1, separator.isEmpty() ? QChar() : separator.front());
}

void KvRequireSafeCode(const QString& code, const QString& separator)
{
    if (!KvIsSafeCode(code, separator))
        throw CDaoException(QStringLiteral("代码“%1”不合适！").arg(code));
}

QString KvPrefixCondition(const QString& column, const QString& prefix, QVariantList* params)
{
    const QString col = DaoQuoteName(column);
    if (prefix.isEmpty())
        return QStringLiteral("1 = 1");
    const QString exact = QStringLiteral("substr(%1, 1, length(?)) = ?").arg(col);
    // Every text that begins with prefix lies in [prefix, upper), upper being
    // prefix with its last character raised by one; texts compare without
    // regard to case, so a prefix ending in a letter gets no range.
    const char16_t last = prefix.back().unicode();
    if ((last >= u'A' && last <= u'Z') || (last >= u'a' && last <= u'z')) {
        *params << prefix << prefix;
        return exact;
    }
    QString upper = prefix;
    upper.back() = QChar(char16_t(last + 1));
    *params << prefix << upper << prefix << prefix;
    return QStringLiteral("%1 >= ? And %1 < ? And ").arg(col) + exact;
}

QString KvSubtreeCondition(const QString& column, const QString& code, const QString& separator,
                           QVariantList* params)
{
    KvRequireSafeCode(code, separator);
    *params << code;
    const QString below = KvPrefixCondition(column, code + separator, params);
    return QStringLiteral("(%1 = ? Or (%2))").arg(DaoQuoteName(column), below);
}

QString KvRangedSubtreeCondition(const QString& column, const QString& code, const QString& separator,
                                 QVariantList* params)
{
    KvRequireSafeCode(code, separator);
    // The code and every code below it lie in [code, code + the character
    // after the separator). A separator that is a letter compares without
    // regard to case and gets no range.
    if (code.isEmpty() || separator.size() != 1)
        return KvSubtreeCondition(column, code, separator, params);
    const char16_t sep = separator.front().unicode();
    if ((sep >= u'A' && sep <= u'Z') || (sep >= u'a' && sep <= u'z'))
        return KvSubtreeCondition(column, code, separator, params);
    *params << code << code + QChar(char16_t(sep + 1));
    const QString exact = KvSubtreeCondition(column, code, separator, params);
    return QStringLiteral("(%1 >= ? And %1 < ? And %2)").arg(DaoQuoteName(column), exact);
}

int KvRenameCodeReferences(CDaoDatabase* db, const QString& table, const QString& column, const QString& newCode,
                           const QString& oldCode, const QString& separator, const QString& andCondition,
                           const QVariantList& andParams)
{
    KvRequireSafeCode(newCode, separator);
    const QString col = DaoQuoteName(column);
    QVariantList params{newCode, int(oldCode.size()) + 1};
    QString sql = QStringLiteral("Update %1 Set %2 = ? || substr(%2, ?) Where ").arg(DaoQuoteName(table), col)
                  + KvSubtreeCondition(column, oldCode, separator, &params);
    if (!andCondition.isEmpty()) {
        sql += QStringLiteral(" And (") + andCondition + QLatin1Char(')');
        params << andParams;
    }
    return db->Execute(sql, params, dbFailOnError);
}
