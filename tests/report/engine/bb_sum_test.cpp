#include "core/app/message_sink.h"
#include "formula/report_source.h"
#include "report/engine/bb_sum_form.h"
#include "report/engine/bb_sum_generator.h"
#include "report/engine/bb_sum_program.h"
#include "report/engine/bb_sum_sources.h"
#include "report/engine/bb_sum_target.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_report_data.h"
#include "report_fixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QChar kEsc(27);

// Folders and year files as the generator sees them: every folder stands
// alone, the year files named exist, every query is kept and answered
// from rows.
class FakeSources final : public IBbSumSources
{
public:
    QStringList files;   // the year files that exist
    QStringList opened;  // the year files opened, in order
    QList<QPair<int, QString>> rows;
    struct Query
    {
        qint64 from, to;
        QString pattern;
    };
    QList<Query> queries;

    QStringList FolderTree(const QString& folder) override { return {folder}; }
    QString FindFile(const QString& folder, const QString& name) override
    {
        const QString path = folder + QLatin1Char('/') + name;
        return files.contains(path) ? path : QString();
    }
    bool OpenYearFile(const QString& path) override
    {
        opened << path;
        return true;
    }
    QList<QPair<int, QString>> SubTables(qint64 from, qint64 to, const QString& pattern) override
    {
        queries.append({from, to, pattern});
        QList<QPair<int, QString>> out;
        for (const auto& r : rows)
            if (r.first >= from && r.first <= to)
                out << r;
        return out;
    }
};

BbSumContext Context()
{
    BbSumContext c;
    c.yearFile = QStringLiteral("/books/2026.chd");
    c.ext = QStringLiteral("chd");
    c.nNo = 5;
    c.sSubNo = QStringLiteral("3\\12");
    return c;
}

QString Block(const QString& body)
{
    return QStringLiteral("开始\r\n") + body + QStringLiteral("\r\n结束\r\n");
}

// A report of 1 row and 4 columns with its sub-tables, each with its
// values, written into a year file.
void WriteReport(CDaoDatabase* db, int nNo, const QList<QPair<QString, QStringList>>& subs, int columns = 4)
{
    CKvarData sheet = BlankSheet(1, columns);
    sheet.sNa = QStringLiteral("汇总表");
    ASSERT_TRUE(sheet.SaveAllToDatabase(nNo, QString(), false, db));
    const QStringList mother = sheet.arText;
    CDaoTransaction tr(db);
    for (const auto& [sub, values] : subs) {
        for (int i = 0; i < mother.size(); ++i)
            sheet.arText[i] = mother.at(i) + kSep + values.value(i);
        sheet.sTitle = QStringLiteral("分表") + sub;
        sheet.SaveSubTable(nNo, sub, false, db);
    }
    tr.Commit();
}

} // namespace

TEST(BbSumProgram, SettingsPrefix)
{
    const struct
    {
        QString stored;
        int scale, decimals;
        bool clear;
        QString program;
    } cases[] = {
        {QStringLiteral("120") + kEsc + QStringLiteral("开始"), 1, 2, false, QStringLiteral("开始")},
        {QStringLiteral("46") + kEsc + QStringLiteral("开始"), 0, 2, true, QStringLiteral("开始")}, // ESC elsewhere
        {QStringLiteral("x") + kEsc + QStringLiteral("y") + kEsc + QStringLiteral("z"), 0, 2, true,
         QStringLiteral("y") + kEsc + QStringLiteral("z")},
        {QStringLiteral("开始"), 0, 2, true, QStringLiteral("开始")}, // no prefix: the defaults
        {QStringLiteral("1") + kEsc + QStringLiteral("123") + kEsc + QStringLiteral("开始"), 0, 2, true,
         QStringLiteral("123") + kEsc + QStringLiteral("开始")},
    };
    for (const auto& c : cases) {
        BbSumProgram::Settings s;
        EXPECT_EQ(BbSumProgram::SplitSettings(c.stored, &s), c.program) << c.stored.toStdString();
        EXPECT_EQ(s.nScale, c.scale);
        EXPECT_EQ(s.nDecimals, c.decimals);
        EXPECT_EQ(s.bClearTarget, c.clear);
        // Kept again, the program and its settings read back as they were,
        // an ESC of the program's own included.
        BbSumProgram::Settings again;
        EXPECT_EQ(BbSumProgram::SplitSettings(BbSumProgram::JoinSettings(s, c.program), &again), c.program);
        EXPECT_EQ(again.nScale, c.scale);
        EXPECT_EQ(again.nDecimals, c.decimals);
        EXPECT_EQ(again.bClearTarget, c.clear);
    }
    BbSumProgram::Settings s;
    EXPECT_EQ(BbSumProgram::JoinSettings(s, QStringLiteral("p")), QStringLiteral("p"));
    s.nScale = 1;
    s.bClearTarget = false;
    EXPECT_EQ(BbSumProgram::JoinSettings(s, QStringLiteral("p")), QStringLiteral("120") + kEsc + QStringLiteral("p"));
}

