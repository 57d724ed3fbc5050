#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Column types as the stored data knows them. The declared SQL type of each
// column tells them apart again when a table's fields are read back.
enum class DaoFieldType {
    Integer,    // 16-bit integer
    Long,       // 32-bit integer
    Double,
    Text,       // text with a maximum width
    Memo,       // long text
    Boolean,
    Byte,
    Currency,
    Single,
    DateTime,
    Binary,
    LongBinary,
};

struct DaoFieldDef
{
    QString name;
    DaoFieldType type = DaoFieldType::Long;
    int size = 0; // maximum characters of a Text column
};

struct DaoIndexDef
{
    QString name;        // the index's own name; see DaoIndexName
    QStringList columns;
    bool unique = false;
};

struct DaoTableDef
{
    QString name;
    QList<DaoFieldDef> fields;
    QList<DaoIndexDef> indexes;
};

// Builders for short table definitions.
DaoFieldDef DaoLong(const QString& name);
DaoFieldDef DaoShort(const QString& name);
DaoFieldDef DaoDouble(const QString& name);
DaoFieldDef DaoText(const QString& name, int width);
DaoFieldDef DaoMemo(const QString& name);

// Declared SQL type text of a field type ("INTEGER", "VARCHAR(20)", ...).
QString DaoSqlType(const DaoFieldDef& f);
// The field type a declared SQL type stands for, and the width of a text.
DaoFieldType DaoTypeFromSql(const QString& declared, int* size = nullptr);

// Column definition text with the width check and case-insensitive collation
// for texts: a value longer than the width fails like any engine rule.
QString DaoColumnSql(const DaoFieldDef& f);

// Index names share one namespace with tables, so every index is named from
// its base name through this one rule: "ix_" + base.
QString DaoIndexName(const QString& base);

// Quotes an identifier for SQL text.
QString DaoQuoteName(const QString& name);
// The names quoted and joined by commas: a column list for SQL text.
QString DaoQuoteNames(const QStringList& names);

// CREATE TABLE text of a definition (without its indexes).
QString DaoCreateTableSql(const DaoTableDef& def);
// CREATE INDEX text of one index of a table.
// With ifMissing an index that exists already is left as it is.
QString DaoCreateIndexSql(const QString& table, const DaoIndexDef& idx, bool ifMissing = false);
