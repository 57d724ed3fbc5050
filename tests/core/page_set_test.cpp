#include "core/app/kv_app.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/pageset/page_set.h"
#include "db_test_fixture.h"

#include <sqlite3.h>

namespace {

// A module that owns form kind 152.
class PageModule : public CKvDataType
{
public:
    void GetDefaultPageSet(int formKind, const QString&, CPageSet& ps) override
    {
        if (formKind != 152)
            return;
        ps.PageWidth = 2600;
        ps.PageLength = 1650;
        ps.PageBottom = 150;
        ps.Fonts[CPageSet::FontText].lfHeight = -10;
        CPageSet::SetColumnWidths(ps, {3, 3, 4});
    }
};

class PageSetTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        CPageSet::CreatePageTables(&db);
        CPageSet::CreateFontTable(&db);
        app.AddDataType(std::make_unique<PageModule>());
        SetKvApp(&app);
    }
    void TearDown() override { SetKvApp(nullptr); }
    long Count(const char* table)
    {
        return DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table)));
    }

    CKvApp app;
};

} // namespace

TEST_F(PageSetTest, UnknownKeyGivesTheOwningModulesDefaults)
{
    CPageSet ps;
    ps.Widths = {9, 9};
    ps.Load(&db, 152, QStringLiteral("0"));
    EXPECT_EQ(ps.FieldMode, QStringLiteral("0"));
    EXPECT_EQ(ps.PageWidth, 2600);
    EXPECT_EQ(ps.PageLength, 1650);
    EXPECT_EQ(ps.PageBottom, 150);
    EXPECT_EQ(ps.PageRow, 25);
    EXPECT_EQ(ps.PageCopies, 1);
    EXPECT_EQ(ps.TextColor, 0x000000u);
    EXPECT_EQ(ps.FormLine, 0x000000u);
    EXPECT_EQ(ps.Fonts[CPageSet::FontTopic].lfHeight, -29);
    EXPECT_EQ(ps.Fonts[CPageSet::FontTopic].lfFaceName, QStringLiteral("黑体"));
    EXPECT_EQ(ps.Fonts[CPageSet::FontHead].lfFaceName, QStringLiteral("楷体_GB2312"));
    EXPECT_EQ(ps.Fonts[CPageSet::FontText].lfHeight, -10);
    EXPECT_EQ(ps.Fonts[CPageSet::FontText].lfFaceName, QStringLiteral("宋体"));
    EXPECT_EQ(ps.Fonts[CPageSet::FontText].lfCharSet, 134);
    EXPECT_EQ(ps.Fonts[CPageSet::FontTail].lfWeight, 400);
    // The widths are what the table holds: none.
    EXPECT_TRUE(ps.Widths.isEmpty());

    CPageSet other;
    other.Load(&db, 153, QStringLiteral("0"));
    EXPECT_EQ(other.PageWidth, 2100);
    EXPECT_EQ(other.PageLength, 2970);
}

TEST_F(PageSetTest, LandscapeRoundTripKeepsThePrintedPage)
{
    CPageSet ps;
    ps.PageCopies = 0;
    ps.PageWidth = 2970;
    ps.PageLength = 2100;
    ps.PageLeft = 111;
    ps.OutBox = 0x00FF8040;
    ps.Fonts[CPageSet::FontHead].lfFaceName = QStringLiteral("O'Brien \"体\"");
    ps.Fonts[CPageSet::FontHead].lfItalic = 255;
    ps.Fonts[CPageSet::FontTail].lfPitchAndFamily = 200;
    CPageSet::SetColumnWidths(ps, {12, 0, 36});
    ps.Save(&db, 150, QStringLiteral("2"));
    ps.Save(&db, 150, QStringLiteral("2"));

    EXPECT_EQ(Count("KVPAGESET"), 1);
    EXPECT_EQ(Count("KVFONT"), 4);
    EXPECT_EQ(Count("FIELDWIDTH"), 3);
    // The table holds the sheet in portrait.
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT PageWidth FROM KVPAGESET")), 2100);
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT PageLength FROM KVPAGESET")), 2970);

    CPageSet back;
    back.Load(&db, 150, QStringLiteral("2"));
    EXPECT_EQ(back.PageWidth, 2970);
    EXPECT_EQ(back.PageLength, 2100);
    EXPECT_EQ(back.OutBox, 0x00FF8040u);
    EXPECT_EQ(back.Fonts[CPageSet::FontHead].lfFaceName, QStringLiteral("O'Brien \"体\""));
    EXPECT_EQ(back.Fonts[CPageSet::FontHead].lfItalic, 255);
    EXPECT_EQ(back.Widths, (QList<qint32>{12, 0, 36}));
    EXPECT_FALSE(back != ps);

    // Another form of the same kind is another key.
    CPageSet form3;
    form3.Load(&db, 150, QStringLiteral("3"));
    EXPECT_EQ(form3.PageCopies, 1);
    EXPECT_TRUE(form3.Widths.isEmpty());
}