TEST(BbSumProgram, ReadsBlocksCommentsAndErrors)
{
    const struct
    {
        QString program;
        int blocks;
        QString error;
    } cases[] = {
        {Block(QStringLiteral("母表号 2 ; 3 /* 注释 年度 x */ 子表号 % // 年度 y")), 1, QString()},
        {QStringLiteral("开始\n开始\n结束"), 0, QStringLiteral("第2行错误：\n\n“开始”无“”配对！")},
        {QStringLiteral("\n\n结束"), 0, QStringLiteral("第3行错误：\n\n“结束”无“开始”配对！")},
        {QStringLiteral("开始\r\n  5 母表号 5\r\n结束"), 0, QStringLiteral("第2行错误：\n\n无先导词！")},
        // After "结束" text goes to the closed block's keyword: no effect.
        {Block(QStringLiteral("母表号 5")) + QStringLiteral("7 ") + Block(QStringLiteral("年度 2026")), 2, QString()},
        {QStringLiteral("开始 母表号 5"), 0, QString()}, // never closed: nothing
        {QStringLiteral("// 无块"), 0, QString()},
    };
    for (const auto& c : cases) {
        QList<BbSumProgram::Block> blocks;
        QString error;
        const bool ok = BbSumProgram::Parse(
            c.program,
            [&](const BbSumProgram::Block& b) {
                blocks << b;
                return true;
            },
            &error);
        EXPECT_EQ(ok, c.error.isEmpty()) << c.program.toStdString();
        EXPECT_EQ(error, c.error) << c.program.toStdString();
        EXPECT_EQ(blocks.size(), c.blocks) << c.program.toStdString();
    }
    QList<BbSumProgram::Block> blocks;
    QString error;
    BbSumProgram::Parse(Block(QStringLiteral("母表号 2 ; 3 /* 注释 年度 x */\r\n 子表号 % // 年度 y")),
                        [&](const BbSumProgram::Block& b) {
                            blocks << b;
                            return true;
                        },
                        &error);
    ASSERT_EQ(blocks.size(), 1);
    EXPECT_EQ(blocks[0].values[BbSumProgram::Numbers], QStringLiteral("2;3"));
    EXPECT_EQ(blocks[0].values[BbSumProgram::SubNumbers], QStringLiteral("%"));
    EXPECT_TRUE(blocks[0].values[BbSumProgram::Years].isEmpty());
    EXPECT_EQ(blocks[0].lines[BbSumProgram::SubNumbers], 3);
}

