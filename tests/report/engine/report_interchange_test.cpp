/*
 * Checks the text exchange of reports between year files: a description section that names the
 * reports, and a GBK text file per report with one tab-separated line per cell. The fixture keeps
 * a source database, a target database and a folder between them; reports go out by Export and
 * come back by Import, while other tests write the text files by hand. Import is judged by the
 * rows it leaves in the target, its error text and the counts behind the closing summary. A line
 * that does not fit is skipped and counted, whereas an overlong line or an unreadable file fails
 * the import and leaves no rows in the tables looked at.
 */
#include "core/db/kv_dbset.h"
#include "core/text/gbk.h"
#include "report/engine/bb_catalog_entry.h"
#include "report/engine/bb_data_type.h"
#include "report/engine/report_interchange.h"
#include "report_fixture.h"

#include <QDir>
#include <QFile>

namespace {

// The field list that ends the section, as DescriptionText writes it and Import reads it. The
// first number after a name is the field's position in a data line, from 0: year, period, row,
// column, type, value.
const QString kFields = QStringLiteral("字段数=6\n字段=会计年度,0,2\n字段=会计期间,1,2\n字段=行号,2,2\n字段=列号,3,2\n"
                                       "字段=类型,4,2\n字段=值,5,2\n");

// Joins the rows of a query into one comma-separated string. The inner query must name its single
// column r, and its ORDER BY settles the order of the text. Without rows group_concat gives NULL,
// which the tests compare as an empty string.
QString Rows(CDaoDatabase* db, const QString& sql)
{
    return DaoSelectString(db, QStringLiteral("SELECT group_concat(r, ',') FROM (%1)").arg(sql));
}

} // namespace

