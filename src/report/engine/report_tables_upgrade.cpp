// Creating and upgrading the report tables of a year file, and the default
// group formats.
#include "report/engine/report_tables.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/session/operator.h"

namespace ReportTables {

namespace {

// Called from both branches of CreateOrUpgrade, once inside the transaction of UpgradeToLevels.
// The width is the constant BbInfo() uses, so widened files and new ones agree.
void WidenPasswords(CDaoDatabase* db)
{
    db->WidenTextFields(QStringLiteral("bbInfo"), {{QStringLiteral("sWritePsd"), COperator::PasswordWidth},
                                                   {QStringLiteral("sReadPsd"), COperator::PasswordWidth}});
}

// bbInfo6 keyed by a text sub-number, and the catalogue bbInfo7 made from
// the reports and their former sub-tables.
void UpgradeToLevels(CDaoDatabase* db)
{
    // One transaction spans all steps, since bbInfo6 is dropped halfway and its rows then exist
    // only in bbInfotmp. The presence of bbInfo7 also marks a file as upgraded, so it must not
    // appear without the rest.
    CDaoTransaction tr(db, true);
    db->Execute(DaoCreateTableSql({QStringLiteral("bbInfotmp"),
                                   {DaoLong(QStringLiteral("nNo")), DaoLong(QStringLiteral("nSubNo")), DaoLong(QStringLiteral("nx")),
                                    DaoLong(QStringLiteral("ny")), DaoText(QStringLiteral("sValue"), kCellWidth)},
                                   {}}));
    db->Execute(QStringLiteral("INSERT INTO bbInfotmp (nNo, nSubNo, nx, ny, sValue) "
                               "SELECT nNo, nSubNo, nx, ny, sValue FROM bbInfo6"));
    // The old table has to go before the new one can take its name; the rows wait in bbInfotmp.
    db->Execute(QStringLiteral("DROP TABLE bbInfo6"));
    const DaoTableDef values = BbInfo6();
    db->Execute(DaoCreateTableSql(values));
    // The number 12 becomes the text '12'. No "\" can arise from a number, so every former
    // sub-table ends up directly below its report.
    db->Execute(QStringLiteral("INSERT INTO bbInfo6 (nNo, sSubNo, nx, ny, sValue) "
                               "SELECT nNo, substr(CAST(nSubNo AS TEXT), 1, %1), nx, ny, sValue FROM bbInfotmp")
                    .arg(kSubNoWidth));
    db->Execute(QStringLiteral("DROP TABLE bbInfotmp"));
    for (const DaoIndexDef& idx : values.indexes)
        db->Execute(DaoCreateIndexSql(values.name, idx));
    const DaoTableDef catalogue = BbInfo7();
    db->Execute(DaoCreateTableSql(catalogue));
    // The empty sub-number makes this the report's own row, which ReportTree::Build needs before
    // it shows any of the report's sub-tables.
    db->Execute(QStringLiteral("INSERT INTO bbInfo7 (nNo, sSubNo, sNa, srptNo) SELECT nNo, '', sNa, '' FROM bbInfo"));
    // bbInfo6 has a row per cell value, so DISTINCT reduces a sub-table with 40 values to one
    // catalogue row. It reads the new sSubNo and must therefore follow the refill above; a
    // sub-table without values gets no row.
    db->Execute(QStringLiteral("INSERT INTO bbInfo7 (nNo, sSubNo, sNa, srptNo) "
                               "SELECT DISTINCT nNo, sSubNo, '月', '' FROM bbInfo6"));
    for (const DaoIndexDef& idx : catalogue.indexes)
        db->Execute(DaoCreateIndexSql(catalogue.name, idx));
    WidenPasswords(db);
    tr.Commit();
}

} // namespace

void CreateOrUpgrade(CDaoDatabase* db)
{
    // Tested before bbInfo7, because a new file lacks both tables and would otherwise be taken for
    // an old one and sent to UpgradeToLevels, which reads bbInfo6.
    if (!db->TableExists(QStringLiteral("bbInfo1"))) {
        CDaoTransaction tr(db);
        CreateReportTables(db);
        for (const DaoTableDef& def : GroupTables())
            if (!db->TableExists(def.name))
                db->CreateTable(def);
        tr.Commit();
        return;
    }
    if (db->TableExists(QStringLiteral("bbInfo7"))) {
        WidenPasswords(db);
    } else {
        KvMessageBox(QStringLiteral("需要为“报表的多级化”而升级本年度数据"), MsgIcon::Information);
        UpgradeToLevels(db);
    }
    // Made once for a file whose bbInfo4 has only its own index; later a
    // single look-up.
    db->CreateMissingIndexes(BbInfo4());
}

// The rows are inserted without looking for existing ones, and the tables have no index to refuse
// duplicates, so this is meant to run once, after the group tables exist.
void InsertDefaultGroupFormats(CDaoDatabase* db, int year)
{
    CDaoTransaction tr(db);
    db->Execute(QStringLiteral("INSERT INTO FMT1 (N1, Na) VALUES (1, '年报表'), (2, '月报表')"));
    db->Execute(QStringLiteral("INSERT INTO FMT2 (N1, N2, Na) VALUES (1, 1, '年度'), (2, 1, '年度'), (2, 2, '月份')"));
    // Both formats have a level (n1, 1) for the year, so each gets the year as its single entry
    // there.
    for (int n1 : {1, 2})
        db->Execute(QStringLiteral("INSERT INTO FMT3 (N1, N2, N3, Na) VALUES (?, 1, 1, ?)"), {n1, QString::number(year)});
    // The month serves as key and as name: m = 7 stores (2, 2, 7, '7').
    for (int m = 1; m <= 12; ++m)
        db->Execute(QStringLiteral("INSERT INTO FMT3 (N1, N2, N3, Na) VALUES (2, 2, ?, ?)"), {m, QString::number(m)});
    tr.Commit();
}

} // namespace ReportTables