TEST(BbSumGenerator, YearsNumbersAndPatterns)
{
    const struct
    {
        QString body;
        QStringList opened;
        QString message;
    } cases[] = {
        {QStringLiteral("年度 2003:2005"),
         {QStringLiteral("/books/2003.chd"), QStringLiteral("/books/2004.chd"), QStringLiteral("/books/2005.chd")},
         QString()},
        {QStringLiteral("\r\n年度 03:05"), {}, QStringLiteral("第3行错误：\n\n年度错误！")},
        {QStringLiteral("年度 2005:2003"), {}, QStringLiteral("第2行错误：\n\n年度错误！")},
        {QStringLiteral("年度 2004\r\n母表号 1:A"), {QStringLiteral("/books/2004.chd")},
         QStringLiteral("第3行错误：\n\n母表号错误！")},
    };
    for (const auto& c : cases) {
        CRecordingSink sink;
        FakeSources fake;
        for (int y = 2003; y <= 2006; ++y)
            fake.files << QStringLiteral("/books/%1.chd").arg(y);
        QStringList list;
        CBbSumGenerator(fake, Context()).Run(Block(c.body), &list);
        EXPECT_EQ(fake.opened, c.opened) << c.body.toStdString();
        EXPECT_EQ(sink.Last(), c.message) << c.body.toStdString();
    }

    // Defaults: the open year file, report and sub-number; "." is the whole
    // sub-number, "#XH" (in any case) its last level; a range of numbers is
    // one query per pattern, the rows going out report by report.
    CRecordingSink sink;
    FakeSources fake;
    fake.files << QStringLiteral("/books/2026.chd");
    fake.rows = {{2, QStringLiteral("1")}, {7, QStringLiteral("3\\12")}};
    QStringList list;
    EXPECT_TRUE(CBbSumGenerator(fake, Context()).Run(Block(QStringLiteral("母表号 2:10 子表号 .;#xh;%")), &list));
    ASSERT_EQ(fake.queries.size(), 3);
    EXPECT_EQ(fake.queries[0].from, 2);
    EXPECT_EQ(fake.queries[0].to, 10);
    EXPECT_EQ(fake.queries[0].pattern, QStringLiteral("3\\12"));
    EXPECT_EQ(fake.queries[1].pattern, QStringLiteral("12"));
    EXPECT_EQ(list, QStringList({QStringLiteral("/books/2026.chd/2/1"), QStringLiteral("/books/2026.chd/7/3/12")}));

    fake.queries.clear();
    list.clear();
    CBbSumGenerator(fake, Context()).Run(Block(QString()), &list);
    ASSERT_EQ(fake.queries.size(), 1);
    EXPECT_EQ(fake.queries[0].from, 5);
    EXPECT_EQ(fake.queries[0].pattern, QStringLiteral("3\\12"));

    fake.queries.clear();
    CBbSumGenerator(fake, Context()).Run(Block(QStringLiteral("母表号 1:2147483647 子表号 %")), &list);
    ASSERT_EQ(fake.queries.size(), 1);
    EXPECT_EQ(fake.queries[0].to, 2147483647);
}

class BbSumDiskTest : public ReportDbTest
{
};

