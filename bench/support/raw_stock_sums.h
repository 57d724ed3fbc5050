#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

#include <sqlite3.h>

// The raw side of the stock-function benchmarks: one grouped query over the
// goods lines giving a figure's sum per item code (sum: the summed
// expression, where: the condition with ?1 the two-digit month).
inline QMap<QString, double> RawStockSums(sqlite3* db, const char* sum, const char* where, int month)
{
    QMap<QString, double> sums;
    const QByteArray m = QByteArray::number(month).rightJustified(2, '0');
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = QStringLiteral("SELECT KNO, Sum(%1) FROM P3 WHERE %2 GROUP BY KNO")
                               .arg(QLatin1String(sum), QLatin1String(where))
                               .toUtf8();
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    sqlite3_bind_text(st, 1, m.constData(), 2, SQLITE_STATIC);
    while (sqlite3_step(st) == SQLITE_ROW)
        sums.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
                    sqlite3_column_double(st, 1));
    sqlite3_finalize(st);
    return sums;
}
