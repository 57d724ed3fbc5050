/*
 * Runs the report catalogue's operations (reading, renaming, renumbering, deleting and copying)
 * against a real database. bbInfo7 holds the catalogue, in which an empty sub-number stands for
 * the report itself and backslashes separate the levels below it; bbInfo6 holds sub-table values.
 * Tests fill both through AddReport, call an operation, and compare either compact listings or a
 * text dump of the whole database. The dump shows that a refused or failed operation changed
 * nothing, and the sink shows which messages were given.
 */
#include "core/app/message_sink.h"
#include "core/db/kv_dbset.h"
#include "report/engine/bb_catalog_entry.h"
#include "report_fixture.h"

namespace {

// Joins the rows of a query into one string with commas. The query has to name its column r, and
// its ORDER BY sets the order; no rows give an empty string.
QString Rows(CDaoDatabase* db, const QString& sql)
{
    return DaoSelectString(db, QStringLiteral("SELECT group_concat(r, ',') FROM (%1)").arg(sql));
}

// Lists entries as sub-number=name in text order, so the report's own row comes first and begins
// with the equals sign, as in =表5,1=子1.
QString Catalogue(CDaoDatabase* db, int nNo)
{
    return Rows(db, QStringLiteral("SELECT sSubNo || '=' || sNa AS r FROM bbInfo7 WHERE nNo = %1 ORDER BY sSubNo")
                        .arg(nNo));
}

// Lists values as sub-number:value. AddReport stores the original sub-number as the value, so
// after 1 is renamed to 7 the row reads 7:1 and shows where it came from.
QString SubTableValues(CDaoDatabase* db, int nNo)
{
    return Rows(db, QStringLiteral("SELECT sSubNo || ':' || sValue AS r FROM bbInfo6 WHERE nNo = %1 "
                                   "ORDER BY sSubNo, nx").arg(nNo));
}

} // namespace

class CatalogTest : public ReportDbTest
{
protected:
    // Catalogue rows of a report (the first is the report's own) with one
    // value per sub-table, the value being the sub-number.
    void AddReport(int nNo, const QStringList& subNos)
    {
        db.Execute(QStringLiteral("INSERT INTO bbInfo (nNo, sNa, sCopyRight, sWritePsd, sReadPsd, nRowNum, nColNum) "
                                  "VALUES (?, ?, 'Kvar-> 1.0', '', '', 1, 1)"),
                   {nNo, QStringLiteral("表%1").arg(nNo)});
        db.Execute(QStringLiteral("INSERT INTO bbInfo7 (nNo, sSubNo, sNa, srptNo) VALUES (?, '', ?, '')"),
                   {nNo, QStringLiteral("表%1").arg(nNo)});
        for (const QString& s : subNos) {
            db.Execute(QStringLiteral("INSERT INTO bbInfo7 (nNo, sSubNo, sNa, srptNo) VALUES (?, ?, ?, '')"),
                       {nNo, s, QStringLiteral("子") + s});
            db.Execute(QStringLiteral("INSERT INTO bbInfo6 (nNo, sSubNo, nx, ny, sValue) VALUES (?, ?, 1, 1, ?)"),
                       {nNo, s, s});
        }
    }
    // Loads the stored row, alters a copy and applies the change against the original. An empty
    // name keeps the old one. EXPECT is used because ASSERT cannot return from a function that
    // yields a value.
    bool Rename(int nNo, const QString& from, const QString& to, const QString& name = QString())
    {
        CBbCatalogEntry old;
        EXPECT_TRUE(old.Load(nNo, from, &db));
        CBbCatalogEntry changed = old;
        changed.sSubNo = to;
        if (!name.isEmpty())
            changed.sNa = name;
        return changed.ApplyChange(old, &db);
    }

    CRecordingSink sink;
};