TEST_F(BbSumDiskTest, FindsYearFilesInAnyCaseAndListsMatchingSubTables)
{
    // A second year file in a folder written in another case, with an
    // upper-case extension, and a link back up that the walk must not follow.
    const QString books = dir.file(QStringLiteral("Books/Branch"));
    ASSERT_TRUE(QDir().mkpath(books));
    {
        CDaoDatabase other;
        other.Create(books + QStringLiteral("/2025.CHD"));
        TestYearFile::CreateFrameworkTables(&other);
        ReportTables::CreateReportTables(&other);
        WriteReport(&other, 5, {{QStringLiteral("1"), {}}, {QStringLiteral("2"), {}}});
    }
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("Books")), books + QStringLiteral("/up")));
    WriteReport(&db, 5, {{QStringLiteral("1"), {}}, {QStringLiteral("1\\4"), {}}, {QStringLiteral("2"), {}}});
    WriteReport(&db, 6, {{QStringLiteral("1"), {}}});

    CRecordingSink sink;
    CBbSumDiskSources sources(&db, path);
    BbSumContext context;
    context.yearFile = path;
    context.ext = QStringLiteral("chd");
    context.nNo = 5;
    context.sSubNo = QStringLiteral("1");
    CBbSumGenerator generator(sources, context);
    EXPECT_EQ(generator.ExpandFolderList(QStringLiteral("books")).size(), 2);

    QStringList list;
    EXPECT_TRUE(generator.Run(Block(QStringLiteral("账套位置 books; . 年度 2025:2026 母表号 5:6 子表号 %")), &list));
    const QString other = books + QStringLiteral("/2025.CHD");
    EXPECT_EQ(list, QStringList({other + QStringLiteral("/5/1"), other + QStringLiteral("/5/2"),
                                 path + QStringLiteral("/5/1"), path + QStringLiteral("/5/1/4"),
                                 path + QStringLiteral("/5/2"), path + QStringLiteral("/6/1")}));
    EXPECT_TRUE(sink.Texts().isEmpty());

    list.clear();
    EXPECT_TRUE(generator.Run(Block(QStringLiteral("子表号 .")), &list));
    EXPECT_EQ(list, QStringList({path + QStringLiteral("/5/1")}));
}

namespace {

// An open sub-table 9 of report 5 (1 row, 4 columns) in the year file:
// column 2 has a text format, column 3 holds text.
class BbSumFormTest : public ReportDbTest
{
protected:
    void SetUp() override
    {
        ReportDbTest::SetUp();
        doc.EditSheet() = BlankSheet(1, 4);
        doc.EditSheet().sNa = QStringLiteral("汇总表");
        doc.EditSheet().arNumFormat[2] = {-1, 0};
        doc.EditSheet().arText[0] += kSep + QStringLiteral("99");
        doc.EditSheet().arText[2] += kSep + QStringLiteral("7");
        doc.EditSheet().arText[3] += kSep + QStringLiteral("合计");
        doc.SetDatabase(&db);
        doc.SetNumber(5);
        doc.SetSubNumber(QStringLiteral("9"));
        doc.SetSubTable(true);
        WriteReport(&db, 5,
                    {{QStringLiteral("1"), {QStringLiteral("12.345"), QStringLiteral("1"), QStringLiteral("5")}},
                     {QStringLiteral("2"), {QStringLiteral("0.005"), QStringLiteral("-1"), QStringLiteral("5")}}});
    }
    QString Source(const QString& sub) const { return path + QStringLiteral("/5/") + sub; }

    CRecordingSink sink;
    CKvarDoc doc;
};

} // namespace

TEST_F(BbSumFormTest, AddsEverySourceIntoTheTarget)
{
    CBbSumForm form(doc);
    EXPECT_EQ(form.TargetName(), QStringLiteral("汇总表\\9"));
    form.editText = Block(QStringLiteral("子表号 1;2"));
    form.Generate();
    EXPECT_EQ(form.Mode(), CBbSumForm::SourceMode);
    EXPECT_EQ(form.editText, Source(QStringLiteral("1")) + QStringLiteral("\r\n") + Source(QStringLiteral("2"))
                                 + QStringLiteral("\r\n"));
    ASSERT_TRUE(form.Consolidate());
    // 12.345 rounds to 12.35, then 12.36; 1 - 1 is the empty text; the
    // text-format cell and the text cell keep their texts.
    EXPECT_EQ(form.TargetValues(),
              QStringList({QStringLiteral("12.36"), QString(), QStringLiteral("7"), QStringLiteral("合计")}));

    // The result as one undo record of cell texts, edit state 3.
    ASSERT_TRUE(ApplySumResult(doc, form.TargetValues()));
    EXPECT_EQ(doc.EditState(), 3);
    ASSERT_EQ(doc.History().UndoList().size(), 1);
    const CKvarUndoEntry undo = doc.History().UndoList().last();
    EXPECT_EQ(undo.nKind, KvarUndoTexts);
    EXPECT_EQ(ReportCellText::GetPlainPart(doc.Sheet().arText[0], 3), QStringLiteral("12.36"));
    EXPECT_TRUE(doc.IsModified());
    doc.EditSheet().ApplyTextDiff(undo.sText, undo.nColumn, undo.nRow);
    EXPECT_EQ(ReportCellText::GetPlainPart(doc.Sheet().arText[0], 3), QStringLiteral("99"));
    EXPECT_EQ(ReportCellText::GetPlainPart(doc.Sheet().arText[1], 3), QString());
    EXPECT_FALSE(ApplySumResult(doc, QStringList(3))); // the wrong count changes nothing
}

