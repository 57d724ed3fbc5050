/*
 * Exercises CKvEnv, the session over one year file, against real database files that
 * YearFileBuilder writes into a temporary folder. A typical test builds the file, calls Open with
 * a name, an operator number, a show flag and a default extension, and then reads the getters.
 * Messages are collected by a CRecordingSink that is never handed to the session, so it has to
 * exist before the call whose messages are checked. Several tests change tables through
 * GetDatabase() or call Open again, which separates what the session caches from what it rereads.
 * The folder permission test does its main check in a forked child, because the result depends on
 * the user who runs it.
 */
#include "core/app/message_sink.h"
#include "core/db/kv_dbset.h"
#include "core/session/kv_env.h"
#include "core/session/operator.h"
#include "temp_dir.h"
#include "year_file_builder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Pairs of operator number and stored password. A null QVariant becomes NULL in the password
// column, which means the operator logs in with an empty password.
const QList<std::pair<QString, QVariant>> kStaff = {{QStringLiteral("101"), QVariant()},
                                                    {QStringLiteral("102"), QVariant()}};

// One row of the Open table. The name returned by setup need not be the name of the file it built:
// "2005" can stand for 2005.chd on disk. openedName and ext are compared just for rows with ok
// set, so failing rows leave them empty.
struct OpenCase
{
    const char* label;
    // Prepares the folder and returns the name passed to Open.
    std::function<QString(const TempDir&)> setup;
    // Compared with the result of Open, with IsOpen afterwards, and with the result of the second,
    // silent Open.
    bool ok;
    // Several messages are joined with a line break before the comparison, so a row cannot tell
    // two messages from one message of two lines.
    QString message;      // the messages shown, one a line
    QString openedName;   // file name of the opened path
    QString ext;          // the session's extension afterwards
    // A failing row may set it too: the file named 2006 with 2005 inside is refused, yet the
    // session's year is 2005 afterwards, because the year is loaded before it is compared with the
    // name.
    int year;             // the session's year afterwards (0: not checked)
};

// Builds 2005.chd but returns the name without its extension, so Open has to complete it with the
// default extension it is given.
QString Year2005(const TempDir& d)
{
    YearFileBuilder::Build(d.file(QStringLiteral("2005.chd")), 2005, kStaff);
    return d.file(QStringLiteral("2005"));
}

// Expected both for a year below the lower limit and for a name that is not a number.
const QString kBadName = QStringLiteral("文件名不是由有效年度构成！");
const QString kCannotOpen = QStringLiteral("无法打开此文件！");

} // namespace