// The source is db of the base class; target is a second year file with the same tables and no
// reports. Imported rows thus cannot be confused with those that MakeReports saved.
class ReportInterchangeTest : public ReportDbTest
{
protected:
    void SetUp() override
    {
        ReportDbTest::SetUp();
        folder = dir.file(QStringLiteral("out"));
        QDir().mkpath(folder);
        target.Create(dir.file(QStringLiteral("new.chd")));
        TestYearFile::CreateFrameworkTables(&target);
        ReportTables::CreateReportTables(&target);
    }
    // Report 3 with monthly sub-tables 1 and 2 of 2 x 2 cells; report 7
    // without sub-tables.
    void MakeReports(const QString& name3 = QStringLiteral("资产表"))
    {
        CKvarData d = BlankSheet(2, 2);
        d.sNa = d.sTitle = name3;
        d.arText[0] = Cell({kEscG + QStringLiteral("项目"), QString(), QString()});
        // Cells are numbered row by row, so 3 is row 2, column 2. This cell and cell 0, which has
        // a text of its own, are the two that the export writes with type 2; the others get type
        // 1.
        d.arNumFormat[3] = {-1, 0};
        QString error;
        ASSERT_TRUE(d.SaveAllToDatabase(3, QString(), false, &db, &error)) << error.toStdString();
        for (const QString& month : {QStringLiteral("1"), QStringLiteral("2")}) {
            CKvarData sub = d;
            sub.sTitle = QStringLiteral("月");
            // Starts at 1 so that cell 0 keeps the report's own text. The fourth part is the
            // sub-table's value: month 1 puts 10 into cells 1 and 3, month 2 puts 20 there, and
            // cell 2 stays empty.
            for (int i = 1; i < 4; ++i)
                sub.arText[i] = Cell({QString(), QString(), QString(), i == 2 ? QString() : month + QStringLiteral("0")});
            ASSERT_TRUE(sub.SaveAllToDatabase(3, month, false, &db, &error)) << error.toStdString();
        }
        CKvarData other = BlankSheet(2, 2);
        other.sNa = other.sTitle = QStringLiteral("空表");
        ASSERT_TRUE(other.SaveAllToDatabase(7, QString(), false, &db, &error)) << error.toStdString();
    }
    // Reads without text mode, so that the line ends arrive as written and can be counted. A file
    // that is missing fails the expectation, which is how an empty file is told from none.
    QString ReadText(const QString& name)
    {
        QFile f(QDir(folder).filePath(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return Gbk::Decode(f.readAll());
    }
    // Writes GBK bytes with the line ends just as given. A character such as 中 takes two bytes
    // there, which the test of cut values depends on.
    void WriteText(const QString& name, const QString& text)
    {
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Gbk::Encode(text));
    }
    // Puts another section in front, so Import has to find the report section inside a longer
    // text. The year is fixed at 2026, and the counts go to the member for the test to read
    // afterwards. Without an error argument the message ends in a local string and is lost.
    bool Import(const QString& section, QString* error = nullptr)
    {
        QString e;
        return ReportInterchange::Import(&target, 2026, QStringLiteral("[帐套]\n名称=x\n") + section, folder,
                                         error ? error : &e, &counts);
    }
    // Lists the stored values of a report as period:row:column=value, in that order, so one string
    // shows both what was imported and what was left out.
    QString ValuesOf(int nNo)
    {
        return Rows(&target, QStringLiteral("SELECT sSubNo || ':' || ny || ':' || nx || '=' || sValue AS r FROM "
                                            "bbInfo6 WHERE nNo = %1 ORDER BY sSubNo, ny, nx")
                                 .arg(nNo));
    }

    QString folder;
    CDaoDatabase target;
    ReportInterchange::ImportCounts counts;
};

TEST_F(ReportInterchangeTest, ExportWritesTheSectionAndOneFilePerReport)
{
    MakeReports();
    // Reports are listed by rising number, and the number also forms the file name. Report 7 is
    // listed although it has no sub-tables.
    EXPECT_EQ(ReportInterchange::DescriptionText(&db),
              QStringLiteral("[报表]\n报表数=2\n报表名=资产表,报表3.txt\n报表名=空表,报表7.txt\n") + kFields);
    QString error;
    ASSERT_TRUE(ReportInterchange::Export(&db, 2026, folder, &error)) << error.toStdString();
    const QString three = ReadText(QStringLiteral("报表3.txt"));
    // Two months of 2 x 2 cells make 8 lines. The empty cell at row 2, column 1 has its line too,
    // with nothing after the last tab.
    EXPECT_EQ(three.count(QStringLiteral("\r\n")), 8);
    EXPECT_TRUE(three.startsWith(QStringLiteral("2026\t1\t1\t1\t2\t项目\r\n2026\t1\t1\t2\t1\t10\r\n"
                                                "2026\t1\t2\t1\t1\t\r\n2026\t1\t2\t2\t2\t10\r\n")));
    EXPECT_TRUE(three.endsWith(QStringLiteral("2026\t2\t2\t2\t2\t20\r\n")));
    // Without sub-tables there are no lines, but the file itself must exist, because ReadText
    // expects to open it.
    EXPECT_EQ(ReadText(QStringLiteral("报表7.txt")), QString());
}

TEST_F(ReportInterchangeTest, ImportReadsTheExportBackNumberedFromOne)
{
    // The comma in the name is also the separator before the file name, so the description line
    // has to be split at its last comma for the name to come back whole.
    MakeReports(QStringLiteral("资产,负债表"));
    QString error;
    ASSERT_TRUE(ReportInterchange::Export(&db, 2026, folder, &error));
    ASSERT_TRUE(Import(ReportInterchange::DescriptionText(&db), &error)) << error.toStdString();

    // Reports 3 and 7 come back as 1 and 2. The text files carry no titles for sub-tables, so 月 is
    // what the import itself gives them.
    EXPECT_EQ(Rows(&target, QStringLiteral("SELECT nNo || ':' || sSubNo || ':' || sNa AS r FROM bbInfo7 "
                                           "ORDER BY nNo, sSubNo")),
              QStringLiteral("1::资产,负债表,1:1:月,1:2:月,2::空表"));
    // Three values per month out of four lines: the empty cell is exported but gets no row on
    // import.
    EXPECT_EQ(ValuesOf(1), QStringLiteral("1:1:1=项目,1:1:2=10,1:2:2=10,2:1:1=项目,2:1:2=20,2:2:2=20"));
    EXPECT_EQ(ValuesOf(2), QString());
    // Report 1 takes its size from the data. Report 2 has no data lines and gets 10 rows and 4
    // columns, which the next check meets again as 4 entries of 400 and 10 of 70.
    EXPECT_EQ(Rows(&target, QStringLiteral("SELECT nNo || ':' || nRowNum || 'x' || nColNum || ':' || sCopyRight AS r "
                                           "FROM bbInfo ORDER BY nNo")),
              QStringLiteral("1:2x2:Kvar-> 1.0,2:10x4:Kvar-> 1.0"));
    EXPECT_EQ(Rows(&target, QStringLiteral("SELECT sFlg || ':' || count(*) || ':' || min(nValue) || ':' || "
                                           "max(nValue) AS r FROM bbInfo3 WHERE nNo = 2 GROUP BY sFlg ORDER BY sFlg")),
              QStringLiteral("0:4:400:400,1:10:70:70"));
    // The imported report loads as a sheet, with the variables a new
    // report has.
    CKvarData loaded;
    ASSERT_TRUE(loaded.LoadFromDatabase(1, QStringLiteral("2"), false, &target, &error)) << error.toStdString();
    EXPECT_EQ(loaded.sNa, QStringLiteral("资产,负债表"));
    EXPECT_EQ(ReportCellText::GetPart(loaded.arText[1], ReportCellText::ChildValue), QStringLiteral("20"));
    CFormulaVarSet fresh;
    fresh.nSoft = CBbDataType::kModuleId;
    CBbDataType::AddDefaultVariables(fresh);
    ASSERT_EQ(fresh.m_vars.GetSize(), 25);
    CFormulaVarSet stored;
    stored.nSoft = CBbDataType::kModuleId;
    // Report 2 had an empty data file, yet its variables must be stored in full as well. Both
    // numbers are set before Load, which is given nothing but the database.
    stored.nNo = 2;
    stored.Load(&target);
    EXPECT_EQ(stored.m_vars.GetSize(), 25);
    for (int i = 0; i < fresh.m_vars.GetSize(); ++i) {
        CFormulaVar var;
        ASSERT_TRUE(loaded.vars.Lookup(fresh.m_vars[i].m_sName, &var)) << fresh.m_vars[i].m_sName.toStdString();
        EXPECT_EQ(var, fresh.m_vars[i]);
    }
    EXPECT_EQ(ReportInterchange::ImportSummary(counts), QStringLiteral("报表：导入 2 个报表，6 行数据。"));
}

TEST_F(ReportInterchangeTest, LinesThatDoNotFitAreSkippedAndCounted)
{
    QString quarter; // a consolidated quarter: period 13
    // These 70 lines and the single one below with period 13 make the 71 of the summary. With one
    // line each for field count, year, row and column that gives 75 skipped.
    for (int row = 1; row <= 70; ++row)
        quarter += QStringLiteral("2026\t13\t%1\t1\t1\t%1\n").arg(row);
    // Row 999 and column 26 are the last ones accepted, 1000 and 27 the first refused. The blank
    // lines are neither imported nor counted as skipped.
    WriteText(QStringLiteral("a.txt"),
              QStringLiteral("2026\t3\t2\t1\t1\t好\n"
                             "2026\t3\t2\t1\t1\n"       // five fields
                             "2026\t13\t1\t1\t1\tp\r\n" // period 13
                             "2026\t3\t1000\t1\t1\tr\n" // row 1000
                             "2026\t3\t1\t27\t1\tc\n"   // column 27
                             "2025\t3\t1\t1\t1\ty\n"    // another year
                             "\n \n"
                             "2026\t4\t999\t26\t2\t\n" // an empty value adds nothing
                             "2026\t4\t999\t26\t2\t末\r\n")
                  + quarter);
    ASSERT_TRUE(Import(QStringLiteral("[报表]\n报表数=2\n报表名=甲,a.txt\n报表名=乙,b.txt\n") + kFields));
    EXPECT_EQ(ValuesOf(1), QStringLiteral("3:2:1=好,4:999:26=末"));
    // The size follows the largest row and column accepted, here from the one line of period 4.
    // The second report's file does not exist, so it leaves no row in this table, and the import
    // still succeeds.
    EXPECT_EQ(Rows(&target, QStringLiteral("SELECT nRowNum || 'x' || nColNum AS r FROM bbInfo")),
              QStringLiteral("999x26"));
    // The closing message says what was skipped and why.
    EXPECT_EQ(ReportInterchange::ImportSummary(counts),
              QStringLiteral("报表：导入 1 个报表，2 行数据。\n"
                             "1 个报表的数据文件不存在，未导入。\n"
                             "跳过 75 行：字段数不符 1 行，会计年度不符 1 行，会计期间不在 1 至 12 之间 71 行，"
                             "行号不在 1 至 999 之间 1 行，列号不在 1 至 26 之间 1 行。\n"
                             "1 行与前面的行是同一单元格，以后面的行为准。"));
}

TEST_F(ReportInterchangeTest, ACellListedTwiceKeepsItsLaterLine)
{
    // A corrected value appended, a period exported twice, a value taken
    // back by an empty line, and a value given after an empty one.
    const QString april = QStringLiteral("2026\t4\t1\t1\t1\t7\n2026\t4\t1\t2\t1\t8\n");
    WriteText(QStringLiteral("a.txt"), QStringLiteral("2026\t3\t1\t1\t1\t100\n"
                                                      "2026\t3\t2\t1\t1\t5\n"
                                                      "2026\t3\t2\t2\t1\t\n"
                                                      "2026\t3\t1\t1\t1\t200\n"
                                                      "2026\t3\t2\t1\t1\t\n"
                                                      "2026\t3\t2\t2\t1\t6\n")
                                           + april + april);
    ASSERT_TRUE(Import(QStringLiteral("[报表]\n报表数=1\n报表名=甲,a.txt\n") + kFields));
    EXPECT_EQ(ValuesOf(1), QStringLiteral("3:1:1=200,3:2:2=6,4:1:1=7,4:1:2=8"));
    // Three cells of period 3 and two of period 4 are listed twice. A line with an empty value
    // counts on either side: it takes back the 5 at row 2, column 1, and is itself replaced by the
    // 6 at column 2.
    EXPECT_EQ(counts.replaced, 5);
    EXPECT_TRUE(ReportInterchange::ImportSummary(counts).endsWith(
        QStringLiteral("\n5 行与前面的行是同一单元格，以后面的行为准。")));
    CKvarData sheet;
    QString error;
    ASSERT_TRUE(sheet.LoadFromDatabase(1, QStringLiteral("3"), false, &target, &error)) << error.toStdString();
    EXPECT_EQ(ReportCellText::GetPart(sheet.arText[0], ReportCellText::ChildValue), QStringLiteral("200"));
    // Each cell is stored once, so loading the sheet finds no repeated rows.
    EXPECT_EQ(sheet.m_repeatedRows, 0);
}

TEST_F(ReportInterchangeTest, ALineLongerThanAnyDataLineRefusesTheImportNamingIt)
{
    const QString head = QStringLiteral("2026\t1\t1\t1\t2\t");
    // The head is plain ASCII, so its 13 characters are 13 bytes and 4083 remain. With extra 0 the
    // line has exactly 4096 bytes without its line end and is accepted; one more is refused.
    const int room = int(ReportInterchange::kMaxLineBytes) - int(head.size());
    for (int extra : {0, 1}) {
        SCOPED_TRACE(extra);
        // Both rounds import into the same target, so the rows of the first must go before the
        // second can show that it left none.
        target.Execute(QStringLiteral("DELETE FROM bbInfo6"));
        target.Execute(QStringLiteral("DELETE FROM bbInfo7"));
        target.Execute(QStringLiteral("DELETE FROM bbInfo"));
        WriteText(QStringLiteral("a.txt"), QStringLiteral("2026\t1\t1\t2\t1\t5\r\n\r\n") + head
                                               + QString(room + extra, u'v') + QStringLiteral("\r\n"));
        QString error;
        const bool imported = Import(QStringLiteral("[报表]\n报表数=1\n报表名=甲,a.txt\n") + kFields, &error);
        if (extra == 0) {
            ASSERT_TRUE(imported) << error.toStdString();
            // A line of allowed length may still hold a value too long to store: 4083 characters
            // are cut to 250.
            EXPECT_EQ(ValuesOf(1), QStringLiteral("1:1:1=") + QString(250, u'v') + QStringLiteral(",1:1:2=5"));
            continue;
        }
        EXPECT_FALSE(imported);
        EXPECT_EQ(error, QStringLiteral("“%1”的第3行长于4096个字节，不能导入！")
                             .arg(QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("a.txt")))));
        EXPECT_EQ(DaoSelectLong(&target, QStringLiteral("SELECT count(*) FROM bbInfo6")), 0);
        EXPECT_EQ(DaoSelectLong(&target, QStringLiteral("SELECT count(*) FROM bbInfo7")), 0);
    }
}

