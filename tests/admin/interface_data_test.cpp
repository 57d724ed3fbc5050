/*
 * Exercises the exchange of account data through a folder that holds "Format.int" and the modules'
 * own text files. The first test covers the section and value lookup that reads such a text; the
 * others export from the fixture's year file or import into it. An import checks the format text,
 * asks the user, fills a separate work file through the modules and then copies that into the year
 * file, and the tests stop it at each of these stages. After a refusal or a failure they expect
 * the old rows, an open session and no new login. Two of them export first and import the same
 * folder again.
 */
#include "admin_fixture.h"
#include "core/text/ini_text.h"
#include "admin/interface_data.h"
#include "admin/system_commands.h"
#include "core/db/dao_backup.h"
#include "core/text/gbk.h"

#include <QCryptographicHash>
#include <QFileInfo>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

// Gives an empty array when the file cannot be read, so a digest taken of a readable file never
// equals it.
QByteArray Digest(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                       : QByteArray();
}

// A "Format.int" of 2005 whose period n has flag flags[n - 1].
QString FormatText(const QString& unit, int year, const QList<int>& flags, const QString& eol = QStringLiteral("\n"))
{
    QStringList lines = {QStringLiteral("[帐套]"),
                         QStringLiteral("帐套名称=") + unit,
                         QStringLiteral("单位名称=") + unit,
                         QStringLiteral("启用会计期=%10126").arg(year - 1),
                         QStringLiteral("会计年度=%1").arg(year),
                         QStringLiteral("软件名称=别的软件"),
                         QStringLiteral("软件版本=9.1"),
                         QStringLiteral("帐套号=0001"),
                         QStringLiteral("[会计月历]"),
                         QStringLiteral("期间数=12")};
    for (int n = 1; n <= 12; ++n) {
        const QString mm = QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        // Start and end of a period share this date, so period 7 of 2005 is 20050707 on both
        // sides. Day n exists in month n for all twelve, and no two periods share a date, so a
        // mixed-up period shows.
        const QString date = QString::number(year) + mm + mm; // day n of month n
        // The first arg() fills the period number, the pair fills both dates and the last one the
        // flag. A list shorter than twelve gives flag 0 for the rest.
        lines << QStringLiteral("期间=%1,%2,%3,%4").arg(n).arg(date, date).arg(flags.value(n - 1));
    }
    return lines.join(eol) + eol + QStringLiteral("[存货]") + eol + QStringLiteral("文件=存货.txt") + eol;
}

} // namespace