// The same figures as a sub-table of the year file, a sub-table file and a
// report file (there in the mother texts, with their separators, a format
// code and a formula beside them): each source adds the same.
TEST_F(BbSumFormTest, EveryKindOfSourceAddsItsFiguresAlike)
{
    CKvarReportData::Install(); // the reader of report files the module installs
    CKvarData bsj;
    bsj.nRowNum = 1;
    bsj.nColNum = 4;
    bsj.arText = {QStringLiteral("12.345"), QStringLiteral("1"), QStringLiteral("5"), QString()};
    const QString bsjPath = dir.file(QStringLiteral("分部/1.BSJ"));
    QDir().mkpath(dir.file(QStringLiteral("分部")));
    ASSERT_TRUE(bsj.WriteFile(bsjPath));
    CKvarData jvq = BlankSheet(1, 4);
    jvq.sCopyRight = CKvarData::Magic();
    jvq.arText = {Cell({QStringLiteral("12.345"), QString(), QString()}), Cell({kEscG + QStringLiteral("1")}),
                  Cell({QStringLiteral("5"), QStringLiteral("#x"), QString()}), QString()};
    const QString jvqPath = dir.file(QStringLiteral("分部.JVQ"));
    ASSERT_TRUE(jvq.WriteFile(jvqPath));
    for (const QString& source : {Source(QStringLiteral("1")), bsjPath, jvqPath}) {
        SCOPED_TRACE(source.toStdString());
        CBbSumForm form(doc);
        form.SwitchMode(CBbSumForm::SourceMode);
        form.editText = source;
        ASSERT_TRUE(form.Consolidate());
        EXPECT_TRUE(sink.Texts().isEmpty()) << qPrintable(sink.Last());
        EXPECT_EQ(form.TargetValues(), QStringList({QStringLiteral("12.35"), QStringLiteral("1"), QStringLiteral("7"),
                                                    QStringLiteral("合计")}));
    }
}

TEST_F(BbSumFormTest, SettingsStopsAndRunsAgain)
{
    CBbSumForm form(doc);
    form.settings.nScale = 2; // 一百倍
    form.settings.bClearTarget = false;
    form.SwitchMode(CBbSumForm::SourceMode);
    form.editText = Source(QStringLiteral("1")) + QStringLiteral("\r\n") + path + QStringLiteral("/5/404\r\n");
    sink.QueueAnswer(MsgAnswer::No); // the missing one stops the run
    EXPECT_FALSE(form.Consolidate());
    EXPECT_EQ(sink.Last(), path + QStringLiteral("/5/404\n无法打开此报表！继续吗？"));
    sink.QueueAnswer(MsgAnswer::Yes); // skipped this time
    ASSERT_TRUE(form.Consolidate());
    // 99 + 12.345 / 100 once, not twice.
    EXPECT_EQ(form.TargetValues().first(), QStringLiteral("99.12"));
    EXPECT_EQ(form.TargetValues().at(1), QStringLiteral("0.01"));
    // The run stored the changed settings with the program.
    EXPECT_TRUE(doc.Sheet().sSumProgram.startsWith(QStringLiteral("220") + kEsc));
    EXPECT_EQ(doc.ChangeCounts()[8], 1);

    // A source of another size asks; No skips it.
    WriteReport(&db, 7, {{QStringLiteral("1"), {QStringLiteral("1"), QStringLiteral("1")}}}, 2);
    form.editText = path + QStringLiteral("/7/1");
    sink.QueueAnswer(MsgAnswer::No);
    ASSERT_TRUE(form.Consolidate());
    EXPECT_TRUE(sink.Last().contains(QStringLiteral("本报表和目标报表的行、栏不相等，\n\t本报表参与汇总吗？")));
    EXPECT_EQ(form.TargetValues().first(), QStringLiteral("99"));

    form.editText.clear();
    EXPECT_FALSE(form.Consolidate());
    EXPECT_EQ(sink.Last(), QStringLiteral("无可汇总的报表！"));
}

