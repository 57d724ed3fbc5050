/*
 * Runs CKvarDoc through opening, editing, closing and saving reports kept in two storages: the
 * year file, a database, and report files on disk. A test stores a report, opens it in a document,
 * changes the sheet, the change counters or the list of pending row and column changes, and saves;
 * the result is then read back by SQL or a separate CKvarData, not from the document itself.
 * Messages collect in the sink and dialogs are answered from the ui object, so answers, typed
 * passwords and form handlers have to be in place before the call that asks. Failed saves are
 * checked on both sides: stored data stays as it was and the document keeps its changes pending.
 */
#include "core/app/message_sink.h"
#include "core/archive/table_dump_writer.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/session/operator.h"
#include "core/text/gbk.h"
#include "fake_report_ui.h"
#include "kvar_doc_fixture.h"
#include "qstring_printer.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_doc_template.h"
#include "report_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <string>

namespace {

// Ties two results together for each state: IsModified is true exactly when CloseQuestion has a
// text. A report with cells but no number (-1) or no path asks even with nothing counted, because
// it was never stored. Read-only silences the question although a change is counted. A pending row
// or column change gives the text about sizes, a change counter the text about content.
TEST_F(ReportDocTest, ModifiedAndTheCloseQuestions)
{
    struct Case
    {
        bool database;
        int nNo;
        QString file, subFile;
        bool pending, counted, readOnly;
        QString question; // empty: not modified
    };
    const QString changed = QStringLiteral("\n\n    已被改变，存盘吗？");
    const QString sizes = QStringLiteral("\n\n    的行栏数已被改变，存盘吗？");
    const QList<Case> cases{
        {true, -1, {}, {}, false, false, false, QStringLiteral("新建报表存盘吗？")},
        {true, 5, {}, {}, false, false, false, QString()},
        {true, 5, {}, {}, false, true, true, QString()},
        {true, 5, {}, {}, false, true, false, QStringLiteral("当前报表：\n\n  (5)资产负债表\\1\\2") + changed},
        {true, 5, {}, {}, true, false, false, QStringLiteral("当前报表：\n\n  (5)资产负债表\\1\\2") + sizes},
        {false, 0, {}, {}, false, false, false, QStringLiteral("新建报表存盘吗？")},
        {false, 0, "/r/a.JVQ", {}, true, false, false, QStringLiteral("当前报表：\n\n  /r/a.JVQ") + sizes},
        {false, 0, "/r/a.JVQ", "/r/a/1.BSJ", false, true, false,
         QStringLiteral("当前报表：\n\n  /r/a.JVQ\n  /r/a/1.BSJ") + changed},
        {false, 0, "/r/a.JVQ", {}, false, true, false, QStringLiteral("当前报表：\n\n  /r/a.JVQ") + changed},
    };
    for (const Case& c : cases) {
        CKvarDoc doc;
        doc.EditSheet() = SampleSheet();
        doc.SetDatabaseFormat(c.database);
        doc.SetNumber(c.nNo);
        doc.SetSubNumber(QStringLiteral("1\\2"));
        // The year-file rows are all sub-tables, so their title ends in \1\2. A file row becomes
        // one when it has a sub-table path, and its question then names both paths, one per line;
        // the sub number set above does not show there.
        doc.SetSubTable(c.database || !c.subFile.isEmpty());
        doc.SetFilePath(c.file);
        doc.SetSubFilePath(c.subFile);
        doc.SetReadOnly(c.readOnly);
        if (c.pending)
            doc.AddRowColChange({0, 1, 0, 2});
        // One counter above zero is enough to count as a change.
        if (c.counted)
            doc.SetChangeCount(3, 1);
        EXPECT_EQ(doc.IsModified(), !c.question.isEmpty()) << c.question.toStdString();
        EXPECT_EQ(doc.CloseQuestion(), c.question);
    }
    CKvarDoc empty; // a new report without cells never asks
    EXPECT_FALSE(empty.IsModified());
    // With nothing to save, SaveModified returns true without asking, so closing can go on.
    EXPECT_TRUE(empty.SaveModified());
    EXPECT_TRUE(sink.Messages().isEmpty());
}

// The full title joins number, name and sub number. CutTitle measures in GBK bytes, where a
// Chinese character takes two, and must not split such a character.
TEST_F(ReportDocTest, TitleOfASubTableAndTheCut)
{
    StoreSub(5, QStringLiteral("1\\2"), QStringLiteral("v"));
    CKvarDoc doc;
    Open(doc, 5, QStringLiteral("1\\2"));
    EXPECT_EQ(doc.TitleText(), QStringLiteral("(5)资产负债表\\1\\2"));
    EXPECT_EQ(doc.EditState(), 3);

    // 27 letters and digits, one character of width 2 and 11 more make 40. The character would
    // fill places 28 and 29, so it is dropped whole and 27 places stay before the dots. In the
    // next text 28 narrow characters stay, which shows that the 28th place can be used.
    const QString forty = QStringLiteral("abcdefghijklmnopqrstuvwxyz0") + QStringLiteral("表") + QStringLiteral("0123456789a");
    ASSERT_EQ(Gbk::Width(forty), 40);
    EXPECT_EQ(CKvarDoc::CutTitle(forty), QStringLiteral("abcdefghijklmnopqrstuvwxyz0..."));
    EXPECT_EQ(CKvarDoc::CutTitle(QStringLiteral("abcdefghijklmnopqrstuvwxyz01") + QStringLiteral("表表")),
              QStringLiteral("abcdefghijklmnopqrstuvwxyz01..."));
    EXPECT_EQ(CKvarDoc::CutTitle(QStringLiteral("短")), QStringLiteral("短"));
}

// A document can outlive its catalogue row. The save must not write under number 5 as if the
// report were still there; it turns to the save form in SaveMother mode, which proposes 6.
TEST_F(ReportDocTest, SaveAfterTheCatalogueLostTheReportAsksForANumber)
{
    CKvarDoc doc;
    Open(doc, 5);
    doc.SetChangeCount(0, 1);
    db.Execute(QStringLiteral("DELETE FROM bbInfo WHERE nNo = 5"));
    int asked = 0;
    ui.editEntry = [&](CBbSaveForm& form) {
        ++asked;
        EXPECT_EQ(form.Mode(), CBbSaveForm::SaveMother);
        EXPECT_EQ(form.motherNo, QStringLiteral("6"));
        // Returning false cancels the form. The save then fails and the document stays modified,
        // so the edits are not lost.
        return false;
    };
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(doc.IsModified());
}

// CanSave needs two things at once: a sheet with cells and a document that is not read-only. The
// save commands refuse by themselves as well, so a caller that skips CanSave still writes nothing.
TEST_F(ReportDocTest, SaveCommandsNeedCellsAndAWritableDocument)
{
    CKvarDoc doc;
    EXPECT_FALSE(doc.CanSave());
    doc.EditSheet() = SampleSheet();
    EXPECT_TRUE(doc.CanSave());
    doc.SetReadOnly(true);
    EXPECT_FALSE(doc.CanSave());
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_FALSE(doc.OnSaveAsText());
}

// Export picks one text per cell: the mother text if it has something visible, otherwise the value
// in the fourth part. Cells are joined by tabs and each row ends in CR LF, also a row of empty
// cells.
TEST_F(ReportDocTest, TextExportWritesMotherTextsOrChildValues)
{
    CKvarDoc doc;
    doc.EditSheet() = BlankSheet(2, 2);
    doc.EditSheet().sNa = QStringLiteral("利润/表");
    doc.EditSheet().sTitle = QStringLiteral("一月");
    // Has both a mother text and a value. The mother text wins, without its leading kEscG, and the
    // 9 is not exported.
    doc.EditSheet().arText[0] =
        Cell({kEscG + QStringLiteral("项目"), QStringLiteral("f"), QString(), QStringLiteral("9")});
    // A mother text of blanks counts as none, so the value 12.5 comes through.
    doc.EditSheet().arText[1] = Cell({QStringLiteral("  "), QString(), QString(), QStringLiteral("12.5")});
    doc.EditSheet().arText[3] = Cell({QString(), QString(), QString(), QString()});
    EXPECT_EQ(doc.TextExport(), QStringLiteral("项目\t12.5\r\n\t\r\n"));
    // The name becomes a file name, so the slash turns into an underscore. For a sub-table the
    // backslash in 1\3 turns into a hyphen and the title follows inside the brackets.
    EXPECT_EQ(doc.DefaultTextName(), QStringLiteral("利润_表.TXT"));
    doc.SetSubTable(true);
    doc.SetSubNumber(QStringLiteral("1\\3"));
    EXPECT_EQ(doc.DefaultTextName(), QStringLiteral("利润_表(1-3一月).TXT"));

    ui.saveFile = dir.file(QStringLiteral("out.TXT"));
    ASSERT_TRUE(doc.OnSaveAsText());
    QFile file(ui.saveFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file holds the same text as TextExport, encoded in GBK.
    EXPECT_EQ(file.readAll(), Gbk::Encode(QStringLiteral("项目\t12.5\r\n\t\r\n")));

    // The folder does not exist and is not created: the export fails with a message.
    ui.saveFile = dir.file(QStringLiteral("missing/out.TXT"));
    EXPECT_FALSE(doc.OnSaveAsText());
    EXPECT_EQ(sink.Last(), QStringLiteral("保存文档失败。"));
}

// Saving under a new number changes the catalogue, the tables and the document's own number and
// name. When a write fails in between, all of that has to go back, and a second try must succeed
// from the same document without repeating the edits.
TEST_F(ReportDocTest, AFailedSaveUnderANewNumberKeepsEverythingPending)
{
    CKvarDoc doc;
    Open(doc, 5);
    doc.EditSheet().vars.m_vars.Add(CFormulaVar(QStringLiteral("#new"), QStringLiteral("2"), 4, QString()));
    doc.EditSheet().arText[0] = Cell({QStringLiteral("改"), QString(), QString()});
    doc.SetChangeCount(0, 2);
    doc.AddRowColChange({0, 0, 0, 0});
    // The handler fills in name and report number but leaves the proposed number, 6. Its return
    // value is that of Check, so the form is accepted just as far as its own rules allow.
    ui.editEntry = [](CBbSaveForm& form) {
        form.motherName = QStringLiteral("新表");
        form.motherReportNo = QStringLiteral("R9");
        int focus = 0;
        return form.Check(&focus);
    };
    const QStringList before = {DaoSelectString(&db, QStringLiteral("SELECT group_concat(nNo) FROM bbInfo7"))};
    // The trigger aborts the first insert into bbInfo5. Whatever the save wrote before that point
    // must be rolled back, which the two catalogue queries below check.
    db.Execute(QStringLiteral("CREATE TRIGGER t_fail BEFORE INSERT ON bbInfo5 BEGIN SELECT RAISE(ABORT, 'disk'); END"));
    // An empty path and the number -1 make SaveReport ask for a number instead of using the
    // document's 5.
    EXPECT_FALSE(doc.SaveReport(QString(), -1));
    EXPECT_EQ(sink.Last(), QStringLiteral("disk"));
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT COUNT(*) FROM bbInfo WHERE nNo = 6")), 0);
    EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT group_concat(nNo) FROM bbInfo7")), before.first());
    // Number and name typed into the form must not stick to the document after a failure: it is
    // still report 5, and a later plain save would otherwise go to a report that does not exist.
    EXPECT_EQ(doc.Number(), 5);
    EXPECT_EQ(doc.Sheet().sNa, QStringLiteral("资产负债表"));
    EXPECT_EQ(doc.ChangeCounts()[0], 2);
    EXPECT_EQ(doc.RowColChanges().size(), 1);
    EXPECT_TRUE(doc.CompareOnSave());

    // With the trigger gone the same call works, which proves that the failed try left the
    // document complete. The counters are then cleared and the title shows the new number and
    // name.
    db.Execute(QStringLiteral("DROP TRIGGER t_fail"));
    ASSERT_TRUE(doc.SaveReport(QString(), -1));
    EXPECT_EQ(doc.Number(), 6);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.TitleText(), QStringLiteral("(6)新表"));
    EXPECT_EQ(ui.saved.last(), (QPair<int, QString>{6, QString()}));
    CKvarData stored;
    ASSERT_TRUE(stored.LoadFromDatabase(6, QString(), false, &db));
    EXPECT_TRUE(SameStoredSheet(stored, doc.Sheet()));
    EXPECT_EQ(stored.vars.m_vars.GetSize(), doc.Sheet().vars.m_vars.GetSize());
    EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT srptNo FROM bbInfo7 WHERE nNo = 6 AND sSubNo = ''")),
              QStringLiteral("R9"));
}

