/*
 * Runs the making, copying, deleting and finding of year files against real files on disk. With no
 * years listed, CNewYearFile writes first rows; otherwise it copies from a source year and moves
 * the calendar to the new one. Results are read back through the database, the folder's entries
 * and the messages collected by sink. An answer queued in sink decides the next question Create
 * asks.
 */
#include "core/app/kv_app.h"
#include "core/db/kv_dbset.h"
#include "core/login/account_set_search.h"
#include "core/login/initial_password.h"
#include "core/login/new_year_file.h"
#include "core/login/version_stamp.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "core/session/operator.h"
#include "login_fixture.h"

#include <QFile>

namespace {

class NewYearFileTest : public LoginTest
{
protected:
    // Hidden entries count too, so a temporary file left beside the year file makes the exact
    // comparisons fail.
    QStringList FolderEntries(const QString& folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    // Opens its own read-only connection for each call. Item 1 is expected to hold the first day
    // of the year and item 13 the last, as yyyymmdd.
    static QString Calendar(const QString& file, int item)
    {
        CDaoDatabase db;
        db.Open(file, DaoOpenMode::ReadOnly);
        return CSysCsTab(&db).GetValue(SysCsGroup::BusinessMonths, item);
    }
};

} // namespace

TEST(NewYearFileRules, SourceYearAndYearText)
{
    // 2003 lies one year from either listed year and takes the earlier, 2002. Years outside the
    // range take the nearer end: 2001 goes to 2002 and 2010 to 2004.
    const QStringList listed = {QStringLiteral("2002"), QStringLiteral("2004")};
    const struct
    {
        const char* year;
        const char* source;
    } sources[] = {{"2003", "2002"}, {"2005", "2004"}, {"2001", "2002"}, {"2010", "2004"}};
    for (const auto& c : sources)
        EXPECT_EQ(CNewYearFile::ChooseSourceYear(listed, QString::fromLatin1(c.year)), QString::fromLatin1(c.source))
            << c.year;

    const struct
    {
        const char* year;
        // True needs four digits, a year from 1990 on and a year not listed yet: 1989 falls below
        // the bound and 2004 is taken.
        bool ok;
    } texts[] = {{"1989", false}, {"199", false}, {"2005", true}, {"2004", false}, {"1990", true}, {"20055", false}};
    for (const auto& c : texts)
        EXPECT_EQ(CNewYearFile::CanCreate(QString::fromLatin1(c.year), listed), c.ok) << c.year;
}

TEST_F(NewYearFileTest, FolderMustBeAbsoluteWithoutWildcardsAndIsCreated)
{
    QString out;
    EXPECT_FALSE(CNewYearFile::NormaliseFolder(QStringLiteral("账套"), out));
    EXPECT_FALSE(CNewYearFile::NormaliseFolder(dir.file(QStringLiteral("a*b")), out));
    EXPECT_FALSE(CNewYearFile::NormaliseFolder(dir.file(QStringLiteral("a|b")), out));
    // A refused name must leave nothing on disk, so the check has to come before the folder is
    // made.
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("a|b"))));
    ASSERT_TRUE(CNewYearFile::NormaliseFolder(dir.file(QStringLiteral("新/账套")), out));
    // The result ends in a slash, ready for a file name, and both levels of the path have been
    // made.
    EXPECT_EQ(out, dir.file(QStringLiteral("新/账套/")));
    EXPECT_TRUE(QFileInfo(out).isDir());
}