TEST_F(ReportInterchangeTest, TheDescriptionDecidesWhatIsRead)
{
    WriteText(QStringLiteral("a.txt"), QStringLiteral("2025\t3\t1\t1\t1\t去年\n2026\t3\t1\t2\t1\t今年\n"));
    const QString reports = QStringLiteral("[报表]\n报表数=1\n报表名=甲,a.txt\n");
    struct Case
    {
        const char* name;
        QString fields;
        const char* values;
    };
    // Each variant changes one thing in the description while the data file stays the same.
    // Without the type line, or with a field count of 3, the import succeeds but stores no values.
    // With the year field under another name the year is not compared, and the line of 2025 comes
    // in as well.
    QString noType = kFields;
    noType.remove(QStringLiteral("字段=类型,4,2\n"));
    QString noYear = kFields;
    noYear.replace(QStringLiteral("字段=会计年度,0,2"), QStringLiteral("字段=年,0,2"));
    QString threeFields = kFields;
    threeFields.replace(QStringLiteral("字段数=6"), QStringLiteral("字段数=3"));
    const QList<Case> cases = {
        {"all six", kFields, "3:1:2=今年"},
        {"no type line", noType, ""},
        {"no year line", noYear, "3:1:1=去年,3:1:2=今年"},
        {"three fields", threeFields, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing the values is enough here: a report's number is its place in the description,
        // so each round writes to report 1 again.
        target.Execute(QStringLiteral("DELETE FROM bbInfo6"));
        ASSERT_TRUE(Import(reports + c.fields));
        EXPECT_EQ(ValuesOf(1), QString::fromUtf8(c.values));
    }
}

TEST_F(ReportInterchangeTest, LongValuesAreCutWithoutSplittingACharacter)
{
    const QString even = QString(300, u'a');
    // 249 bytes of b leave one byte of the 250 free, and 中 needs two in GBK. The cut therefore
    // falls before it and 249 characters remain, while the plain value above is cut at exactly
    // 250.
    const QString odd = QString(249, u'b') + QString(10, u'中');
    WriteText(QStringLiteral("a.txt"), QStringLiteral("2026\t1\t1\t1\t2\t%1\n2026\t1\t1\t2\t2\t%2\n").arg(even, odd));
    ASSERT_TRUE(Import(QStringLiteral("[报表]\n报表数=1\n报表名=甲,a.txt\n") + kFields));
    EXPECT_EQ(DaoSelectString(&target, QStringLiteral("SELECT sValue FROM bbInfo6 WHERE nx = 1")), QString(250, u'a'));
    EXPECT_EQ(DaoSelectString(&target, QStringLiteral("SELECT sValue FROM bbInfo6 WHERE nx = 2")), QString(249, u'b'));
}

TEST_F(ReportInterchangeTest, DataFilesOutsideTheFolderAreNotRead)
{
    WriteText(QStringLiteral("a.txt"), QStringLiteral("2026\t1\t1\t1\t1\t5\n"));
    QDir(folder).mkdir(QStringLiteral("sub"));
    WriteText(QStringLiteral("sub/b.txt"), QStringLiteral("2026\t1\t1\t1\t1\t5\n"));
    const QString outside = dir.file(QStringLiteral("x.txt"));
    // The file outside holds a valid line, so a value from it would show up if either path to it
    // were followed. It is closed before the import so that its bytes are on disk.
    QFile f(outside);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("2026\t1\t1\t1\t1\t5\n");
    f.close();
    // Tried in turn are a parent path written with a backslash, an absolute path, a file in a
    // subfolder, a folder and a plain name. The first four do not fail the import, and the fifth
    // keeps number 5 although nothing was stored before it.
    const QString section = QStringLiteral("[报表]\n报表数=5\n报表名=甲,..\\x.txt\n报表名=乙,%1\n报表名=丙,sub/b.txt\n"
                                           "报表名=丁,sub\n报表名=戊,a.txt\n")
                                .arg(outside)
                            + kFields;
    ASSERT_TRUE(Import(section));
    // Only the fifth report was read; the others wrote nothing at all.
    EXPECT_EQ(Rows(&target, QStringLiteral("SELECT nNo || sNa AS r FROM bbInfo ORDER BY nNo")),
              QStringLiteral("5戊"));
    EXPECT_EQ(Rows(&target, QStringLiteral("SELECT DISTINCT nNo AS r FROM bbInfo7")), QStringLiteral("5"));
}

TEST_F(ReportInterchangeTest, AFileThatCannotBeReadOrWrittenFailsTheCommand)
{
    WriteText(QStringLiteral("a.txt"), QStringLiteral("2026\t1\t1\t1\t1\t5\n"));
    // A name that exists but gives no bytes when read.
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"), QDir(folder).filePath(QStringLiteral("b.txt"))));
    QString error;
    // A file that does not exist is merely counted, as tested above, but one that exists and
    // cannot be read stops the import. The first report was readable, and still none of its rows
    // may remain.
    EXPECT_FALSE(Import(QStringLiteral("[报表]\n报表数=2\n报表名=甲,a.txt\n报表名=乙,b.txt\n") + kFields, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("b.txt"))) << error.toStdString();
    EXPECT_EQ(DaoSelectLong(&target, QStringLiteral("SELECT count(*) FROM bbInfo")), 0);
    EXPECT_EQ(DaoSelectLong(&target, QStringLiteral("SELECT count(*) FROM bbInfo6")), 0);

    MakeReports();
    // A folder under the name of report 7's file makes opening that file for writing fail.
    QDir(folder).mkdir(QStringLiteral("报表7.txt"));
    // Emptied so that the name looked for below can come only from the export.
    error.clear();
    EXPECT_FALSE(ReportInterchange::Export(&db, 2026, folder, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("报表7.txt"))) << error.toStdString();
}
