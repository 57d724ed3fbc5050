/*
 * Saves report sheets to the database, loads them back and compares the two, reading or planting
 * rows with plain SQL where the stored form itself matters. Most tests go through RoundTrip, which
 * writes a sheet whole and loads it into a fresh one; tests of partial saves first load a sheet as
 * the saved state, edit a copy and pass both to SaveToDatabase. TableWrites then tells which
 * tables that save touched, and Dump whether a failed one left anything behind. Steps within a
 * test build on the rows stored before them, so their order matters.
 */
#include "core/db/dao_exception.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/schema/framework_tables.h"
#include "core/session/operator.h"
#include "core/text/gbk.h"
#include "report_fixture.h"

#include <QFileInfo>
#include <QSet>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// The tables a piece of work writes to, seen through the engine's hook.
class TableWrites
{
public:
    // SQLite keeps one update hook per connection, so a second TableWrites on the same database
    // would silence the first. The hook holds the address of this object, which therefore must
    // stay where it is while it listens.
    explicit TableWrites(CDaoDatabase* db) : m_db(db) { sqlite3_update_hook(db->Handle(), &Hook, this); }
    // Without this the connection would go on calling Hook with a dead pointer. The database has
    // to be open still when the object goes out of scope.
    ~TableWrites() { sqlite3_update_hook(m_db->Handle(), nullptr, nullptr); }
    QSet<QString> tables;

private:
    // Runs once for a row inserted, updated or deleted, at the moment of the change, so a write
    // that is rolled back later is recorded too. SQLite does not call it when a DELETE without
    // WHERE empties a table in one go.
    static void Hook(void* self, int, const char*, const char* table, sqlite3_int64)
    {
        static_cast<TableWrites*>(self)->tables.insert(QString::fromUtf8(table));
    }
    CDaoDatabase* m_db;
};

// Every row of the report tables and KVVAR, for before-and-after checks.
QStringList Dump(CDaoDatabase* db)
{
    QStringList rows;
    QList<DaoTableDef> tables = ReportTables::All();
    tables << FrameworkTables::KvVar();
    for (const DaoTableDef& def : tables) {
        // Reading in rowid order makes two dumps comparable as lists. SELECT * does not return a
        // plain rowid, so the comparison is of the contents and their order.
        CDaoStatement st(db, QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(def.name));
        while (st.Step()) {
            QStringList values;
            for (int i = 0; i < st.ColumnCount(); ++i)
                values << st.ColumnText(i);
            rows << def.name + QLatin1Char(':') + values.join(QLatin1Char('|'));
        }
    }
    return rows;
}

} // namespace

class KvarDataDb : public ReportDbTest
{
protected:
    // Saves a sheet whole and loads it back into a fresh one.
    // (By reference: a copy of a sheet leaves its variables behind.)
    CKvarData RoundTrip(CKvarData& sheet, int nNo = 5, const QString& sub = QString())
    {
        // No saved state is given, so there is nothing to compare against. The checks here are
        // EXPECT because ASSERT returns without a value, which a function returning a sheet cannot
        // do.
        QString error;
        EXPECT_TRUE(sheet.SaveToDatabase(nullptr, false, nNo, sub, &db, &error)) << qPrintable(error);
        CKvarData loaded;
        EXPECT_TRUE(loaded.LoadFromDatabase(nNo, sub, false, &db, &error)) << qPrintable(error);
        return loaded;
    }
};

TEST_F(KvarDataDb, ReportComesBackAsSaved)
{
    CKvarData sheet = SampleSheet();
    const CKvarData loaded = RoundTrip(sheet);
    EXPECT_EQ(loaded.vars.m_vars.GetSize(), 2);
    EXPECT_TRUE(SameStoredSheet(loaded, sheet));
    // For the report itself, stored under the empty sub number, the loaded title is the report's
    // name. A sub-table has a title of its own, see SubTablesByExactNumberPath.
    EXPECT_EQ(loaded.sTitle, sheet.sNa);
    EXPECT_EQ(loaded.vars.nSoft, 3);
    EXPECT_EQ(loaded.vars.nNo, 5);
    EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT sNa FROM bbInfo7 WHERE nNo = 5 AND sSubNo = ''")), sheet.sNa);
}

