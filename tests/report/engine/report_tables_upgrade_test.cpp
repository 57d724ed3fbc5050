/*
 * Tests what CBbDataType does to the report tables of a year file: creating or upgrading them,
 * filling a new file with default group formats, and carrying last year's reports into the current
 * year. Small SQL helpers build files in an older state and read back counts and column sizes.
 * Several tests take the whole file as text with DatabaseText before a call and compare it
 * afterwards, which shows that a repeated or failed call changed nothing. ReportTablesTest starts
 * from one empty file, while ReportCarryTest holds two year files, db as the source and current as
 * the target.
 */
#include "core/app/message_sink.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/session/operator.h"
#include "report/engine/bb_data_type.h"
#include "report/engine/report_carry_forward.h"
#include "report_fixture.h"

#include <QDate>
#include <QSet>

namespace {

int Count(CDaoDatabase* db, const QString& sql, const QVariantList& params = {})
{
    return int(DaoSelectLong(db, sql, params));
}

// Compares names without regard to case, and gives -1 for a missing column so that a comparison
// with the expected width fails.
int FieldSize(CDaoDatabase* db, const QString& table, const QString& field)
{
    for (const DaoFieldDef& f : db->GetFields(table))
        if (f.name.compare(field, Qt::CaseInsensitive) == 0)
            return f.size;
    return -1;
}

// A bbInfo4 with its own index only.
DaoTableDef FormatsWithoutReadIndex()
{
    // Keeps the first index definition and drops the others, so the position of the table's own
    // index in BbInfo4 matters here.
    DaoTableDef def = ReportTables::BbInfo4();
    def.indexes = def.indexes.mid(0, 1);
    return def;
}

// Asks the SQLite catalogue itself instead of the table definition, so it sees whether the index
// really exists in the file.
bool HasFormatReadIndex(CDaoDatabase* db)
{
    return Count(db,
                 QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = "
                                "'bbInfo4' AND name = ? COLLATE NOCASE"),
                 {DaoIndexName(ReportTables::kFormatReadIndex)})
           == 1;
}

// A year file as versions before multi-level sub-tables wrote it: numeric
// sub-table numbers, no catalogue, 20-character passwords.
void MakeOldFile(CDaoDatabase* db)
{
    db->Execute(QStringLiteral("CREATE TABLE bbInfo (nNo INTEGER, sNa VARCHAR(60), sCopyRight VARCHAR(10), "
                               "sWritePsd VARCHAR(20), sReadPsd VARCHAR(20), nRowNum INTEGER, nColNum INTEGER)"));
    for (const DaoTableDef& def : {ReportTables::BbInfo1(), ReportTables::BbInfo2(), ReportTables::BbInfo3(),
                                   FormatsWithoutReadIndex(), ReportTables::BbInfo5()})
        db->CreateTable(def);
    db->Execute(QStringLiteral("CREATE TABLE bbInfo6 (nNo INTEGER, nSubNo INTEGER, nx INTEGER, ny INTEGER, "
                               "sValue VARCHAR(250))"));
    db->Execute(QStringLiteral("INSERT INTO bbInfo (nNo, sNa, sCopyRight, sWritePsd, sReadPsd, nRowNum, nColNum) "
                               "VALUES (1, '资产表', 'Kvar-> 1.0', 'abc', '', 2, 2), (2, '利润表', '', '', '', 2, 2)"));
    // Sub-table 12 has two values but must give one catalogue row. The 19-digit number still fits
    // a 64-bit integer and is longer than the 15 characters the upgraded column is expected to
    // hold.
    db->Execute(QStringLiteral("INSERT INTO bbInfo6 VALUES (1, 12, 1, 1, 'x'), (1, 12, 2, 1, 'y'), (1, 3, 1, 1, 'z'), "
                               "(2, 1234567890123456789, 1, 1, 'w')"));
}

} // namespace

class ReportTablesTest : public ::testing::Test
{
protected:
    void SetUp() override { db.Create(dir.file(QStringLiteral("2026.chd"))); }

    // Members are destroyed in reverse order, so db goes before the directory object that holds
    // its file.
    TempDir dir;
    CDaoDatabase db;
    CRecordingSink sink;
    CBbDataType module;
};