// A second row for a cell that already has one makes the stored sub-table ambiguous. Opening does
// not fail: the value stored last wins, and a warning gives the number of such cells.
TEST_F(ReportDocTest, ADamagedSubTableOpensWithItsLaterValuesAndSaysSo)
{
    StoreReportWithSubTables({QStringLiteral("1")});
    db.Execute(QStringLiteral("INSERT INTO bbInfo6 VALUES (5, '1', 2, 1, '200')"));
    CKvarDoc doc;
    Open(doc, 5, QStringLiteral("1"));
    // The sheet has three columns, so column 2 of row 1 is index 1.
    EXPECT_EQ(ReportCellText::GetPart(doc.Sheet().arText[1], ReportCellText::ChildValue), QStringLiteral("200"));
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("报表“资产负债表”中有 1 处单元格内容重复存放（数据已损坏），"
                                                       "已取最后存入的内容！")});
    EXPECT_EQ(sink.Messages().last().icon, MsgIcon::Warning);
}

// Which password is asked depends on how the report is opened. For editing it is the modify
// password; if that fails, a question offers read-only instead, and Yes leads to the read password
// if there is one. Opened read-only, the read password is asked straight away. A read password
// alone does not hinder editing.
TEST_F(ReportDocTest, PasswordFlows)
{
    const QString modify = COperator::MakePasswordText(QStringLiteral("Edit1"));
    const QString read = COperator::MakePasswordText(QStringLiteral("Read1"));
    struct Case
    {
        const char* name;
        QString write, read;
        bool openReadOnly;
        // Used up by the dialogs in turn; with nothing left, a dialog counts as cancelled. So in
        // the third case both dialogs are cancelled: two dialogs, no open.
        QStringList typed;
        // The answer to the question whether to open read-only instead. Cases that never reach the
        // question leave it unused.
        MsgAnswer answer;
        bool opens, readOnly;
        int dialogs;
    };
    const QList<Case> cases{
        {"modify password typed", modify, read, false, {QStringLiteral("Edit1")}, MsgAnswer::Yes, true, false, 1},
        {"835 cancelled, No", modify, read, false, {}, MsgAnswer::No, false, false, 1},
        {"835 cancelled, Yes, read password", modify, read, false, {}, MsgAnswer::Yes, false, true, 2},
        {"cancelled, Yes, no read password", modify, QString(), false, {}, MsgAnswer::Yes, true, true, 1},
        {"read-only asks only the read password", modify, read, true, {QStringLiteral("Read1")}, MsgAnswer::Yes,
         true, true, 1},
        {"none set", QString(), QString(), false, {}, MsgAnswer::Yes, true, false, 0},
        {"only a read password: edits without a dialog", QString(), read, false, {}, MsgAnswer::Yes, true, false, 0},
        {"plain exact match", QStringLiteral("Old9"), QString(), false, {QStringLiteral("Old9")}, MsgAnswer::Yes,
         true, false, 1},
        {"letter case counts", modify, QString(), false, {QStringLiteral("edit1")}, MsgAnswer::No, false, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written by SQL so that the passwords are stored exactly as given. This is how the plain
        // Old9 gets in, which the document still accepts on an exact match.
        db.Execute(QStringLiteral("UPDATE bbInfo SET sWritePsd = ?, sReadPsd = ? WHERE nNo = 5"), {c.write, c.read});
        ui.typedPasswords = c.typed;
        ui.passwordNames.clear();
        // A sink per case: an answer that no question used goes away with it and cannot reach the
        // next case.
        CRecordingSink answers;
        answers.QueueAnswer(c.answer);
        CKvarDoc doc;
        doc.SetDatabase(&db);
        doc.SetNumber(5);
        doc.SetReadOnly(c.openReadOnly);
        EXPECT_EQ(doc.OnOpenDocument(QString()), c.opens);
        EXPECT_EQ(ui.passwordNames.size(), c.dialogs);
        // After a refused open the read-only state means nothing, so it is compared for opened
        // documents alone.
        if (c.opens) {
            EXPECT_EQ(doc.IsReadOnly(), c.readOnly);
        }
    }
    // The plain password that passed is a digest now.
    db.Execute(QStringLiteral("UPDATE bbInfo SET sWritePsd = 'Old9', sReadPsd = '' WHERE nNo = 5"));
    // Opening is enough to replace the plain password in bbInfo; no save is needed. The digest
    // must still accept the password that was typed.
    ui.typedPasswords = {QStringLiteral("Old9")};
    CKvarDoc doc;
    Open(doc, 5);
    const QString stored = DaoSelectString(&db, QStringLiteral("SELECT sWritePsd FROM bbInfo WHERE nNo = 5"));
    EXPECT_TRUE(COperator::IsPasswordDigest(stored));
    EXPECT_TRUE(COperator::CheckPassword(QStringLiteral("Old9"), stored));
    EXPECT_EQ(ui.passwordNames.first(), QStringLiteral("资产负债表"));
}

// --- report files

TEST_F(ReportFileDocTest, OpeningFiles)
{
    // A report path with no file behind it is a new report: the open succeeds with an empty sheet
    // and keeps the path for the first save.
    CKvarDoc fresh;
    ASSERT_TRUE(OpenFile(fresh, dir.file(QStringLiteral("新.JVQ"))));
    EXPECT_EQ(fresh.FilePath(), dir.file(QStringLiteral("新.JVQ")));
    EXPECT_EQ(fresh.Sheet().nColNum, 0);

    CKvarDoc text;
    EXPECT_FALSE(OpenFile(text, dir.file(QStringLiteral("a.TXT"))));
    EXPECT_EQ(sink.Last(), dir.file(QStringLiteral("a.TXT")) + QStringLiteral("\n\n该文件名无效!"));

    CKvarDoc orphan;
    // A sub-table file holds values without the mother's texts, so it cannot open alone. Its
    // report is looked for under the name of a folder above it, as r/1.BSJ belongs to r.JVQ; here
    // there is none.
    const QString lone = WriteSub(QStringLiteral("x/y/1.BSJ"), 2, 2, QStringLiteral("v"));
    EXPECT_FALSE(OpenFile(orphan, lone));
    EXPECT_EQ(sink.Last(), lone + QStringLiteral("\n\n无母表文件!"));

    // 10 columns over a mother of 12: asked, then only the common area.
    WriteReport(QStringLiteral("r.JVQ"), 12, 20);
    const QString sub = WriteSub(QStringLiteral("r/1.BSJ"), 10, 20, QStringLiteral("v"));
    // Answering No to the difference in size refuses the open. The second document has no answer
    // queued, and the open goes on.
    sink.QueueAnswer(MsgAnswer::No);
    CKvarDoc refused;
    EXPECT_FALSE(OpenFile(refused, sub));
    EXPECT_TRUE(sink.Last().endsWith(QStringLiteral(":12栏,20行\n") + sub
                                     + QStringLiteral(":10栏,20行\n\n该表和母表的栏、行数目不相等,打开吗?")));
    CKvarDoc doc;
    ASSERT_TRUE(OpenFile(doc, sub));
    EXPECT_TRUE(doc.IsSubTable());
    EXPECT_EQ(doc.EditState(), 3);
    // Values are placed by column and row, not by running index. Cell (0, 1) is index 12 in the
    // mother but index 10 in the ten-column sub-table, hence v10. Column 10 exists in the mother
    // alone and stays empty.
    EXPECT_EQ(doc.GetCellPartText(9, 0, 3), QStringLiteral("v9"));
    EXPECT_EQ(doc.GetCellPartText(10, 0, 3), QString());
    EXPECT_EQ(doc.GetCellPartText(0, 1, 3), QStringLiteral("v10"));
    // From here the title is the bare file name.
    doc.SetPathName();
    EXPECT_EQ(doc.TitleText(), QStringLiteral("1.BSJ"));

    // A damaged sub-table fails the open with its own message; beside a
    // damaged report only the report's message comes.
    const QString damaged = dir.write(QStringLiteral("r/3.BSJ"), QByteArray("\x05\x00\x00\x00\x01", 5));
    sink.Clear();
    CKvarDoc cut;
    EXPECT_FALSE(OpenFile(cut, damaged));
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("打开文档失败。")});
    const QString report = WriteReport(QStringLiteral("s.JVQ"), 2, 2);
    // The report loses its last four bytes. It is read before the sub-table, so its failure ends
    // the open and the sub-table's own warning must not follow.
    QFile::resize(report, QFileInfo(report).size() - 4);
    QDir().mkpath(dir.file(QStringLiteral("s")));
    const QString empty = dir.write(QStringLiteral("s/1.BSJ"), QByteArray(8, '\0'));
    sink.Clear();
    EXPECT_FALSE(OpenFile(cut, empty));
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("打开文档失败。")});
    // With the report whole again the same sub-table file is reached, and now its own warning
    // comes, once.
    WriteReport(QStringLiteral("s.JVQ"), 2, 2);
    sink.Clear();
    EXPECT_FALSE(OpenFile(cut, empty));
    ASSERT_EQ(sink.Messages().size(), 1);
    EXPECT_EQ(sink.Messages()[0].text, QStringLiteral("空文件！"));
    EXPECT_EQ(sink.Messages()[0].icon, MsgIcon::Warning);

    // A sub-table not written yet: read-only stays read-only.
    CKvarDoc missing;
    ASSERT_TRUE(OpenFile(missing, dir.file(QStringLiteral("r/2.BSJ")), true));
    EXPECT_TRUE(missing.IsReadOnly());
    EXPECT_TRUE(missing.IsSubTable());
    // One that is there but cannot be read is no new sub-table: a file of
    // no bytes fails silently, a folder with the read's message.
    const QString zero = dir.write(QStringLiteral("r/4.BSJ"), QByteArray());
    QDir().mkpath(dir.file(QStringLiteral("r/5.BSJ")));
    sink.Clear();
    EXPECT_FALSE(OpenFile(cut, zero));
    EXPECT_TRUE(sink.Texts().isEmpty());
    EXPECT_FALSE(OpenFile(cut, dir.file(QStringLiteral("r/5.BSJ"))));
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("打开文档失败。")});
}