// Rows another program may have left: a font stored twice (the first row
// counts), a font number out of range or not whole, a font of another form.
// A font without a row keeps its default.
TEST_F(PageSetTest, FontsReadAsEachFontsOwnFirstRow)
{
    CPageSet ps;
    ps.Fonts[CPageSet::FontTopic].lfFaceName = QStringLiteral("甲");
    ps.Fonts[CPageSet::FontHead].lfFaceName = QStringLiteral("乙");
    ps.Fonts[CPageSet::FontText].lfFaceName = QStringLiteral("丙");
    ps.Fonts[CPageSet::FontTail].lfFaceName = QStringLiteral("丁");
    ps.Fonts[CPageSet::FontTail].lfWeight = 700;
    ps.Save(&db, 150, QStringLiteral("2"));
    ps.Save(&db, 150, QStringLiteral("5"));
    // A second row for the head font, then rows of no font, and the tail
    // font's row gone.
    db.Execute(QStringLiteral("INSERT INTO KVFONT SELECT * FROM KVFONT WHERE nFlag = 150 AND sFieldMode = '2' "
                              "AND nOrd = 1"));
    db.Execute(QStringLiteral("UPDATE KVFONT SET lfFaceName = '戊' WHERE rowid = (SELECT max(rowid) FROM KVFONT)"));
    db.Execute(QStringLiteral("INSERT INTO KVFONT (nFlag, sFieldMode, nOrd, lfFaceName) VALUES "
                              "(150, '2', 4, '己'), (150, '2', -1, '庚'), (150, '2', 1.5, '辛'), (150, '2', '2', '壬')"));
    db.Execute(QStringLiteral("DELETE FROM KVFONT WHERE nFlag = 150 AND sFieldMode = '2' AND nOrd = 3"));
    db.Execute(QStringLiteral("UPDATE KVFONT SET lfFaceName = '癸' WHERE sFieldMode = '5'"));

    CPageSet back;
    back.Load(&db, 150, QStringLiteral("2"));
    EXPECT_EQ(back.Fonts[CPageSet::FontTopic].lfFaceName, QStringLiteral("甲"));
    EXPECT_EQ(back.Fonts[CPageSet::FontHead].lfFaceName, QStringLiteral("乙"));
    EXPECT_EQ(back.Fonts[CPageSet::FontText].lfFaceName, QStringLiteral("丙"));
    const CPageSet defaults;
    EXPECT_EQ(back.Fonts[CPageSet::FontTail].lfFaceName, defaults.Fonts[CPageSet::FontTail].lfFaceName);
    EXPECT_EQ(back.Fonts[CPageSet::FontTail].lfWeight, defaults.Fonts[CPageSet::FontTail].lfWeight);
}

TEST_F(PageSetTest, ComparisonIgnoresTheFieldModeOnly)
{
    CPageSet a, b;
    a.FieldMode = QStringLiteral("0");
    b.FieldMode = QStringLiteral("7");
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a == b);

    CPageSet c = a;
    c.Fonts[CPageSet::FontText].lfFaceName = QStringLiteral("宋体 ");
    EXPECT_TRUE(a != c);
    c = a;
    c.Fonts[CPageSet::FontTail].lfQuality = 1;
    EXPECT_TRUE(a != c);
    c = a;
    c.ToPage = 2;
    EXPECT_TRUE(a != c);
    c = a;
    EXPECT_EQ(CPageSet::SetColumnWidths(c, {5}), 1);
    EXPECT_TRUE(a != c);
    EXPECT_EQ(CPageSet::SetColumnWidths(c, {}), 0);
    EXPECT_EQ(c.Widths, (QList<qint32>{5}));
}

TEST_F(PageSetTest, FailedSaveChangesNothing)
{
    CPageSet ps;
    CPageSet::SetColumnWidths(ps, {10, 20});
    ps.Save(&db, 151, QStringLiteral("0"));

    CPageSet changed = ps;
    changed.PageRow = 40;
    changed.Widths = {1};
    changed.Fonts[CPageSet::FontTail].lfFaceName = QString(61, QLatin1Char('x')); // wider than the column
    EXPECT_THROW(changed.Save(&db, 151, QStringLiteral("0")), CDaoException);

    CPageSet back;
    back.Load(&db, 151, QStringLiteral("0"));
    EXPECT_FALSE(back != ps);
    EXPECT_EQ(Count("KVFONT"), 4);
}