TEST_F(ReportTablesTest, CreateTablesTakesOneOfThreePaths)
{
    const QString upgradeBox = QStringLiteral("需要为“报表的多级化”而升级本年度数据");
    struct Case
    {
        const char* name;
        std::function<void(CDaoDatabase*)> prepare;
        QStringList messages;
    };
    // Each prepare function brings a fresh file into one starting state. Just the old file may
    // show a message; the missing index must be added silently.
    const QList<Case> cases = {
        {"new file", [](CDaoDatabase*) {}, {}},
        {"current file", [](CDaoDatabase* d) { ReportTables::CreateOrUpgrade(d); }, {}},
        {"old file", MakeOldFile, {upgradeBox}},
        {"current file without the formats' read index",
         [](CDaoDatabase* d) {
             ReportTables::CreateOrUpgrade(d);
             d->Execute(QStringLiteral("DROP INDEX %1").arg(DaoIndexName(ReportTables::kFormatReadIndex)));
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir here;
        CDaoDatabase file;
        file.Create(here.file(QStringLiteral("2026.chd")));
        c.prepare(&file);
        const QString before = DatabaseText(&file);
        // Cleared after prepare, so the messages compared below come from CreateTables alone.
        sink.Clear();
        module.CreateTables(&file);
        EXPECT_EQ(sink.Texts(), c.messages);
        // The other cases start without some table, index or column width, so their text has to
        // change.
        if (QLatin1String(c.name) == QLatin1String("current file")) {
            EXPECT_EQ(DatabaseText(&file), before);
        }
        for (const DaoTableDef& def : ReportTables::All())
            EXPECT_TRUE(file.TableExists(def.name)) << def.name.toStdString();
        EXPECT_TRUE(HasFormatReadIndex(&file));
        // The group tables are expected in each case but the upgrade: an old file still lacks them
        // after CreateTables.
        const bool groups = QLatin1String(c.name) != QLatin1String("old file");
        for (const DaoTableDef& def : ReportTables::GroupTables())
            EXPECT_EQ(file.TableExists(def.name), groups) << def.name.toStdString();
        EXPECT_EQ(FieldSize(&file, QStringLiteral("bbInfo"), QStringLiteral("sWritePsd")), COperator::PasswordWidth);
        EXPECT_EQ(FieldSize(&file, QStringLiteral("bbInfo"), QStringLiteral("sReadPsd")), COperator::PasswordWidth);
        // Running it again changes nothing and shows nothing.
        const QString after = DatabaseText(&file);
        sink.Clear();
        module.CreateTables(&file);
        EXPECT_TRUE(sink.Texts().isEmpty());
        EXPECT_EQ(DatabaseText(&file), after);
    }
}

TEST_F(ReportTablesTest, TheUpgradeGivesTextSubNumbersAndACatalogue)
{
    MakeOldFile(&db);
    module.CreateTables(&db);
    // The inner SELECT sorts the rows before they are joined into one string. The long number
    // comes back as its first 15 digits, 123456789012345, and both values of sub-table 12 are
    // kept.
    EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT group_concat(nNo || ':' || sSubNo || ':' || sValue, ',') "
                                                  "FROM (SELECT * FROM bbInfo6 ORDER BY nNo, sSubNo, nx)")),
              QStringLiteral("1:12:x,1:12:y,1:3:z,2:123456789012345:w"));
    // The catalogue gets one row per report, with an empty sSubNo and the report's name, and one
    // row per distinct sub-table, named 月. Report 1 has values for 12, 12 and 3, which gives three
    // rows: its own, 12 and 3.
    EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT group_concat(nNo || ':' || sSubNo || ':' || sNa, ',') "
                                                  "FROM (SELECT * FROM bbInfo7 ORDER BY nNo, sSubNo)")),
              QStringLiteral("1::资产表,1:12:月,1:3:月,2::利润表,2:123456789012345:月"));
    // In SQL a NULL compared with <> is not true, so this count would pass over a NULL srptNo as
    // well as an empty one.
    EXPECT_EQ(Count(&db, QStringLiteral("SELECT count(*) FROM bbInfo7 WHERE srptNo <> ''")), 0);
    // The rows of the widened report table are kept.
    EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT sWritePsd FROM bbInfo WHERE nNo = 1")),
              QStringLiteral("abc"));
    EXPECT_EQ(Count(&db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name IN "
                                        "('ix_bbInfo6', 'ix_bbInfo7')")),
              2);
    EXPECT_FALSE(db.TableExists(QStringLiteral("bbInfotmp")));
}

TEST_F(ReportTablesTest, AFailedUpgradeLeavesTheFileAsItWas)
{
    MakeOldFile(&db);
    // The catalogue's index cannot be made: the last step fails, long after
    // the values table was dropped and made anew.
    db.Execute(QStringLiteral("CREATE TABLE other (a INTEGER)"));
    // SQLite index names are unique in the whole database, not per table, so an index on an
    // unrelated table is enough to block the name.
    db.Execute(QStringLiteral("CREATE INDEX ix_bbInfo7 ON other (a)"));
    const QString before = DatabaseText(&db);
    // The exception has to reach the caller, and the tables already rebuilt by then have to be
    // rolled back for the text comparison to hold.
    EXPECT_THROW(module.CreateTables(&db), CDaoException);
    EXPECT_EQ(DatabaseText(&db), before);
}

