/*
 * Checks that KvFileTypes::Register writes a MIME package and a desktop entry below a given
 * folder, and that a second call brings a changed program path up to date. The tests read the
 * files back as text and look for single pieces of them.
 */
#include "core/app/file_types.h"
#include "temp_dir.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {
// An unreadable file gives an empty text, which contains none of the expected pieces, so the
// checks still fail.
QString Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
} // namespace

TEST(FileTypes, WritesMimePackageAndDesktopEntryAndRepairsThem)
{
    TempDir dir;
    // Quotes and dollar sign need a backslash inside the quoted Exec path, and desktop entries
    // double that backslash again: $dir stands in the file as \\$dir.
    const QString program = QStringLiteral("/opt/my \"kv\" $dir/kvon");
    ASSERT_TRUE(KvFileTypes::Register(dir.path(), program, QStringLiteral("朔禾岚存货软件"), QStringLiteral("chd"),
                                      QStringLiteral("朔禾岚存货数据文件")));
    const QString mime = Read(dir.file(QStringLiteral("mime/packages/kvon.xml")));
    EXPECT_TRUE(mime.contains(QStringLiteral("<glob pattern=\"*.chd\"/>")));
    EXPECT_TRUE(mime.contains(QStringLiteral("<comment>朔禾岚存货数据文件</comment>")));
    // This name is not among the arguments; Register adds the log type by itself.
    EXPECT_TRUE(mime.contains(QStringLiteral("<comment>朔禾岚日志文件</comment>")));
    const QString desktopPath = dir.file(QStringLiteral("applications/kvon.desktop"));
    const QString desktop = Read(desktopPath);
    // The program path is quoted and escaped; year files only get an open command.
    EXPECT_TRUE(desktop.contains(QStringLiteral("Exec=\"/opt/my \\\\\"kv\\\\\" \\\\$dir/kvon\" %f\n")));
    EXPECT_TRUE(desktop.contains(QStringLiteral("MimeType=application/x-kvon-chd;\n")));

    // A moved program fixes its own entry at the next start.
    ASSERT_TRUE(KvFileTypes::Register(dir.path(), QStringLiteral("/usr/bin/kvon"), QStringLiteral("朔禾岚存货软件"),
                                      QStringLiteral("chd"), QStringLiteral("朔禾岚存货数据文件")));
    EXPECT_TRUE(Read(desktopPath).contains(QStringLiteral("Exec=\"/usr/bin/kvon\" %f")));
}

TEST(FileTypes, UnwritableFolderFailsQuietly)
{
    TempDir dir;
    // A plain file in the folder's place blocks mime/packages even for root, whom permission bits
    // would not stop.
    const QString blocker = dir.write(QStringLiteral("mime"), "a file where a folder should be");
    EXPECT_FALSE(KvFileTypes::Register(dir.path(), QStringLiteral("/usr/bin/kvon"), QString(), QStringLiteral("chd"),
                                       QString()));
    EXPECT_FALSE(QFileInfo::exists(dir.file(QStringLiteral("applications/kvon.desktop"))));
}