// The password stored in the file is checked before the sheet reaches the document: after a
// refusal the sheet still has no columns. The right password gives the full content and leaves the
// stored digest as it is.
TEST_F(ReportFileDocTest, AProtectedReportFileOpensOnlyWithItsPassword)
{
    const QString path = WriteReport(QStringLiteral("p.JVQ"), 3, 2);
    CKvarData sheet;
    ASSERT_TRUE(sheet.ReadFile(path));
    sheet.sWritePsd = COperator::MakePasswordText(QStringLiteral("Edit1"));
    ASSERT_TRUE(sheet.WriteFile(path));

    ui.typedPasswords = {QStringLiteral("wrong")};
    CKvarDoc refused;
    EXPECT_FALSE(OpenFile(refused, path));
    EXPECT_EQ(refused.Sheet().nColNum, 0);
    // The dialog names a report file by its path; for a report in the year file it shows the
    // report's name.
    EXPECT_EQ(ui.passwordNames.last(), path);

    ui.typedPasswords = {QStringLiteral("Edit1")};
    CKvarDoc doc;
    ASSERT_TRUE(OpenFile(doc, path));
    EXPECT_EQ(doc.Sheet().arText, sheet.arText);
    EXPECT_EQ(doc.Sheet().sWritePsd, sheet.sWritePsd);

    // Cut short after its passwords: asked, then refused, nothing read.
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The passwords stand near the start of the file, so cutting nine bytes off the end leaves
    // them readable. The dialog therefore comes first and the damage is noticed after it.
    const QString cut = dir.write(QStringLiteral("cut.JVQ"), file.readAll().chopped(9));
    ui.typedPasswords = {QStringLiteral("Edit1")};
    CKvarDoc damaged;
    EXPECT_FALSE(OpenFile(damaged, cut));
    EXPECT_EQ(ui.passwordNames.last(), cut);
    EXPECT_EQ(sink.Last(), QStringLiteral("打开文档失败。"));
    EXPECT_EQ(damaged.Sheet().nColNum, 0);
}

