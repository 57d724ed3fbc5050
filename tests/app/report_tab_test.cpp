// The report tab of the running program: the tree "我的报表" over a year
// file holding a report, and sub-tables generated from its menu.
#include "core/session/command_ids.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/engine/kvar_data.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_doc_template.h"
#include "report/engine/report_tables.h"
#include "report/engine_ui/kvar_tree.h"
#include "report_program.h"
#include "ui/frame/kv_template_box.h"
#include "ui/frame/mdi_client.h"
#include "ui/frame/out_box.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolBar>

#include <vector>

namespace {

using ReportTabTest = ReportProgram;

TEST_F(ReportTabTest, TheTreeShowsTheReportsAndTheirGeneratedSubTables)
{
    CKvMainFrm* frame = Start(QStringLiteral("102"));
    ASSERT_NE(frame, nullptr);
    const int reportTab = ReportTab(frame);
    ASSERT_GE(reportTab, 0);
    frame->TemplateBox()->SelectModule(reportTab);
    auto* tree = Tree(frame);
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(tree->Root(), nullptr);
    EXPECT_EQ(tree->Root()->text(0), QStringLiteral("我的报表"));
    ASSERT_EQ(tree->Root()->childCount(), 1);
    QTreeWidgetItem* report = tree->Root()->child(0);
    EXPECT_EQ(report->text(0), QStringLiteral("(5)资产负债表"));

    // 产生当前报表的月子表, chosen from the tree's menu.
    tree->setCurrentItem(report);
    Choose(tree, QStringLiteral("产生当前报表的月子表"));
    report = tree->Root()->child(0);
    ASSERT_EQ(report->childCount(), 12);
    EXPECT_EQ(report->child(9)->text(0), QStringLiteral("(10)月"));
    EXPECT_TRUE(report->isExpanded());
}

TEST_F(ReportTabTest, AReportOpenedFromTheTreeShowsInItsWindowUntilClosed)
{
    CKvMainFrm* frame = Start(QStringLiteral("102"));
    ASSERT_NE(frame, nullptr);
    const int reportTab = ReportTab(frame);
    ASSERT_GE(reportTab, 0);
    frame->TemplateBox()->SelectModule(reportTab);
    auto* tree = Tree(frame);
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(tree->Root(), nullptr);
    ASSERT_EQ(tree->Root()->childCount(), 1);
    tree->setCurrentItem(tree->Root()->child(0));
    tree->OnOpen();
    QApplication::processEvents();
    auto* window = qobject_cast<CKvarChildFrm*>(frame->MdiClient()->activeSubWindow());
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(KvarDocTemplate().Documents().size(), 1u);
    EXPECT_EQ(&window->Doc(), KvarDocTemplate().Documents().front().get());
    EXPECT_EQ(window->Doc().Sheet().sNa, QStringLiteral("资产负债表"));
    EXPECT_EQ(window->Doc().Number(), 5);
    // The report window takes the main window's boxes and bars away.
    const auto mainParts = [frame] {
        return std::vector<bool>{frame->TemplateBox()->isVisible(), frame->ToolBar()->isVisible(),
                                 frame->statusBar()->isVisible(), frame->OutBox()->isVisible()};
    };
    EXPECT_EQ(mainParts(), (std::vector<bool>{false, false, false, false}));

    // A second window: closing the first brings nothing back.
    tree->OnOpen();
    QApplication::processEvents();
    ASSERT_EQ(frame->MdiClient()->subWindowList().size(), 2);
    window->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_EQ(mainParts(), (std::vector<bool>{false, false, false, false}));

    // Closed unchanged: nothing is asked and the template forgets it; the
    // last one gone, the template box comes back on the report tab with the
    // tree focused, the bars with it; the information box stays hidden.
    window = qobject_cast<CKvarChildFrm*>(frame->MdiClient()->subWindowList().front());
    ASSERT_NE(window, nullptr);
    window->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(frame->MdiClient()->subWindowList().isEmpty());
    EXPECT_TRUE(KvarDocTemplate().Documents().empty());
    EXPECT_EQ(mainParts(), (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ(frame->TemplateBox()->Tabs()->currentIndex(), reportTab);
    EXPECT_TRUE(tree->isEnabled());
    EXPECT_EQ(frame->focusWidget(), tree);
}

} // namespace
