/*
 * Runs a select and returns its rows as texts in result order; no rows give an empty list. Texts
 * reads through the recordset class, while Rows steps a SQLite statement directly and formats by
 * stored type.
 */
#include "test_queries.h"

#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"

#include <sqlite3.h>

namespace TestQuery {

QStringList Texts(CDaoDatabase* db, const QString& sql, const QVariantList& params)
{
    KV_Dbset rs(0, 0, 1, db);
    rs.SetNames({}, {}, {QStringLiteral("Expr1000")});
    rs.Open(sql, params);
    QStringList out;
    for (; !rs.IsEOF(); rs.MoveNext())
        out << rs.m_sValues[0];
    return out;
}

QStringList Rows(CDaoDatabase* db, const QString& sql, const QVariantList& params)
{
    CDaoStatement st(db->Handle(), sql);
    st.Bind(params);
    QStringList rows;
    while (st.Step()) {
        QStringList cells;
        sqlite3_stmt* h = st.Handle();
        for (int i = 0; i < st.ColumnCount(); ++i) {
            // SQLite types each value, not each column, so the type is asked per cell. A row of
            // NULL, 3, 2.5 and 'ab' becomes "~|3|2.5|ab".
            switch (sqlite3_column_type(h, i)) {
            case SQLITE_NULL: cells << QStringLiteral("~"); break;
            case SQLITE_INTEGER: cells << QString::number(sqlite3_column_int64(h, i)); break;
            // Fifteen digits hide binary rounding: 0.1 + 0.2 shows as "0.3".
            case SQLITE_FLOAT: cells << QString::number(sqlite3_column_double(h, i), 'g', 15); break;
            default:
                cells << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(h, i)),
                                           sqlite3_column_bytes(h, i));
            }
        }
        rows << cells.join(u'|');
    }
    return rows;
}

} // namespace TestQuery