TEST_F(ReportTablesTest, NarrowPasswordColumnsOfACurrentFileAreWidenedWithTheirRows)
{
    // Here bbInfo alone is out of date. Its narrow form and its index are made by hand before
    // CreateReportTables is called for the file.
    db.Execute(QStringLiteral("CREATE TABLE bbInfo (nNo INTEGER, sNa VARCHAR(60), sCopyRight VARCHAR(10), "
                              "sWritePsd VARCHAR(20), sReadPsd VARCHAR(20), nRowNum INTEGER, nColNum INTEGER)"));
    db.Execute(QStringLiteral("CREATE INDEX ix_bbInfo ON bbInfo (nNo)"));
    ReportTables::CreateReportTables(&db);
    db.Execute(QStringLiteral("INSERT INTO bbInfo VALUES (4, '表', '', 'w', 'r', 3, 5)"));
    module.CreateTables(&db);
    EXPECT_EQ(FieldSize(&db, QStringLiteral("bbInfo"), QStringLiteral("sWritePsd")), COperator::PasswordWidth);
    // Joins the columns of the single row: 4, 表, an untouched empty sCopyRight left out, then w,
    // r, 3 and 5. A lost or shifted column during widening would change the string.
    EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT nNo || sNa || sWritePsd || sReadPsd || nRowNum || nColNum "
                                                  "FROM bbInfo")),
              QStringLiteral("4表wr35"));
    // Widening must leave bbInfo with its index, and unlike the old-file upgrade it shows no
    // message.
    EXPECT_EQ(Count(&db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'ix_bbInfo'")), 1);
    EXPECT_TRUE(sink.Texts().isEmpty());
}

TEST_F(ReportTablesTest, ANewFileGetsTheDefaultGroupFormatsWithTheClocksYear)
{
    module.CreateTables(&db);
    // The year passed in is 1999, yet the format rows below are expected to carry the year of the
    // system clock.
    module.InsertInitialData(&db, 1999);
    EXPECT_EQ(Count(&db, QStringLiteral("SELECT count(*) FROM FMT1")), 2);
    EXPECT_EQ(Count(&db, QStringLiteral("SELECT count(*) FROM FMT2")), 3);
    // Fourteen rows are one year for group 1, one year for group 2 and the twelve months of group
    // 2.
    EXPECT_EQ(Count(&db, QStringLiteral("SELECT count(*) FROM FMT3")), 14);
    const QString year = QString::number(QDate::currentDate().year());
    // Both %1 are replaced by the same year. In 2026 the string would be "12026,22026", that is N1
    // = 1 and N1 = 2, each followed by the year.
    EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT group_concat(N1 || Na, ',') FROM FMT3 WHERE N2 = 1")),
              QStringLiteral("1%1,2%1").arg(year));
    EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT group_concat(Na, ',') FROM (SELECT Na FROM FMT3 "
                                                  "WHERE N1 = 2 AND N2 = 2 ORDER BY N3)")),
              QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12"));
    EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT group_concat(N1 || N2 || Na, ',') FROM FMT2")),
              QStringLiteral("11年度,21年度,22月份"));
}

// Fixture with two year files. The inherited db plays last year, and current is created next to it
// with the framework and report tables.
class ReportCarryTest : public ReportDbTest
{
protected:
    void SetUp() override
    {
        ReportDbTest::SetUp();
        current.Create(dir.file(QStringLiteral("2027.chd")));
        TestYearFile::CreateFrameworkTables(&current);
        ReportTables::CreateOrUpgrade(&current);
        // CreateOrUpgrade already gives current its group tables; db gets them here so that there
        // is something to carry from.
        for (const DaoTableDef& def : ReportTables::GroupTables())
            db.CreateTable(def);
    }
    // A report with two breaks of each kind and a sub-table.
    void SaveReport(CDaoDatabase* file, int nNo, const QString& name)
    {
        // Saves the same sheet twice, first as the report itself with an empty sub-number, then as
        // sub-table "1". The ASSERT macros leave this helper only, not the calling test.
        CKvarData d = SampleSheet();
        d.sNa = d.sTitle = name;
        d.arRowBreak = {0, 1};
        d.arColBreak = {0, 1};
        QString error;
        ASSERT_TRUE(d.SaveAllToDatabase(nNo, QString(), false, file, &error)) << error.toStdString();
        d.sTitle = QStringLiteral("一月");
        ASSERT_TRUE(d.SaveAllToDatabase(nNo, QStringLiteral("1"), false, file, &error)) << error.toStdString();
    }
    CKvarData Load(CDaoDatabase* file, int nNo)
    {
        CKvarData d;
        // EXPECT is used because the ASSERT macros cannot stand in a function that returns a
        // value. The empty sub-number selects the report itself.
        EXPECT_TRUE(d.LoadFromDatabase(nNo, QString(), false, file));
        return d;
    }

