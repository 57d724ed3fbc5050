/*
 * Drives CKvarStepRun over small in-memory sheets and checks the values, hints, row lists and undo
 * entries it leaves. Each test fills cells through the fixture, sets the selection, and only then
 * builds a run on the shared document. Results stay inside the run, where Values or Rows shows
 * them, until Confirm writes to the document; dropping the run leaves the sheet as it was. Run
 * goes on to the end, to a failing formula when pause is set, or to the end of a slice when given
 * a limit, and a further call resumes from there.
 */
#include "editor_fixture.h"
#include "fake_fetch_session.h"

#include "core/app/kv_app.h"
#include "core/db/dao_database.h"
#include "formula/fetch_session.h"
#include "report/editor/kvar_step_run.h"
#include "report/engine/bb_data_type.h"
#include "report/engine/report_cell_text.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A sub-table kept in report files, cells given as (fetch, audit, value).
class StepRunTest : public ::testing::Test
{
protected:
    // The application object is reached through a global pointer, so it gets its data type and is
    // installed before a test body evaluates a formula.
    void SetUp() override
    {
        app.AddDataType(std::make_unique<CBbDataType>());
        SetKvApp(&app);
    }
    // The global pointer is cleared while app still exists; gtest destroys the fixture's members
    // only after TearDown, so the pointer never outlives its target.
    void TearDown() override { SetKvApp(nullptr); }

    // Replaces the whole sheet, so texts, number formats and selection set earlier are gone: call
    // it first, then Put. It also turns the database format off again, which matters where a test
    // calls it more than once on the same document.
    void Sheet(int rows, int columns)
    {
        doc.EditSheet() = BlankSheet(rows, columns);
        doc.SetDatabaseFormat(false);
        doc.SetSubTable(true);
        doc.SetFilePath(QStringLiteral("/r/a.JVQ"));
        doc.SetSubFilePath(QStringLiteral("/r/a/1.BSJ"));
    }
    // Column comes before row. The whole cell text is replaced, so an audit or value left out
    // becomes empty. The parts are stored in the order blank, fetch, audit, value, and the readers
    // below rely on the indexes 1 and 3.
    void Put(int column, int row, const QString& fetch, const QString& audit = QString(),
             const QString& value = QString())
    {
        doc.EditSheet().arText[doc.Sheet().CellIndex(column, row)] = Cell({QString(), fetch, audit, value});
    }
    // Reads the document, not the run, so a new result shows here only after Confirm.
    QString Value(int column, int row) const
    {
        return ReportCellText::GetPlainPart(doc.Sheet().arText.at(doc.Sheet().CellIndex(column, row)), 3);
    }
    QString Fetch(int column, int row) const
    {
        return ReportCellText::GetPlainPart(doc.Sheet().arText.at(doc.Sheet().CellIndex(column, row)), 1);
    }

    CKvApp app;
    CKvarDoc doc;
};

} // namespace

TEST_F(StepRunTest, AreaTexts)
{
    Sheet(20, 24);
    EXPECT_EQ(CKvarStepRun(doc, CKvarStepRun::Calculation).AreaText(), QStringLiteral("全部：A1 至 X20"));
    // Mode 1 takes the current cell alone: the zero-based pair {1, 2} is column B, row 3.
    doc.EditSheet().nSelMode = 1;
    doc.EditSheet().ptCurCell = {1, 2};
    EXPECT_EQ(CKvarStepRun(doc, CKvarStepRun::Calculation).AreaText(), QStringLiteral("单元格：B3"));
    doc.EditSheet().nSelMode = 2;
    // The corners are given the wrong way round, from column 3, row 4 back to column 1, row 2; the
    // text must still name the upper left corner first, B3 to D5.
    doc.EditSheet().rectSel = {3, 4, 1, 2};
    EXPECT_EQ(CKvarStepRun(doc, CKvarStepRun::Audit).AreaText(), QStringLiteral("单区域：B3 至 D5"));
    // One stored area plus the current range makes the two that are counted.
    doc.EditSheet().arSelAreas = {{0, 0, 0, 0}};
    EXPECT_EQ(CKvarStepRun(doc, CKvarStepRun::Calculation).AreaText(), QStringLiteral("多区域：共 2 个区域"));
    doc.SetDatabaseFormat(true);
    doc.SetNumber(5);
    // The sub-number holds a separator itself, so number 5 and "3\1" end the reference as \5\3\1.
    doc.SetSubNumber(QStringLiteral("3\\1"));
    EXPECT_TRUE(CKvarStepRun::ReportReference(doc).endsWith(QStringLiteral("\\5\\3\\1")));
}

