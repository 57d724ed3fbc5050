// Two programs on one report: the year file on two connections, the
// interleaving forced by the other program's held write lock; the report
// files through two documents.
#include "core/db/kv_dbset.h"
#include "core/session/operator.h"
#include "kvar_doc_fixture.h"
#include "other_program.h"
#include "qstring_printer.h"

#include <QFile>

#include <functional>
#include <memory>

namespace {

const QString kRefusedAsChanged = QStringLiteral("该报表已被其他操作修改，请重新打开！");

class ReportTwoProgramsTest : public ReportDocTest
{
protected:
    void SetUp() override
    {
        ReportDocTest::SetUp();
        other = std::make_unique<OtherProgram>(path);
    }

    QStringList Rows(const QString& sql) { return Rows(sql, &db); }
    static QStringList Rows(const QString& sql, CDaoDatabase* on)
    {
        QStringList out;
        CDaoStatement st(on, sql);
        while (st.Step()) {
            QStringList values;
            for (int i = 0; i < st.ColumnCount(); ++i)
                values << st.ColumnText(i);
            out << values.join(u'|');
        }
        return out;
    }
    // Report 5's stored rows that the cases look at.
    QStringList Stored()
    {
        return Rows(
            QStringLiteral("SELECT 'R', nRowNum, sNa, '', '' FROM bbInfo WHERE nNo = 5 UNION ALL "
                           "SELECT 'F', sFlg, nx, ny, sValue FROM bbInfo4 WHERE nNo = 5 UNION ALL "
                           "SELECT 'T', sFlg, nx, ny, sValue FROM bbInfo5 WHERE nNo = 5 UNION ALL "
                           "SELECT 'V', sSubNo, nx, ny, sValue FROM bbInfo6 WHERE nNo = 5 ORDER BY 1, 2, 3, 4"));
    }

