// Reports sent through a report data file and loaded back under other
// numbers, without the dialog.
#include "core/archive/kv_mdb_bak.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "fake_report_ui.h"
#include "qstring_printer.h"
#include "report/engine/report_exchange.h"
#include "../engine/report_fixture.h"
#include "report_ui_fixture.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Sends report nodes from a year file database through a data file and loads them back into the
// same database under other numbers. Export writes a fixed set of three rows, and Open hands out a
// loader on that file. A test then adds the target reports it needs, often replaces the loader's
// rows, and runs BuildLoadPlan or LoadReports. Catalogue and Values turn the resulting tables into
// short texts to compare, while the messages shown to the user are read from the sink.
class ReportExchangeTest : public ReportUiTest
{
protected:
    // Report 5 is 3x3 and report 6 is 1x30; each has one sub-table holding two values. Other
    // target reports are added by the tests that need them.
    void SetUp() override
    {
        ReportUiTest::SetUp();
        AddSized(5, QStringLiteral("资产表"), 3, 3);
        // The 40 is there to be overwritten: after Export the catalogue must show 12 instead.
        Db()->Execute(QStringLiteral("UPDATE bbInfo7 SET srptNo = '40' WHERE nNo = 5"));
        // Cells are counted from 0 along the rows, so in 3 columns cell 8 = 2*3+2 is column 3, row
        // 3.
        AddValues(5, QStringLiteral("2"), QStringLiteral("二月"), 3, {{0, QStringLiteral("1.5")}, {8, QStringLiteral("9")}});
        AddSized(6, QStringLiteral("宽表"), 1, 30);
        // Cell 24 is column 25, which exists in this 30-column sheet but not in the narrower
        // reports it is loaded into later.
        AddValues(6, QStringLiteral("1"), QStringLiteral("宽"), 30, {{1, QStringLiteral("2")}, {24, QStringLiteral("25")}});
        file = dir.file(QStringLiteral("送.bbdata"));
    }

    // Saves a report's own sheet, under the empty sub-number. A non-empty password makes loading
    // over the report prompt for it.
    void AddSized(int nNo, const QString& name, int rows, int columns, const QString& password = QString())
    {
        CKvarData sheet;
        sheet.nRowNum = rows;
        sheet.nColNum = columns;
        // The counts come first because the arrays are sized from them; only then may a cell be
        // indexed.
        sheet.FitArraysToCounts();
        sheet.sNa = sheet.sTitle = name;
        sheet.sCopyRight = CKvarData::Magic();
        sheet.sWritePsd = password;
        // The name is part 0 of the cell text, closed by the \x01 separators, and is read back
        // with GetPart(..., 0).
        sheet.arText[0] = name + QStringLiteral("\x01\x01");
        ASSERT_TRUE(sheet.SaveAllToDatabase(nNo, QString(), false, Db()));
    }
    // Saves a sub-table of three rows; the column count has to match the one the cell indexes were
    // worked out with.
    void AddValues(int nNo, const QString& sub, const QString& name, int columns, QList<QPair<int, QString>> values)
    {
        CKvarData sheet;
        sheet.nRowNum = 3;
        sheet.nColNum = columns;
        sheet.FitArraysToCounts();
        for (auto& [cell, value] : values)
            sheet.arText[cell] = value;
        sheet.sTitle = name;
        sheet.SaveSubTable(nNo, sub, true, Db());
    }
    // "sub-number=name/submission number" of a report's catalogue rows.
    QStringList Catalogue(int nNo, CDaoDatabase* db = nullptr)
    {
        QStringList out;
        // The empty sub-number sorts first, so the report's own row leads its sub-tables. Without
        // a db the year file is read.
        CDaoStatement st(db ? db : Db(),
                         QStringLiteral("SELECT sSubNo, sNa, srptNo FROM bbInfo7 WHERE nNo = ? ORDER BY sSubNo"));
        st.Bind({nNo});
        while (st.Step())
            out << st.ColumnText(0).trimmed() + u'=' + st.ColumnText(1).trimmed() + u'/' + st.ColumnText(2).trimmed();
        return out;
    }
    // "column,row=value" of a sub-table's values.
    QStringList Values(int nNo, const QString& sub, CDaoDatabase* db = nullptr)
    {
        QStringList out;
        // Sorted by row and then column, so the texts come in the order of the cell indexes.
        CDaoStatement st(db ? db : Db(), QStringLiteral("SELECT nx, ny, sValue FROM bbInfo6 WHERE nNo = ? AND "
                                                        "sSubNo = ? ORDER BY ny, nx"));
        st.Bind({nNo, sub});
        while (st.Step())
            out << QStringLiteral("%1,%2=%3").arg(st.ColumnInt(0)).arg(st.ColumnInt(1)).arg(st.ColumnText(2).trimmed());
        return out;
    }
    // Exports 5 as "12", 5\2 as "7\3" and 6\1 as "20\1".
    void Export()
    {
        // The returned indexes are asserted because the targets below are set by position in rows.
        CBbExchange out(CBbExchange::Export, Db());
        // The unit travels in the file and is the loader's unit after OpenFile.
        out.unit = QStringLiteral("东分公司");
        ASSERT_EQ(out.AddReport(5, QString()), 0);
        ASSERT_EQ(out.AddReport(5, QStringLiteral("2")), 1);
        ASSERT_EQ(out.AddReport(6, QStringLiteral("1")), 2);
        out.rows[0].target = QStringLiteral("12");
        // The sub-table is sent away from its own report: 5 goes to 12, but 5\2 goes under report
        // 7.
        out.rows[1].target = QStringLiteral("7\\3");
        out.rows[2].target = QStringLiteral("20\\1");
        ASSERT_TRUE(out.ExportTo(file));
    }
    struct Loaded
    {
        std::unique_ptr<CBbExchange> exchange;
        QStringList rows; // "target|source|name"
    };
    // The loader owns its exchange database, which lasts as long as the returned object does.
    std::unique_ptr<CBbExchange> Open()
    {
        auto in = std::make_unique<CBbExchange>(CBbExchange::Load, Db());
        EXPECT_TRUE(in->OpenFile(file));
        return in;
    }
    static QStringList RowTexts(const CBbExchange& e)
    {
        QStringList out;
        for (const CBbExchange::Row& r : e.rows)
            out << r.target + u'|' + r.source + u'|' + r.name;
        return out;
    }

