// A report window in the running program names its report as the document
// does, and follows it: the window menu, the main window's caption, the
// close question and the file a print to a file proposes.
#include "core/app/message_sink.h"
#include "main_menu.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_view.h"
#include "report/engine/bb_save_form.h"
#include "report/engine/kvar_doc.h"
#include "report/engine_ui/bb_save_dlg.h"
#include "report_program.h"
#include "screen_shot.h"
#include "ui/edit/mask_edit.h"
#include "ui/frame/kv_command_table.h"
#include "ui/print/special_print.h"
#include "when_modal.h"

#include <QFileInfo>
#include <QInputMethodEvent>
#include <QPushButton>

namespace {

class ReportWindowTitleTest : public ReportProgram
{
protected:
    CKvarChildFrm* Active() const { return qobject_cast<CKvarChildFrm*>(m_frame->MdiClient()->activeSubWindow()); }
    // Opens the node of the tree under the report: "" for the report
    // itself, else the sub-table's text ("(2)月").
    CKvarChildFrm* Open(const QString& child)
    {
        CKvarTree* tree = Tree(m_frame.get());
        QTreeWidgetItem* item = tree->Root()->child(0);
        for (int i = 0; !child.isEmpty() && item && i < item->childCount(); ++i)
            if (item->child(i)->text(0) == child)
                item = item->child(i);
        tree->setCurrentItem(item);
        tree->OnOpen();
        QApplication::processEvents();
        return Active();
    }
    // The visible items of a menu of the main window, as the user reads them.
    QStringList MenuItems(const QString& title) const
    {
        QStringList out;
        QMenu* menu = MainMenu(*m_frame, title);
        if (!menu)
            return out;
        Q_EMIT menu->aboutToShow();
        for (QAction* a : menu->actions())
            if (a->isVisible() && !a->isSeparator())
                out << MenuPlain(a->text());
        return out;
    }
    QString CaptionEnd() const { return m_frame->windowTitle().section(QStringLiteral(" - "), -1); }
};

} // namespace

TEST_F(ReportWindowTitleTest, TwoMonthsOfAReportShowWhichMonthTheyAre)
{
    ASSERT_NE(Start(QStringLiteral("102")), nullptr);
    m_frame->TemplateBox()->SelectModule(ReportTab(m_frame.get()));
    CKvarTree* tree = Tree(m_frame.get());
    tree->setCurrentItem(tree->Root()->child(0));
    Choose(tree, QStringLiteral("产生当前报表的月子表"));

    CKvarChildFrm* january = Open(QStringLiteral("(1)月"));
    ASSERT_NE(january, nullptr);
    CKvarChildFrm* february = Open(QStringLiteral("(2)月"));
    ASSERT_NE(february, nullptr);
    ASSERT_NE(january, february);
    EXPECT_EQ(january->windowTitle(), QStringLiteral("(5)资产负债表\\1"));
    EXPECT_EQ(february->windowTitle(), QStringLiteral("(5)资产负债表\\2"));
    const QStringList windows = MenuItems(QStringLiteral("窗口"));
    EXPECT_TRUE(windows.contains(QStringLiteral("1 (5)资产负债表\\1"))) << qPrintable(windows.join(u'|'));
    EXPECT_TRUE(windows.contains(QStringLiteral("2 (5)资产负债表\\2"))) << qPrintable(windows.join(u'|'));
    EXPECT_EQ(CaptionEnd(), QStringLiteral("[(5)资产负债表\\2]"));
    // A print to a file proposes the month's name, its "\" made "_".
    EXPECT_EQ(QFileInfo(CSpecialPrint::ProposedPdfFile()).fileName(), QStringLiteral("(5)资产负债表_2.pdf"));

    // The report window's 文件 menu has one text export: its own.
    const QStringList file = MenuItems(QStringLiteral("文件"));
    if (!qEnvironmentVariableIsEmpty("KV_TEST_SHOTS")) {
        m_frame->MdiClient()->tileSubWindows();
        KvScreenShot("report_months");
        for (const char* title : {"窗口", "文件"}) {
            QMenu* menu = MainMenu(*m_frame, QString::fromUtf8(title));
            menu->popup(m_frame->mapToGlobal(QPoint(40, 30)));
            KvScreenShot(title == QByteArray("窗口") ? "report_window_menu" : "report_file_menu");
            menu->hide();
        }
    }
    EXPECT_EQ(file.count(QStringLiteral("保存成文本文档")), 1) << qPrintable(file.join(u'|'));
    EXPECT_FALSE(file.contains(QStringLiteral("保存为文本文档"))) << qPrintable(file.join(u'|'));

    // The close question names the same sub-table.
    QInputMethodEvent typed;
    typed.setCommitString(QStringLiteral("改"));
    QApplication::sendEvent(february->FocusPane(), &typed);
    QApplication::processEvents();
    {
        CRecordingSink sink;
        sink.QueueAnswer(MsgAnswer::No);
        february->close();
        QApplication::processEvents();
        EXPECT_TRUE(sink.Last().contains(QStringLiteral("(5)资产负债表\\2"))) << qPrintable(sink.Last());
    }
    CloseDocuments();
}

TEST_F(ReportWindowTitleTest, ANewReportTakesItsNumberAndNameWhenSaved)
{
    ASSERT_NE(Start(QStringLiteral("102")), nullptr);
    m_frame->TemplateBox()->SelectModule(ReportTab(m_frame.get()));
    CKvarTree* tree = Tree(m_frame.get());
    tree->setCurrentItem(tree->Root());
    tree->OnNew();
    QApplication::processEvents();
    CKvarChildFrm* window = Active();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("新报表"));
    ASSERT_TRUE(window->Doc().InsertRowsColumns(0, 0, 3, 3));
    window->Commands().Refresh();

    // Saved under a name of 35 bytes: the title keeps 27 of them, no
    // character cut in half, and "...".
    WhenModal<CBbSaveDlg>([](CBbSaveDlg* dlg) {
        dlg->Edit(CBbSaveForm::MotherNo)->setText(QStringLiteral("6"));
        dlg->Edit(CBbSaveForm::MotherName)->setText(QStringLiteral("甲乙丙丁戊己庚辛壬癸子丑寅卯辰巳"));
        dlg->OkButton()->click();
    });
    ASSERT_TRUE(::Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("另存为")));
    ASSERT_EQ(window->Doc().Number(), 6);
    const QString saved = QStringLiteral("(6)甲乙丙丁戊己庚辛壬癸子丑...");
    EXPECT_EQ(window->windowTitle(), saved);
    EXPECT_EQ(CaptionEnd(), QLatin1Char('[') + saved + QLatin1Char(']'));
    EXPECT_TRUE(MenuItems(QStringLiteral("窗口")).contains(MenuPlain(QStringLiteral("&1 ") + saved)));
    if (!qEnvironmentVariableIsEmpty("KV_TEST_SHOTS")) {
        window->showNormal();
        KvScreenShot("report_saved_new");
        window->showMaximized();
    }

    // The storage format renames it at once.
    ASSERT_TRUE(::Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("表保存格式：文件")));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("新报表文件"));
    ASSERT_TRUE(::Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("表保存格式：数据库")));
    EXPECT_EQ(window->windowTitle(), saved);
    CloseDocuments();
}