TEST_F(StepRunTest, ResultsAndHints)
{
    struct Case
    {
        const char* formula;
        KvarPair format;
        const char* value; // written, or kept ("old")
        const char* hint;
    };
    // Under {2, 2} a zero result is written as empty text and 3.14159 is cut to two decimals,
    // while {0, 4} gives 3.1416 and {0, 2} adds no trailing zero to 1234567.5. Character 2 is
    // dropped from a text and character 20 stays. That literal is split in two because \x would
    // otherwise take the following b as a further hex digit. Rows with "old" are those where no
    // result is produced and the stored value must survive Confirm.
    const Case cases[] = {
        {"1-1", {2, 2}, "", "正确!"},
        {"3.14159", {2, 2}, "3.14", "正确!"},
        {"3.14159", {0, 4}, "3.1416", "正确!"},
        {"1234567.5", {0, 2}, "1234567.5", "正确!"},
        {"\"a,b\"", {2, 2}, "a,b", "正确!"},
        {"\"a\x02" "b\x14\"", {2, 2}, "ab\x14", "正确!"},
        {"", {2, 2}, "old", "无公式!"},
        {"(1+2", {2, 2}, "old", "括号出错！"},
        {"nosuch(1)", {2, 2}, "old", "函数名出错！"},
        {"\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx"
         "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\"",
         {2, 2}, "old", "结果太长！"},
    };
    for (const Case& c : cases) {
        Sheet(1, 1);
        Put(0, 0, QString::fromUtf8(c.formula), QString(), QStringLiteral("old"));
        // Set after Sheet, which would overwrite it, and before the run is built.
        doc.EditSheet().arNumFormat[0] = c.format;
        CKvarStepRun run(doc, CKvarStepRun::Calculation);
        EXPECT_EQ(run.MainButtonText(), QStringLiteral("&B.开始"));
        // With pause left off, a failing formula does not stop the run; it finishes and the hint
        // tells the error.
        EXPECT_EQ(run.Run(), CKvarStepRun::Finished);
        EXPECT_EQ(run.Hint(), QString::fromUtf8(c.hint)) << c.formula;
        EXPECT_EQ(run.MainButtonText(), QStringLiteral("&S.确认"));
        ASSERT_TRUE(run.Confirm());
        EXPECT_EQ(Value(0, 0), QString::fromUtf8(c.value)) << c.formula;
        EXPECT_EQ(doc.EditState(), 3);
    }
}