    QString file;
    // Notes the name shown by each password prompt and answers from typedPasswords; with none
    // typed, the prompt is cancelled.
    CFakeReportUi ui;
};

TEST_F(ReportExchangeTest, ExportWritesTheNodesUnderTheirSubmissionNumbers)
{
    CBbExchange out(CBbExchange::Export, Db());
    // AddReport returns the row's index. A node already listed gives its existing index, and a
    // missing report gives -1 without adding a row.
    EXPECT_EQ(out.AddReport(5, QStringLiteral("2")), 0);
    EXPECT_EQ(out.AddReport(5, QStringLiteral("2")), 0); // once
    EXPECT_EQ(out.AddReport(9, QString()), -1);          // no such report
    // A sub-table's row carries the name of its report, not its own name 二月, and the target stays
    // empty until it is set.
    EXPECT_EQ(RowTexts(out), QStringList{QStringLiteral("|5\\2|资产表")});
    EXPECT_FALSE(CBbExchange(CBbExchange::Export, Db()).ExportTo(file));
    EXPECT_EQ(sink.Last(), QStringLiteral("未选择源报表！"));

    Export();
    EXPECT_EQ(sink.Last(), QStringLiteral("已成功地将报表卸出到文件：\n\t%1！").arg(file));
    // The year file takes the submission numbers over.
    EXPECT_EQ(Catalogue(5), (QStringList{QStringLiteral("=资产表/12"), QStringLiteral("2=二月/7\\3")}));
    auto in = Open();
    EXPECT_EQ(RowTexts(*in), (QStringList{QStringLiteral("12|5|资产表"), QStringLiteral("7\\3|5\\2|资产表"),
                                          QStringLiteral("20\\1|6\\1|宽表")}));
    EXPECT_EQ(in->unit, QStringLiteral("东分公司"));
    CDaoDatabase sent;
    // A second connection, to look at the exchange database while the loader still has it open.
    sent.Open(in->ExchangeDatabasePath());
    EXPECT_EQ(Values(5, QStringLiteral("2"), &sent), (QStringList{QStringLiteral("1,1=1.5"), QStringLiteral("3,3=9")}));
    CKvarData report;
    ASSERT_TRUE(report.LoadFromDatabase(5, QString(), false, &sent));
    EXPECT_EQ(report.nColNum, 3);
    EXPECT_EQ(ReportCellText::GetPart(report.arText[0], 0), QStringLiteral("资产表"));
    // Closed before the loader goes, so that the file being removed is held by nobody else.
    sent.Close();
    // Closing removes the exchange database, in a folder of the user's alone.
    const QString exchange = in->ExchangeDatabasePath();
    EXPECT_TRUE(QFileInfo::exists(exchange));
    EXPECT_EQ(QFile::permissions(QFileInfo(exchange).absolutePath())
                  & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
              QFileDevice::Permissions());
    in.reset();
    EXPECT_FALSE(QFileInfo::exists(exchange));
}

