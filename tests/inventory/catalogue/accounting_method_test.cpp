/*
 * Tests how the accounting options are loaded from and stored to the SysCsTab table of a year
 * file, and how the linked book database is found from a path pattern. Rows with CS = 1 hold the
 * numbered options and the bill price kind, and the row CS = 0, CSN = 0 holds the book pattern.
 * The tests change these rows or create book files on disk, then load a CAccountingMethod and
 * compare what it reports.
 */
#include "core/db/dao_exception.h"
#include "inventory/catalogue/accounting_method.h"
#include "inventory_fixture.h"

#include <QDir>

namespace {

class AccountingMethodTest : public InventoryYearTest
{
protected:
    // A book of the book program: a database with its subject and voucher
    // tables (or only the ones given).
    QString MakeBook(const QString& path, const QStringList& tables = {"Subt", "CerDir"})
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        CDaoDatabase book;
        book.Create(path);
        // One column is enough here: the tests vary which tables a book has, not what is in them.
        for (const QString& t : tables)
            book.Execute(QStringLiteral("Create Table %1 (KNO Char(14))").arg(t));
        return QFileInfo(path).absoluteFilePath();
    }
    QString Beside(const QString& name) const { return folder + QLatin1Char('/') + name; }
    QStringList Options()
    {
        // Rows joins the columns with "|", so an option without a name reads like "0||1".
        return Rows(QStringLiteral("Select CSN, CSNA, CSVAL From SysCsTab Where CS = 1 Order By CSN"));
    }
    // The pattern goes in through SetBookPath and the search replaces it with the full path found,
    // or with an empty string when no book fits.
    QString FoundBook(const QString& pattern)
    {
        CAccountingMethod m;
        m.SetBookPath(pattern);
        m.FindLinkedBook(db);
        return m.BookPath();
    }
};

} // namespace

TEST_F(AccountingMethodTest, ANewFileLoadsTheDefaults)
{
    CAccountingMethod m;
    // False because no book lies beside the new year file; the options are loaded all the same.
    EXPECT_FALSE(m.LoadAndCheck(db));
    const bool expected[] = {false, true, true, true, true, true, true, true, false, false};
    for (int i = 0; i < CAccountingMethod::kOptionCount; ++i)
        EXPECT_EQ(m.IsOn(CAccountingMethod::Option(i)), expected[i]) << i;
    EXPECT_EQ(m.BillPriceKind(), -1);
    EXPECT_EQ(m.BookPath(), QString());
}