TEST_F(BbSumFormTest, ProgramStoredOnlyWhenChanged)
{
    const QString def = BbSumProgram::DefaultProgram(QStringLiteral("chd"));
    {
        // The default program shown, left alone: nothing stored, nothing asked.
        CBbSumForm form(doc);
        EXPECT_EQ(form.editText, def);
        form.Cancel();
        EXPECT_TRUE(sink.Texts().isEmpty());
        EXPECT_FALSE(doc.IsModified());
    }
    {
        // Changed and cancelled: asked; No keeps the program as it was.
        CBbSumForm form(doc);
        form.editText = Block(QStringLiteral("子表号 %"));
        sink.QueueAnswer(MsgAnswer::No);
        form.Cancel();
        EXPECT_EQ(sink.Last(), QStringLiteral("汇总程序被改变，认可吗？"));
        EXPECT_TRUE(doc.Sheet().sSumProgram.isEmpty());
        EXPECT_FALSE(doc.IsModified());
        // Yes keeps it with the report and marks the document.
        sink.QueueAnswer(MsgAnswer::Yes);
        form.Cancel();
        EXPECT_EQ(doc.Sheet().sSumProgram, Block(QStringLiteral("子表号 %")).trimmed());
        EXPECT_TRUE(doc.IsModified());
    }
    {
        // A stored prefix opens as its settings and survives an unchanged store.
        doc.EditSheet().sSumProgram = QStringLiteral("120") + kEsc + QStringLiteral("开始 结束");
        doc.ClearChangeCounters();
        CBbSumForm form(doc);
        EXPECT_EQ(form.settings.nScale, 1);
        EXPECT_FALSE(form.settings.bClearTarget);
        EXPECT_EQ(form.editText, QStringLiteral("开始 结束"));
        form.StoreProgram(false);
        EXPECT_EQ(doc.Sheet().sSumProgram, QStringLiteral("120") + kEsc + QStringLiteral("开始 结束"));
        // Back to the default settings and program: stored empty.
        form.settings = BbSumProgram::Settings();
        form.editText = def + QStringLiteral("\r\n");
        form.StoreProgram(false);
        EXPECT_TRUE(doc.Sheet().sSumProgram.isEmpty());
    }
}

TEST_F(BbSumFormTest, TargetsOfTheYearFileAndOfFiles)
{
    doc.SetSubNumber(QString());
    {
        CBbSumForm form(doc);
        form.SwitchMode(CBbSumForm::SourceMode);
        form.editText = Source(QStringLiteral("1"));
        EXPECT_FALSE(form.Consolidate());
        EXPECT_EQ(sink.Last(), QStringLiteral("目标表号有误！"));
    }
    // A report kept in files: its loaded sub-table is the target.
    doc.SetDatabaseFormat(false);
    doc.SetNumber(-1);
    doc.SetFilePath(dir.file(QStringLiteral("r.JVQ")));
    doc.SetSubFilePath(dir.file(QStringLiteral("r/1.BSJ")));
    CBbSumForm form(doc);
    EXPECT_EQ(form.TargetName(), doc.SubFilePath());
    form.SwitchMode(CBbSumForm::SourceMode);
    form.editText = Source(QStringLiteral("1"));
    ASSERT_TRUE(form.Consolidate());
    EXPECT_EQ(form.TargetValues().first(), QStringLiteral("12.35"));
}