TEST_F(ReportExchangeTest, WhatAKilledExchangeLeftGoesWhenTheNextStarts)
{
    Export();
    // Stays open for the whole test, so that its exchange database counts as in use when the next
    // one starts.
    auto held = Open();
    const QString live = held->ExchangeDatabasePath();
    // An exchange database that a killed program left beside it, no
    // running program holding it.
    const QString killed = QFileInfo(live).absolutePath() + QStringLiteral("/BbDataMDB.bbdata.1f2e3d.kvtmp");
    // The database and the rollback journal SQLite keeps beside it must both go.
    for (const QString& path : {killed, killed + QStringLiteral("-journal")}) {
        QFile f(path);
        // The content is no database, so the removal cannot depend on opening it as one.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(QByteArray(4096, 'r')) == 4096);
    }
    // Opening another exchange is what triggers the removal; the held one must survive it and the
    // new one gets a path of its own.
    auto next = Open();
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_FALSE(QFileInfo::exists(killed + QStringLiteral("-journal")));
    EXPECT_TRUE(QFileInfo::exists(live));
    EXPECT_TRUE(held->IsFileOpen());
    EXPECT_NE(next->ExchangeDatabasePath(), live);
}

TEST_F(ReportExchangeTest, TargetTextsAndTheirUse)
{
    // Refused are an empty level in the middle, at the start or at the end, a leading zero, a
    // letter and a sign.
    for (const char* bad : {"7\\\\3", "\\7", "7\\", "7\\03", "7a", "-1"})
        EXPECT_FALSE(CBbExchange::IsValidTargetText(QString::fromLatin1(bad))) << bad;
    // A zero inside a number is fine, as in 10; only a leading one is refused.
    for (const char* good : {"7", "7\\3", "12\\10\\1"})
        EXPECT_TRUE(CBbExchange::IsValidTargetText(QString::fromLatin1(good))) << good;
    CBbExchange e(CBbExchange::Load, Db());
    // A report may go to any plain number, there or not, and a sub-table only below a report that
    // exists. So 5\2 may become 5\9, but neither 5\1 for a whole report nor 12 for a sub-table
    // will do.
    struct Case
    {
        const char* source;
        const char* target;
        bool usable;
    } cases[] = {
        {"5", "12", true},         {"5\\2", "5\\9", true}, {"5\\2", "7\\3", false}, // report 7 missing
        {"5", "5\\1", false},      {"5\\2", "12", false},  {"5", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(e.IsValidTarget(QString::fromLatin1(c.source), QString::fromLatin1(c.target)), c.usable)
            << c.source << " -> " << c.target;
    // Report 7 loaded by a row of the list counts as there.
    e.rows = {{QStringLiteral("7"), QStringLiteral("5"), QStringLiteral("资产表")}};
    // The same pair was refused above; the year file still has no report 7, so only the new row
    // makes the difference.
    EXPECT_TRUE(e.IsValidTarget(QStringLiteral("5\\2"), QStringLiteral("7\\3")));
}

TEST_F(ReportExchangeTest, LoadingPutsEachNodeWhereItsTargetSays)
{
    Export();
    // An older report 12 with another size and a submission number, so that leftovers of it would
    // show after the load.
    AddSized(12, QStringLiteral("旧十二"), 1, 1);
    Db()->Execute(QStringLiteral("UPDATE bbInfo7 SET srptNo = '88' WHERE nNo = 12"));
    AddSized(20, QStringLiteral("窄表"), 3, 20);
    auto in = Open();
    // Replaces the unit that came with the file; new sub-tables are named after this one.
    in->unit = QStringLiteral("西分公司");
    // 7\3 has no report 7: not loaded, and named so.
    CBbCatalogEntryArray sources, targets, preview;
    ASSERT_TRUE(in->BuildLoadPlan(&sources, &targets, &preview));
    // The plan still succeeds with a row that has nowhere to go: 12 and 20\1 remain of the three.
    EXPECT_EQ(targets.size(), 2);
    in->LoadReports();
    EXPECT_EQ(sink.Last(), QStringLiteral("数据载入完毕！\n有1行未载入：5\\2"));
    // Report 12 replaced, named as in the file, without a submission number.
    EXPECT_EQ(Catalogue(12), QStringList{QStringLiteral("=资产表/")});
    CKvarData twelve;
    ASSERT_TRUE(twelve.LoadFromDatabase(12, QString(), false, Db()));
    EXPECT_EQ(twelve.nColNum, 3);
    // A 30-column sub-table into a 20-column report: nothing wrapped.
    EXPECT_EQ(Catalogue(20), (QStringList{QStringLiteral("=窄表/"), QStringLiteral("1=西分公司/")}));
    // Cell 24 is dropped. Had its index been reused in 20 columns, the value would have landed in
    // column 5, row 2.
    EXPECT_EQ(Values(20, QStringLiteral("1")), QStringList{QStringLiteral("2,1=2")});
    EXPECT_TRUE(Catalogue(7).isEmpty());

    // With report 7 there, 7\3 is new and named after the unit; 7\3\1
    // brings its missing level 7\3\... along.
    AddSized(7, QStringLiteral("七"), 3, 3);
    // Rows are target, source, name. The last one sends a whole report to a sub-table number and
    // is left out of the plan.
    in->rows = {{QStringLiteral("7\\3"), QStringLiteral("5\\2"), QStringLiteral("资产表")},
                {QStringLiteral("7\\4\\1"), QStringLiteral("5\\2"), QStringLiteral("资产表")},
                {QStringLiteral("7\\5"), QStringLiteral("5"), QStringLiteral("资产表")}}; // mixed: skipped
    ASSERT_TRUE(in->BuildLoadPlan(&sources, &targets, &preview));
    QStringList planned;
    for (const CBbCatalogEntry& t : preview)
        planned << QStringLiteral("%1\\%2=%3/%4").arg(t.nNo).arg(t.sSubNo, t.sNa, t.srptNo);
    // The preview also holds report 7, which is already there. The level 7\4, added for 7\4\1,
    // comes last and is marked with a question mark as its submission number.
    EXPECT_EQ(planned, (QStringList{QStringLiteral("7\\=七/"), QStringLiteral("7\\3=西分公司/"),
                                    QStringLiteral("7\\4\\1=西分公司/"), QStringLiteral("7\\4=西分公司/?")}));
    in->LoadReports();
    // The question mark belongs to the preview alone and is not stored.
    EXPECT_EQ(Catalogue(7), (QStringList{QStringLiteral("=七/"), QStringLiteral("3=西分公司/"),
                                         QStringLiteral("4=西分公司/"), QStringLiteral("4\\1=西分公司/")}));
    EXPECT_EQ(Values(7, QStringLiteral("3")), (QStringList{QStringLiteral("1,1=1.5"), QStringLiteral("3,3=9")}));
    // The added level is only a catalogue row without values.
    EXPECT_TRUE(Values(7, QStringLiteral("4")).isEmpty());
}

// A report loaded under a new number takes the sub-tables loaded into it,
// also from rows listed before its own, and the missing levels above them.
TEST_F(ReportExchangeTest, AReportLoadedInTheSameLoadTakesItsSubTables)
{
    Export();
    auto in = Open();
    // Report 13 exists nowhere yet and its row comes second, so the load cannot simply follow the
    // order of the list.
    in->rows = {{QStringLiteral("13\\1"), QStringLiteral("5\\2"), QStringLiteral("资产表")},
                {QStringLiteral("13"), QStringLiteral("5"), QStringLiteral("资产表")},
                {QStringLiteral("13\\4\\1"), QStringLiteral("6\\1"), QStringLiteral("宽表")}};
    ASSERT_TRUE(in->LoadReports());
    EXPECT_EQ(sink.Last(), QStringLiteral("数据载入完毕！"));
    EXPECT_EQ(Catalogue(13), (QStringList{QStringLiteral("=资产表/"), QStringLiteral("1=东分公司/"),
                                          QStringLiteral("4=东分公司/"), QStringLiteral("4\\1=东分公司/")}));
    EXPECT_EQ(Values(13, QStringLiteral("1")), (QStringList{QStringLiteral("1,1=1.5"), QStringLiteral("3,3=9")}));
    // Report 13 takes its 3 columns from report 5, so of the values from 6\1 the one in column 25
    // is dropped.
    EXPECT_EQ(Values(13, QStringLiteral("4\\1")), QStringList{QStringLiteral("2,1=2")});
}

// The password belongs to the report, so the rows for 12 and 12\1 share one prompt, and one cancel
// skips both.
TEST_F(ReportExchangeTest, AProtectedTargetAsksOnceAndCancelSkipsIt)
{
    Export();
    AddSized(12, QStringLiteral("密表"), 1, 1, QStringLiteral("pw"));
    AddValues(12, QStringLiteral("1"), QStringLiteral("月"), 1, {{0, QStringLiteral("旧")}});
    auto in = Open();
    in->rows = {{QStringLiteral("12"), QStringLiteral("5"), QStringLiteral("资产表")},
                {QStringLiteral("12\\1"), QStringLiteral("5\\2"), QStringLiteral("资产表")}};
    // The whole database as text, to show that a cancelled load changes nothing at all.
    const QString before = DatabaseText(Db());
    in->LoadReports(); // cancelled
    EXPECT_EQ(ui.passwordNames, QStringList{QStringLiteral("密表")});
    EXPECT_EQ(DatabaseText(Db()), before);
    ui.typedPasswords = {QStringLiteral("pw")};
    in->LoadReports();
    // Two prompts in all, one for each load: the answer is not carried over to the next load.
    EXPECT_EQ(ui.passwordNames.size(), 2);
    // A sub-table that was already there keeps its name 月; only new ones are named after the unit.
    EXPECT_EQ(Catalogue(12), (QStringList{QStringLiteral("=资产表/"), QStringLiteral("1=月/")}));
}

TEST_F(ReportExchangeTest, AFailedTargetStopsTheLoadAndLeavesItAsItWas)
{
    Export();
    AddSized(20, QStringLiteral("窄表"), 3, 20);
    AddValues(20, QStringLiteral("1"), QStringLiteral("旧"), 20, {{0, QStringLiteral("7")}});
    auto in = Open();
    // The good target comes first, so that something is already loaded when the second one fails.
    in->rows = {{QStringLiteral("13"), QStringLiteral("5"), QStringLiteral("资产表")},
                {QStringLiteral("20\\1"), QStringLiteral("6\\1"), QStringLiteral("宽表")}};
    // Fails only the inserting of values for report 20, so report 13 and the catalogue rows are
    // not affected by it.
    Db()->Execute(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON bbInfo6 WHEN NEW.nNo = 20 "
                                 "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    EXPECT_FALSE(in->LoadReports());
    EXPECT_TRUE(sink.Last().contains(QStringLiteral("已载入的报表：13"))) << qPrintable(sink.Last());
    // Targets are stored one by one: 13 stays although a later target failed, while 20\1 keeps its
    // old name and value.
    EXPECT_EQ(Catalogue(13), QStringList{QStringLiteral("=资产表/")});
    EXPECT_EQ(Catalogue(20), (QStringList{QStringLiteral("=窄表/"), QStringLiteral("1=旧/")}));
    EXPECT_EQ(Values(20, QStringLiteral("1")), QStringList{QStringLiteral("1,1=7")});
}

TEST_F(ReportExchangeTest, AnArchiveNamingAnUnknownColumnIsRefused)
{
    {
        CDaoDatabase odd;
        odd.Create(dir.file(QStringLiteral("odd.chd")));
        // Starts from the regular tables, so that the added column is the only thing out of the
        // ordinary.
        app.CreateYearFileTables(&odd);
        odd.Execute(QStringLiteral("ALTER TABLE bbInfo7 ADD COLUMN sEvil TEXT"));
        odd.Execute(QStringLiteral("INSERT INTO bbInfo7 (nNo, sSubNo, sNa, srptNo, sEvil) VALUES (5, '', 'x', '1', 'y')"));
        // Archived directly rather than through CBbExchange, so that the extra column reaches the
        // file.
        ASSERT_TRUE(CKvMDBBak(&odd).SaveArchive(file));
    }
    const QString before = DatabaseText(Db());
    CBbExchange in(CBbExchange::Load, Db());
    // A refused file leaves the loader as if nothing had been opened: no rows, no exchange
    // database, and the year file unchanged.
    EXPECT_FALSE(in.OpenFile(file));
    EXPECT_FALSE(in.IsFileOpen());
    EXPECT_TRUE(in.rows.isEmpty());
    EXPECT_TRUE(in.ExchangeDatabasePath().isEmpty());
    EXPECT_EQ(DatabaseText(Db()), before);
}

} // namespace

TEST_F(ReportExchangeTest, ValuesTravelAsTheSheetReadsThem)
{
    // Values as another program may have stored them: trailing blanks, a
    // tab the sheet cleans, a blank value, one outside the report's three
    // columns, two rows for one cell.
    const struct
    {
        int nx, ny;
        const char* value;
    } rows[] = {{2, 1, "12.5  "}, {3, 1, "a\tb"}, {1, 2, "   "}, {4, 1, "4"}, {2, 2, "1"}, {2, 2, "5"}};
    // Inserted by SQL to get past the sheet's own saving, and added to the values 1.5 and 9 from
    // SetUp.
    for (const auto& r : rows)
        Db()->Execute(QStringLiteral("INSERT INTO bbInfo6 (nNo, sSubNo, nx, ny, sValue) VALUES (5, '2', ?, ?, ?)"),
                      {r.nx, r.ny, QString::fromUtf8(r.value)});
    CKvarData sent;
    // Read before the export as the yardstick for the sheet read back at the end.
    ASSERT_TRUE(sent.LoadFromDatabase(5, QStringLiteral("2"), true, Db()));
    Export();
    AddSized(7, QStringLiteral("七"), 3, 3);
    auto in = Open();
    in->rows = {{QStringLiteral("7\\3"), QStringLiteral("5\\2"), QStringLiteral("资产表")}};
    // Loaded on its own (the values in one statement per sub-table) and
    // inside a transaction of the caller's (row for row): the same rows.
    for (const bool inTransaction : {false, true}) {
        {
            // Made only in the second round. It has to be committed before the block ends, so that
            // the checks below read stored rows.
            std::unique_ptr<CDaoTransaction> outer;
            if (inTransaction)
                outer = std::make_unique<CDaoTransaction>(Db());
            ASSERT_TRUE(in->LoadReports());
            if (outer)
                outer->Commit();
        }
        // The rowid settles the order of the two rows for column 2, row 2. The texts are not
        // trimmed here, so a trailing blank would show.
        CDaoStatement st(Db(),
                         QStringLiteral("SELECT nx, ny, sValue FROM bbInfo6 WHERE nNo = 7 ORDER BY ny, nx, rowid"));
        QStringList stored;
        while (st.Step())
            stored << QStringLiteral("%1,%2=%3").arg(st.ColumnInt(0)).arg(st.ColumnInt(1)).arg(st.ColumnText(2));
        // The blank value and the one in column 4 are gone, 12.5 has lost its blanks and the tab
        // is a space, while both rows for 2,2 stay in order. The second round replaces the first
        // one's rows instead of adding to them.
        EXPECT_EQ(stored, (QStringList{QStringLiteral("1,1=1.5"), QStringLiteral("2,1=12.5"),
                                       QStringLiteral("3,1=a b"), QStringLiteral("2,2=1"), QStringLiteral("2,2=5"),
                                       QStringLiteral("3,3=9")}))
            << inTransaction;
        // Read back, the report holds what the sheet read from the source.
        CKvarData loaded;
        ASSERT_TRUE(loaded.LoadFromDatabase(7, QStringLiteral("3"), true, Db()));
        // Keeping the order of the doubled cell matters here: both sheets must settle on the same
        // one of 1 and 5.
        EXPECT_EQ(loaded.arText, sent.arText);
    }
}
