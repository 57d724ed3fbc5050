#include "core/path/file_bytes.h"

#include "temp_dir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

TEST(FileBytes, ReadsTheWholeFileIntoAnyBufferAndRefusesWhatIsNoFile)
{
    TempDir tmp;
    QByteArray big(200000, 'x');
    big[199999] = 'y';
    QByteArray bytes(500000, 'z'); // longer than any file below: it takes each file's size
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
    ASSERT_TRUE(QDir().mkpath(tmp.file(QStringLiteral("folder.BSJ"))));
    EXPECT_FALSE(FileBytes::Read(tmp.file(QStringLiteral("folder.BSJ")), &bytes));
}
