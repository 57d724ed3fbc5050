/*
 * Runs the two login models, CAccountSetLogin over a folder tree of year files and
 * CFileDialogLogin over one picked file, together with KvRunLoginChecks, on real database files.
 * SetUp lays down two year files, the tests alter them with Exec and Stamp, and a login then reads
 * them at Init or when a year, row or file is selected. Changes to a file therefore have to come
 * before the call that is meant to see them. Messages for the user land in the sink, which also
 * takes the answers queued for questions.
 */
#include "core/db/kv_dbset.h"
#include "core/login/account_set_login.h"
#include "core/login/file_dialog_login.h"
#include "core/login/login_checks.h"
#include "core/login/year_file_scan.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "core/session/operator.h"
#include "login_fixture.h"

#include <QFile>

namespace {

// The tree holds files for 2001 and 2003 and none for 2002, so the year range has a gap that tests
// can select.
class AccountSetTest : public LoginTest
{
protected:
    void SetUp() override
    {
        // The base goes first, because the paths below are built from its folder. The 2003 file
        // lies two folders down, so finding it shows that the scan goes deeper than one level.
        LoginTest::SetUp();
        root = dir.file(QStringLiteral("root"));
        a2001 = MakeYearFile(root + QStringLiteral("/甲"), 2001);
        b2003 = MakeYearFile(root + QStringLiteral("/乙/深"), 2003);
    }
    // The connection is local to the call, so the fixture itself keeps no file open while a login
    // works on it.
    static void Exec(const QString& file, const QString& sql, const QVariantList& params = {})
    {
        CDaoDatabase db;
        db.Open(file);
        db.Execute(sql, params);
    }
    // The stamp is two rows of one group: item 1 carries the marker and the level, item 2 the
    // product text. Rows are replaced, so a test can stamp the same file again with other values.
    static void Stamp(const QString& file, const QString& marker, const QString& level, const QString& product)
    {
        CDaoDatabase db;
        db.Open(file);
        CSysCsTab row;
        row.SetValues(SysCsGroup::FileStamp, 1, marker, level);
        CSysCsTab(&db).ReplaceRow(row);
        row.SetValues(SysCsGroup::FileStamp, 2, QString(), product);
        CSysCsTab(&db).ReplaceRow(row);
    }

    QString root;
    QString a2001;
    QString b2003;
};

} // namespace

TEST_F(AccountSetTest, YearRangeListsEveryYearBetweenTheFilesAndIgnoresOtherNames)
{
    // All three are copies of a good year file, so only the name can rule them out. If 1999.txt
    // were counted, the range would begin at 1999.
    QFile::copy(a2001, root + QStringLiteral("/甲/02.chd"));
    QFile::copy(a2001, root + QStringLiteral("/甲/2002a.chd"));
    QFile::copy(a2001, root + QStringLiteral("/甲/1999.txt"));
    EXPECT_FALSE(KvYearFileScan::IsYearTitle(QStringLiteral("02")));
    EXPECT_FALSE(KvYearFileScan::IsYearTitle(QStringLiteral("2002a")));
    EXPECT_TRUE(KvYearFileScan::IsYearTitle(QStringLiteral("2002")));

    CAccountSetLogin login(QString(), QString(), root, QStringLiteral("chd"));
    login.Init();
    EXPECT_EQ(login.Years(), (QStringList{QStringLiteral("2001"), QStringLiteral("2002"), QStringLiteral("2003")}));

    // A year the login already knows is taken without opening the file.
    CAccountSetLogin known(QString(), root + QStringLiteral("/none/2002.chd"), root, QStringLiteral("chd"));
    // The folder "none" is never made, so 2002 can only come from this call, which has to precede
    // Init.
    known.SetFileYear(2002);
    known.Init();
    EXPECT_EQ(known.YearText(), QStringLiteral("2002"));
    // No preset file: the current year held within the range.
    EXPECT_EQ(login.YearText(), QStringLiteral("2003"));
    ASSERT_EQ(login.Rows().size(), 1);
    EXPECT_EQ(login.Rows()[0].path, b2003);
    EXPECT_EQ(login.Rows()[0].unitName, QStringLiteral("××单位"));

    // The argument is an index into Years(), not a year: 0 is 2001, 1 is 2002 and 2 is 2003.
    login.SelectYear(1); // 2002: no account set, no operators
    EXPECT_EQ(login.YearText(), QStringLiteral("2002"));
    EXPECT_TRUE(login.Rows().isEmpty());
    EXPECT_TRUE(login.Operators().isEmpty());
    EXPECT_EQ(login.Accept(QString(), false), CAccountSetLogin::Result::NoRow);
    EXPECT_EQ(sink.Last(), QStringLiteral("未选择年度文件！"));

    login.SelectYear(0);
    ASSERT_EQ(login.Rows().size(), 1);
    EXPECT_EQ(login.Rows()[0].path, a2001);
}