TEST_F(CatalogTest, ReadingRows)
{
    AddReport(5, {QStringLiteral("1"), QStringLiteral("1\\2"), QStringLiteral("10")});
    AddReport(6, {});
    // The trailing blanks are there to show that reading trims both the name and srptNo.
    db.Execute(QStringLiteral("UPDATE bbInfo7 SET sNa = '带空格  ', srptNo = 'R1 ' WHERE sSubNo = '10'"));

    CBbCatalogEntry e;
    CBbCatalogEntryArray list;
    // The entry used for the query ends up holding the last row read, here report 6.
    EXPECT_EQ(e.Query(CBbCatalogFilter::Reports(), &list, &db), 2);
    EXPECT_EQ(e, CBbCatalogEntry(6, QString(), QStringLiteral("表6"), QString()));
    // Query appends to the list and returns the list's new length: two reports are already there,
    // sub-tables 1 and 10 join them, and 1\2 is left out as second level.
    EXPECT_EQ(e.Query(CBbCatalogFilter::FirstLevelOf(5), &list, &db), 4);
    EXPECT_EQ(list.at(3), CBbCatalogEntry(5, QStringLiteral("10"), QStringLiteral("带空格"), QStringLiteral("R1")));
    list.clear();
    // Below means under the node in the tree, so 10 does not count although its text begins with
    // 1.
    EXPECT_EQ(e.Query(CBbCatalogFilter::Below(5, QStringLiteral("1")), &list, &db), 1);
    EXPECT_EQ(list.at(0).sSubNo, QStringLiteral("1\\2"));

    // A forward slash is accepted as level separator and finds the row stored with a backslash.
    EXPECT_TRUE(e.Load(5, QStringLiteral("1/2"), &db));
    EXPECT_EQ(e.sNa, QStringLiteral("子1\\2"));
    const CBbCatalogEntry kept = e;
    // A failed load must leave the entry as it was, so callers can go on using it.
    EXPECT_FALSE(e.Load(5, QStringLiteral("2"), &db));
    EXPECT_EQ(e, kept);
    list.append(CBbCatalogEntry(7, QStringLiteral("3"), QStringLiteral("x"), QString()));
    // A hit returns the index and also copies the found element into the entry; a miss returns -1.
    EXPECT_EQ(e.FindInList(7, QStringLiteral("3"), list), 1);
    EXPECT_EQ(e.nNo, 7);
    EXPECT_EQ(e.FindInList(7, QStringLiteral("4"), list), -1);
    e.Clear();
    EXPECT_EQ(e, CBbCatalogEntry());

    EXPECT_TRUE(CBbCatalogEntry::HasSubTableValues(5, &db));
    EXPECT_FALSE(CBbCatalogEntry::HasSubTableValues(6, &db));

    struct PathCase
    {
        const char* path;
        int nNo;
        const char* subNo;
    };
    // The number ends at the first backslash and all after it is the sub-number: 12\3\1 gives 12
    // and 3\1. An empty path gives -1. The outputs start with other values to prove that they are
    // written.
    for (const PathCase& c : {PathCase{"12\\3\\1", 12, "3\\1"}, PathCase{"12", 12, ""}, PathCase{"", -1, ""}}) {
        int n = 0;
        QString s = QStringLiteral("x");
        CBbCatalogEntry::ParsePath(QString::fromUtf8(c.path), &n, &s);
        EXPECT_EQ(n, c.nNo) << c.path;
        EXPECT_EQ(s, QString::fromUtf8(c.subNo)) << c.path;
    }
}