// A read-only password kept as typed, long enough that the digest cannot
// take it (512 bytes and more as UTF-8), in a report file and in the year
// file; the report has no modify password. It opens for editing and saves,
// the long password kept as it stands; one the digest takes becomes a
// digest. Opening read-only asks for it, and a damaged one matches nothing,
// not even itself. As the modify password it keeps the report from being
// edited.
TEST_F(ReportFileDocTest, APasswordTheDigestCannotTakeIsDamagedAndKept)
{
    // Each storage gets one password just under the limit and one that reaches or passes it. The
    // limit counts UTF-8 bytes: 171 characters of three bytes are too long while 511 single-byte
    // ones are not.
    const struct
    {
        bool file;
        QString password;
        bool damaged;
    } cases[] = {
        {true, QString(511, u'a'), false},
        {true, QString(512, u'a'), true},
        {false, QString(170, u'字'), false}, // 510 bytes as UTF-8
        {false, QString(171, u'字'), true},  // 513
    };
    const QString path = dir.file(QStringLiteral("p.JVQ"));
    // The report with its passwords stored as given (typed or digests).
    const auto store = [&](bool file, const QString& write, const QString& read) {
        if (!file) {
            db.Execute(QStringLiteral("UPDATE bbInfo SET sWritePsd = ?, sReadPsd = ? WHERE nNo = 5"), {write, read});
            return;
        }
        WriteReport(QStringLiteral("p.JVQ"), 3, 2);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Two versions of the head of a report file: one with empty passwords, as WriteReport
        // leaves it, and one with the given passwords. The order is the format's: magic, modify
        // password, read password. Writing the bytes directly keeps a plain password plain.
        CTableDumpWriter none, kept;
        for (CTableDumpWriter* w : {&none, &kept})
            w->WriteText(CKvarData::Magic());
        none.WriteText(QString());
        none.WriteText(QString());
        kept.WriteText(write);
        kept.WriteText(read);
        // The length of the empty head tells how much to skip. This holds as long as WriteReport
        // stores no passwords; otherwise the cut would fall in the wrong place.
        const QByteArray rest = f.readAll().mid(none.TakeBytes().size());
        // Emptying the file also takes the position back to the start, so the write below begins
        // at byte 0.
        f.resize(0);
        f.write(kept.TakeBytes() + rest);
    };
    // Opens the same report from either storage, so the checks below stand once for both.
    const auto open = [&](CKvarDoc& doc, bool file, bool readOnly) {
        if (file)
            return OpenFile(doc, path, readOnly);
        doc.SetDatabase(&db);
        doc.SetNumber(5);
        doc.SetReadOnly(readOnly);
        return doc.OnOpenDocument(QString());
    };
    // The checks here are EXPECT and not ASSERT, since ASSERT returns without a value and does not
    // compile in a lambda that returns one.
    const auto storedRead = [&](bool file) {
        CKvarData stored;
        if (file)
            EXPECT_TRUE(stored.ReadFile(path, true));
        else
            EXPECT_TRUE(stored.LoadFromDatabase(5, QString(), true, &db));
        return stored.sReadPsd;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.file ? std::string("file, ") : std::string("year file, ")) + std::to_string(c.password.size()));
        store(c.file, QString(), c.password);
        CKvarDoc doc;
        ASSERT_TRUE(open(doc, c.file, false));
        EXPECT_TRUE(ui.passwordNames.isEmpty());
        doc.SetCellText(1, 0, QStringLiteral("改"));
        doc.SetChangeCount(3, 1);
        // Clears earlier messages, so that the check after the save covers the save alone.
        sink.Clear();
        ASSERT_TRUE(doc.DoFileSave()) << qPrintable(sink.Last());
        EXPECT_TRUE(sink.Texts().isEmpty());
        const QString stored = storedRead(c.file);
        // The save turns a password into a digest where that is possible. One that is too long is
        // written back unchanged, since a digest of it could not be made and dropping it would
        // remove the protection.
        if (c.damaged) {
            EXPECT_EQ(stored, c.password);
            EXPECT_TRUE(COperator::IsDamagedPassword(stored));
        } else {
            EXPECT_TRUE(COperator::IsPasswordDigest(stored));
        }
        ui.typedPasswords = {c.password};
        CKvarDoc reader;
        // The password typed is exactly the stored one, yet the damaged one is refused: a password
        // that is too long never reaches the exact comparison that plain ones pass.
        EXPECT_EQ(open(reader, c.file, true), !c.damaged);
        EXPECT_EQ(ui.passwordNames.size(), 1);
        // The list must be empty again, because the next case checks that opening for editing
        // brings no dialog.
        ui.passwordNames.clear();

        // As the modify password: asked and refused; read-only it opens.
        store(c.file, c.password, QString());
        ui.typedPasswords = {c.password};
        // The year file offers read-only after a failed modify password, and No is needed to get a
        // refusal. A report file is refused without that question, so nothing may be queued for
        // it.
        if (!c.file && c.damaged)
            sink.QueueAnswer(MsgAnswer::No); // not read-only instead
        CKvarDoc editor;
        EXPECT_EQ(open(editor, c.file, false), !c.damaged);
        CKvarDoc viewer;
        EXPECT_TRUE(open(viewer, c.file, true));
        EXPECT_TRUE(viewer.IsReadOnly());
        ui.passwordNames.clear();
    }
}