TEST_F(AccountingMethodTest, TheStoredPriceKindMustBeOneOfTheFilesKinds)
{
    // Three kinds exist at first, so 0 to 2 are accepted; 3, an empty value and a negative one all
    // load as -1.
    const struct { const char* stored; int loaded; } cases[] = {
        {"2", 2}, {"0", 0}, {"3", -1}, {"", -1}, {"-4", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        Exec(QStringLiteral("Update SysCsTab Set CSVAL = ? Where CS = 1 And CSN = 10"), {QString::fromLatin1(c.stored)});
        CAccountingMethod m;
        m.Load(db);
        EXPECT_EQ(m.BillPriceKind(), c.loaded);
    }
    // Fewer kinds: a choice beyond them is none.
    Exec(QStringLiteral("Update SysCsTab Set CSVAL = '2' Where CS = 1 And CSN = 10"));
    // This row sets the number of kinds: with 2 only the kinds 0 and 1 remain, and the stored
    // choice 2 loads as -1.
    Exec(QStringLiteral("Update SysCsTab Set CSVAL = '2' Where CS = 5 And CSN = 12"));
    CAccountingMethod m;
    m.Load(db);
    EXPECT_EQ(m.BillPriceKind(), -1);
}

TEST_F(AccountingMethodTest, TheBookIsTheFirstFileOfTheYearBesideTheYearFile)
{
    // A book of another year in the same folder, which the search has to pass over.
    MakeBook(Beside(QStringLiteral("2025.CWD")));
    // The extension is in lower case while the default pattern has it in capitals, so the match
    // must ignore case.
    const QString book = MakeBook(Beside(QStringLiteral("2026.cwd")));
    // The process's current folder is elsewhere and stays where it is.
    const QString current = QDir::currentPath();
    CAccountingMethod m;
    EXPECT_TRUE(m.LoadAndCheck(db));
    EXPECT_EQ(m.BookPath(), book);
    EXPECT_EQ(QDir::currentPath(), current);

    // A full path, a pattern in another folder, a pattern that finds nothing.
    const QString elsewhere = MakeBook(dir.file(QStringLiteral("账/2026.CWD")));
    // Relative patterns start from the year file's folder, not the process's, and may use
    // backslashes.
    const struct { QString pattern; QString found; } cases[] = {
        {book, book},
        {dir.file(QStringLiteral("账/*.cwd")), elsewhere},
        {QStringLiteral("..\\账\\*.CWD"), QFileInfo(elsewhere).absoluteFilePath()},
        {QStringLiteral(".\\*.DAT"), QString()},
        {QStringLiteral("无此目录\\*.CWD"), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        EXPECT_EQ(FoundBook(c.pattern), c.found);
    }
    // An unusable stored pattern falls back to the default one.
    Exec(QStringLiteral("Update SysCsTab Set CSVAL = '.\\*.DAT' Where CS = 0 And CSN = 0"));
    EXPECT_TRUE(m.LoadAndCheck(db));
    EXPECT_EQ(m.BookPath(), book);
}

TEST_F(AccountingMethodTest, AFileOfTheYearThatIsNoBookIsTheOnlyOneTried)
{
    MakeBook(Beside(QStringLiteral("2025.CWD")));
    MakeBook(Beside(QStringLiteral("2026.CWD")), {"Subt"});
    // The 2026 file lacks CerDir and so is no book. The complete book of 2025 beside it is not
    // taken instead.
    EXPECT_EQ(FoundBook(CAccountingMethod::DefaultBookPattern()), QString());
    QFile::remove(Beside(QStringLiteral("2026.CWD")));
    QFile text(Beside(QStringLiteral("2026.CWD")));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no database");
    text.close();
    EXPECT_EQ(FoundBook(CAccountingMethod::DefaultBookPattern()), QString());
}

TEST_F(AccountingMethodTest, StoringRewritesTheTenOptionsAlone)
{
    CAccountingMethod m;
    m.Load(db);
    m.SetOption(CAccountingMethod::CostAfterWarehouse, true);
    m.SetOption(CAccountingMethod::SalesIncludeTax, false);
    m.SetOption(CAccountingMethod::CostPerWarehouse, true);
    m.StoreOptions(db);
    // Against the defaults, options 0 and 9 are now on and 3 is off. Row 10, the price kind, keeps
    // its name and value.
    EXPECT_EQ(Options(), (QStringList{"0||1", "1||1", "2||1", "3||0", "4||1", "5||1", "6||1", "7||1", "8||0",
                                      "9||1", "10|开单价种|-1"}));
    EXPECT_EQ(Rows(QStringLiteral("Select CSVAL From SysCsTab Where CS = 0 And CSN = 0")), QStringList{".\\*.CWD"});
    CAccountingMethod again;
    again.Load(db);
    EXPECT_TRUE(again.IsOn(CAccountingMethod::CostPerWarehouse));
    EXPECT_FALSE(again.IsOn(CAccountingMethod::SalesIncludeTax));
}

TEST_F(AccountingMethodTest, AFailedStoreKeepsTheOldOptions)
{
    const QStringList before = Options();
    // The trigger makes the insert of option 9 fail, so a store that had already replaced other
    // rows must undo them to pass the comparison below.
    Exec(QStringLiteral("Create Trigger fail Before Insert On SysCsTab When New.CSN = 9 "
                        "Begin Select Raise(Abort, 'injected'); End"));
    CAccountingMethod m;
    m.SetOption(CAccountingMethod::CostIncludesTax, false);
    EXPECT_THROW(m.StoreOptions(db), CDaoException);
    EXPECT_EQ(Options(), before);
}