TEST(KvEnv, OpenChecksTheFileStepByStep)
{
    // Each failing row is built to get past the checks before the one it aims at, so the expected
    // text also fixes the order of the checks. An empty message means that nothing was shown.
    const OpenCase cases[] = {
        {"name without extension", Year2005, true, {}, QStringLiteral("2005.chd"), QStringLiteral("chd"), 2005},
        {"name ending with a dot",
         [](const TempDir& d) { return Year2005(d) + QLatin1Char('.'); }, true, {}, QStringLiteral("2005.chd"),
         QStringLiteral("chd"), 2005},
        {"other extension becomes the session's",
         [](const TempDir& d) {
             // The loop passes "chd" as default extension for every row, so "xyz" can come only
             // from the name itself.
             YearFileBuilder::Build(d.file(QStringLiteral("2005.xyz")), 2005, kStaff);
             return d.file(QStringLiteral("2005.xyz"));
         },
         true, {}, QStringLiteral("2005.xyz"), QStringLiteral("xyz"), 2005},
        {"folder with a dot in its name",
         [](const TempDir& d) {
             // The last dot of the whole path lies in the folder name here. Searching the path
             // instead of the file name would take "v2/2005" for an extension and never add "chd".
             QDir(d.path()).mkdir(QStringLiteral("账套.v2"));
             YearFileBuilder::Build(d.file(QStringLiteral("账套.v2/2005.chd")), 2005, kStaff);
             return d.file(QStringLiteral("账套.v2/2005"));
         },
         true, {}, QStringLiteral("2005.chd"), QStringLiteral("chd"), 2005},
        {"1990 is a valid year",
         [](const TempDir& d) {
             // Lower limit of the accepted years; the 1989 row below is its refused neighbour.
             YearFileBuilder::Build(d.file(QStringLiteral("1990.chd")), 1990, kStaff);
             return d.file(QStringLiteral("1990.chd"));
         },
         true, {}, QStringLiteral("1990.chd"), QStringLiteral("chd"), 1990},
        {"empty name", [](const TempDir&) { return QString(); }, false, QStringLiteral("文件名为空！"), {}, {}, 0},
        {"missing file", [](const TempDir& d) { return d.file(QStringLiteral("2005.chd")); }, false,
         QStringLiteral("该文件不存在！"), {}, {}, 0},
        {"folder",
         [](const TempDir& d) {
             // A folder with a perfect year file name: it exists and its name is valid, so the
             // refusal must come from its being a folder.
             QDir(d.path()).mkdir(QStringLiteral("2005.chd"));
             return d.file(QStringLiteral("2005.chd"));
         },
         false, QStringLiteral("朔禾岚账务数据文件不能是文件夹！"), {}, {}, 0},
        {"read-only file",
         [](const TempDir& d) {
             const QString p = d.file(QStringLiteral("2005.chd"));
             YearFileBuilder::Build(p, 2005, kStaff);
             // Write permission is removed after the build, since Build itself has to write the
             // file.
             QFile::setPermissions(p, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
             return p;
         },
         false, QStringLiteral("朔禾岚账务数据文件不能是只读文件！"), {}, {}, 0},
        {"hidden file",
         [](const TempDir& d) {
             // On Unix the leading dot makes the file hidden. ".2005" is no valid year either, so
             // the expected text shows that the hidden check comes before the check of the name.
             YearFileBuilder::Build(d.file(QStringLiteral(".2005.chd")), 2005, kStaff);
             return d.file(QStringLiteral(".2005.chd"));
         },
         false, QStringLiteral("朔禾岚账务数据文件不能是隐藏文件！"), {}, {}, 0},
        {"year before 1990",
         [](const TempDir& d) {
             // Name and contents agree on 1989, which leaves the lower limit as the reason for the
             // refusal.
             YearFileBuilder::Build(d.file(QStringLiteral("1989.chd")), 1989, kStaff);
             return d.file(QStringLiteral("1989.chd"));
         },
         false, kBadName, {}, {}, 0},
        {"letter in the year",
         [](const TempDir& d) {
             // The contents are a valid 2005 file; the name alone is at fault, and it is refused
             // before the contents matter.
             YearFileBuilder::Build(d.file(QStringLiteral("20a5.chd")), 2005, kStaff);
             return d.file(QStringLiteral("20a5.chd"));
         },
         false, kBadName, {}, {}, 0},
        {"text file", [](const TempDir& d) { return d.write(QStringLiteral("2005.chd"), "这不是数据库\r\n" + QByteArray(2000, 'x')); },
         false, kCannotOpen, {}, {}, 0},
        {"database without SYSTAB",
         [](const TempDir& d) {
             // A genuine database that lacks the system table gives the same message as a file
             // that is no database. The local object goes out of scope before Open runs.
             CDaoDatabase db;
             db.Create(d.file(QStringLiteral("2005.chd")));
             db.Execute(QStringLiteral("CREATE TABLE other (a INTEGER)"));
             return d.file(QStringLiteral("2005.chd"));
         },
         false, kCannotOpen, {}, {}, 0},
        {"empty file", [](const TempDir& d) { return d.write(QStringLiteral("2005.chd"), QByteArray()); }, false,
         kCannotOpen, {}, {}, 0},
        {"no SYSTAB row",
         [](const TempDir& d) {
             // The last argument leaves out the SYSTAB row while the table itself exists, which
             // gives a message of its own instead of the general "cannot open".
             YearFileBuilder::Build(d.file(QStringLiteral("2005.chd")), 2005, kStaff, {}, false);
             return d.file(QStringLiteral("2005.chd"));
         },
         false, QStringLiteral("无环境信息！"), {}, {}, 0},
        {"year in the file differs from the name",
         [](const TempDir& d) {
             // The name the user is told to use is derived from the contents: 2005 inside a file
             // called 2006.chd gives “2005.chd”.
             YearFileBuilder::Build(d.file(QStringLiteral("2006.chd")), 2005, kStaff);
             return d.file(QStringLiteral("2006.chd"));
         },
         false, QStringLiteral("文件名中的年度与实际账务年度不相符！\n文件名应当改为：“2005.chd”"), {}, {}, 2005},
        {"no operators",
         [](const TempDir& d) {
             // Operator 102 is asked for and missing, and the second line adds that the table has
             // no operators at all. With other operators present, Open falls back to one of them
             // instead, see DefaultOperatorSelection.
             YearFileBuilder::Build(d.file(QStringLiteral("2005.chd")), 2005, {});
             return d.file(QStringLiteral("2005.chd"));
         },
         false, QStringLiteral("无此操作员！\n本账套无操作员！"), {}, {}, 0},
    };
    for (const OpenCase& c : cases) {
        SCOPED_TRACE(c.label);
        // A new folder for each row, because most rows use the same file name 2005.chd and must
        // not find the file of the row before.
        TempDir dir;
        const QString name = c.setup(dir);
        // Listed after setup and before Open, hidden names included, so that a journal or a stray
        // file left by Open would show up as a difference.
        const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        CRecordingSink sink;
        CKvEnv env;
        const bool ok = env.Open(name, QStringLiteral("102"), true, QStringLiteral("chd"));
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(env.IsOpen(), c.ok);
        EXPECT_EQ(sink.Texts().join(QLatin1Char('\n')), c.message);
        if (c.ok) {
            EXPECT_EQ(QFileInfo(env.GetFilePath()).fileName(), c.openedName);
            EXPECT_TRUE(QFileInfo(env.GetFilePath()).isAbsolute());
            EXPECT_EQ(env.GetDataFolder(), QFileInfo(env.GetFilePath()).absolutePath());
            EXPECT_EQ(env.GetExtension(), c.ext);
            EXPECT_EQ(env.GetOperatorNo(), QStringLiteral("102"));
        }
        // Outside the block for opened files on purpose, so that a refused file can have its year
        // checked as well.
        if (c.year) {
            EXPECT_EQ(env.GetYear(), c.year);
        }
        // Opening never creates anything.
        env.Close();
        // Compared after Close, when side files of an open database should be gone. Names are
        // compared, not contents.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);

        // Without the show flag the same result comes silently.
        sink.Clear();
        // A second session on the same files, with the first one closed. It must reach the same
        // result with the flag off while the sink stays empty.
        CKvEnv quiet;
        EXPECT_EQ(quiet.Open(name, QStringLiteral("102"), false, QStringLiteral("chd")), c.ok);
        EXPECT_TRUE(sink.Texts().isEmpty());
    }
}

// Feeds codes straight into ShowError without opening a file. The return value is 0 in each case;
// what differs is whether a text appears: codes without a text stay silent even with the flag on,
// and a known code stays silent with the flag off.
TEST(KvEnv, CheckFileReportsCodesThroughShowError)
{
    CKvEnv env;
    CRecordingSink sink;
    EXPECT_EQ(env.ShowError(-3, true), 0);
    EXPECT_EQ(env.ShowError(-99, true), 0);
    EXPECT_TRUE(sink.Texts().isEmpty());
    EXPECT_EQ(env.ShowError(CKvEnv::NoSuchOperator, false), 0);
    EXPECT_TRUE(sink.Texts().isEmpty());
    // The sink is not cleared in between, so the list of exactly one text also proves that the
    // earlier calls added nothing.
    EXPECT_EQ(env.ShowError(CKvEnv::NoSuchOperator, true), 0);
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("无此操作员！")});
}