TEST_F(StepRunTest, LabelsRunInLaterPassesOnce)
{
    // A1 labelled 1 sees B1 and C1 computed before it.
    Sheet(1, 4);
    // A formula without a label belongs to the first pass, so 2 and 3 are ready when A1 adds them
    // to 5.00. D1 has no formula and does not count as an evaluation.
    Put(0, 0, QStringLiteral("1:get(B1)+get(C1)"));
    Put(1, 0, QStringLiteral("2"));
    Put(2, 0, QStringLiteral("3"));
    CKvarStepRun first(doc, CKvarStepRun::Calculation);
    first.Run();
    EXPECT_EQ(first.Values().at(0), QStringLiteral("5.00"));
    EXPECT_EQ(first.Evaluations(), 3);

    // Labels 0, 5 and 99 (the largest): three passes, each cell once.
    Sheet(1, 3);
    // The labels run against the sheet order: C1 gives 1, then B1 gives 1 + 1 = 2, then A1 gives 2
    // + 1 = 3.
    Put(0, 0, QStringLiteral("99:get(B1)+1"));
    Put(1, 0, QStringLiteral("5:get(C1)+1"));
    Put(2, 0, QStringLiteral("1"));
    CKvarStepRun labels(doc, CKvarStepRun::Calculation);
    int slices = 0;
    while (labels.Run(1) == CKvarStepRun::More)
        ++slices;
    EXPECT_EQ(labels.Values(), QStringList({"3.00", "2.00", "1.00"}));
    EXPECT_EQ(labels.Evaluations(), 3);
    // Three cells times three passes bounds the slices; stepping through each unused label up to
    // 99 as a slice of its own would exceed it.
    EXPECT_LE(slices, 3 * 3);

    // A circular pair reads the values as they are and ends.
    Sheet(1, 2);
    // A1 runs first and reads B1's stored 20, giving 21; B1 then reads the run's new 21 rather
    // than the stored 10, giving 22.
    Put(0, 0, QStringLiteral("get(B1)+1"), QString(), QStringLiteral("10"));
    Put(1, 0, QStringLiteral("get(A1)+1"), QString(), QStringLiteral("20"));
    CKvarStepRun circular(doc, CKvarStepRun::Calculation);
    EXPECT_EQ(circular.Run(), CKvarStepRun::Finished);
    EXPECT_EQ(circular.Evaluations(), 2);
    EXPECT_EQ(circular.Values(), QStringList({"21.00", "22.00"}));

    // Overlapping areas: the shared cells once.
    Sheet(3, 3);
    for (int i = 0; i < 9; ++i)
        doc.EditSheet().arText[i] = Cell({QString(), QStringLiteral("1"), QString()});
    doc.EditSheet().nSelMode = 2;
    // The second area reaches past the 3 x 3 sheet and must be clipped to it. Counted area by
    // area, the cells would be 4 + 9 + 4 = 17; each may be evaluated only once, so 9.
    doc.EditSheet().arSelAreas = {{0, 0, 1, 1}, {0, 0, 9, 9}};
    doc.EditSheet().rectSel = {1, 1, 2, 2};
    CKvarStepRun overlap(doc, CKvarStepRun::Calculation);
    overlap.Run();
    EXPECT_EQ(overlap.Evaluations(), 9);
}

TEST_F(StepRunTest, PauseEditAndGoOn)
{
    Sheet(1, 3);
    Put(0, 0, QStringLiteral("1"));
    Put(1, 0, QStringLiteral("(2"));
    Put(2, 0, QStringLiteral("3:7"));
    CKvarStepRun run(doc, CKvarStepRun::Calculation);
    run.pause = true;
    EXPECT_EQ(run.Run(), CKvarStepRun::Paused);
    EXPECT_EQ(run.CellName(), QStringLiteral("B1"));
    EXPECT_EQ(run.Hint(), QStringLiteral("括号出错！"));
    EXPECT_EQ(run.MainButtonText(), QStringLiteral("&C.继续"));
    // The edit replaces the formula of the cell the run paused on; the next Run evaluates that
    // cell again before going on to C1 in its later pass.
    run.SetFormula(QStringLiteral("2"));
    EXPECT_EQ(run.Run(), CKvarStepRun::Finished);
    EXPECT_EQ(run.Values(), QStringList({"1.00", "2.00", "7.00"}));
    ASSERT_TRUE(run.Confirm());
    // Confirm writes back the edited formula as well as the value.
    EXPECT_EQ(Fetch(1, 0), QStringLiteral("2"));

    // A label-3 formula failing in pass 3 and edited to label 1 runs in a
    // later pass, and the run ends.
    Sheet(1, 2);
    Put(0, 0, QStringLiteral("1"));
    Put(1, 0, QStringLiteral("3:(1"));
    CKvarStepRun relabel(doc, CKvarStepRun::Calculation);
    relabel.pause = true;
    EXPECT_EQ(relabel.Run(), CKvarStepRun::Paused);
    // Label 1 lies before the pass already reached, so the cell must not wait for a pass that is
    // over. The three evaluations are A1, the failed B1 and the edited B1.
    relabel.SetFormula(QStringLiteral("1:get(A1)+4"));
    EXPECT_EQ(relabel.Run(), CKvarStepRun::Finished);
    EXPECT_EQ(relabel.Values().at(1), QStringLiteral("5.00"));
    EXPECT_EQ(relabel.Evaluations(), 3);
}

