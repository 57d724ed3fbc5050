/*
 * Turns table, column and index definitions into SQL text and reads declared column types back
 * into field types. DaoCreateTableSql builds each column through DaoColumnSql, which takes the
 * type name from DaoSqlType; DaoTypeFromSql is the way back. The functions share no state and run
 * nothing: callers get text to execute. Names are quoted through DaoQuoteName on their way into
 * the text.
 */
#include "core/db/dao_schema.h"

DaoFieldDef DaoLong(const QString& name) { return {name, DaoFieldType::Long, 0}; }
DaoFieldDef DaoShort(const QString& name) { return {name, DaoFieldType::Integer, 0}; }
DaoFieldDef DaoDouble(const QString& name) { return {name, DaoFieldType::Double, 0}; }
DaoFieldDef DaoText(const QString& name, int width) { return {name, DaoFieldType::Text, width}; }
DaoFieldDef DaoMemo(const QString& name) { return {name, DaoFieldType::Memo, 0}; }

// Each name returned here must be one that DaoTypeFromSql maps back to the same type, or a column
// changes type when its table is read back. Mind the pair Integer, which is SMALLINT, and Long,
// which is INTEGER.
QString DaoSqlType(const DaoFieldDef& f)
{
    switch (f.type) {
    case DaoFieldType::Integer: return QStringLiteral("SMALLINT");
    case DaoFieldType::Long: return QStringLiteral("INTEGER");
    case DaoFieldType::Double: return QStringLiteral("DOUBLE");
    case DaoFieldType::Text: return QStringLiteral("VARCHAR(%1)").arg(f.size > 0 ? f.size : 255);
    case DaoFieldType::Memo: return QStringLiteral("LONGTEXT");
    case DaoFieldType::Boolean: return QStringLiteral("BOOLEAN");
    case DaoFieldType::Byte: return QStringLiteral("TINYINT");
    case DaoFieldType::Currency: return QStringLiteral("CURRENCY");
    case DaoFieldType::Single: return QStringLiteral("FLOAT");
    case DaoFieldType::DateTime: return QStringLiteral("DATETIME");
    case DaoFieldType::Binary: return QStringLiteral("SMALLBLOB");
    case DaoFieldType::LongBinary: return QStringLiteral("BLOB");
    }
    return QStringLiteral("INTEGER");
}

DaoFieldType DaoTypeFromSql(const QString& declared, int* size)
{
    const QString t = declared.trimmed().toUpper();
    if (size)
        *size = 0;
    // "VARCHAR(20)" has its brackets at 7 and 10, so the two characters between them give 20. No
    // brackets, or something other than one whole number as in "(10,2)", gives the fallback.
    auto widthOf = [&](int fallback) {
        const int open = t.indexOf(QLatin1Char('('));
        const int close = t.indexOf(QLatin1Char(')'), open);
        if (open >= 0 && close > open) {
            bool ok = false;
            const int w = t.mid(open + 1, close - open - 1).trimmed().toInt(&ok);
            if (ok)
                return w;
        }
        return fallback;
    };
    // The character types are matched by their beginning because a width may follow: "CHARACTER
    // VARYING(30)" is a Text of 30.
    if (t.startsWith(QLatin1String("VARCHAR")) || t.startsWith(QLatin1String("CHAR"))
        || t.startsWith(QLatin1String("NVARCHAR")) || t.startsWith(QLatin1String("NCHAR"))
        || t == QLatin1String("TEXT") || t.startsWith(QLatin1String("TEXT("))) {
        if (size)
            *size = widthOf(255);
        return DaoFieldType::Text;
    }
    if (t == QLatin1String("LONGTEXT") || t == QLatin1String("MEMO") || t == QLatin1String("CLOB"))
        return DaoFieldType::Memo;
    if (t == QLatin1String("SMALLINT") || t == QLatin1String("SHORT"))
        return DaoFieldType::Integer;
    if (t == QLatin1String("INTEGER") || t == QLatin1String("INT") || t == QLatin1String("LONG")
        || t == QLatin1String("BIGINT"))
        return DaoFieldType::Long;
    if (t == QLatin1String("DOUBLE") || t == QLatin1String("REAL") || t == QLatin1String("DOUBLE PRECISION")
        || t == QLatin1String("NUMERIC"))
        return DaoFieldType::Double;
    if (t == QLatin1String("FLOAT") || t == QLatin1String("SINGLE"))
        return DaoFieldType::Single;
    if (t == QLatin1String("BOOLEAN") || t == QLatin1String("BIT") || t == QLatin1String("YESNO"))
        return DaoFieldType::Boolean;
    if (t == QLatin1String("TINYINT") || t == QLatin1String("BYTE"))
        return DaoFieldType::Byte;
    if (t == QLatin1String("CURRENCY") || t == QLatin1String("MONEY"))
        return DaoFieldType::Currency;
    if (t == QLatin1String("DATETIME") || t == QLatin1String("DATE") || t == QLatin1String("TIMESTAMP"))
        return DaoFieldType::DateTime;
    if (t == QLatin1String("SMALLBLOB") || t.startsWith(QLatin1String("BINARY")))
        return DaoFieldType::Binary;
    // BLOB ends here, and so does an empty or unlisted declaration. Most names above are compared
    // whole, so "NUMERIC(10,2)" comes here too.
    return DaoFieldType::LongBinary;
}