    std::unique_ptr<OtherProgram> other;
};

TEST_F(ReportTwoProgramsTest, AWriteOfAnotherProgramIsNeverSavedOver)
{
    struct Case
    {
        const char* name;
        const char* sub;   // the window: empty the report, else that sub-table
        bool rows;         // the window inserts a row before row 2, else types "我"
        const char* other; // what the other program writes while this one waits for the lock
        const char* kept;  // what of it is stored after the save (Stored())
        bool refused;
    };
    const Case cases[] = {
        {"texts in both", "", false, "INSERT INTO bbInfo5 (nNo, sFlg, nx, ny, sValue) VALUES (5, '0', 2, 2, '他')",
         "T|0|2|2|他", true},
        {"a format there, a text here", "", false,
         "INSERT INTO bbInfo4 (nNo, sFlg, nx, ny, sValue) VALUES (5, '2', 3, 2, '255')", "F|2|3|2|255", false},
        {"the same sub-table's values", "1", false,
         "UPDATE bbInfo6 SET sValue = '他' WHERE nNo = 5 AND sSubNo = '1' AND nx = 3 AND ny = 2", "V|1|3|2|他", true},
        {"another sub-table's values", "1", false,
         "UPDATE bbInfo6 SET sValue = '他' WHERE nNo = 5 AND sSubNo = '2' AND nx = 3 AND ny = 2", "V|2|3|2|他", false},
        {"the report's name, a sub-table here", "1", false, "UPDATE bbInfo SET sNa = '他表' WHERE nNo = 5",
         "R|2|他表||", false},
        {"a format there, rows here", "", true,
         "INSERT INTO bbInfo4 (nNo, sFlg, nx, ny, sValue) VALUES (5, '2', 3, 2, '255')", "F|2|3|2|255", true},
        {"a sub-table's values there, rows here", "", true,
         "UPDATE bbInfo6 SET sValue = '他' WHERE nNo = 5 AND sSubNo = '2' AND nx = 3 AND ny = 2", "V|2|3|3|他", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreReportWithSubTables({QStringLiteral("1"), QStringLiteral("2")});
        CKvarDoc doc;
        Open(doc, 5, QString::fromLatin1(c.sub));
        if (c.rows) {
            ASSERT_TRUE(doc.InsertRowsColumns(-1, 1, 0, 1));
        } else {
            doc.SetCellText(0, 0, QStringLiteral("我"));
            doc.SetChangeCount(doc.EditState(), 1);
        }
        const QString work = QString::fromUtf8(c.other);
        other->Interleave(&db, [&](CDaoDatabase& o) { o.Execute(work); });
        sink.Clear();
        const bool saved = doc.DoFileSave();
        EXPECT_TRUE(other->Ran());
        EXPECT_EQ(db.TransactionDepth(), 0);
        const QStringList stored = Stored();
        // The other program's write stays, wherever this save moved it.
        EXPECT_TRUE(stored.contains(QString::fromUtf8(c.kept))) << stored.join(u'\n').toStdString();
        EXPECT_EQ(saved, !c.refused);
        if (c.refused) {
            EXPECT_EQ(sink.Texts(), QStringList{kRefusedAsChanged});
            EXPECT_FALSE(stored.join(u'\n').contains(QStringLiteral("我")));
            EXPECT_FALSE(stored.contains(QStringLiteral("R|3|资产负债表||")));
            EXPECT_TRUE(doc.IsModified());
            // Opened again, the report saves.
            CKvarDoc again;
            Open(again, 5, QString::fromLatin1(c.sub));
            again.SetChangeCount(0, 1);
            EXPECT_TRUE(again.DoFileSave());
        } else {
            EXPECT_TRUE(sink.Texts().isEmpty()) << sink.Last().toStdString();
            EXPECT_TRUE(c.rows ? stored.contains(QStringLiteral("R|3|资产负债表||"))
                               : stored.join(u'\n').contains(QStringLiteral("我")));
        }
    }
}

TEST_F(ReportTwoProgramsTest, SavesOfThisProgramRefuseNothing)
{
    StoreReportWithSubTables({QStringLiteral("1"), QStringLiteral("2")});
    // A password kept as typed becomes its digest as the report opens.
    db.Execute(QStringLiteral("UPDATE bbInfo SET sWritePsd = 'Old9' WHERE nNo = 5"));
    ui.typedPasswords = {QStringLiteral("Old9"), QStringLiteral("Old9")};
    CKvarDoc report, sub;
    Open(report, 5);
    Open(sub, 5, QStringLiteral("1"));
    for (int round = 0; round < 2; ++round) {
        // A trailing blank, which the year file keeps and a read drops.
        report.SetCellText(0, round, QStringLiteral("报%1 ").arg(round));
        report.SetChangeCount(0, 1);
        ASSERT_TRUE(report.DoFileSave()) << sink.Last().toStdString();
        sub.SetCellText(1, round, QStringLiteral("子%1").arg(round));
        sub.SetChangeCount(3, 1);
        ASSERT_TRUE(sub.DoFileSave()) << sink.Last().toStdString();
        // Another program's write elsewhere in the file.
        other->Db().Execute(QStringLiteral("UPDATE bbInfo6 SET sValue = 'x' WHERE nNo = 5 AND sSubNo = '2'"));
    }
    EXPECT_TRUE(sink.Texts().isEmpty());
    const QStringList stored = Stored();
    for (const char* text : {"T|0|1|1|报0 ", "T|0|1|2|报1 ", "V|1|2|1|子0", "V|1|2|2|子1"})
        EXPECT_TRUE(stored.contains(QString::fromUtf8(text))) << text;
}

// A sub-table read before another program inserted or deleted rows of the
// report holds its values by the rows it was read with: its save is
// refused, whether the rows changed before it or while it waits for the
// file's write lock, and nothing of it is stored. So it is when a row
// inserted and another deleted leave the counts as they were.
TEST_F(ReportTwoProgramsTest, ASubTableSaveAfterAnotherProgramsRowChangeIsRefused)
{
    struct Case
    {
        const char* name;
        bool insert;  // the other program inserts a row before row 3
        bool remove;  // it deletes a row: row 3, after an insert row 7
        bool waiting; // while this save waits for the lock, else before it
        int row;      // where "项目3" is then
    };
    const Case cases[] = {
        {"a row inserted before", true, false, false, 4},
        {"a row deleted before", false, true, false, 2},
        {"a row inserted and one deleted", true, true, false, 4},
        {"a row inserted while the save waits", true, false, true, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows "项目0" to "项目5" and sub-table 1 with a value beside each.
        CKvarData sheet = BlankSheet(6, 2);
        sheet.sNa = QStringLiteral("资产负债表");
        for (int r = 0; r < 6; ++r)
            sheet.arText[sheet.CellIndex(0, r)] = Cell({QStringLiteral("项目%1").arg(r), QString(), QString()});
        Store(5, sheet);
        StoreSub(5, QStringLiteral("1"), QStringLiteral("1:"));
        db.Execute(QStringLiteral("DELETE FROM bbInfo6 WHERE nNo = 5 AND sSubNo = '3'"));
        // This program's window of the empty sub-table 3 types beside "项目3".
        CKvarDoc mine;
        Open(mine, 5, QStringLiteral("3"));
        mine.SetCellText(1, 3, QStringLiteral("777"));
        mine.SetChangeCount(3, 1);
        // The other program's report window changes the rows and saves.
        CKvarDoc theirs;
        theirs.SetDatabase(&other->Db());
        theirs.SetNumber(5);
        theirs.SetDatabaseFormat(true);
        ASSERT_TRUE(theirs.OnOpenDocument(QString()));
        if (c.insert) {
            ASSERT_TRUE(theirs.InsertRowsColumns(-1, 2, 0, 1));
        }
        if (c.remove) {
            ASSERT_TRUE(theirs.DeleteRowsColumns(0, c.insert ? 6 : 2, 0, 1));
        }
        const auto theirSave = [&](CDaoDatabase&) { ASSERT_TRUE(theirs.DoFileSave()) << sink.Last().toStdString(); };
        if (c.waiting)
            other->Interleave(&db, theirSave);
        else
            theirSave(other->Db());
        sink.Clear();
        EXPECT_FALSE(mine.DoFileSave());
        EXPECT_EQ(other->Ran(), c.waiting);
        EXPECT_EQ(sink.Texts(), QStringList{kRefusedAsChanged});
        EXPECT_EQ(db.TransactionDepth(), 0);
        EXPECT_TRUE(SubValues(5, QStringLiteral("3")).isEmpty())
            << SubValues(5, QStringLiteral("3")).join(u' ').toStdString();
        EXPECT_TRUE(mine.IsModified());
        // Opened again, it has the new rows and saves beside the same text.
        CKvarDoc again;
        Open(again, 5, QStringLiteral("3"));
        EXPECT_EQ(again.Sheet().nRowNum, 6 + int(c.insert) - int(c.remove));
        EXPECT_EQ(again.GetCellPartText(0, c.row, 0), QStringLiteral("项目3"));
        again.SetCellText(1, c.row, QStringLiteral("777"));
        again.SetChangeCount(3, 1);
        EXPECT_TRUE(again.DoFileSave()) << sink.Last().toStdString();
        EXPECT_EQ(SubValues(5, QStringLiteral("3")), QStringList{QStringLiteral("2,%1=777").arg(c.row + 1)});
        other->Release();
    }
}

// A report number the save dialog proposed that another program took while
// the dialog was open, or while the save waited for the lock, gives way to
// the next free one; a number the user typed is refused.
TEST_F(ReportTwoProgramsTest, ATakenNumberGivesWayOnlyWhenProposed)
{
    struct Case
    {
        const char* name;
        const char* typed; // empty: the proposal kept
        bool beforeOk;     // taken while the dialog is open, else while the save waits for the lock
    };
    const Case cases[] = {
        {"proposed, taken while the save waits", "", false},
        {"proposed, taken while the dialog is open", "", true},
        {"typed, taken while the save waits", "12", false},
    };
    const auto takes = [](int number) {
        return
            [number](CDaoDatabase& o) { ASSERT_TRUE(SampleSheet().SaveAllToDatabase(number, QString(), false, &o)); };
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool typed = *c.typed != 0;
        const int wanted = typed ? QString::fromLatin1(c.typed).toInt()
                                 : int(DaoSelectLong(&db, QStringLiteral("SELECT 1 + MAX(nNo) FROM bbInfo7")));
        CKvarDoc doc;
        Open(doc, 5);
        doc.SetCellText(0, 0, QStringLiteral("新"));
        ui.editEntry = [&](CBbSaveForm& form) {
            form.motherName = QStringLiteral("新表");
            if (typed)
                form.motherNo = QString::fromLatin1(c.typed);
            if (c.beforeOk)
                takes(wanted)(other->Db());
            int focus = 0;
            return form.Check(&focus);
        };
        if (!c.beforeOk)
            other->Interleave(&db, takes(wanted));
        sink.Clear();
        const bool saved = doc.SaveReport(QString(), -1);
        other->Release();
        EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT sNa FROM bbInfo WHERE nNo = ?"), {wanted}),
                  QStringLiteral("资产负债表"));
        EXPECT_EQ(saved, !typed);
        if (typed) {
            EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("该报表已存在！")});
            EXPECT_EQ(doc.Number(), 5);
            continue;
        }
        const int next = wanted + 1;
        EXPECT_EQ(
            sink.Texts(),
            QStringList{QStringLiteral("报表号%1已被其他报表占用，本表改用报表号%2存盘！").arg(wanted).arg(next)});
        EXPECT_EQ(doc.Number(), next);
        EXPECT_EQ(doc.TitleText(), QStringLiteral("(%1)新表").arg(next));
        EXPECT_EQ(ui.saved.last(), (QPair<int, QString>{next, QString()}));
        EXPECT_EQ(DaoSelectString(&db,
                                  QStringLiteral("SELECT sValue FROM bbInfo5 WHERE nNo = ? AND nx = 1 AND ny = 1 "
                                                 "AND sFlg = '0'"),
                                  {next}),
                  QStringLiteral("新"));
    }
}

