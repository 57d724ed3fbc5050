/*
 * Tests the records of an accounting book's catalogues: whether a code is in use, how a rename
 * reaches the tables that refer to it, how a flag is adjusted before saving, and what a record
 * needs to be stored. One class serves both catalogues, Subt for subjects and XM for projects, and
 * SetSubjects switches between them before the record is read. The fixture fills a new book with
 * five subjects and one project, and its Subject helper loads the record that most tests start
 * from.
 */
#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "formula/zw_subt.h"
#include "qstring_printer.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace {

// A small accounting book: the subject and project catalogues and the tables
// that refer to subject codes.
class BookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        book.Create(dir.file(QStringLiteral("2001.CWD")));
        // Both catalogues get the same columns, because the same class reads either table.
        for (const char* table : {"Subt", "XM"})
            book.Execute(QStringLiteral("CREATE TABLE %1 (CLAS INTEGER, DLF INTEGER, DLW INTEGER, KNO TEXT, NA TEXT, "
                                        "OP TEXT, FZ TEXT, FZN TEXT, DL TEXT, K0 TEXT, K1 TEXT, DW TEXT)")
                             .arg(QLatin1String(table)));
        for (const char* sql : {"CREATE TABLE P0 (KNO TEXT)", "CREATE TABLE PX (KNO TEXT)", "CREATE TABLE Wbt (HO TEXT)",
                                "CREATE TABLE PM (KNO TEXT)", "CREATE TABLE AST (KNO TEXT, MO TEXT, ZO TEXT)",
                                "CREATE TABLE PzMakerKno (ZWNO TEXT)"})
            book.Execute(QString::fromLatin1(sql));
        // The rows differ where the tests need it: 1001 has the child 1001-01, 1003 has OP "1",
        // which by itself makes it count as in use, and 1002 has neither.
        const struct { int level; const char* code; const char* op; const char* fz; } rows[] = {
            {1, "1001", "0", "1"}, {2, "1001-01", "0", "0"}, {1, "1002", "0", "1"}, {1, "1003", "1", "1"},
            {1, "1004", "0", "1"},
        };
        for (const auto& r : rows)
            book.Execute(QStringLiteral("INSERT INTO Subt (CLAS, KNO, NA, OP, FZ) VALUES (?, ?, ?, ?, ?)"),
                         {r.level, QString::fromLatin1(r.code), QStringLiteral("科目") + QString::fromLatin1(r.code),
                          QString::fromLatin1(r.op), QString::fromLatin1(r.fz)});
        book.Execute(QStringLiteral("INSERT INTO XM (CLAS, KNO, NA, OP) VALUES (1, '2001', '项目', '0')"));
    }

    // Select looks the row up by the record's own code in the chosen catalogue, so both are set
    // first. A miss is reported without stopping the test, since ASSERT cannot be used in a
    // function that returns a value.
    CZwSubt Subject(const QString& code)
    {
        CZwSubt s;
        s.SetSubjects(true);
        s.SetCode(code);
        EXPECT_EQ(s.Select(&book, kvWhereSelf, false), 1) << code.toStdString();
        return s;
    }

    // Gives a single text, so queries over several columns or rows join them in SQL with || or
    // group_concat.
    QString Column(const QString& sql) { return DaoSelectString(&book, sql); }

    TempDir dir;
    CDaoDatabase book;
};

} // namespace

TEST_F(BookTest, ReferencesOfSubjectsAndProjects)
{
    // A child in the catalogue is no reference: 1001 has 1001-01 below it and is still free until
    // a voucher line names that child.
    EXPECT_FALSE(Subject(QStringLiteral("1001")).IsReferenced(&book));
    // A voucher line below the subject, a subject in use, an asset's account.
    book.Execute(QStringLiteral("INSERT INTO P0 VALUES ('1001-01')"));
    EXPECT_TRUE(Subject(QStringLiteral("1001")).IsReferenced(&book));
    EXPECT_TRUE(Subject(QStringLiteral("1003")).IsReferenced(&book));
    // The asset names 1004 in MO only; a match in one of the three columns is enough.
    book.Execute(QStringLiteral("INSERT INTO AST VALUES ('', '1004', '')"));
    EXPECT_TRUE(Subject(QStringLiteral("1004")).IsReferenced(&book));
    EXPECT_FALSE(Subject(QStringLiteral("1002")).IsReferenced(&book));

    // Projects read XM and their vouchers PX; PM and AST are not theirs.
    CZwSubt project;
    // A new record stands on projects until SetSubjects is called, so the switch is left alone
    // here.
    EXPECT_FALSE(project.IsSubjects());
    project.SetCode(QStringLiteral("2001"));
    ASSERT_EQ(project.Select(&book, kvWhereSelf, false), 1);
    EXPECT_EQ(project.Name(), QStringLiteral("项目"));
    book.Execute(QStringLiteral("INSERT INTO PM VALUES ('2001')"));
    EXPECT_FALSE(project.IsReferenced(&book));
    book.Execute(QStringLiteral("INSERT INTO PX VALUES ('2001')"));
    EXPECT_TRUE(project.IsReferenced(&book));
}