TEST_F(KvarDataDb, SavingRewritesOnlyTheTablesThatChanged)
{
    // Puts report 5 in place for the cases. Each case saves its edit, so the next one loads a
    // sheet that already holds the edits before it.
    CKvarData first = SampleSheet();
    RoundTrip(first);
    const struct
    {
        const char* what;
        void (*edit)(CKvarData&);
        // Compared as a whole set: a table written needlessly fails the case just as one left out
        // does.
        QSet<QString> tables;
    } cases[] = {
        {"one fetch formula",
         [](CKvarData& d) { ReportCellText::SetCellPart(d.arText[2], QStringLiteral("#b"), 1); },
         {QStringLiteral("bbInfo5")}},
        {"a column width", [](CKvarData& d) { d.arColWidth[1] = 260; }, {QStringLiteral("bbInfo3")}},
        {"the program", [](CKvarData& d) { d.sSumProgram += QLatin1Char('x'); }, {QStringLiteral("bbInfo4")}},
        {"a variable",
         [](CKvarData& d) { d.vars.m_vars[0].m_sExpression = QStringLiteral("2"); },
         {QStringLiteral("KVVAR")}},
        {"nothing", [](CKvarData&) {}, {}},
    };
    for (const auto& c : cases) {
        CKvarData saved;
        ASSERT_TRUE(saved.LoadFromDatabase(5, QString(), false, &db));
        CKvarData edited = saved;
        // Copying a sheet does not bring its variables along. Without this line the edited sheet
        // would differ from the saved one in its variables as well, and KVVAR would no longer be a
        // matter of the one case that edits them.
        edited.vars = saved.vars;
        c.edit(edited);
        // Created after the load and the edit, and gone at the end of the pass, so it records this
        // save alone and frees the hook for the next one.
        TableWrites writes(&db);
        EXPECT_TRUE(edited.SaveToDatabase(&saved, true, 5, QString(), &db)) << c.what;
        EXPECT_EQ(writes.tables, c.tables) << c.what;
    }

    // A changed child-table value leaves the mother's texts alone.
    CKvarData sub = SampleSheet();
    // Appends one more part to the cell, the value, which is changed below as part 3. Parts 0 to 2
    // are the texts the mother shares with its sub-tables in bbInfo5; values are stored by sub
    // number in bbInfo6.
    sub.arText[5] += kSep + QStringLiteral("12");
    ASSERT_TRUE(sub.SaveToDatabase(nullptr, false, 5, QStringLiteral("1"), &db));
    CKvarData saved;
    ASSERT_TRUE(saved.LoadFromDatabase(5, QStringLiteral("1"), false, &db));
    CKvarData edited = saved;
    edited.vars = saved.vars;
    ReportCellText::SetCellPart(edited.arText[5], QStringLiteral("13"), 3);
    TableWrites writes(&db);
    EXPECT_TRUE(edited.SaveToDatabase(&saved, true, 5, QStringLiteral("1"), &db));
    // bbInfo7 is rewritten along with the values, while bbInfo5 must be missing here.
    EXPECT_EQ(writes.tables, (QSet<QString>{QStringLiteral("bbInfo6"), QStringLiteral("bbInfo7")}));
}

