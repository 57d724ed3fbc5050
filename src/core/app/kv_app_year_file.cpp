#include "core/app/kv_app.h"

#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "core/schema/framework_tables.h"

void CKvApp::CreateYearFileTables(CDaoDatabase* db)
{
    for (const DaoTableDef& def : FrameworkTables::All())
        db->CreateTable(def);
    for (const auto& t : DataTypes())
        t->CreateTables(db);
}

void CKvApp::InsertInitialRows(CDaoDatabase* db, int year)
{
    for (const auto& t : DataTypes())
        t->InsertInitialData(db, year);
}

void CKvApp::CopyTablesToNewYear(CDaoDatabase* src, CDaoDatabase* dst)
{
    for (const QString& table : FrameworkTables::CopiedToNewYear())
        DaoCopyTableRows(src, dst, table);
    for (const auto& t : DataTypes())
        t->CopyTablesToNewYear(src, dst);
}