// Values stored for cells that have a mother text (typed into the mother
// after the values were stored, or from another program) open the same
// from the year file and from files, and stay through a save: a stored
// value is never dropped as it is read.
TEST_F(ReportFileDocTest, ValuesStoredBesideAMotherTextOpenAlikeFromBothStorages)
{
    // One row of three cells: the first two have a mother text, the third has none. The values 5,
    // 6 and 7 are stored for all three, so two of them stand beside a mother text.
    CKvarData mother = BlankSheet(1, 3);
    mother.sNa = QStringLiteral("利润表");
    mother.sCopyRight = CKvarData::Magic();
    mother.arText[0] = Cell({kEscG + QStringLiteral("合计"), QString(), QString()});
    mother.arText[1] = Cell({QStringLiteral(","), QString(), QString()});
    CKvarData values;
    values.nRowNum = 1;
    values.nColNum = 3;
    values.arText = {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7")};
    values.sTitle = QStringLiteral("月");
    Store(7, mother);
    values.SaveSubTable(7, QStringLiteral("1"), true, &db);
    ASSERT_TRUE(mother.WriteFile(dir.file(QStringLiteral("利润表.JVQ"))));
    QDir().mkpath(dir.file(QStringLiteral("利润表")));
    const QString sub = dir.file(QStringLiteral("利润表/1.BSJ"));
    ASSERT_TRUE(values.WriteFile(sub));

    // The first round reads the data as stored, the second what the first round's save wrote. A
    // value lost in either the load or the save would show up in one of them.
    for (int round = 0; round < 2; ++round) { // as stored, then saved again
        SCOPED_TRACE(round);
        CKvarDoc inYearFile, inFiles;
        Open(inYearFile, 7, QStringLiteral("1"));
        ASSERT_TRUE(OpenFile(inFiles, sub));
        EXPECT_EQ(inFiles.Sheet().arText, inYearFile.Sheet().arText);
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(ReportCellText::GetPart(inFiles.Sheet().arText[c], 3), values.arText[c]);
        // Both documents are saved, so the next round compares two storages that have each gone
        // through a write.
        for (CKvarDoc* doc : {&inYearFile, &inFiles}) {
            doc->SetChangeCount(3, 1);
            ASSERT_TRUE(doc->DoFileSave()) << qPrintable(sink.Last());
        }
    }
    // SubValues gives column, row and value, counted from 1. The values must still be there
    // although two of the cells have a mother text.
    EXPECT_EQ(SubValues(7, QStringLiteral("1")),
              (QStringList{QStringLiteral("1,1=5"), QStringLiteral("2,1=6"), QStringLiteral("3,1=7")}));
}

// Values typed into a sub-table belong to the sub-table file. The save handles the report file
// too, but its bytes must come out the same.
TEST_F(ReportFileDocTest, SavingASubTableWritesBothFiles)
{
    const QString report = WriteReport(QStringLiteral("r.JVQ"), 3, 2);
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    file.close();
    QDir().mkpath(dir.file(QStringLiteral("r")));
    CKvarDoc doc;
    // The file does not exist yet, so the open makes a new sub-table of r.JVQ with the mother's
    // size.
    ASSERT_TRUE(OpenFile(doc, dir.file(QStringLiteral("r/new.BSJ"))));
    doc.SetCellText(1, 1, QStringLiteral("42"));
    doc.SetChangeCount(3, 1);
    ASSERT_TRUE(doc.DoFileSave()) << sink.Last().toStdString();
    EXPECT_FALSE(doc.IsModified());
    CKvarData sub, mother;
    ASSERT_TRUE(sub.ReadFile(dir.file(QStringLiteral("r/new.BSJ"))));
    // Column 1, row 1 counted from 0 in a sheet three columns wide is 1 * 3 + 1 = 4.
    EXPECT_EQ(sub.arText.value(4), QStringLiteral("42"));
    ASSERT_TRUE(mother.ReadFile(dir.file(QStringLiteral("r.JVQ"))));
    EXPECT_EQ(ReportCellText::GetPart(mother.arText.value(4), 3), QString());
    // The report file keeps its cells as they were: no empty fourth part.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), written);
}

// --- row and column changes carried into the stored sub-tables

TEST(ApplyRowColumnChanges, Table)
{
    // A change is start column, start row, columns added and rows added, with negative counts for
    // deletion and starts counted from 0. The sub-table has the size before the changes, the
    // document the size after them, and the outcome has to match the document.
    CRecordingSink sink;
    struct Case
    {
        const char* name;
        int columns, rows;
        QList<KvarRowColChange> changes;
        int docColumns, docRows;
        QString message; // empty: applied
    };
    const QList<Case> cases{
        {"insert and delete together", 10, 10, {{2, 2, 1, -1}}, 10, 10, "行栏增减数目不合理"},
        {"negative start", 10, 10, {{-1, 0, 0, 1}}, 10, 11, "行、栏起始坐标不合理"},
        {"start past the end", 10, 10, {{11, 0, 1, 0}}, 11, 10, "行、栏起始坐标不合理"},
        {"delete at the corner", 10, 10, {{10, 10, -1, 0}}, 9, 10, "行、栏起始坐标不合理"},
        {"delete beyond the last column", 10, 10, {{8, 0, -3, 0}}, 7, 10, "删除区域过大"},
        {"counts differ from the mother", 10, 9, {{0, 5, 0, 2}}, 10, 12, "该表和母表的栏、行数目不相等"},
        {"3 columns from 8 of 10", 10, 10, {{7, 0, -3, 0}}, 7, 10, ""},
        {"2 rows at row 5", 10, 10, {{0, 4, 0, 2}}, 10, 12, ""},
        {"columns appended", 10, 10, {{10, 0, 2, 0}}, 12, 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKvarDoc doc;
        // BlankSheet takes rows first, while the cases list columns first.
        doc.EditSheet() = BlankSheet(c.docRows, c.docColumns);
        doc.SetRowColChanges(c.changes);
        CKvarData sub;
        sub.nColNum = c.columns;
        sub.nRowNum = c.rows;
        for (int i = 0; i < c.columns * c.rows; ++i)
            sub.arText << QString::number(i);
        const CKvarData before(sub);
        sink.Clear();
        const bool ok = doc.ApplyRowColumnChanges(QStringLiteral("L"), &sub);
        EXPECT_EQ(ok, QString(c.message).isEmpty());
        if (!ok) {
            // The label passed in leads the message; for files it is the path, so the user can
            // tell which sub-table was left out.
            EXPECT_TRUE(sink.Last().startsWith(QStringLiteral("L\n\n") + c.message));
            continue;
        }
        EXPECT_EQ(sub.nColNum, c.docColumns);
        EXPECT_EQ(sub.arText.size(), c.docColumns * c.docRows);
    }
    // The cells move with their rows and columns.
    CKvarDoc doc;
    doc.EditSheet() = BlankSheet(3, 3);
    // Changes apply in list order. The rows ab, cd, ef, gh first get an empty column in the
    // middle, then the second row, cd, goes. What remains is a-b, e-f, g-h with the dash for an
    // empty cell, three by three like the document.
    doc.SetRowColChanges({{1, 0, 1, 0}, {0, 1, 0, -1}});
    CKvarData sub;
    sub.nColNum = 2;
    sub.nRowNum = 4;
    sub.arText = {"a", "b", "c", "d", "e", "f", "g", "h"};
    ASSERT_TRUE(doc.ApplyRowColumnChanges(QStringLiteral("L"), &sub));
    EXPECT_EQ(sub.arText, (QStringList{"a", "", "b", "e", "", "f", "g", "", "h"}));
}

// Values of sub-tables are stored by cell position, so a row inserted in the report has to shift
// them in every sub-table, nested ones included, within the same save.
TEST_F(ReportDocTest, RowInsertReachesEverySubTableOfTheYearFile)
{
    StoreReportWithSubTables({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2\\1")});
    CKvarDoc doc;
    Open(doc, 5);
    // The start row counts from 0: two rows go in before row 2.
    ASSERT_TRUE(doc.InsertRowsColumns(-1, 1, 0, 2));
    ASSERT_TRUE(doc.DoFileSave());
    EXPECT_EQ(ui.saved.last(), (QPair<int, QString>{5, QString()}));
    for (const QString& s : {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("2\\1")}) {
        // Row 1 stays, rows 2 and 3 are new and empty, the old row 2 is row 4;
        // each keeps only its own values.
        EXPECT_EQ(SubValues(5, s), (QStringList{"1,1=" + s + ":0", "2,1=" + s + ":1", "3,1=" + s + ":2",
                                                "1,4=" + s + ":3", "2,4=" + s + ":4", "3,4=" + s + ":5"}));
    }
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT nRowNum FROM bbInfo WHERE nNo = 5")), 4);
}

// Several changes pile up before one save, and each position refers to the sheet as the earlier
// changes left it. The result depends on applying them in the order they were made.
TEST_F(ReportDocTest, MixedRowAndColumnChangesMoveTheValuesOfEverySubTable)
{
    StoreReportWithSubTables({QStringLiteral("1"), QStringLiteral("2\\1")});
    CKvarDoc doc;
    Open(doc, 5);
    ASSERT_TRUE(doc.InsertRowsColumns(-1, 1, 0, 1)); // a row before row 2
    ASSERT_TRUE(doc.DeleteRowsColumns(0, 0, 1, 0));  // column A
    ASSERT_TRUE(doc.InsertRowsColumns(-1, 0, 1, 0)); // a column appended
    ASSERT_TRUE(doc.DoFileSave());
    // Values 0 1 2 over 3 4 5: the new row moves 3 4 5 to row 3, deleting column A removes 0 and
    // 3, and the appended column is empty. Left are 1 and 2 in row 1, 4 and 5 in row 3.
    for (const QString& s : {QStringLiteral("1"), QStringLiteral("2\\1")})
        EXPECT_EQ(SubValues(5, s), (QStringList{"1,1=" + s + ":1", "2,1=" + s + ":2", "1,3=" + s + ":4",
                                                "2,3=" + s + ":5"}));
    // The mother and its two sub-tables: the save neither adds nor loses a catalogue row.
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT COUNT(*) FROM bbInfo7 WHERE nNo = 5")), 3);
}

// A failure inside the moving of the values or in the report's own write
// after it leaves every table as it was and the changes pending.
TEST_F(ReportDocTest, AFailedRowSaveLeavesTheSubTablesAsStored)
{
    StoreReportWithSubTables({QStringLiteral("1"), QStringLiteral("2")});
    // A snapshot of all stored values as one text. The inner sort fixes the order, so that an
    // equal text means equal content.
    const QString before = DaoSelectString(
        &db, QStringLiteral("SELECT group_concat(sSubNo || nx || ny || sValue, '|') FROM "
                            "(SELECT * FROM bbInfo6 ORDER BY sSubNo, nx, ny)"));
    // The first trigger stops the save while values are being moved. The second lets the move
    // finish and fails later, so the moves already made must be rolled back.
    for (const char* trigger : {"BEFORE UPDATE ON bbInfo6", "BEFORE INSERT ON bbInfo3"}) {
        SCOPED_TRACE(trigger);
        // A new document each round, since the one from the last round still holds its pending
        // change.
        CKvarDoc doc;
        Open(doc, 5);
        ASSERT_TRUE(doc.InsertRowsColumns(-1, 1, 0, 1));
        db.Execute(QStringLiteral("CREATE TRIGGER t_fail %1 BEGIN SELECT RAISE(ABORT, 'disk'); END")
                       .arg(QLatin1String(trigger)));
        EXPECT_FALSE(doc.DoFileSave());
        // Dropped before the checks, so that it does not stay for the next round, which creates a
        // trigger of the same name.
        db.Execute(QStringLiteral("DROP TRIGGER t_fail"));
        EXPECT_EQ(sink.Last(), QStringLiteral("disk"));
        EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT group_concat(sSubNo || nx || ny || sValue, '|') FROM "
                                                      "(SELECT * FROM bbInfo6 ORDER BY sSubNo, nx, ny)")),
                  before);
        EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT nRowNum FROM bbInfo WHERE nNo = 5")), 2);
        EXPECT_EQ(doc.RowColChanges().size(), 1);
        EXPECT_TRUE(doc.IsModified());
    }
}

// Stored values a load would read otherwise than they stand are loaded,
// moved and written back one sub-table at a time, as before.
TEST_F(ReportDocTest, ARowInsertWritesBackValuesStoredUnclean)
{
    // The values after a row inserted before row 2, as a write back leaves them.
    const QStringList moved{"1,1=1:0", "2,1=1:1", "3,1=1:2", "1,3=1:3", "2,3=1:4", "3,3=1:5"};
    // The expected values with one entry replaced; the index counts in moved, so 4 is column 2 of
    // row 3, the old row 2.
    const auto with = [&](int i, const char* value) {
        QStringList out = moved;
        out[i] = QString::fromUtf8(value);
        return out;
    };
    const struct
    {
        const char* name;
        const char* change; // run on the year file after the values are stored
        QStringList expected;
    } cases[] = {
        {"clean", "", moved},
        {"a trailing blank", "UPDATE bbInfo6 SET sValue = sValue || ' ' WHERE nNo = ?1 AND nx = 1 AND ny = 1", moved},
        {"a cell outside the sheet", "INSERT INTO bbInfo6 (nNo, sSubNo, nx, ny, sValue) VALUES (?1, '1', 9, 1, 'x')",
         moved},
        {"two rows for one cell", "INSERT INTO bbInfo6 (nNo, sSubNo, nx, ny, sValue) VALUES (?1, '1', 2, 2, 'y')",
         with(4, "2,3=y")},
        {"a tab inside", "UPDATE bbInfo6 SET sValue = 'a' || char(9) || 'b' WHERE nNo = ?1 AND nx = 3 AND ny = 2",
         with(5, "3,3=a b")},
        {"no catalogue row", "DELETE FROM bbInfo7 WHERE nNo = ?1 AND sSubNo = '1'", moved},
    };
    int nNo = 10;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A report number of its own for each case keeps the leftovers of one from reaching the
        // next.
        ++nNo;
        CKvarData blank = BlankSheet(2, 3);
        blank.sNa = QStringLiteral("表%1").arg(nNo);
        Store(nNo, blank);
        StoreSub(nNo, QStringLiteral("1"), QStringLiteral("1:"));
        if (*c.change)
            db.Execute(QString::fromUtf8(c.change), {nNo});
        CKvarDoc doc;
        Open(doc, nNo);
        ASSERT_TRUE(doc.InsertRowsColumns(-1, 1, 0, 1));
        ASSERT_TRUE(doc.DoFileSave());
        EXPECT_EQ(SubValues(nNo, QStringLiteral("1")), c.expected);
        // The catalogue row is there, under the sub-table's own name when it had one.
        EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT sNa FROM bbInfo7 WHERE nNo = ? AND sSubNo = '1'"),
                                  {nNo}),
                  QString(*c.change == 'D' ? blank.sNa : QStringLiteral("月")));
    }
}