QString DaoQuoteName(const QString& name)
{
    QString n = name;
    // Inner quotes are doubled before the outer ones are added: a"b becomes "a""b".
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QString DaoQuoteNames(const QStringList& names)
{
    QStringList quoted;
    quoted.reserve(names.size());
    for (const QString& n : names)
        quoted << DaoQuoteName(n);
    return quoted.join(QLatin1Char(','));
}

// SQLite does not enforce the width in VARCHAR(20), so the CHECK does it. DaoText("NAME", 20)
// gives "NAME" VARCHAR(20) COLLATE NOCASE CHECK (length("NAME") <= 20). The length counts
// characters, not bytes, and NULL passes the check. NOCASE folds ASCII letters only.
QString DaoColumnSql(const DaoFieldDef& f)
{
    QString s = DaoQuoteName(f.name) + QLatin1Char(' ') + DaoSqlType(f);
    if (f.type == DaoFieldType::Text) {
        // The fallback of 255 must equal the one in DaoSqlType, or the check and the declared
        // width disagree.
        const int w = f.size > 0 ? f.size : 255;
        s += QStringLiteral(" COLLATE NOCASE CHECK (length(%1) <= %2)").arg(DaoQuoteName(f.name)).arg(w);
    } else if (f.type == DaoFieldType::Memo) {
        s += QStringLiteral(" COLLATE NOCASE");
    }
    return s;
}

// Pass the base name without the prefix, since it is added unconditionally. Two tables of one
// database cannot use the same base name.
QString DaoIndexName(const QString& base)
{
    return QStringLiteral("ix_") + base;
}

// The indexes in def are not part of this text; each needs its own DaoCreateIndexSql statement,
// run after the table exists.
QString DaoCreateTableSql(const DaoTableDef& def)
{
    QStringList cols;
    for (const DaoFieldDef& f : def.fields)
        cols << DaoColumnSql(f);
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(DaoQuoteName(def.name), cols.join(QStringLiteral(", ")));
}

QString DaoCreateIndexSql(const QString& table, const DaoIndexDef& idx, bool ifMissing)
{
    QStringList cols;
    for (const QString& c : idx.columns)
        cols << DaoQuoteName(c);
    // A unique index A on X and Y of table T gives CREATE UNIQUE INDEX "ix_A" ON "T" ("X", "Y").
    // The index takes over the columns' NOCASE collation, so "ab" and "AB" count as duplicates. IF
    // NOT EXISTS compares the name only, not the columns.
    return QStringLiteral("CREATE %1INDEX %2%3 ON %4 (%5)")
        .arg(idx.unique ? QStringLiteral("UNIQUE ") : QString(), ifMissing ? QStringLiteral("IF NOT EXISTS ") : QString(),
             DaoQuoteName(DaoIndexName(idx.name)),
             DaoQuoteName(table), cols.join(QStringLiteral(", ")));
}
