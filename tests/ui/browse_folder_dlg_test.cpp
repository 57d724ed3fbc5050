/*
 * Drives the folder dialog as a user would: tests type a path or move the tree selection, call
 * accept() for OK, then read back visibility, edit text and folder. Messages and questions land in
 * a recording sink, which also supplies queued answers. The last test pumps the event loop because
 * the folder model fills in asynchronously.
 */
#include "ui/dialog/browse_folder_dlg.h"

#include "core/app/message_sink.h"
#include "qstring_printer.h"
#include "temp_dir.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QTreeView>

#include <gtest/gtest.h>

TEST(BrowseFolderDlg, ChecksThePathOnOk)
{
    TempDir dir;
    const QString file = dir.write(QStringLiteral("a.txt"), "x");
    CRecordingSink sink;

    CBrowseFolderDlg dlg(dir.path());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("文件夹浏览"));
    EXPECT_FALSE(dlg.EnterMovesFocus());
    // Shown first because isVisible() is false for a dialog never shown, which would make the
    // closing check below pass for nothing.
    dlg.show();
    EXPECT_EQ(dlg.PathEdit()->text(), dir.path());

    struct Case
    {
        QString path;
        QString message;
    };
    // Empty text, a regular file and a forbidden character. The a?b folder does not exist either,
    // yet the error is expected, not the offer to create it.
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
    // Both x and y are missing, so creating a single level would not do. The No case must run
    // before the Yes case, which creates this same path.
    const QString missing = dir.file(QStringLiteral("x/y"));

    // No: the dialog closes with the typed path, nothing is created.
    CBrowseFolderDlg no{QString()};
    no.show();
    no.PathEdit()->setText(missing);
    // Queued ahead, since the question is asked and answered inside accept().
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
    // f is a regular file, so no folder can be made beneath it and creation fails despite the Yes.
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
    // Starts from another path, so the edit can show sub only if the selection change put it
    // there.
    CBrowseFolderDlg dlg(QStringLiteral("/nowhere"));
    dlg.show();
    const QString sub = dir.file(QStringLiteral("sub"));
    const QModelIndex index = dlg.FolderModel()->index(sub);
    ASSERT_TRUE(index.isValid());
    dlg.FolderTree()->setCurrentIndex(index);
    EXPECT_EQ(dlg.PathEdit()->text(), sub);
    EXPECT_EQ(dlg.GetFolder(), sub);
}

TEST(BrowseFolderDlg, OpensAtTheGivenFolderOrTheNearestOneAboveIt)
{
    TempDir dir;
    const QString folder = dir.file(QStringLiteral("账套组/甲"));
    // The subfolder 2026 gives the opened folder a row; without it the wait on rowCount() below
    // would run to its deadline.
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/2026")));
    struct Case
    {
        QString given;
        QString opened; // empty: the tree opens at no folder
    };
    // The tree drops a trailing slash and climbs past missing levels: 更深 and 缺 do not exist, so it
    // opens at 甲.
    const Case cases[] = {
        {folder, folder},
        {folder + QLatin1Char('/'), folder},
        {folder + QStringLiteral("/缺/更深"), folder},
        {QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        CBrowseFolderDlg dlg(c.given);
        dlg.show();
        // The given path stays in the edit.
        EXPECT_EQ(dlg.PathEdit()->text(), c.given);
        EXPECT_EQ(dlg.GetFolder(), c.given);
        QTreeView* tree = dlg.FolderTree();
        const QModelIndex current = tree->currentIndex();
        if (c.opened.isEmpty()) {
            EXPECT_FALSE(current.isValid());
            continue;
        }
        ASSERT_TRUE(current.isValid());
        EXPECT_EQ(dlg.FolderModel()->filePath(current), c.opened);
        // Every level down to it is open, and its own subfolders show.
        for (QModelIndex level = current; level.isValid(); level = level.parent())
            EXPECT_TRUE(tree->isExpanded(level)) << dlg.FolderModel()->filePath(level).toStdString();
        // In sight once the levels above it have filled in.
        QDeadlineTimer deadline(10000);
        // QFileSystemModel reads folders on another thread and delivers rows through the event
        // loop, so sleeping would not help. On timeout the loop just ends and the checks below
        // still run.
        while (dlg.FolderModel()->rowCount(current) == 0 && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        QApplication::processEvents();
        const QRect row = tree->visualRect(current);
        EXPECT_TRUE(row.top() >= 0 && row.bottom() < tree->viewport()->height()) << row.top();
    }
}