TEST_F(KvarDataDb, ProgramStoredInChunksOfWholeCharacters)
{
    const struct
    {
        QString program;
        // Widths in GBK bytes, without the two characters that end a stored chunk. 60 letters give
        // 27 + 27 + 6; 26 letters and a two-byte character give 28, which leaves 2 for the rest.
        QList<int> chunkWidths;
    } cases[] = {
        {QString(60, QLatin1Char('a')), {27, 27, 6}},
        // 中 would straddle byte 27: that chunk takes it whole.
        {QString(26, QLatin1Char('a')) + QStringLiteral("中") + QStringLiteral("bc"), {28, 2}},
        // Trailing blanks of a chunk and of the program survive.
        {QStringLiteral("a;   "), {5}},
        // The chunk mark inside the program stays.
        {QStringLiteral("a \x0F b"), {5}},
    };
    for (const auto& c : cases) {
        // All cases are saved as report 5, so a shorter program must also remove the chunks of a
        // longer one: the second case would show a third width if a row of the first were left.
        CKvarData sheet = BlankSheet(1, 1);
        sheet.sSumProgram = c.program;
        const CKvarData loaded = RoundTrip(sheet);
        EXPECT_EQ(loaded.sSumProgram, c.program);
        CDaoStatement st(&db, QStringLiteral("SELECT nx, ny, sValue FROM bbInfo4 WHERE nNo = 5 AND sFlg = '7' "
                                             "ORDER BY ny"));
        QList<int> widths;
        while (st.Step()) {
            EXPECT_EQ(st.ColumnInt(0), 0);
            // ny has to count up from 0 without gaps, as it is compared with the number of chunks
            // read so far.
            EXPECT_EQ(st.ColumnInt(1), widths.size());
            const QString value = st.ColumnText(2);
            // Must be an ASSERT: chopped(2) below needs at least the two characters of the mark.
            // The mark stands behind any blanks that end the chunk, so "a;   " still measures 5.
            ASSERT_TRUE(value.endsWith(QStringLiteral(" \x0F")));
            widths << Gbk::Width(value.chopped(2));
        }
        EXPECT_EQ(widths, c.chunkWidths) << qPrintable(c.program);
    }
}

TEST_F(KvarDataDb, ApostrophesInCellsAndValues)
{
    CKvarData sheet = BlankSheet(1, 2);
    sheet.arText[0] = Cell({QStringLiteral("it's"), QString(), QString(), QStringLiteral("v'1")});
    sheet.arText[1] = Cell({QString(), QStringLiteral("#s('x')"), QString(), QStringLiteral("v'2")});
    const CKvarData loaded = RoundTrip(sheet, 5, QStringLiteral("2"));
    EXPECT_EQ(loaded.arText, sheet.arText);
    // In bbInfo5 an apostrophe is stored as 0x0F and turned back on loading: it's is kept as it,
    // 0x0F, s. Values in bbInfo6 keep the apostrophe itself, as the next check shows.
    EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT sValue FROM bbInfo5 WHERE nx = 1 AND sFlg = '0'")),
              QStringLiteral("it\x0Fs"));
    EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT sValue FROM bbInfo6 WHERE nx = 2")), QStringLiteral("v'2"));
}

// Parts and values stored by another program with the separator, other
// characters no part holds, and blanks before them: each is read as pasted
// text is cleaned, then right-trimmed, so that saved again it reads the same.
TEST_F(KvarDataDb, StoredPartsHoldingSeparatorsReadTheSameOnceSavedAgain)
{
    const struct
    {
        const char* stored;
        const char* read;
    } cases[] = {
        {" \x01", ""}, {"a \x01", "a"}, {"a\x01 b", "a b"}, {"\x01\x01", ""},
        {"a\t", "a"},  {"x\r\n", "x"},  {"1 \x03", "1"},    {"a\tb", "a b"},
    };
    CKvarData sheet = BlankSheet(1, 1);
    // Stores the row with the sheet's counts, without which the rows planted below would have no
    // cells to go to.
    ASSERT_TRUE(sheet.SaveAllToDatabase(5, QString(), false, &db));
    for (const auto& c : cases) {
        // Names the case in a failure message. Control characters would not be visible there, so a
        // blank and 0x01 appear as %20%01.
        SCOPED_TRACE(QByteArray(c.stored).toPercentEncoding().toStdString());
        const QString stored = QString::fromLatin1(c.stored), read = QString::fromLatin1(c.read);
        // The round trip at the end of the previous pass left its own rows; they would stand
        // beside the planted ones as repeats.
        db.Execute(QStringLiteral("DELETE FROM bbInfo5"));
        db.Execute(QStringLiteral("DELETE FROM bbInfo6"));
        for (const char* flag : {"0", "1", "2"})
            db.Execute(QStringLiteral("INSERT INTO bbInfo5 VALUES (5, ?, 1, 1, ?)"),
                       {QString::fromLatin1(flag), stored});
        db.Execute(QStringLiteral("INSERT INTO bbInfo6 VALUES (5, '1', 1, 1, ?)"), {stored});
        CKvarData loaded;
        ASSERT_TRUE(loaded.LoadFromDatabase(5, QStringLiteral("1"), false, &db));
        // The same stored text is planted as the three text parts and as the value, and all four
        // must read alike. With "a", TAB the TAB becomes a blank, which the right trim removes;
        // with "a", TAB, "b" the blank is inside and stays.
        EXPECT_EQ(loaded.arText[0], Cell({read, read, read, read}));
        const CKvarData again = RoundTrip(loaded, 5, QStringLiteral("1"));
        EXPECT_EQ(again.arText, loaded.arText);
    }
}