namespace {

QStringList Texts(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

} // namespace

TEST(BbSumTarget, AddsFileSourcesOverTheCellsBothHave)
{
    // This target has three columns, the source two: the formats are indexed
    // in the target's own layout.
    const QList<QPair<int, int>> formats = {{2, 2}, {2, 2}, {2, 2}, {2, 2}, {-1, 0}, {2, 2}};
    CReportSource other;
    other.SetData(QStringLiteral("o"), 3, 2, Texts({"100", "200", "abc", "400", "9", "9"}));
    CBbSumTarget target;
    target.Reset(2, 3, Texts({"1", "名称", "3", "10", "20", "30"}), formats, 2, 2);
    target.Add(other);
    EXPECT_EQ(target.Values(), Texts({"2", "名称", "3", "10", "20", "30"}));

    target.Reset(2, 3, Texts({"1", "2", "3", "10", "20", "30"}), formats, 0, 1);
    target.Add(other);
    // Row 1: "abc" is text, column 1 of row 1 is a text-format cell.
    EXPECT_EQ(target.Values(), Texts({"101", "202", "3", "10", "20", "30"}));

    // A source that was never loaded changes nothing.
    target.Add(CReportSource());
    EXPECT_EQ(target.Values(), Texts({"101", "202", "3", "10", "20", "30"}));
}

TEST_F(ReportDbTest, SumTargetReadsStoredValuesAsTheSheetLoadsThem)
{
    // Report 5: 2 rows of 3 columns; its sub-table 1 holds values as typed,
    // with blanks, a thousands comma, a character the sheet cleans, a value
    // outside the counts and two rows for one cell (the later counts).
    CKvarData sheet = BlankSheet(2, 3);
    ASSERT_TRUE(sheet.SaveAllToDatabase(5, QString(), false, &db));
    sheet.SaveCatalogRow(5, QStringLiteral("1"), &db);
    const struct
    {
        int nx, ny;
        const char* value;
    } rows[] = {{1, 1, "12.345"}, {2, 1, "-0.50  "}, {3, 1, "1,000"}, {1, 2, "7\x01"}, {2, 2, "1"},
                {2, 2, "5"},      {4, 1, "1000"},    {1, 3, "1000"}};
    for (const auto& r : rows)
        db.Execute(QStringLiteral("INSERT INTO bbInfo6 (nNo, sSubNo, nx, ny, sValue) VALUES (5, '1', ?, ?, ?)"),
                   {r.nx, r.ny, QString::fromUtf8(r.value)});
    // What the cell texts as loaded by the sheet give.
    CKvarData loaded;
    ASSERT_TRUE(loaded.LoadByReference(QStringLiteral("5/1"), &db));
    const QList<QPair<int, int>> formats(6, {2, 2});
    const QStringList start = Texts({"0.004", "", "5", "1", "1", "x"});
    for (const int scale : {0, 1}) {
        CReportSource source;
        source.SetData(QStringLiteral("5/1"), 2, 3, loaded.arText);
        CBbSumTarget expected, target;
        expected.Reset(2, 3, start, formats, scale, 2);
        expected.Add(source);
        target.Reset(2, 3, start, formats, scale, 2);
        target.AddStored(&db, 5, QStringLiteral("1"), 2, 3);
        EXPECT_EQ(target.Values(), expected.Values());
    }
    // 0.004 + 12.345 is 12.35; "-0.50  " trimmed; "1,000" is text; 7
    // cleaned; of 1 and 5 the later, 5; x is no number.
    CBbSumTarget target;
    target.Reset(2, 3, start, formats, 0, 2);
    target.AddStored(&db, 5, QStringLiteral("1"), 2, 3);
    EXPECT_EQ(target.Values(), Texts({"12.35", "-0.5", "5", "8", "6", "x"}));
}