// --- report files: what another program wrote since a document read the
// files refuses its save

class ReportFilesTwoProgramsTest : public ReportFileDocTest
{
protected:
    // A report of 3 x 2 with sub-table files 1 and 2 in a folder of its own.
    void MakeFiles(const QString& folder)
    {
        report = WriteReport(folder + QStringLiteral("/r.JVQ"), 3, 2);
        subs = {WriteSub(folder + QStringLiteral("/r/1.BSJ"), 3, 2, QStringLiteral("a")),
                WriteSub(folder + QStringLiteral("/r/2.BSJ"), 3, 2, QStringLiteral("b"))};
    }
    static QByteArray Bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Types text into a cell of the window (its edit state's part).
    static void Type(CKvarDoc& doc, const QString& text)
    {
        doc.SetCellText(1, 0, text);
        doc.SetChangeCount(doc.EditState(), 1);
    }

    QString report;
    QStringList subs;
};

TEST_F(ReportFilesTwoProgramsTest, AFileChangedSinceItWasReadIsNeverSavedOver)
{
    struct Case
    {
        const char* name;
        int mine, theirs; // the windows: -1 the report, else sub-table file 0 or 1
        bool theirRows;   // the other window inserts a row, else types
        bool refused;
    };
    const Case cases[] = {
        {"the report in both", -1, -1, false, true},
        {"one sub-table in both", 0, 0, false, true},
        {"two sub-tables", 0, 1, false, false},
        {"a sub-table here, rows there", 0, -1, true, true},
        {"the report here, another sub-table there", -1, 1, false, false},
    };
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFiles(QString::number(++folder));
        const QByteArray reportBefore = Bytes(report);
        const QString theirFile = c.theirs < 0 ? report : subs[c.theirs];
        CKvarDoc mine, theirs;
        ASSERT_TRUE(OpenFile(mine, c.mine < 0 ? report : subs[c.mine]));
        ASSERT_TRUE(OpenFile(theirs, theirFile));
        if (c.theirRows)
            ASSERT_TRUE(theirs.InsertRowsColumns(-1, 0, 0, 1));
        else
            Type(theirs, QStringLiteral("他"));
        ASSERT_TRUE(theirs.DoFileSave()) << sink.Last().toStdString();
        const QByteArray theirBytes = Bytes(theirFile);
        Type(mine, QStringLiteral("我"));
        sink.Clear();
        EXPECT_EQ(mine.DoFileSave(), !c.refused);
        EXPECT_EQ(Bytes(theirFile), theirBytes);
        if (c.refused) {
            EXPECT_EQ(sink.Texts(), QStringList{kRefusedAsChanged});
            EXPECT_TRUE(mine.IsModified());
        } else {
            EXPECT_TRUE(sink.Texts().isEmpty()) << sink.Last().toStdString();
        }
        // A sub-table's window that left the report as it was does not write it.
        if (c.mine >= 0 && c.theirs >= 0) {
            EXPECT_EQ(Bytes(report), reportBefore);
        }
    }
}

