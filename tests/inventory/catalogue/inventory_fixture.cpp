/*
 * Builds the year file the tests run on, turns query results into comparable texts and inserts
 * lines into P3. MakeNewYearFile uses the program's own table and row creation, and Rows gives
 * each record as one joined string.
 */
#include "inventory_fixture.h"

#include "core/db/dao_statement.h"

#include <QDir>

#include <sqlite3.h>

QString InventoryYearTest::MakeNewYearFile()
{
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/2026.chd");
    CDaoDatabase made;
    made.Create(path);
    // One transaction around the program's steps: the same file, written at once.
    CDaoTransaction tr(&made);
    // The tables have to exist before the initial rows can go in.
    app.CreateYearFileTables(&made);
    app.InsertInitialRows(&made, 2026);
    tr.Commit();
    return path;
}

QStringList InventoryYearTest::Rows(const QString& sql, const QVariantList& params)
{
    CDaoStatement st(db->Handle(), sql);
    st.Bind(params);
    QStringList rows;
    while (st.Step()) {
        QStringList cells;
        for (int i = 0; i < st.ColumnCount(); ++i) {
            sqlite3_stmt* h = st.Handle();
            // The type is asked per value, not per column, because SQLite can store different
            // types in one column.
            switch (sqlite3_column_type(h, i)) {
            case SQLITE_NULL: cells << QStringLiteral("~"); break;
            case SQLITE_INTEGER: cells << QString::number(sqlite3_column_int64(h, i)); break;
            // Fifteen digits hide binary rounding noise, and a whole number such as 13.0 prints as
            // "13".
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

void InsertP3(CDaoDatabase* db, const P3Row& r)
{
    // The date comes from the month: ptt "03" gives PT "20260301". A null gno is stored as Null,
    // not as an empty text.
    db->Execute(QStringLiteral("Insert Into P3 (YW, GNO, PTT, PT, CNO, KNO, F, NU, MY, MYM, MYS, TAX, FNO, Rn) "
                               "Values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                {QString::fromLatin1(r.yw), r.gno ? QVariant(QString::fromLatin1(r.gno)) : QVariant(), QString::fromLatin1(r.ptt),
                 QStringLiteral("2026") + QString::fromLatin1(r.ptt) + QStringLiteral("01"), QString::fromLatin1(r.cno),
                 QString::fromLatin1(r.kno), r.f, r.nu, r.my, r.mym, r.mys, r.tax, QString::fromLatin1(r.fno)});
}
