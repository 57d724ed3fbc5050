/*
 * Checks how a path text is sorted into a status and split into server, drive, title and
 * extension, and how folders are created from such paths. The status tests and the root splitting
 * work on the text alone, while the last test uses real files in a temporary folder. The status
 * belongs to the object: a later call such as CheckExists or CreateFolder can replace it, and
 * GetStatusText turns the latest one into a message.
 */
#include "core/path/file_name_check.h"

#include "qstring_printer.h"
#include "temp_dir.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

TEST(FileNameCheck, Statuses)
{
    // Expected statuses: 0 for an empty name, -1 for a malformed one, 1 for an ordinary path, 4
    // for a drive letter or a server with a share, 5 for a server alone. A doubled separator
    // before the share is malformed, and so is a name that is only a dot and an extension.
    struct { const char* name; int status; const char* ext; const char* title; } cases[] = {
        {"", 0, "", ""},
        {"/tmp/a*b.txt", -1, "", ""},
        {"/tmp/a?b", -1, "", ""},
        {"/tmp/a\"b", -1, "", ""},
        {"/tmp/a:b", -1, "", ""},
        {"\\\\server", 5, "", ""},
        {"\\\\server\\share\\x.txt", 4, "txt", "x"},
        {"\\\\server\\\\share", -1, "", ""},
        {"Q:\\x.txt", 4, "txt", "x"},
        {".hidden", -1, "", ""},
        {"/home/u/a.b/report.jvq", 1, "jvq", "report"},
        {"/home/u/a.b/report", 1, "", "report"},   // a "." in a folder is no extension
        {"data/2002.chd", 1, "chd", "2002"},
        {"./data", 1, "", "data"},
        {"../data", 1, "", "data"},
    };
    for (const auto& c : cases) {
        CFileNameCheck check(QString::fromUtf8(c.name));
        EXPECT_EQ(check.GetStatus(), c.status) << c.name;
        // Parts are compared only for accepted names; for a server alone both are empty.
        if (c.status >= 1 || c.status == 4) {
            EXPECT_EQ(check.Extension(), QString::fromLatin1(c.ext)) << c.name;
            EXPECT_EQ(check.Title(), QString::fromLatin1(c.title)) << c.name;
        }
    }
    CFileNameCheck server(QStringLiteral("\\\\srv\\share\\x"));
    EXPECT_EQ(server.Server(), QStringLiteral("srv"));
    // For a network path the share takes the place of the drive.
    EXPECT_EQ(server.Drive(), QStringLiteral("share"));
    CFileNameCheck drive(QStringLiteral("C:data"));
    EXPECT_EQ(drive.Drive(), QStringLiteral("C"));
}

TEST(FileNameCheck, SyntaxRoots)
{
    // A relative path gets the root ./ even when it does not spell it out. A bare .. is returned
    // without a separator, and C:data gets the same root as a path that has the backslash.
    struct { const char* path; const char* root; const char* rest; } cases[] = {
        {"data/2002", "./", "data/2002"},
        {"/home/u", "/", "home/u"},
        {".", "./", ""},
        {"..", "..", ""},
        {"./x", "./", "x"},
        {"../x/y", "../", "x/y"},
        {"C:data", "C:\\", "data"},
        {"C:\\a\\b", "C:\\", "a\\b"},
    };
    for (const auto& c : cases) {
        CFileNameCheck check;
        // The question marks make an output that CheckSyntax left untouched fail the comparison.
        QString root = QStringLiteral("?"), rest = QStringLiteral("?");
        check.CheckSyntax(QString::fromLatin1(c.path), root, rest);
        EXPECT_EQ(root, QString::fromLatin1(c.root)) << c.path;
        EXPECT_EQ(rest, QString::fromLatin1(c.rest)) << c.path;
    }
}

TEST(FileNameCheck, ExistsAndCreateFolder)
{
    TempDir tmp;
    const QString file = tmp.write(QStringLiteral("f.txt"), "x");
    CFileNameCheck existing(file);
    // The constructor judges only the text; the look at the disk is this separate call, which
    // raises the status to 2 for an existing file.
    existing.CheckExists();
    EXPECT_EQ(existing.GetStatus(), 2);
    CFileNameCheck folder(tmp.path());
    folder.CheckExists();
    EXPECT_EQ(folder.GetStatus(), 1);   // a folder is not an existing file

    // Only a exists, so the next call has to make both b and c.
    ASSERT_TRUE(QDir(tmp.path()).mkdir(QStringLiteral("a")));
    CFileNameCheck creator;
    EXPECT_EQ(creator.CreateFolder(tmp.file(QStringLiteral("a/b/c"))), 1);
    EXPECT_TRUE(QFileInfo(tmp.file(QStringLiteral("a/b/c"))).isDir());
    EXPECT_EQ(creator.CreateFolder(tmp.file(QStringLiteral("a/b/c/"))), 1);   // already there
    // A file stands where a parent folder is needed, so nothing can be made below it.
    EXPECT_EQ(creator.CreateFolder(tmp.file(QStringLiteral("f.txt/sub"))), -21);
    EXPECT_EQ(creator.CreateFolder(file), 2);
    EXPECT_EQ(creator.CreateFolder(tmp.file(QStringLiteral("x:y"))), -1);
    // Keep this as the last CreateFolder call: GetStatusText below reports the status 4 that it
    // leaves in creator.
    EXPECT_EQ(creator.CreateFolder(QStringLiteral("Q:\\new")), 4);

    QString text;
    EXPECT_EQ(creator.GetStatusText(text), 4);
    EXPECT_EQ(text, QStringLiteral("文件名中含有无效驱动器名！"));
    CFileNameCheck bad(QStringLiteral("a|b"));
    EXPECT_EQ(bad.GetStatusText(text), -1);
    EXPECT_EQ(text, QStringLiteral("文件名不能包含以下字母！\n\n\t/?*|<>\""));
    // Without a name the object starts at status 0, which has a message of its own.
    CFileNameCheck empty;
    EXPECT_EQ(empty.GetStatusText(text), 0);
    EXPECT_EQ(text, QStringLiteral("文件名为空！"));
}

} // namespace