// Saving a row change rewrites the stored sub-tables. A document open on one of them would go on
// with the old positions and could write them back, so the save stops, names the open document and
// leaves values and pending changes alone.
TEST_F(ReportDocTest, AnotherWindowOfTheReportStopsTheSave)
{
    StoreSub(5, QStringLiteral("3"), QStringLiteral("v"));
    // The stub makes no window, so the template can hold an open document without a user
    // interface. It is then set up by hand as sub-table 3 of report 5.
    KvarDocTemplate().SetWindowMaker([](CKvarDoc&, bool) { return true; });
    CKvarDoc* other = KvarDocTemplate().OpenReport(QString(), true, -1, QString(), false, false, nullptr);
    ASSERT_NE(other, nullptr);
    other->SetDatabase(&db);
    other->SetNumber(5);
    other->SetSubNumber(QStringLiteral("3"));
    other->SetSubTable(true);
    other->EditSheet().sNa = QStringLiteral("资产负债表");
    CKvarDoc doc;
    Open(doc, 5);
    doc.AddRowColChange({0, 0, 0, 1});
    doc.EditSheet().nRowNum += 0;
    const QStringList before = SubValues(5, QStringLiteral("3"));
    EXPECT_FALSE(doc.DoFileSave());
    EXPECT_EQ(sink.Last(), QStringLiteral("    请关闭下列已打开的报表后，\n才可以将当前的报表存盘！\n\n    (5)资产负债表/3"));
    EXPECT_EQ(SubValues(5, QStringLiteral("3")), before);
    EXPECT_EQ(doc.RowColChanges().size(), 1);
    // KvarDocTemplate is shared by the whole program. Left as they are, the open document and the
    // stub would reach later tests.
    KvarDocTemplate().CloseAll();
    KvarDocTemplate().SetWindowMaker(nullptr);
}