// The page, its fonts and its widths are read in one transaction that ends
// with the reading, also when it fails, and nests in a caller's transaction:
// no lock is left on a file another program shares.
TEST_F(PageSetTest, LoadEndsItsReadingTransaction)
{
    CPageSet ps;
    CPageSet::SetColumnWidths(ps, {10, 20});
    ps.Save(&db, 151, QStringLiteral("0"));

    CPageSet back;
    back.Load(&db, 151, QStringLiteral("0"));
    EXPECT_FALSE(back != ps);
    EXPECT_TRUE(sqlite3_get_autocommit(db.Handle()));

    db.BeginTrans();
    back.Load(&db, 151, QStringLiteral("0"));
    EXPECT_EQ(db.TransactionDepth(), 1);
    db.CommitTrans();

    db.Execute(QStringLiteral("DROP TABLE FIELDWIDTH"));
    EXPECT_THROW(back.Load(&db, 151, QStringLiteral("0")), CDaoException);
    EXPECT_EQ(db.TransactionDepth(), 0);
    EXPECT_TRUE(sqlite3_get_autocommit(db.Handle()));
}

TEST_F(PageSetTest, ResetPageSettingsStoresTheDefaultsOfLayoutZero)
{
    ResetPageSettings(&app, &db, {});
    EXPECT_EQ(Count("KVPAGESET"), 0);
    ResetPageSettings(&app, &db, {152, 153});
    EXPECT_EQ(Count("KVPAGESET"), 2);
    EXPECT_EQ(Count("KVFONT"), 8);
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT PageWidth FROM KVPAGESET WHERE nFlag = 152 AND sFieldMode = '0'")),
              2600);
    // The module's default widths are stored with the record.
    CPageSet ps;
    ps.Load(&db, 152, QStringLiteral("0"));
    EXPECT_EQ(ps.Widths, (QList<qint32>{3, 3, 4}));
}

// A record read before is taken again while the file is unchanged; a write
// by this connection or another shows at the next load. A record the file
// does not hold whole (a font row missing) is read each time: the missing
// font stays what the loading object held.
TEST_F(PageSetTest, LoadSeesEveryWriteOfThisProgramOrAnother)
{
    CPageSet ps;
    CPageSet::SetColumnWidths(ps, {10, 20});
    ps.Save(&db, 151, QStringLiteral("0"));
    CDaoDatabase other;
    other.Open(db.GetName());

    CPageSet back;
    back.Load(&db, 151, QStringLiteral("0"));
    EXPECT_FALSE(back != ps);
    int n = 0;
    for (CDaoDatabase* by : {&db, &other}) {
        SCOPED_TRACE(by == &db ? "this program" : "another program");
        ++n;
        by->Execute(QStringLiteral("UPDATE KVPAGESET SET PageRow = ? WHERE nFlag = 151"), {100 + n});
        back.Load(&db, 151, QStringLiteral("0"));
        EXPECT_EQ(back.PageRow, 100 + n);
        by->Execute(QStringLiteral("UPDATE KVFONT SET lfFaceName = ? WHERE nFlag = 151 AND nOrd = 2"),
                    {QStringLiteral("宋%1").arg(n)});
        by->Execute(QStringLiteral("UPDATE FIELDWIDTH SET NWIDTH = ? WHERE NFLAG = 151 AND NFIELD = 1"), {30 + n});
        CPageSet fresh;
        fresh.Load(&db, 151, QStringLiteral("0"));
        EXPECT_EQ(fresh.Fonts[CPageSet::FontText].lfFaceName, QStringLiteral("宋%1").arg(n));
        EXPECT_EQ(fresh.Widths, (QList<qint32>{10, 30 + n}));
    }

    db.Execute(QStringLiteral("DELETE FROM KVFONT WHERE nFlag = 151 AND nOrd = 3"));
    for (const char* face : {"甲", "乙"}) {
        CPageSet own;
        own.Fonts[CPageSet::FontTail].lfFaceName = QString::fromUtf8(face);
        own.Load(&db, 151, QStringLiteral("0"));
        EXPECT_EQ(own.Fonts[CPageSet::FontTail].lfFaceName, QString::fromUtf8(face));
        EXPECT_EQ(own.PageRow, 102);
    }
}