// Shows that the getters answer from values cached by Open, and that GetMonth(true) is what
// refreshes them.
TEST(KvEnv, OpenReadsTheUnitTextsAndPeriod)
{
    TempDir dir;
    YearFileBuilder::Build(dir.file(QStringLiteral("2005.chd")), 2005, kStaff);
    CKvEnv env;
    ASSERT_TRUE(env.Open(dir.file(QStringLiteral("2005.chd")), QStringLiteral("102"), false, QStringLiteral("chd")));
    // The texts and month 3 are what YearFileBuilder writes on its own; this test passes it just
    // the year and the staff.
    EXPECT_EQ(env.GetUnitName(), QStringLiteral("测试单位"));
    EXPECT_EQ(env.GetSupervisor(), QStringLiteral("主管"));
    EXPECT_EQ(env.GetIdentCode(), QStringLiteral("A01"));
    EXPECT_EQ(env.GetLegalRep(), QStringLiteral("法人"));
    EXPECT_EQ(env.GetT13(), QStringLiteral("t13"));
    EXPECT_EQ(env.GetYear(), 2005);
    EXPECT_EQ(env.GetMonth(), 3);
    EXPECT_EQ(env.GetOperatorName(), QStringLiteral("操作员102"));

    // Changes the row behind the session's back. The plain getters must still give 3 and the old
    // unit name.
    env.GetDatabase()->Execute(QStringLiteral("UPDATE SYSTAB SET MM = 7, NA = '新单位'"));
    EXPECT_EQ(env.GetMonth(), 3);
    EXPECT_EQ(env.GetUnitName(), QStringLiteral("测试单位"));
    // Asking for the month with reload rereads the other cached fields too, so the unit name
    // changes without a reload of its own.
    EXPECT_EQ(env.GetMonth(true), 7);
    EXPECT_EQ(env.GetUnitName(), QStringLiteral("新单位"));

    // Close ends the open state but keeps the cached values; reloading on a
    // closed session keeps them too.
    env.Close();
    EXPECT_FALSE(env.GetDatabase()->IsOpen());
    EXPECT_FALSE(env.IsOpen());
    EXPECT_EQ(env.GetMonth(true), 7);
    EXPECT_EQ(env.GetOperatorNo(), QStringLiteral("102"));
    EXPECT_FALSE(env.GetFilePath().isEmpty());
}

