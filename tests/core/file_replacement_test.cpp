/*
 * Checks that a write through CFileReplacement either puts the whole new content at a path or
 * leaves what was there. A write goes through Open and Commit, or through Open, Prepare and a
 * later Place when the content must be ready before it shows. The helpers Replace and
 * ReadAndReplace take the first way, without and with a look taken from the old file. The tests
 * work in a TempDir of their own and compare contents, permissions or the folder's entries, so a
 * stray file is noticed too.
 */
#include "core/path/file_replacement.h"

#include "file_size_limit.h"
#include "qstring_printer.h"
#include "temp_dir.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Gives a marker instead of empty bytes when the file does not open, so a missing file is not
// taken for the empty one a test expects.
QByteArray Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(unreadable)");
}

// Commit is tried only after a successful Open, and a failure of either gives false. The
// replacement is destroyed on return, so callers see the folder after its cleanup.
bool Replace(const QString& path, const QByteArray& bytes)
{
    CFileReplacement file(path);
    return file.Open() && file.Commit(bytes);
}

// The file read first, its look given to the replacement.
bool ReadAndReplace(const QString& path, const QByteArray& bytes)
{
    QByteArray old;
    FileBytes::Look look;
    // Unlike in Replace, the file must already exist and be readable. Its bytes are dropped; only
    // the look goes on to Open.
    if (!FileBytes::Read(path, &old, &look))
        return false;
    CFileReplacement file(path);
    return file.Open(&look) && file.Commit(bytes);
}

} // namespace

TEST(FileReplacement, NewAndReplacedFilesKeepNoTraceOfTheWrite)
{
    TempDir tmp;
    const QString path = tmp.file(QStringLiteral("报表.JVQ"));
    ASSERT_TRUE(Replace(path, "first"));
    EXPECT_EQ(Read(path), "first");

    // A replaced file keeps its permissions, those a usual file mode mask
    // would take away included; nothing else is left in the folder.
    const QByteArray big(200000, 'x');
    // Qt can report the current user's rights beside those of owner, group and others; they are
    // masked out before the comparison.
    const QFileDevice::Permissions ofUser = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    // The modes are 0640 and 0622. Under a mask of 022 a newly made file could not get the second:
    // 0622 would shrink to 0600, so the mode has to be set explicitly.
    for (const QFileDevice::Permissions kept :
         {QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup,
          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther}) {
        for (const auto replace : {Replace, ReadAndReplace}) {
            ASSERT_TRUE(QFile::setPermissions(path, kept));
            ASSERT_TRUE(replace(path, big));
            EXPECT_EQ(Read(path), big);
            EXPECT_EQ(QFile::permissions(path) & ~ofUser, kept);
            // The next round must not find big already in place, or its content check would pass
            // without a write.
            ASSERT_TRUE(replace(path, "small"));
        }
    }
    ASSERT_TRUE(Replace(path, QByteArray()));
    EXPECT_EQ(Read(path), QByteArray());
    // Hidden and system entries are listed as well, so a temporary file with a leading dot would
    // show.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("报表.JVQ")});
}

TEST(FileReplacement, AnUncommittedOrRefusedWriteLeavesTheOldFile)
{
    TempDir tmp;
    const QString path = tmp.write(QStringLiteral("a.BSJ"), "old");
    {
        // The block ends the object's life before the checks: whatever Open made has to be gone by
        // then, without a Commit.
        CFileReplacement file(path);
        ASSERT_TRUE(file.Open());
    }
    EXPECT_EQ(Read(path), "old");
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("a.BSJ")});

    // A folder of that name is never replaced.
    const QString folder = tmp.file(QStringLiteral("b.BSJ"));
    // The inner folder makes the target non-empty and shows afterwards that nothing in it was
    // touched.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/inner")));
    EXPECT_FALSE(Replace(folder, "x"));
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/inner")).isDir());
    // Nor a file in a folder that does not exist.
    EXPECT_FALSE(Replace(tmp.file(QStringLiteral("none/c.BSJ")), "x"));
}

