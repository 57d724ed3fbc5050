#include "ui/dialog/browse_folder_dlg.h"

#include "core/app/message_sink.h"
#include "qstring_printer.h"
#include "temp_dir.h"

#include <QDir>
#include <QFileSystemModel>
#include <QTreeView>
#include <QFileInfo>
#include <QLineEdit>

#include <gtest/gtest.h>

TEST(BrowseFolderDlg, ChecksThePathOnOk)
{
    TempDir dir;
    const QString file = dir.write(QStringLiteral("a.txt"), "x");
    CRecordingSink sink;

    CBrowseFolderDlg dlg(dir.path());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("文件夹浏览"));
    EXPECT_FALSE(dlg.EnterMovesFocus());
    dlg.show();
    EXPECT_EQ(dlg.PathEdit()->text(), dir.path());

    struct Case
    {
        QString path;
        QString message;
    };
    const Case refused[] = {
        {QString(), QStringLiteral("没有指定文件夹名！")},
        {file, QStringLiteral("文件名已存在！")},
        {dir.file(QStringLiteral("a?b")), QStringLiteral("文件名不能包含以下字母！\n\n\t/?*|<>\"")},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.path.toStdString());
        sink.Clear();
        dlg.PathEdit()->setText(c.path);
        dlg.accept();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(sink.Last(), c.message);
        EXPECT_EQ(sink.Messages().last().icon, MsgIcon::Error);
    }

    // An existing folder closes without a question.
    sink.Clear();
    dlg.PathEdit()->setText(dir.path());
    dlg.accept();
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.GetFolder(), dir.path());
    EXPECT_TRUE(sink.Texts().isEmpty());
}

TEST(BrowseFolderDlg, MissingFoldersMayBeCreated)
{
    TempDir dir;
    CRecordingSink sink;
    const QString missing = dir.file(QStringLiteral("x/y"));

    // No: the dialog closes with the typed path, nothing is created.
    CBrowseFolderDlg no{QString()};
    no.show();
    no.PathEdit()->setText(missing);
    sink.QueueAnswer(MsgAnswer::No);
    no.accept();
    EXPECT_EQ(sink.Last(), QStringLiteral("文件夹“%1”不存在，要创建它吗？").arg(missing));
    EXPECT_FALSE(no.isVisible());
    EXPECT_EQ(no.GetFolder(), missing);
    EXPECT_FALSE(QFileInfo::exists(missing));

    // Yes: every missing level is created.
    CBrowseFolderDlg yes{QString()};
    yes.show();
    yes.PathEdit()->setText(missing);
    sink.QueueAnswer(MsgAnswer::Yes);
    yes.accept();
    EXPECT_FALSE(yes.isVisible());
    EXPECT_TRUE(QFileInfo(missing).isDir());

    // A folder that cannot be created keeps the dialog open.
    const QString blocked = dir.write(QStringLiteral("f"), "x") + QStringLiteral("/sub");
    CBrowseFolderDlg failed{QString()};
    failed.show();
    failed.PathEdit()->setText(blocked);
    sink.QueueAnswer(MsgAnswer::Yes);
    failed.accept();
    EXPECT_TRUE(failed.isVisible());
    EXPECT_EQ(sink.Last(), QStringLiteral("创建文件夹失败！"));
}

TEST(BrowseFolderDlg, PickingAFolderFillsTheEdit)
{
    TempDir dir;
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    CBrowseFolderDlg dlg(QStringLiteral("/nowhere"));
    dlg.show();
    const QString sub = dir.file(QStringLiteral("sub"));
    const QModelIndex index = dlg.FolderModel()->index(sub);
    ASSERT_TRUE(index.isValid());
    dlg.FolderTree()->setCurrentIndex(index);
    EXPECT_EQ(dlg.PathEdit()->text(), sub);
    EXPECT_EQ(dlg.GetFolder(), sub);
}