TEST_F(BookTest, RenameMovesTheReferences)
{
    book.Execute(QStringLiteral("INSERT INTO P0 VALUES ('1001-01')"));
    book.Execute(QStringLiteral("INSERT INTO Wbt VALUES ('1001')"));
    // The three columns show what moves with 1001: the code itself and codes that continue it with
    // a dash. 10011 merely begins with the same digits and has to stay.
    book.Execute(QStringLiteral("INSERT INTO AST VALUES ('1001', '1001-01', '10011')"));
    book.Execute(QStringLiteral("INSERT INTO PzMakerKno VALUES ('1001-01')"));
    const CZwSubt old = Subject(QStringLiteral("1001"));
    CZwSubt renamed = old;
    renamed.SetCode(QStringLiteral("1009"));
    // Modify needs the old record as well, because its code tells which rows to move: 1001-01
    // becomes 1009-01, with the part after the old code kept.
    ASSERT_TRUE(renamed.Modify(&book, old, false));
    EXPECT_EQ(Column(QStringLiteral("SELECT KNO FROM P0")), QStringLiteral("1009-01"));
    EXPECT_EQ(Column(QStringLiteral("SELECT HO FROM Wbt")), QStringLiteral("1009"));
    EXPECT_EQ(Column(QStringLiteral("SELECT KNO || ' ' || MO || ' ' || ZO FROM AST")),
              QStringLiteral("1009 1009-01 10011"));
    EXPECT_EQ(Column(QStringLiteral("SELECT ZWNO FROM PzMakerKno")), QStringLiteral("1009-01"));
    // The child's own row in Subt is renamed together with its parent, and the other subjects keep
    // their codes. The inner SELECT sorts them for the comparison.
    EXPECT_EQ(Column(QStringLiteral("SELECT group_concat(KNO, ' ') FROM (SELECT KNO FROM Subt ORDER BY KNO)")),
              QStringLiteral("1002 1003 1004 1009 1009-01"));
}

TEST_F(BookTest, AuxiliaryFlagOfASubjectWithChildren)
{
    const struct { const char* code; const char* oldFz; const char* newFz; const char* kept; } cases[] = {
        {"1001", "1", "1", "0"},   // has a child: stays "0"
        {"1001", "0", "1", "1"},   // was "0": may be switched on
        {"1002", "1", "1", "1"},   // no child
        {"1001", "1", "0", "0"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        CZwSubt old = Subject(QString::fromLatin1(k.code));
        // The stored row of 1001 holds "1"; the old value is overwritten in memory so that both
        // starting points can be tried on the same subject.
        old.SetText(CZwSubt::FZ, QString::fromLatin1(k.oldFz));
        CZwSubt changed = old;
        changed.SetText(CZwSubt::FZ, QString::fromLatin1(k.newFz));
        // The result depends on the old flag, the new one and the children in the book. From "1"
        // to "1", 1001 ends at "0" because of 1001-01, while 1002 keeps its "1".
        changed.AdjustBeforeSave(&book, &changed, &old);
        EXPECT_EQ(changed.Text(CZwSubt::FZ), QString::fromLatin1(k.kept));
    }
}

TEST_F(BookTest, ColumnRules)
{
    CZwSubt s;
    s.SetSubjects(true);
    s.SetCode(QStringLiteral("1005"));
    EXPECT_FALSE(s.Validate(false));   // a subject needs a name
    s.SetName(QStringLiteral("银行存款"));
    EXPECT_TRUE(s.Validate(false));
    // Code and name are enough for a new subject; the level and the flags have not been set here.
    EXPECT_TRUE(s.Insert(&book, false));
    EXPECT_EQ(Column(QStringLiteral("SELECT NA FROM Subt WHERE KNO = '1005'")), QStringLiteral("银行存款"));
}