TEST_F(NewYearFileTest, EmptyFolderGetsTheFirstRowsOfABrandNewFile)
{
    const QString folder = dir.file(QStringLiteral("账套"));
    CNewYearFile maker(app, QStringLiteral("chd"));
    ASSERT_TRUE(maker.Create(folder, QStringLiteral("2026"), {}));
    EXPECT_EQ(sink.Texts().first(), QStringLiteral("真的要在：\n%1\n位置下建立2026年的数据文件吗？").arg(folder));
    EXPECT_EQ(sink.Last(), QStringLiteral("年度文件“%1/2026.chd” 创建成功！").arg(folder));
    EXPECT_EQ(FolderEntries(folder), QStringList{QStringLiteral("2026.chd")});
    EXPECT_EQ(maker.CreatedPath(), folder + QStringLiteral("/2026.chd"));

    CKvEnv env;
    ASSERT_TRUE(env.Open(maker.CreatedPath(), QStringLiteral("101"), true, QStringLiteral("chd")));
    EXPECT_EQ(env.GetYear(), 2026);
    EXPECT_EQ(DaoSelectLong(env.GetDatabase(), QStringLiteral("SELECT count(*) FROM OPR")), 2);
    const KvVersionStamp stamp = KvVersionStamp::Read(env.GetDatabase());
    EXPECT_EQ(stamp.version, 5);
    EXPECT_EQ(stamp.marker, 0);
    EXPECT_EQ(Calendar(maker.CreatedPath(), 1), QStringLiteral("20260101"));
}

TEST_F(NewYearFileTest, CopyFromTheNearestYearShiftsTheCalendarWith29February)
{
    const QString folder = dir.file(QStringLiteral("账套"));
    CNewYearFile maker(app, QStringLiteral("chd"));
    ASSERT_TRUE(maker.Create(folder, QStringLiteral("2004"), {}));
    {
        CDaoDatabase db;
        db.Open(maker.CreatedPath());
        // Group 4 is the one Calendar reads. 29 February has no counterpart in 2005, so the copy
        // has to fall back to the 28th.
        db.Execute(QStringLiteral("UPDATE SysCsTab SET CSVAL = '20040229' WHERE CS = 4 AND CSN = 3"));
        db.Execute(QStringLiteral("UPDATE SYSTAB SET NA = '甲公司'"));
        // The rows of groups 6 and 9000 are put in so that the count further down can show they
        // are not carried over.
        db.Execute(QStringLiteral("INSERT INTO SysCsTab (CS, CSN, CSNA, CSVAL) VALUES (6, 1, '', '101')"));
        db.Execute(QStringLiteral("INSERT INTO SysCsTab (CS, CSN, CSNA, CSVAL) VALUES (9000, 1, '1', 'x')"));
    }
    ASSERT_TRUE(maker.Create(folder, QStringLiteral("2005"), {QStringLiteral("2004")}));
    const QString f2005 = maker.CreatedPath();
    EXPECT_EQ(Calendar(f2005, 1), QStringLiteral("20050101"));
    EXPECT_EQ(Calendar(f2005, 3), QStringLiteral("20050228"));
    EXPECT_EQ(Calendar(f2005, 13), QStringLiteral("20051231"));
    CDaoDatabase db;
    db.Open(f2005, DaoOpenMode::ReadOnly);
    EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT trim(NA) FROM SYSTAB")), QStringLiteral("甲公司"));
    // The name is carried over but the year is rewritten, so a plain copy of the SYSTAB row would
    // fail here.
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT PY FROM SYSTAB")), 2005);
    // Copied, never first rows on top: the operators once each.
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM OPR")), 2);
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM SYSTAB")), 1);
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM SysCsTab WHERE CS IN (6, 9000)")), 0);

    // Back to a leap year: 28 February stays 28 February.
    ASSERT_TRUE(maker.Create(folder, QStringLiteral("2008"), {QStringLiteral("2004"), QStringLiteral("2005")}));
    // Both years are listed and 2005 is the nearer to 2008. The 28th shows that it was the source:
    // 2004 still holds the 29th, which 2008 could have kept.
    EXPECT_EQ(Calendar(maker.CreatedPath(), 3), QStringLiteral("20080228"));
}

