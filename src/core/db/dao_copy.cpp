/*
 * Copies the rows of one table into the table of the same name in another open database. The
 * source's field list builds the SELECT, the INSERT and, when key columns are given, a lookup that
 * skips rows the target already holds. Values pass from the select row straight to the insert;
 * only key values become QVariant, for the lookup and the progress text. No transaction is begun
 * here, so after a false return the rows already inserted stay unless the caller holds one and
 * rolls it back.
 */
#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"

#include <sqlite3.h>

#include <memory>

namespace {

QVariant ColumnValue(sqlite3_stmt* st, int col)
{
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: return qlonglong(sqlite3_column_int64(st, col));
    case SQLITE_FLOAT: return sqlite3_column_double(st, col);
    default:
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                                 sqlite3_column_bytes(st, col));
    }
}

} // namespace

bool DaoCopyTableRows(CDaoDatabase* src, CDaoDatabase* dst, const QString& table,
                      const std::function<void(const QString&)>& progress, const QStringList& keys)
{
    if (!DaoTableExists(src, table) || !DaoTableExists(dst, table))
        return false;

    // Longs first, then doubles, then texts; any other column type stops the
    // copy before a row is written.
    QStringList longs, doubles, texts;
    for (const DaoFieldDef& f : src->GetFields(table)) {
        switch (f.type) {
        case DaoFieldType::Integer:
        case DaoFieldType::Long: longs << f.name; break;
        case DaoFieldType::Double: doubles << f.name; break;
        case DaoFieldType::Text: texts << f.name; break;
        default: return false;
        }
    }
    // This one order serves the select list, the insert list and the marks, so result column i and
    // insert parameter i + 1 are the same field.
    QStringList columns = longs + doubles + texts;
    auto isKey = [&](const QString& name) {
        for (const QString& k : keys)
            if (k.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    QStringList quoted, marks, conditions;
    QList<int> keyPositions;
    for (int i = 0; i < columns.size(); ++i) {
        quoted << DaoQuoteName(columns[i]);
        marks << QStringLiteral("?");
        // A key name that the source table lacks adds no condition. With columns id, price, name
        // and key "ID", keyPositions is {0} and the lookup has one condition, on id.
        if (isKey(columns[i])) {
            keyPositions << i;
            conditions << DaoQuoteName(columns[i]) + QStringLiteral(" = ?");
        }
    }
    const QString list = quoted.join(QLatin1Char(','));
    const QString insertSql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(DaoQuoteName(table), list, marks.join(QLatin1Char(',')));
    const QString existsSql = QStringLiteral("SELECT count(*) FROM %1 WHERE %2")
                                  .arg(DaoQuoteName(table), conditions.join(QStringLiteral(" AND ")));

    // Each value goes over as the engine stores it: 64-bit integers, reals
    // in integer columns, NULL and trailing blanks stay what they are.
    std::unique_ptr<CDaoStatement> select;
    std::unique_ptr<CDaoStatement> insert;
    // Both statements are prepared before the first row is read, so a column missing in the target
    // ends the copy with nothing written.
    try {
        select = std::make_unique<CDaoStatement>(src->Handle(),
                                                 QStringLiteral("SELECT %1 FROM %2").arg(list, DaoQuoteName(table)));
        insert = std::make_unique<CDaoStatement>(dst->Handle(), insertSql);
    } catch (const CDaoException&) {
        return false;
    }
    sqlite3_stmt* row = select->Handle();
    const int n = int(columns.size());
    try {
        while (select->Step()) {
            if (!keyPositions.isEmpty()) {
                QVariantList keyValues;
                QString display;
                for (int p : keyPositions) {
                    const QVariant v = ColumnValue(row, p);
                    keyValues << v;
                    display += KvRightTrim(v.toString()) + QStringLiteral("  ");
                }
                // Reported before the lookup, so skipped rows count as progress too.
                if (progress)
                    progress(display);
                // The lookup runs on the target as it is now, rows of this copy included: a key
                // repeated in the source goes in once.
                if (DaoSelectLong(dst, existsSql, keyValues) >= 1)
                    continue;
            } else if (progress) {
                progress(QString());
            }
            // The engine refuses to bind to a statement that has been stepped and not reset.
            insert->Reset();
            // Result columns count from 0, parameters from 1.
            for (int i = 0; i < n; ++i)
                if (sqlite3_bind_value(insert->Handle(), i + 1, sqlite3_column_value(row, i)) != SQLITE_OK)
                    return false;
            insert->Step();
        }
    } catch (const CDaoException&) {
        return false;
    }
    return true;
}