// A sub-table file not yet written, opened before another program
// inserted or deleted a row of the report and saved (no sub-table file of
// it to carry the row into): its save is refused and writes nothing.
TEST_F(ReportFilesTwoProgramsTest, ASubTableSaveAfterAnotherProgramsRowChangeIsRefused)
{
    struct Case
    {
        const char* name;
        bool insert;
    };
    const Case cases[] = {{"a row inserted", true}, {"a row deleted", false}};
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFiles(QStringLiteral("rows%1").arg(++folder));
        const QString fresh = QFileInfo(report).path() + QStringLiteral("/r/3.BSJ");
        CKvarDoc mine, theirs;
        ASSERT_TRUE(OpenFile(mine, fresh));
        ASSERT_TRUE(OpenFile(theirs, report));
        ASSERT_TRUE(c.insert ? theirs.InsertRowsColumns(-1, 1, 0, 1) : theirs.DeleteRowsColumns(0, 1, 0, 1));
        ASSERT_TRUE(theirs.DoFileSave()) << sink.Last().toStdString();
        const QByteArray reportBytes = Bytes(report);
        Type(mine, QStringLiteral("777"));
        sink.Clear();
        EXPECT_FALSE(mine.DoFileSave());
        EXPECT_EQ(sink.Texts(), QStringList{kRefusedAsChanged});
        EXPECT_FALSE(QFileInfo::exists(fresh));
        EXPECT_EQ(Bytes(report), reportBytes);
        EXPECT_TRUE(mine.IsModified());
    }
}

} // namespace