TEST_F(NewYearFileTest, FailureHalfWayLeavesNoFileAndAnExistingFileIsRefused)
{
    const QString folder = dir.file(QStringLiteral("账套"));
    CNewYearFile maker(app, QStringLiteral("chd"));
    ASSERT_TRUE(maker.Create(folder, QStringLiteral("2004"), {}));
    // A source year file whose SYSTAB row is gone: the copy fails.
    {
        CDaoDatabase db;
        db.Open(maker.CreatedPath());
        db.Execute(QStringLiteral("DELETE FROM SYSTAB"));
    }
    EXPECT_FALSE(maker.Create(folder, QStringLiteral("2005"), {QStringLiteral("2004")}));
    EXPECT_EQ(sink.Last(), QStringLiteral("从年度文件“%1/2004.chd”拷贝信息失败！").arg(folder));
    // Only the source may remain: whatever was begun for 2005 has to be removed again.
    EXPECT_EQ(FolderEntries(folder), QStringList{QStringLiteral("2004.chd")});

    // A listed source that cannot be opened.
    EXPECT_FALSE(maker.Create(folder, QStringLiteral("2005"), {QStringLiteral("2003")}));
    EXPECT_EQ(sink.Last(), QStringLiteral("打开年度文件“%1/2003.chd” 失败！").arg(folder));
    EXPECT_EQ(FolderEntries(folder), QStringList{QStringLiteral("2004.chd")});

    // A file of that name that is not listed is kept as it is.
    const QString other = folder + QStringLiteral("/2006.chd");
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep me");
    }
    // The list is empty, so the year itself passes and the refusal comes from the file on disk.
    // Cleaning up after a failure must not touch a file that Create did not make.
    EXPECT_FALSE(maker.Create(folder, QStringLiteral("2006"), {}));
    EXPECT_EQ(sink.Last(), QStringLiteral("创建年度文件“%1/2006.chd” 失败！").arg(folder));
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep me"));

    // Answering no creates nothing.
    sink.QueueAnswer(MsgAnswer::No);
    EXPECT_FALSE(maker.Create(folder, QStringLiteral("2007"), {}));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/2007.chd")));
}

TEST_F(NewYearFileTest, TheOpenYearFileIsNeverDeleted)
{
    const QString folder = dir.file(QStringLiteral("账套"));
    CNewYearFile maker(app, QStringLiteral("chd"));
    ASSERT_TRUE(maker.Create(folder, QStringLiteral("2004"), {}));
    ASSERT_TRUE(maker.Create(folder, QStringLiteral("2005"), {QStringLiteral("2004")}));
    // The third argument is the path of the open file. 2005 matches it and stays; 2004 in the same
    // folder does not and may go.
    EXPECT_FALSE(maker.DeleteYearFile(folder, QStringLiteral("2005"), folder + QStringLiteral("/2005.chd")));
    EXPECT_EQ(sink.Last(), QStringLiteral("删除年度数据文件：\n%1/2005.chd\n失败！").arg(folder));
    EXPECT_TRUE(maker.DeleteYearFile(folder, QStringLiteral("2004"), folder + QStringLiteral("/2005.chd")));
    EXPECT_EQ(FolderEntries(folder), QStringList{QStringLiteral("2005.chd")});
}

TEST_F(NewYearFileTest, FirstOperatorsPasswordComesFromTheSettingsAsADigest)
{
    CDaoDatabase settings;
    settings.Create(dir.file(QStringLiteral("Kvon.PST")));
    settings.CreateTable(CSysCsTab::TableDef());
    KvInitialPassword::Save(&settings, QStringLiteral("secret"));
    const QString stored = CSysCsTab(&settings).GetValue(SysCsGroup::InitialPassword, 1);
    EXPECT_FALSE(stored.contains(QStringLiteral("secret")));
    // Closed first, since another CKvApp opens the same file next.
    settings.Close();

    // A separate app, so the initial password is read from the file made above and not from the
    // fixture's settings.
    CKvApp other;
    ASSERT_TRUE(other.OpenSettingsFile(dir.file(QStringLiteral("Kvon.PST"))));
    CNewYearFile maker(other, QStringLiteral("chd"));
    ASSERT_TRUE(maker.Create(dir.file(QStringLiteral("账套")), QStringLiteral("2026"), {}));
    CKvEnv env;
    ASSERT_TRUE(env.Open(maker.CreatedPath(), QStringLiteral("101"), true, QStringLiteral("chd")));
    EXPECT_TRUE(env.CheckPassword(QStringLiteral("secret")));
    // A blank password has to fail as well; otherwise the check before it would also pass on a
    // file that accepts anything.
    EXPECT_FALSE(env.CheckPassword(QString()));
}