TEST(AccountSetRoot, ANewFileWithinTheRootKeepsTheRoot)
{
    struct Case
    {
        const char* root;
        const char* folder;
        const char* expected;
    };
    // A root that is kept keeps its own spelling, as "/r/" does, while a new root loses the
    // trailing slash of the folder. Containment is judged by whole path parts after resolving
    // dots: "/rx" merely shares letters with "/r", and "/r/../s" leads out of it, though the dots
    // stay in the result.
    const Case cases[] = {
        {"/r", "/r/", "/r"},
        {"/r", "/r/乙/", "/r"},
        {"/r/", "/r/乙/深", "/r/"},
        {"/r", "/r/../s/", "/r/../s"},
        {"/r", "/rx/", "/rx"},
        {"/r/甲", "/r/乙/", "/r/乙"},
        {"", "/s/乙/", "/s/乙"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAccountSetLogin::RootAfterNewFile(QString::fromUtf8(c.root), QString::fromUtf8(c.folder)),
                  QString::fromUtf8(c.expected))
            << c.root << " + " << c.folder;
}

TEST_F(AccountSetTest, PresetYearIsHeldWithinTheRange)
{
    const struct
    {
        int preset;
        const char* selected;
    } cases[] = {{1999, "2001"}, {2005, "2003"}, {2001, "2001"}};
    for (const auto& c : cases) {
        // The preset files lie beside the root, not in it, so they do not widen the range of 2001
        // to 2003. A preset of 1999 then gives 2001 and one of 2005 gives 2003.
        const QString preset = MakeYearFile(dir.file(QStringLiteral("other%1").arg(c.preset)), c.preset);
        CAccountSetLogin login(QStringLiteral("101"), preset, root, QStringLiteral("chd"));
        login.Init();
        EXPECT_EQ(login.YearText(), QString::fromLatin1(c.selected)) << c.preset;
        EXPECT_EQ(login.Years()[login.SelectedYear()], QString::fromLatin1(c.selected)) << c.preset;
    }
}

TEST_F(AccountSetTest, OperatorPreselection)
{
    const struct
    {
        const char* preset;
        int selected;
        // Number 105 is not in the file. Index 1 is then taken, operator 102, and not the
        // administrator at 0; with the administrator alone in the file nothing is selected, which
        // is -1.
        bool onlyAdministrator;
    } cases[] = {{"105", 1, false}, {"101", 0, false}, {"102", 1, false}, {"105", -1, true}};
    for (const auto& c : cases) {
        // The deletion stays in the file, so this case has to be the last one, and the login after
        // the loop counts on it.
        if (c.onlyAdministrator)
            Exec(b2003, QStringLiteral("DELETE FROM OPR WHERE OPNO = '102'"));
        CAccountSetLogin login(QString::fromLatin1(c.preset), b2003, root, QStringLiteral("chd"));
        login.Init();
        EXPECT_EQ(login.SelectedOperator(), c.selected) << c.preset;
    }
    CAccountSetLogin login(QStringLiteral("101"), b2003, root, QStringLiteral("chd"));
    login.Init();
    ASSERT_EQ(login.Operators().size(), 1);
    EXPECT_EQ(login.Operators()[0].Text(), QStringLiteral("101 管理员"));
}

// The operators are those of the selected row's file as it is when the row
// is selected: the preset file's, else the first row's, and a row chosen
// later is read again.
TEST_F(AccountSetTest, OperatorsAreThoseOfTheSelectedRowsFile)
{
    // A second file for 2003 gives two rows, and operator 102 gets a different name in each, so
    // the list of operators tells which file was read.
    const QString c2003 = MakeYearFile(root + QStringLiteral("/丙"), 2003);
    Exec(b2003, QStringLiteral("UPDATE OPR SET NA = '会计' WHERE OPNO = '102'"));
    Exec(c2003, QStringLiteral("UPDATE OPR SET NA = '出纳' WHERE OPNO = '102'"));
    const auto texts = [](const CAccountSetLogin& login) {
        QStringList out;
        for (const KvOperatorEntry& e : login.Operators())
            out << e.Text();
        return out;
    };
    const QStringList fromB{QStringLiteral("101 管理员"), QStringLiteral("102 会计")};
    const QStringList fromC{QStringLiteral("101 管理员"), QStringLiteral("102 出纳")};

    for (const QString& preset : {c2003, QString()}) {
        CAccountSetLogin login(QStringLiteral("101"), preset, root, QStringLiteral("chd"));
        login.SetFileYear(2003);
        login.Init();
        ASSERT_EQ(login.Rows().size(), 2);
        const QString selected = login.Rows()[login.SelectedRow()].path;
        // Without a preset the expected file is taken from the first row itself, so the test does
        // not depend on how the two folders are sorted.
        EXPECT_EQ(selected, preset.isEmpty() ? login.Rows()[0].path : c2003);
        EXPECT_EQ(texts(login), selected == c2003 ? fromC : fromB);
    }

    CAccountSetLogin login(QStringLiteral("101"), c2003, root, QStringLiteral("chd"));
    login.Init();
    const int c = login.SelectedRow();
    // The row is already selected and its operators are loaded, so this change shows only once the
    // row is selected again.
    Exec(c2003, QStringLiteral("DELETE FROM OPR WHERE OPNO = '102'"));
    // With two rows 1 - c is the other one: 0 gives 1 and 1 gives 0.
    login.SelectRow(1 - c);
    EXPECT_EQ(texts(login), fromB);
    login.SelectRow(c);
    EXPECT_EQ(texts(login), QStringList{QStringLiteral("101 管理员")});
}

// A file the login's probe read is listed by the first scan as it was read,
// without opening it again; a later scan reads it afresh.
TEST_F(AccountSetTest, TheProbedFileIsListedFromWhatTheProbeRead)
{
    CAccountSetLogin login(QStringLiteral("109"), b2003, root, QStringLiteral("chd"));
    login.SetFileYear(2003);
    // Unit, supervisor and operator 109 differ from what the file holds, so finding them in the
    // list proves that they came from the probe. The call has to precede Init, which does the
    // first scan.
    login.SetProbedFile({QStringLiteral("探过的单位"), QStringLiteral("某人"), b2003},
                        {{QStringLiteral("101"), QStringLiteral("管理员")}, {QStringLiteral("109"), QStringLiteral("探")}});
    login.Init();
    ASSERT_EQ(login.Rows().size(), 1);
    EXPECT_EQ(login.Rows()[0].unitName, QStringLiteral("探过的单位"));
    EXPECT_EQ(login.Rows()[0].supervisor, QStringLiteral("某人"));
    ASSERT_EQ(login.Operators().size(), 2);
    EXPECT_EQ(login.SelectedOperator(), 1);

    // Going to 2001 and back to 2003 forces a second scan. The probe's values are used up by then,
    // and the file's own unit and operator 102 appear.
    login.SelectYear(0);
    login.SelectYear(2);
    ASSERT_EQ(login.Rows().size(), 1);
    EXPECT_EQ(login.Rows()[0].unitName, QStringLiteral("××单位"));
    ASSERT_EQ(login.Operators().size(), 2);
    EXPECT_EQ(login.Operators()[1].number, QStringLiteral("102"));
}

TEST_F(AccountSetTest, AcceptChecksThePasswordAndLeavesTheCurrentFolder)
{
    Exec(b2003, QStringLiteral("UPDATE OPR SET PSD = ? WHERE OPNO = '102'"),
         {COperator::MakePasswordText(QStringLiteral("abc"))});
    // Marker 0 with level 5 passes the version check without a question, so the results below
    // depend on the password alone.
    Stamp(b2003, QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("朔禾岚存货软件（A4.2版）"));
    CAccountSetLogin login(QStringLiteral("102"), b2003, root, QStringLiteral("chd"));
    login.Init();
    ASSERT_EQ(login.SelectedOperator(), 1);
    // The typed text differs from the password in its last letter only, and a failed attempt
    // leaves no session behind.
    EXPECT_EQ(login.Accept(QStringLiteral("abd"), false), CAccountSetLogin::Result::BadPassword);
    EXPECT_EQ(sink.Last(), QStringLiteral("操作员口令不正确！"));
    EXPECT_EQ(login.AcceptedSession(), nullptr);
    const QString before = QDir::currentPath();
    EXPECT_EQ(login.Accept(QStringLiteral("abc"), true), CAccountSetLogin::Result::Accepted);
    EXPECT_EQ(QDir::currentPath(), before);
    // The checked file stays open for the login to take over.
    const std::shared_ptr<CKvEnv> session = login.AcceptedSession();
    ASSERT_NE(session, nullptr);
    EXPECT_TRUE(session->IsOpen());
    EXPECT_EQ(session->GetFilePath(), b2003);
    EXPECT_EQ(session->GetOperatorNo(), QStringLiteral("102"));
    EXPECT_EQ(login.ChosenFile(), b2003);
    EXPECT_EQ(login.ChosenOperator(), QStringLiteral("102"));
    EXPECT_EQ(login.LoginMode(), 1);
}

TEST_F(AccountSetTest, LoginChecksOfPasswordAndVersion)
{
    Exec(b2003, QStringLiteral("UPDATE OPR SET PSD = ? WHERE OPNO = '102'"),
         {COperator::MakePasswordText(QStringLiteral("abc"))});
    // Every run opens a new session, so it sees the file as the latest Stamp or Exec left it.
    // Empty braces for current stand for nobody being logged in yet.
    const auto run = [&](const QString& typed, const KvLoginOperator& current) {
        CKvEnv session;
        EXPECT_TRUE(session.Open(b2003, QStringLiteral("102"), true, QStringLiteral("chd")));
        return KvRunLoginChecks(session, typed, current);
    };
    CKvEnv probe;
    ASSERT_TRUE(probe.Open(b2003, QStringLiteral("102"), false, QStringLiteral("chd")));
    // These are the values the file itself gives for operator 102. Each variation below starts
    // from this copy and changes one field, so a refusal can be traced to that field.
    const KvLoginOperator same{b2003, QStringLiteral("102"), probe.GetOperatorName(), probe.GetPassword()};
    probe.Close();
    Stamp(b2003, QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("朔禾岚存货软件（A4.2版）"));

    // The operator logged in already, password box empty: no password asked.
    EXPECT_EQ(run(QString(), same), KvLoginCheck::Accepted);
    // Another year file or another verifier asks for it.
    KvLoginOperator other = same;
    other.filePath = a2001;
    EXPECT_EQ(run(QString(), other), KvLoginCheck::BadPassword);
    other = same;
    // The password is the same but its text is made anew, and still the empty box is refused: what
    // has to match is the stored text, not the password behind it.
    other.password = COperator::MakePasswordText(QStringLiteral("abc"));
    EXPECT_EQ(run(QString(), other), KvLoginCheck::BadPassword);
    EXPECT_EQ(sink.Last(), QStringLiteral("操作员口令不正确！"));

    sink.Clear();
    // Against level 5, a higher level is refused outright with an error, while a lower one, as in
    // the next stamp, is put to the user as a question. Both messages quote the product text from
    // item 2.
    Stamp(b2003, QStringLiteral("0"), QStringLiteral("6"), QStringLiteral("新软件（B1版）"));
    EXPECT_EQ(run(QStringLiteral("abc"), {}), KvLoginCheck::Refused);
    EXPECT_EQ(sink.Last(), QStringLiteral("这是高版本软件“新软件（B1版）”创建的数据文件,不能打开！"));
    EXPECT_EQ(sink.Messages().last().icon, MsgIcon::Error);

    Stamp(b2003, QStringLiteral("0"), QStringLiteral("4"), QStringLiteral("旧软件（A1版）"));
    // The question is asked inside run, so its answer has to be queued beforehand.
    sink.QueueAnswer(MsgAnswer::No);
    EXPECT_EQ(run(QStringLiteral("abc"), {}), KvLoginCheck::Refused);
    EXPECT_EQ(sink.Last(), QStringLiteral("这是低版本软件“旧软件（A1版）”创建的数据文件，要升级数据吗？"));
    EXPECT_EQ(sink.Messages().last().buttons, MsgButtons::YesNoCancel);
    sink.QueueAnswer(MsgAnswer::Yes);
    EXPECT_EQ(run(QStringLiteral("abc"), {}), KvLoginCheck::Accepted);

    // No stamp at all counts as an older file with an empty product text.
    Exec(b2003, QStringLiteral("DELETE FROM SysCsTab WHERE CS = 9133"));
    sink.Clear();
    EXPECT_EQ(run(QStringLiteral("abc"), {}), KvLoginCheck::Accepted);
    EXPECT_EQ(sink.Last(), QStringLiteral("这是低版本软件“”创建的数据文件，要升级数据吗？"));

    // A file converted from another database format gets a notice.
    Stamp(b2003, QStringLiteral("1"), QStringLiteral("5"), QStringLiteral("朔禾岚存货软件（A4.2版）"));
    sink.Clear();
    EXPECT_EQ(run(QStringLiteral("abc"), {}), KvLoginCheck::Accepted);
    EXPECT_EQ(sink.Last(), QStringLiteral("此文件中的数据原来是SQL Server数据库格式的，"
                                          "用此版软件打开后，需要手工修改部份公式，方可正常使用！"));

    // A damaged index of the parameter table: the open reads the table
    // itself, the stamp is read by the index. The checks refuse the file as
    // damaged; nothing is thrown at the form.
    qint64 indexPage = 0, pageSize = 0;
    {
        // The inner block ends the life of this database object before the file is written to
        // directly.
        CDaoDatabase db;
        db.Open(b2003);
        indexPage = DaoSelectLong(&db, QStringLiteral("SELECT min(rootpage) FROM sqlite_master "
                                                      "WHERE type = 'index' AND tbl_name = 'SysCsTab'"));
        pageSize = DaoSelectLong(&db, QStringLiteral("SELECT page_size FROM pragma_page_size()"));
    }
    // Zero would mean that no index was found, and page 1 holds the SQLite header and schema, so
    // overwriting it would spoil more than the index.
    ASSERT_GT(indexPage, 1);
    QFile f(b2003);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // SQLite counts pages from 1, so page n begins at (n - 1) * pageSize; page 5 of 4096 bytes
    // would begin at 16384.
    f.seek((indexPage - 1) * pageSize);
    // Filled with one repeated byte the page is no valid B-tree page, so reading through the index
    // fails while the table's own pages remain intact.
    f.write(QByteArray(int(pageSize), '\x5a'));
    f.close();
    sink.Clear();
    EXPECT_EQ(run(QStringLiteral("abc"), {}), KvLoginCheck::Refused);
    EXPECT_EQ(sink.Last(), QStringLiteral("此文件已损坏，无法打开！"));
}

TEST_F(AccountSetTest, FileDialogFormAcceptsOnlyYearFiles)
{
    Stamp(b2003, QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("朔禾岚存货软件（A4.2版）"));
    Exec(b2003, QStringLiteral("INSERT INTO OPR (OPNO, NA) VALUES ('7', '七号')"));
    // The name is a proper year title, so the refusal has to come from the content.
    const QString junk = dir.write(QStringLiteral("2004.chd"), "not a database");
    CFileDialogLogin login(QStringLiteral("105"), QString(), QStringLiteral("chd"));
    // No file was chosen before, so there is none to fall back on and the result is empty.
    EXPECT_EQ(login.SelectFile(junk), QString());
    EXPECT_FALSE(login.HasFile());
    EXPECT_EQ(login.SelectFile(b2003), b2003);
    EXPECT_EQ(login.SelectFile(junk), b2003); // the previous file goes back
    EXPECT_EQ(login.YearText(), QStringLiteral("2003"));
    EXPECT_EQ(login.UnitText(), QStringLiteral("××单位"));
    // Numbers are right-aligned to three places and followed by two blanks and the name, which
    // gives "7" two leading blanks and puts it ahead of 101.
    EXPECT_EQ(login.OperatorEntries(),
              (QStringList{QStringLiteral("  7  七号"), QStringLiteral("101  管理员"), QStringLiteral("102  ×××")}));
    // Operator 105 is not in this file either, and index 1 is taken again; with operator 7 in
    // front, that is now 101.
    EXPECT_EQ(login.PreselectedOperator(), 1);
    EXPECT_EQ(CFileDialogLogin::OperatorNumberOf(QStringLiteral("  7  七号")), QStringLiteral("7"));
    // A four-digit number is wider than the padding, so the number cannot be read as a fixed three
    // columns.
    EXPECT_EQ(CFileDialogLogin::OperatorNumberOf(QStringLiteral("1001  长号")), QStringLiteral("1001"));

    EXPECT_EQ(login.Accept(-1, QString(), false), CFileDialogLogin::Result::NoOperator);
    EXPECT_EQ(sink.Last(), QStringLiteral("没有选择操作员！"));
    // Entry 0 is operator 7, who was inserted without a password, so the empty text is accepted.
    EXPECT_EQ(login.Accept(0, QString(), true), CFileDialogLogin::Result::Accepted);
    EXPECT_EQ(login.ChosenOperator(), QStringLiteral("7"));
    EXPECT_EQ(login.ChosenFile(), b2003);
    // The last argument of Accept was true, yet the mode is 0 here, whereas CAccountSetLogin
    // reports 1 for the same flag.
    EXPECT_EQ(login.LoginMode(), 0);
}