// With files, the sub-tables are found by location: in the report's folder at some depth, with the
// extension in either letter case, or beside the report under its name. A sub-table that does not
// fit is reported and left as it was, and the save as a whole still succeeds.
TEST_F(ReportFileDocTest, ColumnDeleteReachesEverySubTableFile)
{
    const QString mother = WriteReport(QStringLiteral("r.JVQ"), 10, 2);
    const QString a = WriteSub(QStringLiteral("r/1.BSJ"), 10, 2, QStringLiteral("a"));
    const QString b = WriteSub(QStringLiteral("r/deep/2.bsj"), 10, 2, QStringLiteral("b"));
    const QString beside = WriteSub(QStringLiteral("r.BSJ"), 10, 2, QStringLiteral("c"));
    // Nine columns against the mother's ten: deleting three from the eighth on would need ten.
    const QString odd = WriteSub(QStringLiteral("r/odd.BSJ"), 9, 2, QStringLiteral("d"));
    CKvarDoc doc;
    ASSERT_TRUE(OpenFile(doc, mother));
    ASSERT_TRUE(doc.DeleteRowsColumns(7, 0, 3, 0));
    EXPECT_TRUE(doc.DoFileSave());
    for (const QString& path : {a, b, beside}) {
        CKvarData sub;
        ASSERT_TRUE(sub.ReadFile(path));
        EXPECT_EQ(sub.nColNum, 7) << path.toStdString();
        // With seven columns left, index 7 is the first cell of row 2. Before, that cell was index
        // 10, so its text ends in 10; the check shows that the rows were not just cut off.
        EXPECT_EQ(sub.arText.value(7).right(2), QStringLiteral("10"));
    }
    CKvarData left;
    ASSERT_TRUE(left.ReadFile(odd));
    EXPECT_EQ(left.nColNum, 9);
    EXPECT_TRUE(sink.Texts().contains(odd + QStringLiteral("\n\n删除区域过大，修改失败！"))
                || sink.Texts().contains(odd + QStringLiteral("\n\n该表和母表的栏、行数目不相等，修改失败！")));
}