TEST_F(CatalogTest, RenamingASubTableIsRefusedWhenItCannotBeDone)
{
    AddReport(5, {QStringLiteral("1"), QStringLiteral("1\\10"), QStringLiteral("1\\10\\100"), QStringLiteral("2")});
    struct Case
    {
        const char* to;
        const char* message;
    };
    // The length rule looks at the longest descendant: 1\10\100 has seven characters after the 1,
    // so nine new ones make 16, over the limit of 15. For 1\5 the only possible parent is the very
    // sub-table being moved.
    const Case cases[] = {
        {"2", "该子表已存在！"},
        {"123456789", "修改成目标表号后表号超长！"}, // its longest descendant would have 16 characters
        {"1\\5", "该子表无父级！"},
    };
    const QString before = DatabaseText(&db);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        // Cleared in each pass, so that the check finds exactly the one message of this case.
        sink.Clear();
        EXPECT_FALSE(Rename(5, QStringLiteral("1"), QString::fromUtf8(c.to)));
        EXPECT_EQ(sink.Texts(), QStringList{QString::fromUtf8(c.message)});
        EXPECT_EQ(DatabaseText(&db), before);
    }
    // Moves between a report and a sub-table are refused without a word.
    sink.Clear();
    // The refusals cover a sub-table going to another report, a sub-table becoming a report and a
    // report becoming a sub-table. An unchanged entry succeeds without writing anything.
    CBbCatalogEntry old(5, QStringLiteral("2"), QStringLiteral("子2"), QString());
    CBbCatalogEntry other(6, QStringLiteral("2"), QStringLiteral("子2"), QString());
    EXPECT_FALSE(other.ApplyChange(old, &db));
    CBbCatalogEntry mother(5, QString(), QStringLiteral("表5"), QString());
    EXPECT_FALSE(mother.ApplyChange(old, &db));
    EXPECT_FALSE(old.ApplyChange(mother, &db));
    EXPECT_TRUE(old.ApplyChange(old, &db));
    EXPECT_TRUE(sink.Texts().isEmpty());
    EXPECT_EQ(DatabaseText(&db), before);

    // Eight characters give a longest descendant of fifteen.
    EXPECT_TRUE(Rename(5, QStringLiteral("1"), QStringLiteral("12345678")));
    EXPECT_EQ(Catalogue(&db, 5), QStringLiteral("=表5,12345678=子1,12345678\\10=子1\\10,12345678\\10\\100=子1\\10\\100,2=子2"));
}

TEST_F(CatalogTest, TheLengthTestCountsTheValuesToo)
{
    AddReport(5, {QStringLiteral("1")});
    // A value row of a sub-table the catalogue has lost.
    db.Execute(QStringLiteral("INSERT INTO bbInfo6 (nNo, sSubNo, nx, ny, sValue) VALUES (5, '1\\123456789', 1, 1, 'v')"));
    // The lost row adds ten characters, \123456789, to the new number: five make 15 and pass, six
    // make 16 and are refused. Going by the catalogue alone, both would fit.
    EXPECT_TRUE(Rename(5, QStringLiteral("1"), QStringLiteral("12345"))); // 15 characters at most
    EXPECT_EQ(SubTableValues(&db, 5), QStringLiteral("12345:1,12345\\123456789:v"));
    EXPECT_FALSE(Rename(5, QStringLiteral("12345"), QStringLiteral("123456")));
    EXPECT_EQ(sink.Last(), QStringLiteral("修改成目标表号后表号超长！"));
}

TEST_F(CatalogTest, RenamingASubTableMovesItsValuesAndDescendants)
{
    // 10 and 1_ also begin with 1 but have no backslash after it, so they are siblings and must
    // stay. Report 6 repeats two of the numbers to show that the rename keeps to its own report.
    AddReport(5, {QStringLiteral("1"), QStringLiteral("1\\3"), QStringLiteral("1\\3\\4"), QStringLiteral("10"),
                  QStringLiteral("1_")});
    AddReport(6, {QStringLiteral("1"), QStringLiteral("1\\3")});
    EXPECT_TRUE(Rename(5, QStringLiteral("1"), QStringLiteral("7"), QStringLiteral("七月")));
    // The new name goes to the renamed row alone; descendants change their numbers and keep their
    // names.
    EXPECT_EQ(Catalogue(&db, 5), QStringLiteral("=表5,10=子10,1_=子1_,7=七月,7\\3=子1\\3,7\\3\\4=子1\\3\\4"));
    EXPECT_EQ(SubTableValues(&db, 5), QStringLiteral("10:10,1_:1_,7:1,7\\3:1\\3,7\\3\\4:1\\3\\4"));
    EXPECT_EQ(SubTableValues(&db, 6), QStringLiteral("1:1,1\\3:1\\3"));
    EXPECT_TRUE(sink.Texts().isEmpty());
}

