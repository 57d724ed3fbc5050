/*
 * Checks reading a whole file into a caller's buffer, and the optional look at the file's mode and
 * owner that the same call can fill in. Real files, links and folders in a temporary folder serve
 * as input, and one buffer is reused so that leftovers of an earlier read would show.
 */
#include "core/path/file_bytes.h"

#include "temp_dir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

TEST(FileBytes, ReadsTheWholeFileIntoAnyBufferAndRefusesWhatIsNoFile)
{
    TempDir tmp;
    // The odd last byte shows whether the tail of a large file arrives in its place.
    QByteArray big(200000, 'x');
    big[199999] = 'y';
    QByteArray bytes(500000, 'z'); // longer than any file below: it takes each file's size
    // The explicit length 3 keeps the zero byte and what follows it. The buffer shrinks from
    // 500000 to 0, then grows to 3 and 200000.
    for (const QByteArray& content : {QByteArray(), QByteArray("a\0b", 3), big}) {
        const QString path = tmp.write(QStringLiteral("文件.BSJ"), content);
        ASSERT_TRUE(FileBytes::Read(path, &bytes));
        EXPECT_EQ(bytes, content);
    }
    // Through a link to the file.
    const QString link = tmp.file(QStringLiteral("link.BSJ"));
    ASSERT_TRUE(QFile::link(tmp.file(QStringLiteral("文件.BSJ")), link));
    ASSERT_TRUE(FileBytes::Read(link, &bytes));
    EXPECT_EQ(bytes, big);

    EXPECT_FALSE(FileBytes::Read(tmp.file(QStringLiteral("none.BSJ")), &bytes));
    // The folder exists under a file's name, so only its kind can make the read fail.
    ASSERT_TRUE(QDir().mkpath(tmp.file(QStringLiteral("folder.BSJ"))));
    EXPECT_FALSE(FileBytes::Read(tmp.file(QStringLiteral("folder.BSJ")), &bytes));
}

TEST(FileBytes, ALookIsAtTheFileItselfNeverThroughALink)
{
    TempDir tmp;
    const QString path = tmp.write(QStringLiteral("文件.BSJ"), "abc");
    ASSERT_TRUE(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    QByteArray bytes;
    FileBytes::Look look;
    ASSERT_TRUE(FileBytes::Read(path, &bytes, &look));
    EXPECT_EQ(bytes, "abc");
    EXPECT_TRUE(look.plain);
    // The mask leaves out the file type bits; read for owner and group is 0400 + 0040.
    EXPECT_EQ(look.mode & 07777, 0440u);
    EXPECT_EQ(look.owner, QFileInfo(path).ownerId());

    // A link is read through and gives no look; a failed read none either.
    const QString link = tmp.file(QStringLiteral("link.BSJ"));
    ASSERT_TRUE(QFile::link(path, link));
    // Set beforehand, so a false afterwards must come from Read itself.
    look.plain = true;
    ASSERT_TRUE(FileBytes::Read(link, &bytes, &look));
    EXPECT_EQ(bytes, "abc");
    EXPECT_FALSE(look.plain);
    look.plain = true;
    EXPECT_FALSE(FileBytes::Read(tmp.file(QStringLiteral("none.BSJ")), &bytes, &look));
    EXPECT_FALSE(look.plain);
}