// The report file is written before its sub-table files. Files have no rollback, so after a failed
// report write the sub-tables must still fit the old report, and the document keeps its counter
// and its pending change.
TEST_F(ReportFileDocTest, AFailedReportFileWriteTouchesNoSubTable)
{
    const QString mother = WriteReport(QStringLiteral("r.JVQ"), 3, 2);
    const QString a = WriteSub(QStringLiteral("r/1.BSJ"), 3, 2, QStringLiteral("a"));
    CKvarDoc doc;
    ASSERT_TRUE(OpenFile(doc, mother));
    ASSERT_TRUE(doc.InsertRowsColumns(-1, 0, 0, 1));
    doc.SetChangeCount(0, 1);
    // The report file cannot be written: a folder has taken its name.
    ASSERT_TRUE(QFile::remove(mother));
    ASSERT_TRUE(QDir().mkdir(mother));
    EXPECT_FALSE(doc.SaveReport(mother, -1));
    EXPECT_EQ(doc.ChangeCounts()[0], 1);
    EXPECT_EQ(doc.RowColChanges().size(), 1);
    CKvarData sub;
    ASSERT_TRUE(sub.ReadFile(a));
    EXPECT_EQ(sub.nRowNum, 2);
}

// --- the save form

TEST_F(ReportDocTest, SaveFormProposals)
{
    // Under 2 there are two direct children, 1 and 3, and one grandchild. The proposal is the
    // highest child plus one, 2\4: the gap at 2 is not filled and the grandchild does not count.
    // The name is taken from the last child, and the mother's fields are locked.
    for (const QString& s : {QStringLiteral("2"), QStringLiteral("2\\1"), QStringLiteral("2\\3"),
                             QStringLiteral("2\\3\\1")})
        db.Execute(QStringLiteral("INSERT INTO bbInfo7 (nNo, sSubNo, sNa, srptNo) VALUES (5, ?, ?, '')"),
                   {s, QStringLiteral("季") + s});
    CBbSaveForm child(CBbSaveForm::NewSubTable, 5, QStringLiteral("2"), &db);
    child.Init();
    EXPECT_EQ(child.subNo, QStringLiteral("2\\4"));
    EXPECT_EQ(child.subName, QStringLiteral("季2\\3"));
    EXPECT_EQ(child.motherName, QStringLiteral("资产负债表"));
    EXPECT_FALSE(child.MotherEnabled());

    // Twelve sub-tables show that the numbers are compared as numbers: sorted as text, 9 would be
    // the highest and the proposal 10 instead of 13.
    for (int i = 1; i <= 12; ++i)
        db.Execute(QStringLiteral("INSERT INTO bbInfo7 (nNo, sSubNo, sNa, srptNo) VALUES (7, ?, '月', '')"),
                   {QString::number(i)});
    CBbSaveForm top(CBbSaveForm::NewWithSubTable, 7, QString(), &db);
    top.Init();
    EXPECT_EQ(top.subNo, QStringLiteral("13"));
    EXPECT_EQ(top.subName, QStringLiteral("月"));
    EXPECT_EQ(top.motherNo, QStringLiteral("8"));
    EXPECT_EQ(top.Caption(), QStringLiteral("新增母、子表"));
}

// Check stops at the first rule broken, shows one message and puts out the number of the field to
// return to, or leaves focus at 0 when it accepts. Mode 0 tests number and name, mode 2 the sub
// number.
TEST_F(ReportDocTest, SaveFormChecks)
{
    struct Case
    {
        int mode;
        QString number, name, subNo;
        QString message; // empty: accepted
        int focus;
    };
    const QList<Case> cases{
        {0, "", "x", "", "母表号不能为空！", 1045},
        {0, "0", "x", "", "母表号应为大于 0 的数！", 1045},
        {0, "9", " ", "", "母表名不能为空！", 1046},
        {0, "5", "x", "", "该报表已存在！", 1045},
        {0, "9", "x", "", "", 0},
        {2, "5", "", "", "子表号不能为空！", 1048},
        {2, "5", "", "3\\\\1", "子表号不正确！", 1048},
        {2, "5", "", "\\3", "子表号不正确！", 1048},
        {2, "5", "", "3\\", "子表号不正确！", 1048},
        {2, "5", "", "3\\01", "子表号不正确！", 1048},
        {2, "5", "", "01", "", 0},
        {2, "5", "", "4\\1", "该子表无父级！", 1048},
        {2, "5", "", "3", "该子表已存在！", 1048},
        {2, "5", "", "3\\1", "", 0},
    };
    // Sub-table 3 has to exist for the last cases: it makes 3 a duplicate and gives 3\1 a parent,
    // while 4\1 has none.
    db.Execute(QStringLiteral("INSERT INTO bbInfo7 (nNo, sSubNo, sNa, srptNo) VALUES (5, '3', '三月', '')"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subNo.toStdString() + c.number.toStdString());
        CBbSaveForm form(c.mode, 5, QString(), &db);
        form.motherNo = c.number;
        form.motherName = c.name;
        form.subNo = c.subNo;
        // An accepted form must leave no message, so the text of the case before has to go first.
        sink.Clear();
        int focus = 0;
        EXPECT_EQ(form.Check(&focus), c.message.isEmpty());
        EXPECT_EQ(sink.Last(), c.message);
        EXPECT_EQ(focus, c.focus);
    }
}

} // namespace