TEST(IniText, SectionsAndValues)
{
    const QString text = QStringLiteral("[帐套]\n单位名称 = 东 风 厂\n会计年度=2005\n[会计月历]\n期间数=12\n"
                                        "期间=1,a\n期间=2,b\n会计期间=x\n[报表]\n");
    // The text of a section starts with the line break after its header and stops before the next
    // header.
    const QString cal = GetIniSection(text, QStringLiteral("会计月历"));
    EXPECT_EQ(cal, QStringLiteral("\n期间数=12\n期间=1,a\n期间=2,b\n会计期间=x\n"));
    // A section that is present but has no lines still gives its line break, while an unknown one
    // gives empty text.
    EXPECT_EQ(GetIniSection(text, QStringLiteral("报表")), QStringLiteral("\n"));
    EXPECT_EQ(GetIniSection(text, QStringLiteral("无")), QString());
    // Blanks around the equals sign and inside the value are dropped here.
    EXPECT_EQ(GetIniValue(GetIniSection(text, QStringLiteral("帐套")), QStringLiteral("单位名称")),
              QStringLiteral("东风厂"));
    // The index counts the lines with the same key, from 0. The key has to match as a whole: 期间
    // must pick neither 期间数 nor 会计期间, though both contain it. An index past the last line and an
    // unknown key give empty text.
    const struct
    {
        const char* key;
        int index;
        const char* value;
    } cases[] = {
        {"期间数", 0, "12"}, {"期间", 0, "1,a"}, {"期间", 1, "2,b"}, {"期间", 2, ""}, {"会计期间", 0, "x"},
        {"年度", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(GetIniValue(cal, QString::fromUtf8(c.key), c.index), QString::fromUtf8(c.value));
    }
    // The last value runs to the end of the text.
    EXPECT_EQ(GetIniValue(QStringLiteral("a=1\nb=2"), QStringLiteral("b")), QStringLiteral("2"));
}

TEST_F(AdminTest, ExportWritesTheAccountSetAndTheModulesFiles)
{
    // The blank in the name must survive the export. With MM = 3 the periods 1 to 4 are written
    // with flag 0 and the periods 5 to 12 with flag 1.
    Db()->Execute(QStringLiteral("UPDATE SYSTAB SET NA = ?, MM = 3"), {QStringLiteral("东风 机械厂")});
    // CSN 1 supplies both the start of period 1 and the 启用会计期 line, and CSN 13 below supplies the
    // end of period 12. Dates off the month's edge show that the stored values are used.
    Db()->Execute(QStringLiteral("UPDATE SysCsTab SET CSVAL = '20050126' WHERE CS = 4 AND CSN = 1"));
    Db()->Execute(QStringLiteral("UPDATE SysCsTab SET CSVAL = '20051225' WHERE CS = 4 AND CSN = 13"));
    // Comes after the plain SQL above and before the export, the order kept by each test here that
    // changes SYSTAB and then exports.
    app.GetEnv().GetYear(true);
    AddGoods(2);
    TempDir out;
    host.folder = out.path();
    // The current directory belongs to the whole process, so choosing a folder and writing there
    // must leave it as it was.
    const QString before = QDir::currentPath();

    CSystemCommands commands(app);
    ASSERT_TRUE(commands.OnExportInterfaceData());
    // The folder browser opened at the year file's folder; the export ends
    // with a message of what it wrote.
    EXPECT_EQ(host.browsedFrom, QFileInfo(Db()->GetName()).absolutePath());
    EXPECT_EQ(sink.Texts(),
              QStringList{QStringLiteral("标准接口数据导出完毕！\n\n位置：%1\n格式文件：Format.int\n\n存货：2 行。")
                              .arg(QDir::toNativeSeparators(out.path()))});
    EXPECT_EQ(QDir::currentPath(), before);
    EXPECT_EQ(host.waitShown, 1);
    EXPECT_EQ(host.waitDepth, 0);

    QFile f(out.file(QStringLiteral("Format.int")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Checks the raw bytes, because the decoded text below would not show by itself that the file
    // is GBK.
    EXPECT_TRUE(bytes.contains(Gbk::Encode(QStringLiteral("单位名称=东风 机械厂\r\n"))));
    const QStringList lines = Gbk::Decode(bytes).split(QStringLiteral("\r\n"));
    // The empty string at the end stands for the line break after the last line, so the list also
    // proves that nothing follows it.
    const QStringList expected = {
        QStringLiteral("[帐套]"),          QStringLiteral("帐套名称=东风 机械厂"), QStringLiteral("单位名称=东风 机械厂"),
        QStringLiteral("启用会计期=20050126"), QStringLiteral("会计年度=2005"),
        QStringLiteral("软件名称=朔禾岚存货软件"), QStringLiteral("软件版本=A4.2"),
        QStringLiteral("帐套号=0001"),      QStringLiteral("[会计月历]"),
        QStringLiteral("期间数=12"),
        QStringLiteral("期间=1,20050126,20050131,0"), QStringLiteral("期间=2,20050201,20050228,0"),
        QStringLiteral("期间=3,20050301,20050331,0"), QStringLiteral("期间=4,20050401,20050430,0"),
        QStringLiteral("期间=5,20050501,20050531,1"), QStringLiteral("期间=6,20050601,20050630,1"),
        QStringLiteral("期间=7,20050701,20050731,1"), QStringLiteral("期间=8,20050801,20050831,1"),
        QStringLiteral("期间=9,20050901,20050930,1"), QStringLiteral("期间=10,20051001,20051031,1"),
        QStringLiteral("期间=11,20051101,20051130,1"), QStringLiteral("期间=12,20051201,20051225,1"),
        QStringLiteral("[存货]"),          QStringLiteral("文件=存货.txt"),     QString(),
    };
    EXPECT_EQ(lines, expected);
    QFile goodsFile(out.file(QStringLiteral("存货.txt")));
    ASSERT_TRUE(goodsFile.open(QIODevice::ReadOnly));
    // One line for each of the two rows added.
    EXPECT_EQ(goodsFile.readAll().count('\n'), 2);
}

TEST_F(AdminTest, AnExportThatCannotCreateItsFileSaysSo)
{
    // The folder does not exist, so the format file cannot be created in it.
    const QString folder = dir.file(QStringLiteral("none"));
    CInterfaceData data(app);
    EXPECT_FALSE(data.Export(folder));
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("创建 “") + QDir(folder).filePath(QStringLiteral("Format.int")) +
                                        QStringLiteral("” 失败！")});
    // The wait display has to be closed on the failing path too.
    EXPECT_EQ(host.waitDepth, 0);
}

TEST_F(AdminTest, ImportSetsTheBusinessMonthFromTheLowestOpenPeriod)
{
    // Flag 0 marks a period as open and flag 1 as closed. The month stored is the number of the
    // lowest open period less one, or 12 when none is open.
    const QList<int> allClosed(12, 1);
    QList<int> firstOpen(12, 1);
    firstOpen[0] = 0;
    QList<int> fifthOpen(12, 1);
    // The indices 4, 6 and 11 are the periods 5, 7 and 12. The lowest is 5, so month 4 is
    // expected, whatever the later ones hold.
    fifthOpen[4] = fifthOpen[6] = fifthOpen[11] = 0;
    const struct
    {
        const char* label;
        QList<int> flags;
        QString eol;
        int month;
    } cases[] = {
        {"all flags 1", allClosed, QStringLiteral("\n"), 12},
        {"period 1 open", firstOpen, QStringLiteral("\r\n"), 0},
        {"period 5 the lowest open", fifthOpen, QStringLiteral("\r\n"), 4},
    };
    // All cases run on the same year file, so each import replaces what the one before it left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        sink.Clear();
        host.logins = 0;
        // Three more rows before each import make the final count of 2 prove that the old rows
        // were replaced and not added to.
        AddGoods(3);
        TempDir in;
        // The name is written with blanks between its characters and is expected back as 东风厂, both
        // in the question and in the year file.
        in.write(QStringLiteral("Format.int"), Gbk::Encode(FormatText(QStringLiteral("东 风 厂"), 2005, c.flags, c.eol)));
        // The module's file is UTF-8, while the format file is GBK.
        in.write(QStringLiteral("存货.txt"), QStringLiteral("A1,螺丝,5\nA2,螺母,7\n").toUtf8());
        host.folder = in.path();

        CSystemCommands commands(app);
        ASSERT_TRUE(commands.OnImportInterfaceData());
        ASSERT_EQ(sink.Texts().size(), 2) << sink.Texts().join(QLatin1Char('|')).toStdString();
        // No answer is queued here, so the import goes on with the answer the sink gives by
        // itself.
        EXPECT_EQ(sink.Messages()[0].icon, MsgIcon::Question);
        EXPECT_EQ(sink.Texts()[0], QStringLiteral("单位名称：东风厂\n数据年度：2005\n原用软件：别的软件(9.1)\n\n"
                                                  "导入此数据时,将先删除当前年度数据文件中的数据,继续吗?"));
        // The closing message holds what each module read.
        EXPECT_EQ(sink.Last(), QStringLiteral("标准接口数据导入完毕！\n\n存货：导入 2 行。"));
        EXPECT_EQ(sink.Messages()[1].icon, MsgIcon::Information);
        // A finished import logs in once; the refused and failed ones below expect 0.
        EXPECT_EQ(host.logins, 1);
        EXPECT_EQ(Db()->GetName(), path);
        EXPECT_EQ(DaoSelectLong(Db(), QStringLiteral("SELECT MM FROM SYSTAB")), c.month);
        EXPECT_EQ(DaoSelectString(Db(), QStringLiteral("SELECT NA FROM SYSTAB")), QStringLiteral("东风厂"));
        // CSN 7 receives the start of period 7, and CSN 13 below the end of period 12, which the
        // format text gives as 20051212.
        EXPECT_EQ(DaoSelectString(Db(), QStringLiteral("SELECT CSVAL FROM SysCsTab WHERE CS = 4 AND CSN = 7")),
                  QStringLiteral("20050707"));
        EXPECT_EQ(DaoSelectString(Db(), QStringLiteral("SELECT CSVAL FROM SysCsTab WHERE CS = 4 AND CSN = 13")),
                  QStringLiteral("20051212"));
        // The old rows are gone, the module's file was read from the folder.
        EXPECT_EQ(GoodsCount(), 2);
        // The module fills a work file whose name starts with the import prefix for this path. The
        // year file takes no part until the modules are through.
        EXPECT_TRUE(goods->importedInto.startsWith(CInterfaceData::ImportPrefix(path)));
        EXPECT_TRUE(goods->seenText.contains(QStringLiteral("[存货]")));
        // Modules get the text with plain line feeds, also in the two cases written with "\r\n".
        EXPECT_FALSE(goods->seenText.contains(QLatin1Char('\r')));
        EXPECT_TRUE(ImportLeftovers().isEmpty());
        EXPECT_EQ(host.waitDepth, 0);
    }
}

