#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"

#include <sqlite3.h>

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

    KV_Dbset rs(int(longs.size()), int(doubles.size()), int(texts.size()), src);
    try {
        rs.SetNames(longs, doubles, texts);
        rs.Open(QStringLiteral("SELECT %1 FROM %2").arg(list, DaoQuoteName(table)));
    } catch (const CDaoException&) {
        return false;
    }

    std::unique_ptr<CDaoStatement> insert;
    try {
        insert = std::make_unique<CDaoStatement>(dst->Handle(), insertSql);
    } catch (const CDaoException&) {
        return false;
    }
    QVariantList values;
    while (!rs.IsEOF()) {
        values.clear();
        for (qint32 v : rs.m_lValues)
            values << v;
        for (double v : rs.m_dValues)
            values << v;
        for (const QString& v : rs.m_sValues)
            values << v;
        if (!keyPositions.isEmpty()) {
            QVariantList keyValues;
            QString display;
            for (int p : keyPositions) {
                keyValues << values[p];
                display += values[p].toString() + QStringLiteral("  ");
            }
            if (progress)
                progress(display);
            if (DaoSelectLong(dst, existsSql, keyValues) >= 1) {
                rs.MoveNext();
                continue;
            }
        } else if (progress) {
            progress(QString());
        }
        try {
            insert->Reset();
            insert->Bind(values);
            insert->Step();
        } catch (const CDaoException&) {
            return false;
        }
        rs.MoveNext();
    }
    return true;
}