TEST(FileReplacement, ALinkIsWrittenThroughToItsTarget)
{
    TempDir tmp;
    const QString target = tmp.write(QStringLiteral("target.JVQ"), "old");
    const QString link = tmp.file(QStringLiteral("link.JVQ"));
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(Replace(link, "new"));
    // Reading through the link would give the new text even if a plain file had taken the link's
    // place. So the link is checked for being one, and the target is read by its own path.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Read(target), "new");
    ASSERT_TRUE(ReadAndReplace(link, "newer"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Read(target), "newer");
}

TEST(FileReplacement, AHeldFolderServesItsOwnFilesAndNoOthers)
{
    TempDir tmp;
    ASSERT_TRUE(QDir().mkpath(tmp.file(QStringLiteral("a"))));
    ASSERT_TRUE(QDir().mkpath(tmp.file(QStringLiteral("b"))));
    const QString old = tmp.write(QStringLiteral("a/1.BSJ"), "old");
    // Mode 0604 is unlikely for a newly made file, so finding it again below shows it was carried
    // over.
    ASSERT_TRUE(QFile::setPermissions(old, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther));
    const QString other = tmp.write(QStringLiteral("b/1.BSJ"), "other");
    const QString target = tmp.write(QStringLiteral("b/target.BSJ"), "target");
    const QString link = tmp.file(QStringLiteral("a/link.BSJ"));
    ASSERT_TRUE(QFile::link(target, link));
    // The replacements below get a pointer to this object, so it must outlive them.
    CReplacementFolder held;
    held.HoldFolderOf(old);
    held.HoldFolderOf(tmp.file(QStringLiteral("a/2.BSJ"))); // the same folder: kept
    const QString fresh = tmp.file(QStringLiteral("a/新.BSJ"));
    // In turn an existing file and a new one in the held folder, a link there whose target lies in
    // b, and a file in b itself.
    for (const QString& path : {old, fresh, link, other}) {
        CFileReplacement file(path, &held);
        // The text names the path as given, not the place it lands: target.BSJ ends up with "new
        // link.BSJ", while a/1.BSJ and b/1.BSJ both get "new 1.BSJ".
        ASSERT_TRUE(file.Open() && file.Commit("new " + QFileInfo(path).fileName().toUtf8())) << path.toStdString();
    }
    EXPECT_EQ(Read(old), "new 1.BSJ");
    const QFileDevice::Permissions ofUser = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    EXPECT_EQ(QFile::permissions(old) & ~ofUser,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    EXPECT_EQ(Read(fresh), "new 新.BSJ");
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(Read(target), "new link.BSJ");
    EXPECT_EQ(Read(other), "new 1.BSJ");
    EXPECT_EQ(QDir(tmp.file(QStringLiteral("a")))
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              (QStringList{QStringLiteral("1.BSJ"), QStringLiteral("link.BSJ"), QStringLiteral("新.BSJ")}));
}

TEST(FileReplacement, PreparedFilesTakeTheirPlacesOnlyWhenPlaced)
{
    TempDir tmp;
    const QString a = tmp.write(QStringLiteral("a.BSJ"), "old a");
    const QString b = tmp.file(QStringLiteral("b.BSJ")); // none yet
    {
        CFileReplacement first(a), second(b);
        // Prepare does the writing but leaves the path alone, so both files can be made ready
        // before the first takes its place.
        ASSERT_TRUE(first.Open() && first.Prepare("new a"));
        ASSERT_TRUE(second.Open() && second.Prepare("new b"));
        EXPECT_EQ(Read(a), "old a");
        EXPECT_FALSE(QFileInfo::exists(b));
        ASSERT_TRUE(first.Place());
        EXPECT_EQ(Read(a), "new a");
    } // the second never placed: dropped
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("a.BSJ")});
}

TEST(FileReplacement, AFullDiskSaysSoAndKeepsTheOldFile)
{
    TempDir tmp;
    const QString path = tmp.write(QStringLiteral("a.JVQ"), "old");
    const QByteArray big(64 * 1024, 'x');
    {
        // The 64 KiB of content is four times the limit, so it cannot be written whole. The block
        // keeps the limit from reaching the checks after it.
        const FileSizeLimit full(16 * 1024);
        // Two objects, since the lack of room has to be reported whether Commit or Prepare meets
        // it.
        CFileReplacement commit(path), prepare(path);
        ASSERT_TRUE(commit.Open());
        EXPECT_FALSE(commit.Commit(big));
        EXPECT_TRUE(commit.IsDiskFull());
        ASSERT_TRUE(prepare.Open());
        EXPECT_FALSE(prepare.Prepare(big));
        EXPECT_TRUE(prepare.IsDiskFull());
    }
    EXPECT_EQ(Read(path), "old");
    // A failure of another kind is no full disk.
    CFileReplacement folder(tmp.path());
    // Either step may refuse the folder; IsDiskFull has to stay false in both cases.
    EXPECT_FALSE(folder.Open() && folder.Commit("x"));
    EXPECT_FALSE(folder.IsDiskFull());
}

TEST(FileReplacement, LeftoversOfKilledWritesGoOnceTheyAreAMinuteOld)
{
    TempDir tmp;
    // Two minutes back, clearly past the one-minute bound; files not aged keep the present time.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-120);
    const auto made = [&](const char* name, bool aged) {
        const QString path = tmp.write(QString::fromLatin1(name), "x");
        if (aged) {
            // setFileTime needs an open file, and ReadWrite opens it without cutting its content.
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::ReadWrite) && f.setFileTime(old, QFileDevice::FileModificationTime));
        }
    };
    made("1.BSJ.AbCdEf.kvnew", true);  // left by a killed program
    made("2.JVQ.GhIjKl.kvnew", false); // another program is placing it now
    made("3.BSJ.backup", true);        // the user's
    made("4.BSJ.abc.kvnew", true);     // not a name the program gives
    // Only the first file meets both conditions, the name and the age. The fourth is old enough
    // but has three characters before .kvnew where the program's names have six. The result lists
    // bare names, not paths.
    EXPECT_EQ(CFileReplacement::RemoveLeftovers(tmp.path()), QStringList{QStringLiteral("1.BSJ.AbCdEf.kvnew")});
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files),
              (QStringList{QStringLiteral("2.JVQ.GhIjKl.kvnew"), QStringLiteral("3.BSJ.backup"),
                           QStringLiteral("4.BSJ.abc.kvnew")}));
}