TEST_F(KvarDataDb, LandscapeStoresThePortraitPaper)
{
    // Values 2 and 3 mean landscape, 0 and 1 portrait. The lower bit has to survive as well, hence
    // the check of the whole number after loading.
    for (int flags = 0; flags <= 3; ++flags) {
        CKvarData sheet = BlankSheet(1, 1);
        sheet.bIsRowFirst = flags;
        const bool landscape = flags >= 2;
        EXPECT_EQ(sheet.IsLandscape(), landscape);
        sheet.sizePaper = landscape ? KvarPair{2970, 2100} : KvarPair{2100, 2970};
        const CKvarData loaded = RoundTrip(sheet);
        // The stored size is the same for all four values. A landscape sheet of 2970 by 2100 is
        // turned on saving and turned back on loading, so the flag and the size must be read
        // together.
        EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT sizePaper FROM bbInfo1 WHERE nNo = 5")),
                  QStringLiteral("2100 2970"));
        EXPECT_EQ(loaded.sizePaper, sheet.sizePaper);
        EXPECT_EQ(loaded.bIsRowFirst, flags);
    }
}

TEST_F(KvarDataDb, WhatALoadGivesForMissingAndOutlyingRows)
{
    CKvarData none;
    // A number that is not stored is no error: the load succeeds and gives a sheet of 0 rows and 0
    // columns. Callers have to look at the counts.
    EXPECT_TRUE(none.LoadFromDatabase(99, QString(), false, &db));
    EXPECT_EQ(none.nRowNum, 0);
    EXPECT_EQ(none.nColNum, 0);

    CKvarData sheet = BlankSheet(2, 2);
    sheet.arText[3] = Cell({QStringLiteral("x"), QString(), QString()});
    RoundTrip(sheet);
    // Rows outside the sheet: at column 3 of 2 (not the next row's first
    // cell), row 0, a format past the last point.
    db.Execute(QStringLiteral("INSERT INTO bbInfo5 VALUES (5, '0', 3, 1, 'lost')"));
    // Stored columns and rows count from 1, so row 0 would give a negative index if it were not
    // skipped.
    db.Execute(QStringLiteral("INSERT INTO bbInfo5 VALUES (5, '1', 1, 0, 'lost')"));
    db.Execute(QStringLiteral("INSERT INTO bbInfo4 VALUES (5, '2', 3, 1, '255')"));
    db.Execute(QStringLiteral("INSERT INTO bbInfo4 VALUES (5, '0', 3, 4, '2 2')"));
    // A sheet of 2 by 2 cells has 3 by 3 points, so this is the last point, PointIndex(2, 2)
    // counted from 0, and is kept. Row 4 in the statement before is one too far.
    db.Execute(QStringLiteral("INSERT INTO bbInfo4 VALUES (5, '0', 3, 3, '3 3')"));
    db.Execute(QStringLiteral("INSERT INTO bbInfo6 VALUES (5, '1', 3, 1, 'lost')"));
    db.Execute(QStringLiteral("INSERT INTO bbInfo6 VALUES (5, '1', 2, 1, '7')"));
    db.Execute(QStringLiteral("UPDATE bbInfo1 SET nScrFact = 0, nLpFact = 900"));

    CKvarData loaded;
    ASSERT_TRUE(loaded.LoadFromDatabase(5, QString(), false, &db));
    EXPECT_EQ(loaded.arText[0], kSep + kSep);
    // Column 3 of row 1 would come out as index (1 - 1) * 2 + (3 - 1) = 2, the first cell of row
    // 2. The column has to be checked by itself; a check of the index alone would let this
    // through.
    EXPECT_EQ(loaded.arText[2], kSep + kSep);
    EXPECT_EQ(loaded.arBkColor, QList<qint32>(4, 0xFFFFFF));
    EXPECT_EQ(loaded.arLineStyle[loaded.PointIndex(2, 2)], (KvarPair{3, 3}));
    // Factors out of range are replaced on loading rather than refused: 0 comes back as 100, and
    // 900 as 400.
    EXPECT_EQ(loaded.nScrFact, 100);
    EXPECT_EQ(loaded.nLpFact, 400);

    CKvarData sub;
    // No sub-table 1 was saved, there are just the values planted for it, and it still loads with
    // the mother's counts and texts. Its cells have four parts where the report's own have three.
    ASSERT_TRUE(sub.LoadFromDatabase(5, QStringLiteral("1"), false, &db));
    EXPECT_EQ(sub.arText[0], kSep + kSep + kSep);
    EXPECT_EQ(sub.arText[1], kSep + kSep + kSep + QStringLiteral("7"));
    EXPECT_EQ(sub.arText[2], kSep + kSep + kSep);

    // Counts no sheet can have: a damaged row, refused, the sheet unchanged.
    // 2^62 each: their product would overflow.
    const QList<QPair<qint64, qint64>> damaged = {{-1, 2}, {2, 1 << 24}, {qint64(1) << 62, qint64(1) << 62}};
    // The second pair gives 2 * 2^24 = 33,554,432 cells: neither count is negative and nothing
    // overflows, yet it is refused too.
    for (const auto& [rows, columns] : damaged) {
        db.Execute(QStringLiteral("UPDATE bbInfo SET nRowNum = ?, nColNum = ?"), {rows, columns});
        QString error;
        EXPECT_FALSE(sub.LoadFromDatabase(5, QString(), false, &db, &error)) << rows;
        EXPECT_EQ(error, QStringLiteral("报表（5）的行数或栏数已损坏，无法打开！"));
        EXPECT_EQ(sub.nRowNum, 2);
        EXPECT_FALSE(sub.LoadByReference(QStringLiteral("5"), &db));
    }
}