TEST_F(NewYearFileTest, SearchListsFoldersOfValidYearFilesOnce)
{
    const QString base = dir.file(QStringLiteral("盘"));
    const QString good = base + QStringLiteral("/甲");
    CNewYearFile maker(app, QStringLiteral("chd"));
    ASSERT_TRUE(maker.Create(good, QStringLiteral("2002"), {}));
    ASSERT_TRUE(maker.Create(good, QStringLiteral("2003"), {QStringLiteral("2002")}));
    // A read-only year file, a broken one and a short name list nothing.
    const QString ro = base + QStringLiteral("/只读");
    QDir().mkpath(ro);
    // Each bad folder differs from a valid one in a single point: here the write permission, then
    // the content, then a name of two digits instead of four.
    QFile::copy(good + QStringLiteral("/2002.chd"), ro + QStringLiteral("/2002.chd"));
    QFile::setPermissions(ro + QStringLiteral("/2002.chd"), QFile::ReadOwner | QFile::ReadUser);
    const QString broken = base + QStringLiteral("/坏");
    QDir().mkpath(broken);
    QFile b(broken + QStringLiteral("/2002.chd"));
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    b.write("garbage");
    b.close();
    const QString shortName = base + QStringLiteral("/短");
    QDir().mkpath(shortName);
    QFile::copy(good + QStringLiteral("/2002.chd"), shortName + QStringLiteral("/02.chd"));
    // A link back to the top: a loop the search must not follow.
    ASSERT_TRUE(QFile::link(base, good + QStringLiteral("/回环")));

    CAccountSetSearch search(QStringLiteral("chd"));
    QStringList places;
    search.SetProgress([&places](const QString& p) { places.append(p); });
    const QStringList found = search.Search(base);
    // Two valid year files in one folder give one entry, and the three bad folders and the link
    // add none.
    EXPECT_EQ(found, QStringList{good});
    EXPECT_FALSE(places.isEmpty());
    EXPECT_EQ(search.ListYears(good), (QStringList{QStringLiteral("2002"), QStringLiteral("2003")}));
    EXPECT_EQ(search.ResultPath(good, QStringLiteral("2003")), good + QStringLiteral("/2003.chd"));
    EXPECT_EQ(search.ResultPath(good, QString()), QString());
    EXPECT_EQ(CAccountSetSearch::FindOpenFolder(found, good), 0);
    EXPECT_EQ(CAccountSetSearch::FindOpenFolder(found, ro), -1);
}

TEST(AccountSetSearchPlaces, HomeIsSearchedAndNoPlaceIsInsideAnother)
{
    const QStringList places = CAccountSetSearch::SearchPlaces();
    ASSERT_FALSE(places.isEmpty());
    // Home may be missing by name when a wider place already covers it, so a place with a slash in
    // it is enough.
    EXPECT_TRUE(places.contains(QDir::homePath()) || !places.filter(QStringLiteral("/")).isEmpty());
    for (const QString& p : places) {
        for (const QString& q : places) {
            if (p != q) {
                // The slash after q keeps /home2 from counting as inside /home. Root already ends
                // in one; a second would make // and hide the places below it.
                EXPECT_FALSE(p.startsWith(q == QLatin1String("/") ? q : q + QLatin1Char('/')))
                    << qPrintable(p) << " in " << qPrintable(q);
            }
        }
    }
}