TEST_F(CatalogTest, AFailureAfterTheValuesMovedLeavesEveryTableAsItWas)
{
    AddReport(5, {QStringLiteral("1"), QStringLiteral("1\\3")});
    // The descendants' catalogue rows move last.
    db.Execute(QStringLiteral("CREATE TRIGGER fail BEFORE UPDATE ON bbInfo7 WHEN instr(NEW.sSubNo, '\\') > 0 "
                              "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    const QString before = DatabaseText(&db);
    // The row going from 1 to 7 has no backslash and passes the trigger; 1\3 becoming 7\3 aborts.
    // By then other rows have been changed, so they are restored only if all the updates share one
    // transaction.
    EXPECT_FALSE(Rename(5, QStringLiteral("1"), QStringLiteral("7")));
    EXPECT_EQ(DatabaseText(&db), before);
    EXPECT_EQ(sink.Messages().size(), 1);
}

TEST_F(CatalogTest, RenamingAndRenumberingAReport)
{
    CKvarData sheet = SampleSheet();
    // The fourth part of a cell is what is stored as a sub-table value, so this gives bbInfo6 a
    // row that has to follow the report to its new number.
    sheet.arText[2] = Cell({QString(), QString(), QString(), QStringLiteral("5")});
    QString error;
    ASSERT_TRUE(sheet.SaveAllToDatabase(3, QStringLiteral("1"), false, &db, &error)) << error.toStdString();
    AddReport(4, {});
    // Has the report's number but another nSoft, so it belongs elsewhere and must keep its 3 when
    // the report moves.
    db.Execute(QStringLiteral("INSERT INTO KVVAR (nSoft, nNo, SVAR, SEXP, NTYPE, SNOTE) VALUES (7, 3, '#x', '1', 4, '')"));

    // The name alone: the report's row and its catalogue row.
    const QString before = DatabaseText(&db);
    CBbCatalogEntry old;
    ASSERT_TRUE(old.Load(3, QString(), &db));
    CBbCatalogEntry renamed = old;
    renamed.sNa = QStringLiteral("新名");
    renamed.srptNo = QStringLiteral("R9");
    EXPECT_TRUE(renamed.ApplyChange(old, &db));
    const QString after = DatabaseText(&db);
    QStringList changed;
    const QStringList a = before.split(u'\n'), b = after.split(u'\n');
    // Equal line counts are required first, since the loop indexes both dumps with the same i.
    ASSERT_EQ(a.size(), b.size());
    for (int i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            changed << b[i].section(u':', 0, 0);
    // Each dump line begins with its table's name and a colon. One entry per table means one
    // changed row in each.
    EXPECT_EQ(changed, (QStringList{QStringLiteral("bbInfo"), QStringLiteral("bbInfo7")}));

    // Onto a number in use: refused.
    CBbCatalogEntry taken = renamed;
    taken.nNo = 4;
    EXPECT_FALSE(taken.ApplyChange(renamed, &db));
    // The sink holds this refusal alone, so the rename before it gave no message.
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("该报表已存在！")});
    EXPECT_EQ(DatabaseText(&db), after);

    CBbCatalogEntry moved = renamed;
    moved.nNo = 9;
    // All eight tables carry the report number, and each must end with no row under 3 and at least
    // one under 9; a table left out would orphan its rows.
    EXPECT_TRUE(moved.ApplyChange(renamed, &db));
    for (const QString& table : {QStringLiteral("bbInfo"), QStringLiteral("bbInfo1"), QStringLiteral("bbInfo2"),
                                 QStringLiteral("bbInfo3"), QStringLiteral("bbInfo4"), QStringLiteral("bbInfo5"),
                                 QStringLiteral("bbInfo6"), QStringLiteral("bbInfo7")}) {
        SCOPED_TRACE(table.toStdString());
        EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM %1 WHERE nNo = 3").arg(table)), 0);
        EXPECT_GT(DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM %1 WHERE nNo = 9").arg(table)), 0);
    }
    // The report's variables have nSoft 3 and move to 9, while the row with nSoft 7 still shows 3.
    EXPECT_EQ(Rows(&db, QStringLiteral("SELECT nSoft || ':' || nNo || SVAR AS r FROM KVVAR ORDER BY nSoft, SVAR")),
              QStringLiteral("3:9#a,3:9#b,7:3#x"));
}

TEST_F(CatalogTest, DeletingASubTableTakesItsDescendantsOnly)
{
    // 21 and 2_ share the leading 2 without being below it, so a bare prefix match would delete
    // too much.
    AddReport(5, {QStringLiteral("2"), QStringLiteral("2\\1"), QStringLiteral("21"), QStringLiteral("2_")});
    ASSERT_TRUE(CBbCatalogEntry::DeleteReport(5, QStringLiteral("2"), &db));
    EXPECT_EQ(Catalogue(&db, 5), QStringLiteral("=表5,21=子21,2_=子2_"));
    EXPECT_EQ(SubTableValues(&db, 5), QStringLiteral("21:21,2_:2_"));

    CKvarData sheet = SampleSheet();
    ASSERT_TRUE(sheet.SaveAllToDatabase(3, QStringLiteral("1"), false, &db));
    // An empty sub-number deletes the whole report with its sub-tables and its variables.
    ASSERT_TRUE(CBbCatalogEntry::DeleteReport(3, QString(), &db));
    for (int i = 0; i <= 7; ++i) {
        const QString table = i == 0 ? QStringLiteral("bbInfo") : QStringLiteral("bbInfo%1").arg(i);
        EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM %1 WHERE nNo = 3").arg(table)), 0) << i;
    }
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM KVVAR WHERE nNo = 3")), 0);
    EXPECT_EQ(Catalogue(&db, 5), QStringLiteral("=表5,21=子21,2_=子2_"));

    // A failure deletes nothing.
    db.Execute(QStringLiteral("CREATE TRIGGER fail BEFORE DELETE ON bbInfo7 BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    const QString before = DatabaseText(&db);
    EXPECT_FALSE(CBbCatalogEntry::DeleteReport(5, QString(), &db));
    EXPECT_EQ(DatabaseText(&db), before);
}

TEST_F(CatalogTest, CopyingAReport)
{
    CKvarData sheet = SampleSheet();
    sheet.sNa = sheet.sTitle = QStringLiteral("利润表");
    ASSERT_TRUE(sheet.SaveAllToDatabase(4, QString(), false, &db));
    for (const QString& sub : {QStringLiteral("1"), QStringLiteral("1\\2")}) {
        CKvarData s = sheet;
        s.sTitle = QStringLiteral("子") + sub;
        // Each sub-table stores its own number as value, so the copy's values show that none were
        // mixed up.
        s.arText[2] = Cell({QString(), QString(), QString(), sub});
        ASSERT_TRUE(s.SaveAllToDatabase(4, sub, false, &db));
    }
    // Raises the highest number in use to 11; the copy then takes 12, not the free 5 right after
    // its source.
    AddReport(11, {});

    int copy = 0;
    ASSERT_TRUE(CBbCatalogEntry::CopyReport(4, &copy, &db, &db));
    EXPECT_EQ(copy, 12);
    // The prefix goes on the report's name only, and its sub-tables keep theirs.
    EXPECT_EQ(Catalogue(&db, 12), QStringLiteral("=复件_利润表,1=子1,1\\2=子1\\2"));
    EXPECT_EQ(SubTableValues(&db, 12), QStringLiteral("1:1,1\\2:1\\2"));
    CKvarData original, copied;
    ASSERT_TRUE(original.LoadFromDatabase(4, QString(), false, &db));
    ASSERT_TRUE(copied.LoadFromDatabase(12, QString(), false, &db));
    EXPECT_TRUE(copied.IsSameTexts(original) && copied.IsSameFormats(original) && copied.IsSameVars(original));

    int again = 0;
    ASSERT_TRUE(CBbCatalogEntry::CopyReport(12, &again, &db, &db));
    EXPECT_EQ(again, 13);
    // Copying a copy does not put the prefix on twice.
    EXPECT_EQ(Catalogue(&db, 13).section(u',', 0, 0), QStringLiteral("=复件_利润表"));

    // Into another file that lacks the number: the number stays.
    CDaoDatabase other;
    other.Create(dir.file(QStringLiteral("other.chd")));
    TestYearFile::CreateFrameworkTables(&other);
    ReportTables::CreateReportTables(&other);
    int there = 0;
    // The target database comes before the source. With 4 free in the target there is nothing to
    // tell apart, so number and name are both kept.
    ASSERT_TRUE(CBbCatalogEntry::CopyReport(4, &there, &other, &db));
    EXPECT_EQ(there, 4);
    EXPECT_EQ(Catalogue(&other, 4), QStringLiteral("=利润表,1=子1,1\\2=子1\\2"));
}

TEST_F(CatalogTest, AVanishedReportIsNotCopiedAndALongNameIsCutWhole)
{
    int copy = -5;
    const QString before = DatabaseText(&db);
    EXPECT_FALSE(CBbCatalogEntry::CopyReport(8, &copy, &db, &db));
    // The output number is written only on success, so the caller's value survives a failed copy.
    EXPECT_EQ(copy, -5);
    EXPECT_EQ(DatabaseText(&db), before);

    CKvarData sheet = BlankSheet(1, 1);
    // The prefix has three characters and the name 58, together 61; the stored name keeps the
    // first 60 and loses the final a.
    sheet.sNa = sheet.sTitle = QString(57, u'长') + QStringLiteral("a");
    ASSERT_TRUE(sheet.SaveAllToDatabase(2, QString(), false, &db));
    ASSERT_TRUE(CBbCatalogEntry::CopyReport(2, &copy, &db, &db));
    EXPECT_EQ(copy, 3);
    const QString name = QStringLiteral("复件_") + QString(57, u'长');
    EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT sNa FROM bbInfo WHERE nNo = 3")), name);
    // The report row and the catalogue row must be cut alike, or the two would show different
    // names.
    EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT sNa FROM bbInfo7 WHERE nNo = 3")), name);
}

TEST_F(CatalogTest, CopyingTheSubTablesOfANode)
{
    AddReport(5, {QStringLiteral("3"), QStringLiteral("3\\1"), QStringLiteral("3\\1\\2"), QStringLiteral("4")});
    AddReport(6, {QStringLiteral("5"), QStringLiteral("5\\1")});
    // A distinct old name makes it visible that the copy replaces an existing 5\1 and does not
    // skip it.
    db.Execute(QStringLiteral("UPDATE bbInfo7 SET sNa = '旧' WHERE nNo = 6 AND sSubNo = '5\\1'"));
    struct Case
    {
        const char* from;
        int toNo;
        const char* to;
        const char* catalogue;
    };
    // What lies below the source node is hung below the target node: 3\1 copied from 3 to 5
    // becomes 5\1, and with an empty target it becomes 1. In the last case 13 characters plus \3
    // make 15 and fit, while \3\1 would make 17, so the deeper levels are left out and the call
    // still succeeds.
    const Case cases[] = {
        {"3", 6, "5", "=表6,5=子5,5\\1=子3\\1,5\\1\\2=子3\\1\\2"},
        {"3", 7, "", "1=子3\\1,1\\2=子3\\1\\2"},
        {"", 8, "5", "5\\3=子3,5\\3\\1=子3\\1,5\\3\\1\\2=子3\\1\\2,5\\4=子4"},
        {"", 9, "1234567890123", "1234567890123\\3=子3,1234567890123\\4=子4"},
    };
    // Each case writes to a different report, so no result depends on an earlier one.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        ASSERT_TRUE(CBbCatalogEntry::CopySubTables(5, QString::fromUtf8(c.from), c.toNo, QString::fromUtf8(c.to), &db,
                                                   &db));
        EXPECT_EQ(Catalogue(&db, c.toNo), QString::fromUtf8(c.catalogue));
    }
    // Only catalogue rows travel.
    EXPECT_EQ(SubTableValues(&db, 7), QString());
}