TEST_F(KvarDataDb, ACellPartStoredTwiceLoadsAsTheRowStoredLast)
{
    CKvarData sheet = BlankSheet(1, 2);
    sheet.arText[0] = Cell({QStringLiteral("项目"), QString(), QString()});
    sheet.arText[1] = Cell({QString(), QString(), QString(), QStringLiteral("100")});
    RoundTrip(sheet, 5, QStringLiteral("3"));
    // A damaged file: a second row of a text part and of a value, and a
    // first value of another cell.
    db.Execute(QStringLiteral("INSERT INTO bbInfo5 VALUES (5, '0', 1, 1, '名称')"));
    db.Execute(QStringLiteral("INSERT INTO bbInfo6 VALUES (5, '3', 2, 1, '200')"));
    db.Execute(QStringLiteral("INSERT INTO bbInfo6 VALUES (5, '3', 1, 1, '9')"));

    CKvarData loaded;
    ASSERT_TRUE(loaded.LoadFromDatabase(5, QStringLiteral("3"), false, &db));
    // The later row replaces the earlier one, for texts and values alike. The 9 is the first value
    // of its cell, so it does not count as a repeat, and m_repeatedRows is 2.
    EXPECT_EQ(loaded.arText[0], Cell({QStringLiteral("名称"), QString(), QString(), QStringLiteral("9")}));
    EXPECT_EQ(loaded.arText[1], Cell({QString(), QString(), QString(), QStringLiteral("200")}));
    EXPECT_EQ(loaded.m_repeatedRows, 2);
    // Values only: the count is of the last load.
    ASSERT_TRUE(loaded.LoadFromDatabase(5, QStringLiteral("3"), true, &db));
    EXPECT_EQ(loaded.arText, (QStringList{QStringLiteral("9"), QStringLiteral("200")}));
    // With values only, the doubled text row is not read and the doubled value alone is counted.
    // The texts now hold bare values without separators.
    EXPECT_EQ(loaded.m_repeatedRows, 1);
    ASSERT_TRUE(loaded.LoadByReference(QStringLiteral("5/3"), &db));
    EXPECT_EQ(loaded.arText, (QStringList{QStringLiteral("9"), QStringLiteral("200")}));
}