// Rule under test: a requested number that exists is taken; otherwise an operator other than 101
// is preferred, and 101 is used when there is nobody else. An unknown number shows a message but
// does not make Open fail.
TEST(KvEnv, DefaultOperatorSelection)
{
    struct Case
    {
        const char* label;
        QStringList numbers;
        // Empty means that no operator was asked for, in which case the fallback is chosen without
        // a message.
        QString requested;
        QString expected;
        QString message;
    };
    const Case cases[] = {
        {"only the administrator", {QStringLiteral("101")}, {}, QStringLiteral("101"), {}},
        {"administrator and one other", {QStringLiteral("101"), QStringLiteral("102")}, {}, QStringLiteral("102"), {}},
        {"a number before the administrator", {QStringLiteral("101"), QStringLiteral("099")}, {},
         QStringLiteral("099"), {}},
        {"the administrator asked for", {QStringLiteral("101"), QStringLiteral("102")}, QStringLiteral("101"),
         QStringLiteral("101"), {}},
        {"unknown operator", {QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("103")},
         QStringLiteral("105"), QStringLiteral("102"), QStringLiteral("无此操作员！")},
        {"number holding a quote", {QStringLiteral("101"), QStringLiteral("102")}, QStringLiteral("1'2"),
         QStringLiteral("102"), QStringLiteral("无此操作员！")},
        {"number holding a quote that exists", {QStringLiteral("101"), QStringLiteral("1'2")},
         QStringLiteral("1'2"), QStringLiteral("1'2"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        QList<std::pair<QString, QVariant>> ops;
        for (const QString& n : c.numbers)
            ops.append({n, QVariant()});
        YearFileBuilder::Build(dir.file(QStringLiteral("2005.chd")), 2005, ops);
        CRecordingSink sink;
        CKvEnv env;
        ASSERT_TRUE(env.Open(dir.file(QStringLiteral("2005.chd")), c.requested, true, QStringLiteral("chd")));
        EXPECT_EQ(env.GetOperatorNo(), c.expected);
        // YearFileBuilder names operators "操作员" plus the number, so this proves that number and
        // name were loaded from the same row.
        EXPECT_EQ(env.GetOperatorName(), QStringLiteral("操作员") + c.expected);
        EXPECT_EQ(sink.Texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
        // The tables survive the quote.
        EXPECT_EQ(DaoSelectLong(env.GetDatabase(), QStringLiteral("SELECT count(*) FROM OPR")), c.numbers.size());
    }
}

// Rights are not loaded by Open; LoadRights has to be called after it. It joins the codes of the
// current operator, each followed by a space, and returns false when the session is closed or no
// code is found.
TEST(KvEnv, LoadRightsBuildsTheRightsString)
{
    TempDir dir;
    // The row of 101 stands between the two of 102, so the result "0701 0713 " shows that rows are
    // filtered by operator.
    YearFileBuilder::Build(dir.file(QStringLiteral("2005.chd")), 2005, kStaff,
                           {{QStringLiteral("102"), QStringLiteral("0701")},
                            {QStringLiteral("101"), QStringLiteral("0001")},
                            {QStringLiteral("102"), QStringLiteral("0713")}});
    CKvEnv env;
    EXPECT_FALSE(env.LoadRights()); // closed
    ASSERT_TRUE(env.Open(dir.file(QStringLiteral("2005.chd")), QStringLiteral("102"), false, QStringLiteral("chd")));
    EXPECT_TRUE(env.LoadRights());
    EXPECT_EQ(env.GetRights(), QStringLiteral("0701 0713 "));
    // Another open starts without the previous operator's rights.
    ASSERT_TRUE(env.Open(dir.file(QStringLiteral("2005.chd")), QStringLiteral("101"), false, QStringLiteral("chd")));
    EXPECT_EQ(env.GetRights(), QString());
    EXPECT_TRUE(env.LoadRights());
    EXPECT_EQ(env.GetRights(), QStringLiteral("0001 "));
    // Loads the rights of 102 again so that the string is filled before the rows are deleted;
    // otherwise finding it empty afterwards would prove nothing.
    ASSERT_TRUE(env.Open(dir.file(QStringLiteral("2005.chd")), QStringLiteral("102"), false, QStringLiteral("chd")));
    ASSERT_TRUE(env.LoadRights());

    env.GetDatabase()->Execute(QStringLiteral("DELETE FROM PWR WHERE OPNO = '102'"));
    // A failed load empties the string instead of keeping the old one, so rights that were
    // withdrawn do not linger.
    EXPECT_FALSE(env.LoadRights());
    EXPECT_EQ(env.GetRights(), QString());
}

// A copy takes over path, operator, year and unit texts, but gets a database object of its own
// that is not open. Code holding a copy therefore cannot run queries through it.
TEST(KvEnv, CopiesCarryTheChoiceButNotTheDatabase)
{
    TempDir dir;
    YearFileBuilder::Build(dir.file(QStringLiteral("2005.chd")), 2005, kStaff);
    CKvEnv env;
    // Values other than the defaults, set so that the defaults found in the copy below cannot have
    // come from the source.
    env.SetLoginMode(1);
    env.SetListStyle(2);
    env.SetRootFolder(QStringLiteral("/elsewhere/"));
    ASSERT_TRUE(env.Open(dir.file(QStringLiteral("2005")), QStringLiteral("102"), false, QStringLiteral("chd")));

    CKvEnv copy(env);
    // IsOpen is state carried over with the copy, not a question put to its database, so the two
    // answers differ here.
    EXPECT_TRUE(copy.IsOpen());
    EXPECT_FALSE(copy.GetDatabase()->IsOpen());
    EXPECT_EQ(copy.GetFilePath(), env.GetFilePath());
    EXPECT_EQ(copy.GetOperatorNo(), QStringLiteral("102"));
    EXPECT_EQ(copy.GetYear(), 2005);
    EXPECT_EQ(copy.GetUnitName(), env.GetUnitName());
    EXPECT_EQ(copy.GetLoginMode(), 0);
    EXPECT_EQ(copy.GetListStyle(), 0);
    EXPECT_EQ(copy.GetRootFolder(), CKvEnv::DefaultRootFolder());

    CKvEnv assigned;
    assigned.SetLoginMode(1);
    assigned = env;
    EXPECT_EQ(assigned.GetLoginMode(), 1);
    // A new session starts with "CWD", so "chd" can only have arrived through the assignment.
    EXPECT_EQ(assigned.GetExtension(), QStringLiteral("chd"));
}

TEST(KvEnv, ConstructionDefaults)
{
    CKvEnv env;
    EXPECT_FALSE(env.IsOpen());
    EXPECT_EQ(env.GetExtension(), QStringLiteral("CWD"));
    EXPECT_EQ(env.GetYear(), 0);
    EXPECT_EQ(env.GetLoginMode(), 0);
    EXPECT_EQ(env.GetRootFolder(), QDir::homePath() + QStringLiteral("/朔禾岚数据/"));
    // Just records the two values: the path does not exist, nothing is opened, and IsOpen stays
    // false.
    env.SetFileAndOperator(QStringLiteral("/x/2005.chd"), QStringLiteral("103"));
    EXPECT_EQ(env.GetFilePath(), QStringLiteral("/x/2005.chd"));
    EXPECT_EQ(env.GetOperatorNo(), QStringLiteral("103"));
    EXPECT_FALSE(env.IsOpen());
}

// The argument selects the direction: true asks for the year before, 2004, and false for the year
// after, 2006. An empty string means there is no such file.
TEST(KvEnv, AdjacentYearFileOnlyWhenItExists)
{
    TempDir dir;
    YearFileBuilder::Build(dir.file(QStringLiteral("2005.chd")), 2005, kStaff);
    CKvEnv env;
    ASSERT_TRUE(env.Open(dir.file(QStringLiteral("2005.chd")), {}, false, QStringLiteral("chd")));
    EXPECT_EQ(env.GetAdjacentYearFile(true), QString());
    EXPECT_EQ(env.GetAdjacentYearFile(false), QString());
    // One byte that is no database is enough, because the file's existence is tested and not its
    // contents.
    dir.write(QStringLiteral("2004.chd"), "x");
    QDir(dir.path()).mkdir(QStringLiteral("2006.chd")); // a folder is no year file
    // Canonical paths are compared, so a temporary folder reached through a symbolic link does not
    // cause a false difference.
    EXPECT_EQ(QFileInfo(env.GetAdjacentYearFile(true)).canonicalFilePath(),
              QFileInfo(dir.file(QStringLiteral("2004.chd"))).canonicalFilePath());
    EXPECT_EQ(env.GetAdjacentYearFile(false), QString());
}

// A password stored as plain text is accepted once and replaced, in the table and in the session,
// by a digest; later checks work against the digest. The replacement happens in a successful check
// and not in Open.
TEST(KvEnv, PlainPasswordIsReplacedByItsDigestAtLogin)
{
    TempDir dir;
    YearFileBuilder::Build(dir.file(QStringLiteral("2005.chd")), 2005,
                           {{QStringLiteral("101"), QVariant()}, {QStringLiteral("102"), QStringLiteral("abc12")}});
    CKvEnv env;
    ASSERT_TRUE(env.Open(dir.file(QStringLiteral("2005.chd")), QStringLiteral("102"), false, QStringLiteral("chd")));
    EXPECT_EQ(env.GetPassword(), QStringLiteral("abc12"));

    // A mere beginning of the password must fail, as must an empty one when a password is set.
    EXPECT_FALSE(env.CheckPassword(QStringLiteral("abc1")));
    EXPECT_FALSE(env.CheckPassword(QString()));
    EXPECT_EQ(env.GetPassword(), QStringLiteral("abc12")); // a failed check changes nothing

    EXPECT_TRUE(env.CheckPassword(QStringLiteral("abc12")));
    const QString stored = DaoSelectString(env.GetDatabase(),
                                           QStringLiteral("SELECT PSD FROM OPR WHERE OPNO = '102'"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$y$")));
    // The cached value has to follow the table, or the next check would compare against the old
    // plain text.
    EXPECT_EQ(env.GetPassword(), stored);
    EXPECT_TRUE(env.CheckPassword(QStringLiteral("abc12")));
    EXPECT_FALSE(env.CheckPassword(QStringLiteral("abc13")));
    // The other operator's row is untouched.
    EXPECT_EQ(DaoSelectLong(env.GetDatabase(), QStringLiteral("SELECT count(*) FROM OPR WHERE PSD IS NULL")), 1);

    // An operator without a password logs in with an empty one.
    CKvEnv admin;
    ASSERT_TRUE(admin.Open(dir.file(QStringLiteral("2005.chd")), QStringLiteral("101"), false, QStringLiteral("chd")));
    EXPECT_TRUE(admin.CheckPassword(QString()));
    EXPECT_FALSE(admin.CheckPassword(QStringLiteral("x")));
}

TEST(KvEnv, RelativeSettingsPathsAreTakenFromTheDataFolder)
{
    TempDir dir;
    YearFileBuilder::Build(dir.file(QStringLiteral("2005.chd")), 2005, kStaff);
    CKvEnv env;
    // With no file open there is no data folder to start from, so the path comes back unchanged.
    EXPECT_EQ(env.ResolveDataPath(QStringLiteral("./a.CWD")), QStringLiteral("./a.CWD"));
    ASSERT_TRUE(env.Open(dir.file(QStringLiteral("2005.chd")), QStringLiteral("102"), false, QStringLiteral("chd")));
    EXPECT_EQ(env.ResolveDataPath(QStringLiteral("./2005.CWD")), dir.file(QStringLiteral("2005.CWD")));
    EXPECT_EQ(env.ResolveDataPath(QStringLiteral("/x/2005.CWD")), QStringLiteral("/x/2005.CWD"));
}

TEST(KvEnv, AYearFileInAFolderThatTakesNoFilesIsRefusedNamingTheFolder)
{
    // The folder is the administrator's and takes no files from anyone else;
    // the year file itself may be written by all. Made under /tmp, which
    // every user reaches, whatever the temporary folder of this user is.
    QTemporaryDir dir(QStringLiteral("/tmp/kv-folder-test-XXXXXX"));
    ASSERT_TRUE(dir.isValid());
    // Others need read and execute on this outer folder, or the child process could not reach the
    // year file at all and would end with 15.
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                          | QFileDevice::ReadOther | QFileDevice::ExeOther);
    const QString folder = dir.filePath(QStringLiteral("只读"));
    QDir().mkpath(folder);
    const QString year = folder + QStringLiteral("/2005.chd");
    YearFileBuilder::Build(year, 2005, kStaff);
    // The file is built while the folder still takes files, then opened to writes by others, so
    // that the folder is the one remaining obstacle.
    QFile::setPermissions(year, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther
                                    | QFileDevice::WriteOther);
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadOther
                                      | QFileDevice::ExeOther);
    // Declared after dir and so destroyed before it: the folder must be writable again by the time
    // QTemporaryDir removes its contents.
    const auto writableAgain = qScopeGuard([&] {
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    });

    // Run as a user who is not the administrator: the tests may run as the
    // administrator, who may write into any folder of a local disk.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves through _exit in each branch. That runs no destructors, so it neither
    // restores the permissions nor deletes the folder the parent still needs, and its exit code is
    // its whole report.
    if (child == 0) {
        // Groups and group id go first, since after setuid the process no longer has the right to
        // change them.
        if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
            _exit(10);
        // Without this check, a refusal because the file is out of reach could pass for the
        // refusal under test.
        if (!QFileInfo(year).isReadable())
            _exit(15);
        CRecordingSink sink;
        CKvEnv env;
        if (env.Open(year, QStringLiteral("101"), true, QStringLiteral("chd")) || env.IsOpen())
            _exit(11);
        if (sink.Texts().size() != 1)
            _exit(12);
        if (!sink.Last().contains(QStringLiteral("“%1”").arg(folder)))
            _exit(13);
        // Looks for anything Open may have left behind while finding out that the folder takes no
        // files.
        if (QDir(folder).entryList(QDir::Files | QDir::Hidden) != QStringList{QStringLiteral("2005.chd")})
            _exit(14);
        _exit(0);
    }
    int status = -1;
    waitpid(child, &status, 0);
    // A child killed by a signal has no exit code, so this comes before WEXITSTATUS is read.
    ASSERT_TRUE(WIFEXITED(status));
    // 10: could not become another user; 11: opened; 12, 13: wrong message; 14: a file left behind;
    // 15: the year file out of reach.
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // The administrator may write there, and opens it.
    if (geteuid() == 0) {
        CKvEnv env;
        EXPECT_TRUE(env.Open(year, QStringLiteral("101"), false, QStringLiteral("chd")));
        // Listed while the session is still open, so no side file may lie beside the year file
        // even then.
        EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("2005.chd")});
    }
}
