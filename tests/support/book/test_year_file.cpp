/*
 * Creates year files for tests and fills in operators, rights and parameters. Make has the
 * application build a complete file; MakeSessionFile creates four framework tables and then runs
 * the builder on its own database to add the staff. Operators and rights are plain inserts, while
 * parameter rows go through CSysCsTab.
 */
#include "test_year_file.h"

#include "test_queries.h"

#include "core/app/kv_app.h"
#include "core/db/dao_database.h"
#include "core/pageset/page_set.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "core/schema/framework_tables.h"

#include <QDir>
#include <QFileInfo>

QString TestYearFile::Make(CKvApp& app, const QString& path, int year)
{
    // SQLite creates a missing file but not a missing folder, so this has to come before Create.
    QDir().mkpath(QFileInfo(path).absolutePath());
    CDaoDatabase db;
    db.Create(path);
    // One transaction around the program's steps: the file is written at once.
    CDaoTransaction tr(&db);
    app.CreateYearFileTables(&db);
    app.InsertInitialRows(&db, year);
    tr.Commit();
    return path;
}

void TestYearFile::CreateFrameworkTables(CDaoDatabase* db, bool withPageTables)
{
    for (const DaoTableDef& d : FrameworkTables::All())
        db->CreateTable(d);
    if (withPageTables) {
        CPageSet::CreatePageTables(db);
        CPageSet::CreateFontTable(db);
    }
}

void TestYearFile::MakeSessionFile(const QString& path, int year, const Staff& staff, bool withUnitRow)
{
    CDaoDatabase db;
    db.Create(path);
    for (const DaoTableDef& d :
         {FrameworkTables::SysTab(), FrameworkTables::SysCsTab(), FrameworkTables::Opr(), FrameworkTables::Pwr()})
        db.CreateTable(d);
    // SYSTAB is created either way; without the row it is there but empty.
    if (withUnitRow)
        db.Execute(QStringLiteral("INSERT INTO SYSTAB (NA, KJ, AN, PY, MM, T1, T13) VALUES (?,?,?,?,?,?,?)"),
                   {QStringLiteral("测试单位  "), QStringLiteral("主管"), QStringLiteral("A01"), year, 3,
                    QStringLiteral("法人"), QStringLiteral("t13")});
    TestYearFile file(&db);
    // Only the name uses the trimmed number: "103 " is stored with its space, and the name ends in
    // "103".
    for (const auto& [number, password] : staff.operators)
        file.Operator(number, QStringLiteral("操作员") + number.trimmed(), password);
    for (const auto& [number, code] : staff.rights)
        file.Grant(number, {code});
    db.Close();
}

TestYearFile& TestYearFile::Operator(const QString& number, const QString& name, const QVariant& password)
{
    m_db->Execute(QStringLiteral("INSERT INTO OPR (OPNO, NA, PSD) VALUES (?, ?, ?)"), {number, name, password});
    return *this;
}

TestYearFile& TestYearFile::Grant(const QString& number, const QStringList& rights)
{
    for (const QString& code : rights)
        m_db->Execute(QStringLiteral("INSERT INTO PWR (OPNO, PWR) VALUES (?, ?)"), {number, code});
    return *this;
}

TestYearFile& TestYearFile::GrantAllBut(const QString& number, const QString& model, const QStringList& except)
{
    // The model's rights have to be stored before this call. If it holds 0801, 0802 and 0803 and
    // 0802 is excepted, Grant receives 0801 and 0803; an excepted code it lacks changes nothing.
    QStringList rights = TestQuery::Texts(m_db, QStringLiteral("SELECT PWR FROM PWR WHERE OPNO = ?"), {model});
    for (const QString& code : except)
        rights.removeAll(code);
    return Grant(number, rights);
}

TestYearFile& TestYearFile::Parameter(long group, long item, const QString& caption, const QString& value)
{
    CSysCsTab row;
    row.SetValues(group, item, caption, value);
    CSysCsTab(m_db).ReplaceRow(row);
    return *this;
}

TestYearFile& TestYearFile::DescriptionList(long group, const QStringList& captions)
{
    CDaoTransaction tr(m_db);
    const CSysCsTab table(m_db);
    QList<CSysCsTab> old;
    // The rows are collected first and deleted afterwards, so the table is not changed while it is
    // read. Clearing them all keeps a shorter new list from leaving old rows at its end.
    table.SelectRows(group, &old);
    for (const CSysCsTab& r : old)
        table.DeleteRow(group, r.CsN);
    // For group 30 with captions A and B, this stores "2" as item 30 of ListLengths; the loop then
    // adds items 0 and 1 of group 30, with the caption text in the value field.
    Parameter(SysCsGroup::ListLengths, group, QString(), QString::number(captions.size()));
    for (int i = 0; i < captions.size(); ++i) {
        CSysCsTab row;
        row.SetValues(group, i, QString(), captions[i]);
        table.InsertRow(row, nullptr, dbFailOnError);
    }
    tr.Commit();
    return *this;
}