    CDaoDatabase current;
    CBbDataType module;
};

TEST_F(ReportCarryTest, LayoutsAreCarriedByKeyWithEveryBreak)
{
    // Report 4 exists in last year alone and must be copied; report 5 exists in both, so its key
    // is taken and last year's layout must stay out.
    SaveReport(&db, 4, QStringLiteral("去年四"));
    SaveReport(&db, 5, QStringLiteral("去年五"));
    SaveReport(&current, 5, QStringLiteral("今年五"));
    QSet<QString> shown;
    // With 0 as the second argument the layouts are carried, and with 1 the groups. The return
    // value 0 means success, and the callback must have received some text.
    EXPECT_EQ(module.CarryForward(0, 0, &db, &current, [&](const QString& s) { shown.insert(s); }), 0);
    EXPECT_FALSE(shown.isEmpty());

    CKvarData carried = Load(&current, 4), original = Load(&db, 4);
    original.vars = carried.vars; // formula variables are not carried
    EXPECT_TRUE(SameStoredSheet(carried, original));
    EXPECT_EQ(carried.arRowBreak, (QList<qint32>{0, 1}));
    EXPECT_EQ(carried.arColBreak, (QList<qint32>{0, 1}));
    // One row for the report and one for its sub-table.
    EXPECT_EQ(Count(&current, QStringLiteral("SELECT count(*) FROM bbInfo7 WHERE nNo = 4")), 2);
    // Values stay behind.
    EXPECT_EQ(Count(&current, QStringLiteral("SELECT count(*) FROM bbInfo6 WHERE nNo = 4")), 0);
    // The report the current year holds keeps its own rows.
    EXPECT_EQ(Load(&current, 5).sNa, QStringLiteral("今年五"));
    EXPECT_EQ(Count(&current, QStringLiteral("SELECT count(*) FROM bbInfo WHERE nNo = 5")), 1);
    // Report 5 was saved in both years, so copying it despite the taken key would raise this count
    // and the one above.
    EXPECT_EQ(Count(&current, QStringLiteral("SELECT count(*) FROM bbInfo2 WHERE nNo = 5")), 4);

    // An item of another selector carries nothing.
    const QString before = DatabaseText(&current);
    // The empty callback is accepted, and an item that matches nothing still returns 0.
    EXPECT_EQ(module.CarryForward(0, 7, &db, &current, {}), 0);
    EXPECT_EQ(DatabaseText(&current), before);
}

TEST_F(ReportCarryTest, AFailureInsideAnItemLeavesTheCurrentYearAsItWas)
{
    SaveReport(&db, 4, QStringLiteral("去年四"));
    SaveReport(&current, 5, QStringLiteral("今年五"));
    // ABORT undoes just the failing insert in SQLite. Rows written to other tables before bbInfo5
    // stay unless CarryForward rolls back its whole transaction.
    current.Execute(
        QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON bbInfo5 BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    // Taken after the trigger is made, so the trigger cannot cause a difference.
    const QString before = DatabaseText(&current);
    EXPECT_NE(module.CarryForward(0, 0, &db, &current, {}), 0);
    EXPECT_EQ(DatabaseText(&current), before);
}

TEST_F(ReportCarryTest, GroupsAreCarriedByKey)
{
    module.InsertInitialData(&db, 0);
    db.Execute(QStringLiteral("INSERT INTO FMT1 (N1, Na) VALUES (3, '季报表')"));
    db.Execute(QStringLiteral("INSERT INTO SheetTab (N1, N2, Na, pth) VALUES (3, 1, '表', '1')"));
    // Takes key 1 in the current year under another name. That name must survive, while keys 2 and
    // 3 arrive from last year.
    current.Execute(QStringLiteral("INSERT INTO FMT1 (N1, Na) VALUES (1, '今年的')"));
    EXPECT_EQ(module.CarryForward(0, 1, &db, &current, {}), 0);
    EXPECT_EQ(DaoSelectString(&current, QStringLiteral("SELECT group_concat(N1 || Na, ',') FROM (SELECT * FROM FMT1 "
                                                       "ORDER BY N1)")),
              QStringLiteral("1今年的,2月报表,3季报表"));
    // All fourteen rows arrive, including the one for N1 = 1, although FMT1 already held key 1.
    // Each table is thus matched on its own keys.
    EXPECT_EQ(Count(&current, QStringLiteral("SELECT count(*) FROM FMT3")), 14);
    EXPECT_EQ(Count(&current, QStringLiteral("SELECT count(*) FROM SheetTab")), 1);
}