TEST_F(AdminTest, ImportRefusalsChangeNothing)
{
    AddGoods(4);
    const QByteArray digest = Digest(path);
    const QString good = FormatText(QStringLiteral("厂"), 2005, QList<int>(12, 1));
    const struct
    {
        const char* label;
        QByteArray format; // empty: no "Format.int"
        bool formatIsFolder;
        bool answerNo;
        QString message; // the first message
    } cases[] = {
        {"no format file", {}, false, false, QString()},
        {"a folder named Format.int", {}, true, false, QString()},
        {"no account section", Gbk::Encode(QStringLiteral("[会计月历]\n期间数=12\n")), false, false,
         QStringLiteral("格式文件中无帐套信息!")},
        {"no year", Gbk::Encode(QStringLiteral("[帐套]\n单位名称=厂\n")), false, false,
         QStringLiteral("格式文件中无年度信息!")},
        {"another year", Gbk::Encode(FormatText(QStringLiteral("厂"), 2006, QList<int>(12, 1))), false, false,
         QStringLiteral("格式文件中的数据年度为：2006,与当前数据文件年度不一致!")},
        {"a line longer than any line of the format",
         Gbk::Encode(QStringLiteral("[帐套]\r\n单位名称=") + QString(4090, u'x') + QStringLiteral("\r\n") + good),
         false, false, QStringLiteral("“%1”的第2行长于4096个字节，不能导入！")},
        {"answered no", Gbk::Encode(good), false, true, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        sink.Clear();
        TempDir in;
        if (!c.format.isEmpty())
            in.write(QStringLiteral("Format.int"), c.format);
        // A folder of that name has to count as no format file, with the same message as when
        // there is nothing at all.
        if (c.formatIsFolder)
            QDir(in.path()).mkdir(QStringLiteral("Format.int"));
        // The answer must be queued before Import() asks its question.
        if (c.answerNo)
            sink.QueueAnswer(MsgAnswer::No);
        CInterfaceData data(app);
        EXPECT_FALSE(data.Import(in.path()));
        // A refusal shows one message and no question, and a declined import shows the question
        // and nothing more, so each case leaves one text.
        ASSERT_EQ(sink.Texts().size(), 1);
        // Only the long-line message holds a %1 for the path; replace() leaves the others as they
        // are.
        const QString expected =
            c.format.isEmpty() ? QStringLiteral("位置:\n") + in.path() + QStringLiteral("\n下无格式文件：\nFormat.int")
                               : QString(c.message).replace(
                                   QStringLiteral("%1"),
                                   QDir::toNativeSeparators(QDir(in.path()).filePath(QStringLiteral("Format.int"))));
        if (!c.answerNo) {
            EXPECT_EQ(sink.Last(), expected);
        }
        // Equal digests show that the year file was not written at all, which the row count alone
        // could not.
        EXPECT_EQ(Digest(path), digest);
        EXPECT_TRUE(Db()->IsOpen());
        EXPECT_EQ(GoodsCount(), 4);
        EXPECT_EQ(host.logins, 0);
    }
}

TEST_F(AdminTest, AnImportThatFailsHalfWayKeepsTheOldYearFile)
{
    AddGoods(4);
    const QByteArray digest = Digest(path);
    TempDir in;
    in.write(QStringLiteral("Format.int"), Gbk::Encode(FormatText(QStringLiteral("厂"), 2005, QList<int>(12, 1))));
    in.write(QStringLiteral("存货.txt"), QByteArray("A1,x,1\n"));

    // A module failing, then the copy into the year file failing.
    for (bool failAtCopy : {false, true}) {
        SCOPED_TRACE(failAtCopy);
        sink.Clear();
        // In the first pass the module fails while the work file is being filled. In the second it
        // succeeds, so the import gets as far as the copy.
        goods->failOnImport = !failAtCopy;
        CInterfaceData data(app);
        if (failAtCopy)
            data.SetCopyIn([](CDaoDatabase*, CDaoDatabase*) { throw CDaoException(QStringLiteral("磁盘已满")); });
        EXPECT_FALSE(data.Import(in.path()));
        // The question comes first, then the one message about the failure.
        ASSERT_EQ(sink.Texts().size(), 2);
        // A module's failure is shown with its own text, while a failed copy names the year file
        // and adds the text of the exception.
        EXPECT_EQ(sink.Last(), failAtCopy
                                   ? QStringLiteral("更新数据库文件“") + path + QStringLiteral("” 失败！\n磁盘已满")
                                   : QStringLiteral("导入失败"));
        EXPECT_EQ(Digest(path), digest);
        EXPECT_TRUE(ImportLeftovers().isEmpty());
        EXPECT_TRUE(Db()->IsOpen());
        EXPECT_EQ(Db()->GetName(), path);
        EXPECT_EQ(GoodsCount(), 4);
        EXPECT_EQ(host.logins, 0);
        EXPECT_EQ(host.exitCode, -1);
        EXPECT_EQ(host.waitDepth, 0);
    }
}

TEST_F(AdminTest, AnImportWritesIntoTheFileAnotherProgramHasOpen)
{
    TempDir in;
    in.write(QStringLiteral("Format.int"), Gbk::Encode(FormatText(QStringLiteral("厂"), 2005, QList<int>(12, 1))));
    in.write(QStringLiteral("存货.txt"), QByteArray("A1,x,1\nA2,y,2\n"));
    AddGoods(4);
    CDaoDatabase other;
    other.Open(path);
    const auto goodsOf = [](CDaoDatabase* db) {
        return DaoSelectLong(db, QStringLiteral("SELECT count(*) FROM Goods"));
    };
    ASSERT_EQ(goodsOf(&other), 4);
    // Read through the other connection, because it is the other program that has to notice the
    // change.
    const qint64 identity = DaoContentIdentity(&other);

    // The import has to write into the existing file. If it put a new file at the path, this other
    // connection would go on reading the old one.
    ASSERT_TRUE(CInterfaceData(app).Import(in.path()));
    // The other program can tell the content was replaced, whatever it holds.
    const qint64 imported = DaoContentIdentity(&other);
    EXPECT_NE(imported, identity);
    EXPECT_EQ(GoodsCount(), 2);
    // The other program reads the imported file and saves into it.
    EXPECT_EQ(goodsOf(&other), 2);
    EXPECT_NO_THROW(other.Execute(QStringLiteral("INSERT INTO Goods (Code, Name, Qty) VALUES ('B1', 'z', 3)")));
    // The row saved by the other program is visible to the session as well, 2 imported and 1
    // added, so both still work on one file.
    EXPECT_EQ(GoodsCount(), 3);

    // While it is in the middle of a read the import waits, then says so and
    // changes nothing.
    other.BeginTrans();
    // A plain BEGIN in SQLite takes no lock until the first statement, so this count is what puts
    // the other program into the middle of a read.
    goodsOf(&other);
    sink.Clear();
    EXPECT_FALSE(CInterfaceData(app).Import(in.path()));
    // One arg() fills both places of %1, so the path appears in the line about the failed update
    // and again in the reason.
    EXPECT_EQ(sink.Last(),
              QStringLiteral("更新数据库文件“%1” 失败！\n另一个程序正在使用数据库文件“%1”，请稍后再试！").arg(path));
    other.Rollback();
    EXPECT_EQ(GoodsCount(), 3);
    // The identity must stay at the value of the first import, or the other program would take a
    // failed import for new content.
    EXPECT_EQ(DaoContentIdentity(&other), imported);
    EXPECT_TRUE(ImportLeftovers().isEmpty());
}

TEST_F(AdminTest, AFileLeftByAnImportCutShortBlocksNothingAndGoesWithTheNextImport)
{
    // A child process killed in the middle of an import leaves its file.
    const QString unit = QStringLiteral("东风厂");
    Db()->Execute(QStringLiteral("UPDATE SYSTAB SET NA = ?"), {unit});
    app.GetEnv().GetYear(true);
    TempDir out;
    host.folder = out.path();
    CSystemCommands commands(app);
    ASSERT_TRUE(commands.OnExportInterfaceData());
    // From here the child has its own copy of the memory. The hook it sets on the module does not
    // exist in the parent, whose own import later runs to the end.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Stops for good as the file being built is filled.
        goods->onImport = [] { raise(SIGKILL); };
        // SIGKILL allows no destructor or clean-up to run, so the work file stays behind with its
        // lock file.
        commands.OnImportInterfaceData();
        // Reached only if the hook never ran. _exit() ends the child without running the parent's
        // exit handlers a second time.
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    ASSERT_EQ(ImportLeftovers().size(), 2) << ImportLeftovers().join(u' ').toStdString(); // the file and its lock

    // Removes the export's message, so that the two texts counted below belong to the import
    // alone.
    sink.Clear();
    host.logins = 0;
    ASSERT_TRUE(commands.OnImportInterfaceData());
    EXPECT_EQ(sink.Texts().size(), 2) << sink.Texts().join(u'|').toStdString(); // the question and the end
    EXPECT_EQ(host.logins, 1);
    EXPECT_EQ(DaoSelectString(Db(), QStringLiteral("SELECT NA FROM SYSTAB")), unit);
    // The second import has to clear away the killed one's files as well as its own.
    EXPECT_TRUE(ImportLeftovers().isEmpty()) << ImportLeftovers().join(u' ').toStdString();
}

TEST_F(AdminTest, AUnitNameOutsideGbkComesBackWholeThroughExportAndImport)
{
    // 40 characters, the column's width; the first is not in GBK.
    const QString unit = QStringLiteral("䶮") + QString(38, u'中') + QString::fromUcs4(U"\U00020000");
    // The last character lies outside the 16-bit range and takes two QChars, so the QString is 41
    // units long for 40 characters. Cutting at 40 units would split it.
    Db()->Execute(QStringLiteral("UPDATE SYSTAB SET NA = ?"), {unit});
    app.GetEnv().GetYear(true);
    TempDir out;
    host.folder = out.path();
    CSystemCommands commands(app);
    ASSERT_TRUE(commands.OnExportInterfaceData());
    // The export shows its closing message only, with no complaint about characters that GBK
    // cannot hold.
    ASSERT_EQ(sink.Texts().size(), 1) << sink.Last().toStdString();
    EXPECT_TRUE(sink.Last().startsWith(QStringLiteral("标准接口数据导出完毕！"))) << sink.Last().toStdString();
    sink.Clear();

    ASSERT_TRUE(commands.OnImportInterfaceData());
    // Comparing the whole name shows both a character replaced on the way and a name cut short.
    EXPECT_EQ(DaoSelectString(Db(), QStringLiteral("SELECT NA FROM SYSTAB")), unit);
}