// A sub-table file read before another program inserted a row before row 3
// and deleted row 12 (or columns alike) and saved, which leaves the counts
// as they were: its save is refused and writes nothing, whether the
// sub-table file is new or one the carry left byte for byte as it was.
TEST_F(ReportFilesTwoProgramsTest, ASubTableSaveAfterALayoutChangeThatKeepsTheCountsIsRefused)
{
    struct Case
    {
        const char* name;
        bool columns;  // columns, else rows
        bool twoSaves; // the insert and the delete saved one by one
        bool existing; // the sub-table file exists, with values the change leaves in place
    };
    const Case cases[] = {
        {"rows, one save, a new sub-table file", false, false, false},
        {"rows, two saves, a new sub-table file", false, true, false},
        {"rows, one save, an existing sub-table file", false, false, true},
        {"rows, two saves, an existing sub-table file", false, true, true},
        {"columns, one save, a new sub-table file", true, false, false},
        {"columns, two saves, an existing sub-table file", true, true, true},
    };
    constexpr int kSize = 14;
    int folder = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Row r starts with "T<r>", column c with "C<c>".
        CKvarData sheet = BlankSheet(kSize, kSize);
        sheet.sCopyRight = CKvarData::Magic();
        for (int i = 1; i < kSize; ++i) {
            sheet.arText[sheet.CellIndex(0, i)] = Cell({QStringLiteral("T%1").arg(i), QString(), QString()});
            sheet.arText[sheet.CellIndex(i, 0)] = Cell({QStringLiteral("C%1").arg(i), QString(), QString()});
        }
        const QString base = dir.file(QStringLiteral("layout%1").arg(++folder));
        report = base + QStringLiteral("/r.JVQ");
        QDir().mkpath(base + QStringLiteral("/r"));
        ASSERT_TRUE(sheet.WriteFile(report));
        const QString subFile = base + QStringLiteral("/r/3.BSJ");
        if (c.existing) {
            CKvarData values;
            values.nColNum = values.nRowNum = kSize;
            values.arText = QStringList(kSize * kSize, QString());
            values.arText[values.CellIndex(1, 1)] = QStringLiteral("11");
            values.arText[values.CellIndex(kSize - 1, kSize - 1)] = QStringLiteral("99");
            ASSERT_TRUE(values.WriteFile(subFile));
        }
        const QByteArray subBefore = Bytes(subFile);
        CKvarDoc mine, theirs;
        ASSERT_TRUE(OpenFile(mine, subFile));
        ASSERT_TRUE(OpenFile(theirs, report));
        // Before row (column) 3, then row (column) 12 of the changed sheet.
        const auto insert = [&] {
            return c.columns ? theirs.InsertRowsColumns(2, -1, 1, 0) : theirs.InsertRowsColumns(-1, 2, 0, 1);
        };
        const auto remove = [&] {
            return c.columns ? theirs.DeleteRowsColumns(11, 0, 1, 0) : theirs.DeleteRowsColumns(0, 11, 0, 1);
        };
        ASSERT_TRUE(insert());
        if (c.twoSaves) {
            ASSERT_TRUE(theirs.DoFileSave()) << sink.Last().toStdString();
        }
        ASSERT_TRUE(remove());
        ASSERT_TRUE(theirs.DoFileSave()) << sink.Last().toStdString();
        ASSERT_EQ(theirs.Sheet().nRowNum, kSize);
        ASSERT_EQ(theirs.Sheet().nColNum, kSize);
        ASSERT_EQ(Bytes(subFile), subBefore);
        const QByteArray reportBytes = Bytes(report);
        // Beside T6 and C6 as this window read them.
        mine.SetCellText(6, 6, QStringLiteral("777"));
        mine.SetChangeCount(mine.EditState(), 1);
        sink.Clear();
        EXPECT_FALSE(mine.DoFileSave());
        EXPECT_EQ(sink.Texts(), QStringList{kRefusedAsChanged});
        EXPECT_EQ(Bytes(subFile), subBefore);
        EXPECT_EQ(QFileInfo::exists(subFile), c.existing);
        EXPECT_EQ(Bytes(report), reportBytes);
        EXPECT_TRUE(mine.IsModified());
        // Opened again, it saves beside T6 and C6 where they are now.
        CKvarDoc again;
        ASSERT_TRUE(OpenFile(again, subFile));
        const int at = 7;
        EXPECT_EQ(again.GetCellPartText(c.columns ? at : 0, c.columns ? 0 : at, 0),
                  c.columns ? QStringLiteral("C6") : QStringLiteral("T6"));
        again.SetCellText(c.columns ? at : 6, c.columns ? 6 : at, QStringLiteral("777"));
        again.SetChangeCount(again.EditState(), 1);
        EXPECT_TRUE(again.DoFileSave()) << sink.Last().toStdString();
    }
}

// A layout mark that cannot be read proves nothing: a sub-table's save is
// refused, and the report's next save gives the report a mark again.
TEST_F(ReportFilesTwoProgramsTest, AnUnreadableLayoutMarkRefusesUntilTheReportIsSaved)
{
    MakeFiles(QStringLiteral("damaged"));
    QFile mark(CKvarStore::LayoutMarkPath(report));
    ASSERT_TRUE(mark.open(QIODevice::WriteOnly));
    mark.write("x");
    mark.close();
    CKvarDoc sub, mother;
    ASSERT_TRUE(OpenFile(sub, subs[0]));
    Type(sub, QStringLiteral("我"));
    sink.Clear();
    EXPECT_FALSE(sub.DoFileSave());
    EXPECT_EQ(sink.Texts(), QStringList{kRefusedAsChanged});
    ASSERT_TRUE(OpenFile(mother, report));
    Type(mother, QStringLiteral("母"));
    ASSERT_TRUE(mother.DoFileSave()) << sink.Last().toStdString();
    CKvarDoc again;
    ASSERT_TRUE(OpenFile(again, subs[0]));
    Type(again, QStringLiteral("我"));
    EXPECT_TRUE(again.DoFileSave()) << sink.Last().toStdString();
}