TEST_F(KvarDataDb, FailedSaveLeavesEveryTableAsBefore)
{
    CKvarData saved = SampleSheet();
    RoundTrip(saved);
    // The saved state must be what the database holds, since the save compares against it to
    // decide what to write.
    ASSERT_TRUE(saved.LoadFromDatabase(5, QString(), false, &db));
    const QStringList before = Dump(&db);

    CKvarData edited = saved;
    // Variables, name, a colour and a cell text are changed together, so that several tables would
    // need rewriting and the rollback has something to restore.
    edited.vars.m_vars.Add(CFormulaVar(QStringLiteral("#c"), QStringLiteral("3"), 4, QString()));
    edited.sNa = QStringLiteral("新名");
    edited.arBkColor[0] = 0xFF;
    edited.arText[0] = QStringLiteral("changed");
    // The texts come after info and formats were rewritten.
    db.Execute(
        QStringLiteral("CREATE TRIGGER fail BEFORE DELETE ON bbInfo5 BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    QString error;
    // RAISE(ABORT) undoes the statement that failed but leaves the transaction open with the
    // earlier writes in it. That the tables are unchanged afterwards is due to the save rolling
    // back itself, and the depth of 0 shows that it did not leave a transaction behind.
    EXPECT_FALSE(edited.SaveToDatabase(&saved, true, 5, QString(), &db, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("injected"))) << qPrintable(error);
    EXPECT_EQ(Dump(&db), before);
    EXPECT_EQ(db.TransactionDepth(), 0);

    // A part too wide for its column is refused before anything is written.
    db.Execute(QStringLiteral("DROP TRIGGER fail"));
    CKvarData wide = saved;
    // One character over the limit of 250. Cell 4 is reported as B2, the second column of the
    // second row, as the sheet has three columns.
    ReportCellText::SetCellPart(wide.arText[4], QString(251, QChar(0x6570)), 1);
    error.clear();
    TableWrites writes(&db);
    EXPECT_FALSE(wide.SaveToDatabase(&saved, false, 5, QString(), &db, &error));
    EXPECT_EQ(error, QStringLiteral("单元格“B2”的取数公式超过250个字符，不能存盘！"));
    // Stronger than comparing dumps: the hook would have noticed writes that were rolled back.
    EXPECT_TRUE(writes.tables.isEmpty());
}

TEST_F(KvarDataDb, PlainPasswordGoesOutAsADigest)
{
    CKvarData sheet = BlankSheet(1, 1);
    sheet.sWritePsd = QStringLiteral("abc123");
    const CKvarData loaded = RoundTrip(sheet);
    // The plain text is replaced by a digest on its way out, so the loaded sheet never shows it
    // and has to be checked with CheckPassword. An empty password stays empty instead of becoming
    // the digest of nothing.
    EXPECT_TRUE(COperator::IsPasswordDigest(loaded.sWritePsd));
    EXPECT_TRUE(COperator::CheckPassword(QStringLiteral("abc123"), loaded.sWritePsd));
    EXPECT_FALSE(COperator::CheckPassword(QStringLiteral("abc124"), loaded.sWritePsd));
    EXPECT_TRUE(loaded.sReadPsd.isEmpty());
}

TEST_F(KvarDataDb, SubTablesByExactNumberPath)
{
    CKvarData sheet = BlankSheet(1, 2);
    sheet.sTitle = QStringLiteral("一分部");
    sheet.srptNo = QStringLiteral("R7");
    sheet.arText[0] += kSep + QStringLiteral("1");
    ASSERT_TRUE(sheet.SaveToDatabase(nullptr, false, 5, QStringLiteral("1/2"), &db));
    sheet.arText[0] = Cell({QString(), QString(), QString(), QStringLiteral("20")});
    // This number begins with the other one, so a match by prefix would mix the two sub-tables.
    ASSERT_TRUE(sheet.SaveToDatabase(nullptr, false, 5, QStringLiteral("1\\20"), &db));
    // The slash of 1/2 is stored as a backslash. One row is expected although the sheet has two
    // cells, because the second has no value.
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM bbInfo6 WHERE sSubNo = '1\\2'")), 1);

    CKvarData loaded;
    ASSERT_TRUE(loaded.LoadFromDatabase(5, QStringLiteral("1\\2"), false, &db));
    EXPECT_EQ(ReportCellText::GetPart(loaded.arText[0], 3), QStringLiteral("1"));
    EXPECT_EQ(loaded.sTitle, QStringLiteral("一分部"));
    EXPECT_EQ(loaded.srptNo, QStringLiteral("R7"));

    // The report's own submission number belongs to the catalogue: another
    // program sets it while this one has the report open.
    CDaoDatabase other;
    // A second connection to the same file. What it reads at the end has to be committed by the
    // first one, not just visible inside it.
    other.Open(path);
    other.Execute(QStringLiteral("UPDATE bbInfo7 SET srptNo = 'Z9' WHERE nNo = 5 AND sSubNo = ''"));
    CKvarData mother;
    ASSERT_TRUE(mother.LoadFromDatabase(5, QString(), false, &db));
    mother.sNa = QStringLiteral("改名");
    ASSERT_TRUE(mother.SaveToDatabase(nullptr, false, 5, QString(), &db));
    EXPECT_EQ(
        DaoSelectString(&other, QStringLiteral("SELECT srptNo || sNa FROM bbInfo7 WHERE nNo = 5 AND sSubNo = ''")),
        QStringLiteral("Z9改名"));
}

TEST_F(KvarDataDb, LoadByReferenceReadsValuesOnly)
{
    CKvarData sheet = BlankSheet(1, 2);
    sheet.arText[1] = Cell({QString(), QStringLiteral("#f"), QString(), QStringLiteral("42")});
    ASSERT_TRUE(sheet.SaveToDatabase(nullptr, false, 5, QStringLiteral("3"), &db));
    // With the database closed and none passed in, the reference has to name the file, followed by
    // the report and sub numbers.
    db.Close();

    CKvarData byRef;
    ASSERT_TRUE(byRef.LoadByReference(path + QStringLiteral("/5/3"), nullptr));
    EXPECT_EQ(byRef.nColNum, 2);
    EXPECT_EQ(byRef.arText, (QStringList{QString(), QStringLiteral("42")}));

    const QString missing = dir.file(QStringLiteral("2025.chd"));
    EXPECT_FALSE(byRef.LoadByReference(missing + QStringLiteral("/5"), nullptr));
    // Opening a missing SQLite file can create it, so a failed reference must also be checked for
    // leaving an empty database behind.
    EXPECT_FALSE(QFileInfo::exists(missing));
    // Without a file in the reference and without a database there is nothing to look the number
    // up in.
    EXPECT_FALSE(byRef.LoadByReference(QStringLiteral("5/3"), nullptr));
    EXPECT_FALSE(byRef.LoadByReference(dir.file(QStringLiteral("a.JVQ")), nullptr));

    // As the previous year's variable #z1 writes it: through the year file's name.
    byRef = CKvarData();
    // There is no 2027.chd in the folder, so the step up through it has to be resolved in the text
    // of the path, not by the file system. The backslashes separate the report and sub numbers
    // just as slashes do.
    const QString previous = dir.file(QStringLiteral("2027.chd")) + QStringLiteral("\\..\\2026.chd\\5\\3");
    ASSERT_TRUE(byRef.LoadByReference(previous, nullptr));
    EXPECT_EQ(byRef.arText, (QStringList{QString(), QStringLiteral("42")}));
}
