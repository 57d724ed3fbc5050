// Widening text fields of an existing table.
#include "core/db/dao_database.h"
#include "core/db/dao_schema.h"

#include "core/db/dao_statement.h"

// SQLite cannot change a column's declared size in place, so the table is rebuilt: a wider copy is
// filled, the old table dropped and the copy renamed. False means nothing was changed.
bool CDaoDatabase::WidenTextFields(const QString& table, const QHash<QString, int>& widths)
{
    if (!TableExists(table))
        return false;
    QList<DaoFieldDef> fields = GetFields(table);
    bool narrow = false;
    for (DaoFieldDef& f : fields) {
        for (auto it = widths.cbegin(); it != widths.cend(); ++it) {
            // Fields only grow: size 20 with 50 asked becomes 50, with 10 asked it stays 20.
            if (f.type == DaoFieldType::Text && f.size < it.value()
                && f.name.compare(it.key(), Qt::CaseInsensitive) == 0) {
                f.size = it.value();
                narrow = true;
            }
        }
    }
    if (!narrow)
        return false;

    CDaoTransaction tr(this);
    // The table's own name as stored, and its indexes as they were made.
    QString name = table;
    // Read before the DROP below, which takes the table's indexes with it.
    QStringList indexSql;
    {
        CDaoStatement st(this, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? "
                                              "COLLATE NOCASE"));
        st.Bind({table});
        if (st.Step())
            name = st.ColumnText(0);
        // Indexes without SQL text are those SQLite makes itself for constraints; there is nothing
        // to run again for them.
        CDaoStatement ix(this, QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? "
                                              "AND sql IS NOT NULL ORDER BY rowid"));
        ix.Bind({name});
        while (ix.Step())
            indexSql << ix.ColumnText(0);
    }
    const QString temp = name + QStringLiteral("_kvWide");
    if (TableExists(temp))
        Execute(QStringLiteral("DROP TABLE %1").arg(DaoQuoteName(temp)));
    Execute(DaoCreateTableSql(DaoTableDef{temp, fields, {}}));
    QStringList names;
    for (const DaoFieldDef& f : fields)
        names << f.name;
    const QString list = DaoQuoteNames(names);
    // The same column list stands on both sides, so values are matched by name and not by
    // position.
    Execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(DaoQuoteName(temp), list, DaoQuoteName(name)));
    Execute(QStringLiteral("DROP TABLE %1").arg(DaoQuoteName(name)));
    Execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(DaoQuoteName(temp), DaoQuoteName(name)));
    // Only now: each text names the original table, and the index names are free once the old
    // table is gone.
    for (const QString& sql : indexSql)
        Execute(sql);
    tr.Commit();
    return true;
}
