#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

class CDaoDatabase;
class CKvApp;

// The year-file level of the test data (tests and benchmarks): new year
// files, their operators and rights and their parameter rows. The steps
// write into an open year file and return the builder, so that they chain:
//
//     const QString path = TestYearFile::Make(app, dir.file(QStringLiteral("2026.chd")), 2026);
//     CDaoDatabase db;
//     db.Open(path);
//     TestYearFile(&db)
//         .Operator(QStringLiteral("103"), QStringLiteral("出纳"))
//         .GrantAllBut(QStringLiteral("103"), QStringLiteral("102"), {QStringLiteral("0802")});
//
// The master records, bills and costed months of the modules are the
// steps of TestBook (test_book.h), which builds on this.
class TestYearFile
{
public:
    explicit TestYearFile(CDaoDatabase* db) : m_db(db) {}
    CDaoDatabase* Database() const { return m_db; }

    // ---- Files

    // Makes the year file at path (its folder made when missing) the way
    // the program makes one: the tables and first rows of app's modules,
    // in one transaction. Operators "101" (the administrator) and "102"
    // (every other right) come with it. Returns path.
    static QString Make(CKvApp& app, const QString& path, int year);
    // The framework's tables without rows, with the page-settings tables
    // when asked, in an open database.
    static void CreateFrameworkTables(CDaoDatabase* db, bool withPageTables = false);

    // What a session needs of a year file and no more, for the session's
    // own tests: SYSTAB (with one row for the year unless withUnitRow is
    // false), SysCsTab, OPR and PWR; each operator ("number", password as
    // stored, null for none) named "操作员" and its number, with the rights
    // given as ("number", "code") pairs.
    struct Staff
    {
        QList<std::pair<QString, QVariant>> operators;
        QList<std::pair<QString, QString>> rights;
    };
    static void MakeSessionFile(const QString& path, int year, const Staff& staff, bool withUnitRow = true);

    // ---- Operators and rights. Written as the program writes a new file's
    // first operators: their store (the administrator's) works only in the
    // administrator's session.

    // A new operator; password is the stored verifier, null for none.
    TestYearFile& Operator(const QString& number, const QString& name, const QVariant& password = {});
    TestYearFile& Grant(const QString& number, const QStringList& rights);
    // Every right that model holds, except those listed.
    TestYearFile& GrantAllBut(const QString& number, const QString& model, const QStringList& except);

    // ---- Parameters (SysCsTab), through the parameter store

    // Replaces one row.
    TestYearFile& Parameter(long group, long item, const QString& caption, const QString& value);
    // Makes a description list (its length in group 5, one row per caption
    // in its own group) these captions.
    TestYearFile& DescriptionList(long group, const QStringList& captions);

protected:
    CDaoDatabase* m_db;
};