TEST_F(StepRunTest, NextSkipsTheFirstCellAndKeepsEdits)
{
    Sheet(1, 3);
    Put(0, 0, QStringLiteral("1"), QString(), QStringLiteral("old"));
    Put(1, 0, QStringLiteral("2"));
    Put(2, 0, QStringLiteral("3"));
    CKvarStepRun run(doc, CKvarStepRun::Calculation);
    // The first Next passes over A1 without evaluating it, so A1 keeps "old" after Confirm, and
    // lands on B1 with its result computed.
    run.Next();
    EXPECT_EQ(run.CellName(), QStringLiteral("B1"));
    EXPECT_EQ(run.Result(), QStringLiteral("2.00"));
    EXPECT_EQ(run.MainButtonText(), QStringLiteral("&C.继续"));
    run.Next();
    run.SetFormula(QStringLiteral("30")); // typed into the box, then 下一个
    // Moving on keeps the typed formula but does not evaluate it: only B1 and C1's former formula
    // make up the two evaluations.
    run.Next();
    EXPECT_TRUE(run.Done());
    run.Confirm();
    EXPECT_EQ(Value(0, 0), QStringLiteral("old"));
    EXPECT_EQ(Value(1, 0), QStringLiteral("2.00"));
    EXPECT_EQ(Fetch(2, 0), QStringLiteral("30"));
    EXPECT_EQ(run.Evaluations(), 2);
}

TEST_F(StepRunTest, ConfirmRecordsOneUndoAndCancelNothing)
{
    Sheet(3, 3);
    Put(0, 0, QStringLiteral("\"x\""), QString(), QStringLiteral("keep"));
    Put(1, 1, QStringLiteral("4"));
    Put(2, 2, QStringLiteral("5"));
    doc.EditSheet().nSelMode = 2;
    doc.EditSheet().rectSel = {1, 1, 2, 2};
    const CKvarData before(doc.Sheet());
    {
        CKvarStepRun cancelled(doc, CKvarStepRun::Calculation);
        cancelled.Run();
    }
    EXPECT_TRUE(doc.Sheet().IsSameTexts(before));
    EXPECT_TRUE(doc.History().UndoList().isEmpty());

    CKvarStepRun run(doc, CKvarStepRun::Calculation);
    run.Run();
    ASSERT_TRUE(run.Confirm());
    // A1 has a formula but lies outside the selected range, so its value stays.
    EXPECT_EQ(Value(0, 0), QStringLiteral("keep"));
    EXPECT_EQ(Value(1, 1), QStringLiteral("4.00"));
    EXPECT_EQ(Value(2, 2), QStringLiteral("5.00"));
    ASSERT_EQ(doc.History().UndoList().size(), 1);
    const CKvarUndoEntry undo = doc.History().UndoList().first();
    EXPECT_EQ(undo.nKind, KvarUndoCalculation);
    // The single entry covers both changed cells: applying its text at its own column and row
    // brings back all texts as they were before.
    doc.EditSheet().ApplyTextDiff(undo.sText, undo.nColumn, undo.nRow);
    EXPECT_TRUE(doc.Sheet().IsSameTexts(before));
}

