/*
 * Defines the inventory tables of a year file and brings a file up to these definitions. One
 * function describes each table, All collects them, and CreateOrUpgrade creates those that are
 * absent. A file that already had CH then goes through the repair steps for indexes, the tax-rate
 * column and the count rows.
 */
#include "inventory/catalogue/inventory_tables.h"

#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_groups.h"
#include "inventory/catalogue/inventory_params.h"

namespace InventoryTables {

namespace {

DaoFieldDef L(const char* n) { return DaoLong(QString::fromLatin1(n)); }
DaoFieldDef D(const char* n) { return DaoDouble(QString::fromLatin1(n)); }
DaoFieldDef T(const char* n, int w) { return DaoText(QString::fromLatin1(n), w); }

// The columns form the index key in the order given, so the leading one decides which searches it
// can serve.
DaoIndexDef Index(const char* name, std::initializer_list<const char*> columns)
{
    DaoIndexDef idx;
    idx.name = QString::fromLatin1(name);
    for (const char* c : columns)
        idx.columns << QString::fromLatin1(c);
    return idx;
}

// Columns prefix0 ... prefix9 of one kind.
void AppendNumbered(QList<DaoFieldDef>& fields, const char* prefix, DaoFieldType type, int width = 0)
{
    for (int i = 0; i < kValueColumns; ++i)
        fields << DaoFieldDef{QString::fromLatin1(prefix) + QString::number(i), type, width};
}

const QString kTaxRate = QStringLiteral("TaxRate");
// Every node of a file without the column receives this percentage, classes and items alike.
constexpr double kOlderFileTaxRate = 17;

void AddTaxRate(CDaoDatabase* db)
{
    if (db->FieldExists(QStringLiteral("CH"), kTaxRate))
        return;
    // Column and values go in together. If the column were kept without its values, the next run
    // would find it, return at once and leave the rates Null.
    CDaoTransaction tr(db);
    db->AppendField(QStringLiteral("CH"), DaoDouble(kTaxRate));
    db->Execute(QStringLiteral("Update CH Set TaxRate = ?"), {kOlderFileTaxRate});
    tr.Commit();
}

// Files written before the retail-point, department and bill-note counts
// existed lack some of them. The user's own counts stay; only missing rows
// are added, with "0".
void RepairListLengths(CDaoDatabase* db)
{
    const qint64 group = SysCsGroup::ListLengths;
    // The range covers item 23 and items 40 to 45, seven rows in a complete file. A new count in
    // this range changes the number tested below.
    const long present = DaoSelectLong(
        db, QStringLiteral("Select Count(*) From SysCsTab Where CS = ? And CSN > 22 And CSN < 46"), {group});
    if (present == 7)
        return;
    CDaoTransaction tr(db);
    for (const InventoryParams::Row& row : InventoryParams::ListLengths()) {
        // The total does not tell which row is absent, so each candidate is looked up by itself; a
        // count the user has set to 5 is found and left alone.
        const bool repaired = row.item == 22 || row.item == 23 || row.item >= 42;
        if (repaired && DaoSelectLong(db, QStringLiteral("Select Count(*) From SysCsTab Where CS = ? And CSN = ?"),
                                      {group, qint64(row.item)}) == 0)
            InventoryParams::InsertRow(db, group, row);
    }
    tr.Commit();
}

// The indexes a table of an older file lacks, created in one transaction.
void AddMissingIndexes(CDaoDatabase* db)
{
    QList<std::pair<QString, DaoIndexDef>> missing;
    for (const DaoTableDef& def : All()) {
        if (!db->TableExists(def.name))
            continue;
        // SQLite keeps index names per database, so they must differ between tables. Only the name
        // is compared: an index whose columns change under its old name would not be rebuilt in
        // existing files.
        for (const DaoIndexDef& idx : def.indexes)
            if (DaoSelectLong(db, QStringLiteral("Select Count(*) From sqlite_master Where type = 'index' And name = ?"),
                              {DaoIndexName(idx.name)}) == 0)
                missing.append({def.name, idx});
    }
    if (missing.isEmpty())
        return;
    CDaoTransaction tr(db);
    for (const auto& [table, idx] : missing)
        db->Execute(DaoCreateIndexSql(table, idx));
    tr.Commit();
}

} // namespace

DaoTableDef GdLib()
{
    DaoTableDef def{QStringLiteral("GDLIB"), {T("KNO", 2), T("NA", 50)}, {}};
    AppendNumbered(def.fields, "NT", DaoFieldType::Text, 50);
    return def;
}

// Must agree with CChSubt: KNO is as wide as kMaxCodeLength, CLAS is its long, BEN and TaxRate are
// its doubles, and the numbered notes match kNotes.
DaoTableDef Ch()
{
    DaoTableDef def{QStringLiteral("CH"),
                    {T("KNO", 14), T("NA", 50), T("ISGOODS", 1), L("CLAS"), D("BEN"), D("TaxRate")},
                    {Index("Ch", {"CLAS"}), Index("Ch1", {"KNO"})}};
    AppendNumbered(def.fields, "NT", DaoFieldType::Text, 50);
    return def;
}

DaoTableDef GdPrice()
{
    DaoTableDef def{QStringLiteral("GDPRICE"), {T("KNO", 14), T("T", 8), T("BISUSING", 1)},
                    {Index("GdPrice", {"KNO", "T"})}};
    // The numbered columns are doubles here, while in GDLIB, CH and GDDIR the same names hold
    // text.
    AppendNumbered(def.fields, "NT", DaoFieldType::Double);
    return def;
}

DaoTableDef GdNum()
{
    return {QStringLiteral("GDNUM"),
            {T("KNO", 14), T("T", 8), D("NU0"), D("NU1"), T("BISUSING", 1)},
            {Index("GdNum", {"KNO", "T"})}};
}

DaoTableDef GdDir()
{
    DaoTableDef def{QStringLiteral("GDDIR"),
                    {T("YW", 1), T("GNO", 6), T("PTT", 2), T("PT", 8), T("TT", 2), T("T", 8), T("CER", 4),
                     T("STT", 2), T("ST", 8), T("SCER", 4), T("DPY", 4), T("DNO", 6), T("FNO", 14), T("OP0", 3),
                     T("OP1", 3), T("OP2", 3), T("OP3", 3)},
                    {Index("GdDir", {"YW", "GNO"})}};
    AppendNumbered(def.fields, "NT", DaoFieldType::Text, 50);
    return def;
}

// KNO has the width of the CH code, so every catalogue code fits. P31 leads with it, the column
// CChSubt uses to find and rename references.
DaoTableDef P3()
{
    return {QStringLiteral("P3"),
            {T("YW", 1),    T("GNO", 6),   T("PTT", 2),  T("PT", 8),     T("TT", 2),         T("T", 8),
             T("CER", 4),   T("FNO", 14),  T("OP0", 3),  T("OP1", 3),    T("OP2", 3),        T("OP3", 3),
             L("Rn"),       T("CNO", 2),   T("KNO", 14), T("MRY", 50),   D("NU"),            L("F"),
             D("MY"),       D("MYM"),      D("MYPERCENT"), D("MYS"),     D("TAX")},
            // P33: the month and item the monthly issue costing reads by.
            {Index("P3", {"YW", "GNO", "Rn"}), Index("P31", {"KNO", "PT"}), Index("P32", {"PT"}),
             Index("P33", {"PTT", "KNO"})}};
}

// Creation and index repair both walk this list, so a table left out of it is neither created nor
// repaired.
QList<DaoTableDef> All()
{
    return {GdLib(), Ch(), GdPrice(), GdNum(), GdDir(), P3()};
}

void CreateOrUpgrade(CDaoDatabase* db)
{
    // Must be read before the tables are created, since CH exists in every file afterwards.
    const bool older = db->TableExists(QStringLiteral("CH"));
    {
        CDaoTransaction tr(db);
        // A table that exists is left as it is. A column added to a definition therefore needs its
        // own upgrade step, as TaxRate has, to reach older files.
        for (const DaoTableDef& def : All())
            if (!db->TableExists(def.name))
                db->CreateTable(def);
        tr.Commit();
    }
    if (!older)
        return;
    // Each step tests for what is absent before it writes, so running them again on an upgraded
    // file is harmless.
    AddMissingIndexes(db);
    AddTaxRate(db);
    RepairListLengths(db);
}

QString OpeningRowCondition()
{
    // Null needs its own test because comparing it with '' is never true in SQL. The parentheses
    // let callers join the text to other conditions with And.
    return QStringLiteral("(GNO Is Null Or GNO = '')");
}

} // namespace InventoryTables