TEST_F(StepRunTest, AuditListsEachCellOnce)
{
    Sheet(2, 4);
    // An audit result is not judged by being nonzero: 0.5 counts as wrong, while -1 and the
    // product 10^30 count as right. A text is a type error, and the words in braces become the
    // row's note.
    Put(0, 0, QString(), QStringLiteral("0.5{半}"));
    Put(1, 0, QString(), QStringLiteral("-1"));
    Put(2, 0, QString(), QStringLiteral("1000000000000000*1000000000000000"));
    Put(3, 0, QString(), QStringLiteral("\"t\""));
    Put(0, 1, QString(), QStringLiteral("2:0"));
    Put(1, 1, QString(), QStringLiteral("(1"));
    Put(2, 1, QString(), QStringLiteral("get(C2)=9"), QStringLiteral("9"));
    CKvarStepRun run(doc, CKvarStepRun::Audit);
    run.pause = true;
    EXPECT_EQ(run.Run(), CKvarStepRun::Paused); // D1
    EXPECT_EQ(run.Run(), CKvarStepRun::Paused); // D1 again, its row replaced
    // Run would stop at D1 again as long as its formula fails; Next is what leaves the cell.
    run.Next();
    EXPECT_EQ(run.Run(), CKvarStepRun::Paused); // B2
    run.pause = false;
    EXPECT_EQ(run.Run(), CKvarStepRun::Finished);
    QStringList listed;
    for (const CKvarStepRun::AuditRow& r : run.Rows())
        listed << r.cell + u' ' + r.result;
    EXPECT_EQ(listed, QStringList({"A1 错误!", "B1 正确!", "C1 正确!", "D1 公式错误：数据类型不匹配！",
                                   "B2 公式错误：括号出错！", "C2 正确!"}));
    EXPECT_EQ(run.Rows().first().note, QStringLiteral("半"));

    // A different state is set first so that the 3 below can only come from Confirm, which sets it
    // even though an audit changes no text and records no undo.
    doc.SetEditState(2);
    const CKvarData before(doc.Sheet());
    ASSERT_TRUE(run.Confirm());
    EXPECT_EQ(doc.EditState(), 3);
    EXPECT_TRUE(doc.History().UndoList().isEmpty());
    EXPECT_TRUE(doc.Sheet().IsSameTexts(before));

    // Stored areas first, then the current range.
    doc.EditSheet().nSelMode = 2;
    doc.EditSheet().arSelAreas = {{2, 0, 2, 0}};
    doc.EditSheet().rectSel = {0, 0, 1, 0};
    CKvarStepRun areas(doc, CKvarStepRun::Audit);
    areas.Run();
    ASSERT_EQ(areas.Rows().size(), 3);
    EXPECT_EQ(areas.Rows().at(0).cell, QStringLiteral("C1"));
    EXPECT_EQ(areas.Rows().at(1).cell, QStringLiteral("A1"));

    // A report of the year file naming itself reads the values not yet saved.
    Sheet(1, 2);
    doc.SetDatabaseFormat(true);
    doc.SetNumber(5);
    doc.SetSubNumber(QStringLiteral("1"));
    // The 9 exists only in the document in memory, so the audit in B1 comes out right only if the
    // reference to the report's own path is answered from there.
    Put(0, 0, QString(), QString(), QStringLiteral("9"));
    Put(1, 0, QString(), QStringLiteral("get(A1,dir())=9"));
    CKvarStepRun itself(doc, CKvarStepRun::Audit);
    EXPECT_TRUE(itself.Reference().endsWith(QStringLiteral("\\5\\1")));
    itself.Run();
    ASSERT_EQ(itself.Rows().size(), 1);
    EXPECT_EQ(itself.Rows().first().result, QStringLiteral("正确!"));
}

TEST_F(StepRunTest, EachSliceReadsTheYearFileAsLastWrittenAndLeavesNoTransaction)
{
    // Declared before the databases, so it is destroyed after them and the file is no longer open
    // when the directory is removed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("year.db"));
    CDaoDatabase year;
    year.Create(path);
    // In WAL mode a reader does not block a writer, which the updates through the second
    // connection depend on.
    year.Execute(QStringLiteral("PRAGMA journal_mode = WAL"));
    year.Execute(QStringLiteral("CREATE TABLE t (v TEXT)"));
    year.Execute(QStringLiteral("INSERT INTO t VALUES ('a')"));
    CDaoDatabase other; // another program's connection
    other.Open(path);
    FakeFetchSession session;
    session.db = &year;
    session.operatorName.clear();

    Sheet(3, 1);
    const QString read = QStringLiteral("sql(\"select v from t\", 1, \"%1\")").arg(path);
    Put(0, 0, read);
    Put(0, 1, read);
    // The failing formula gives the second Run a place to pause, so the state after a pause can be
    // checked as well as that after a slice.
    Put(0, 2, QStringLiteral("nosuch(1)"));
    CKvarStepRun run(doc, CKvarStepRun::Calculation);
    run.pause = true;
    ASSERT_EQ(run.Run(1), CKvarStepRun::More) << run.Hint().toStdString();
    EXPECT_EQ(run.Values().at(0), QStringLiteral("a"));
    // A read transaction left open here would hold its snapshot, and the next slice would still
    // see 'a' instead of the 'b' written in between.
    EXPECT_EQ(year.TransactionDepth(), 0);

    // Written between two slices, by a connection that must not wait for
    // this one's reader.
    EXPECT_EQ(other.Execute(QStringLiteral("UPDATE t SET v = 'b'")), 1);
    EXPECT_EQ(run.Run(), CKvarStepRun::Paused);
    EXPECT_EQ(run.Values().at(1), QStringLiteral("b"));
    EXPECT_EQ(year.TransactionDepth(), 0);
    EXPECT_EQ(other.Execute(QStringLiteral("UPDATE t SET v = 'c'")), 1);
}
