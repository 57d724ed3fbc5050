// The report tab of the running program: the tree "我的报表" over a year
// file holding a report, and sub-tables generated from its menu.
#include "core/session/command_ids.h"
#include "report/engine/kvar_data.h"
#include "report/engine/report_tables.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_doc_template.h"
#include "report/engine_ui/kvar_tree.h"
#include "ui/frame/mdi_client.h"
#include "running_program.h"
#include "ui/frame/kv_template_box.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTabWidget>

namespace {

class ReportTabTest : public RunningProgram
{
protected:
    void SetUp() override
    {
        RunningProgram::SetUp();
        CDaoDatabase db;
        db.Open(m_login.file);
        ReportTables::CreateReportTables(&db);
        CKvarData sheet;
        sheet.nRowNum = 3;
        sheet.nColNum = 4;
        sheet.FitArraysToCounts();
        sheet.sCopyRight = CKvarData::Magic();
        sheet.sNa = sheet.sTitle = QStringLiteral("资产负债表");
        ASSERT_TRUE(sheet.SaveAllToDatabase(5, QString(), false, &db));
    }
};

TEST_F(ReportTabTest, TheTreeShowsTheReportsAndTheirGeneratedSubTables)
{
    CKvMainFrm* frame = Start(QStringLiteral("102"));
    ASSERT_NE(frame, nullptr);
    auto* tabs = frame->TemplateBox()->findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    int reportTab = -1;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i) == QStringLiteral("报表"))
            reportTab = i;
    ASSERT_GE(reportTab, 0);
    frame->TemplateBox()->SelectModule(reportTab);
    auto* tree = frame->TemplateBox()->findChild<CKvarTree*>();
    ASSERT_NE(tree, nullptr);
    ASSERT_NE(tree->Root(), nullptr);
    EXPECT_EQ(tree->Root()->text(0), QStringLiteral("我的报表"));
    ASSERT_EQ(tree->Root()->childCount(), 1);
    QTreeWidgetItem* report = tree->Root()->child(0);
    EXPECT_EQ(report->text(0), QStringLiteral("(5)资产负债表"));

    // 产生当前报表的月子表, chosen from the tree's menu.
    tree->setCurrentItem(report);
    QAction* months = nullptr;
    for (QAction* a : tree->PrepareContextMenu()->actions())
        if (a->text() == QStringLiteral("产生当前报表的月子表"))
            months = a;
    ASSERT_NE(months, nullptr);
    ASSERT_TRUE(months->isEnabled());
    tree->RunCommand(months->data().toInt());
    report = tree->Root()->child(0);
    ASSERT_EQ(report->childCount(), 12);
    EXPECT_EQ(report->child(9)->text(0), QStringLiteral("(10)月"));
    EXPECT_TRUE(report->isExpanded());
}

TEST_F(ReportTabTest, AReportOpenedFromTheTreeShowsInItsWindowUntilClosed)
{
    CKvMainFrm* frame = Start(QStringLiteral("102"));
    ASSERT_NE(frame, nullptr);
    auto* tree = frame->TemplateBox()->findChild<CKvarTree*>();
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
    EXPECT_EQ(window->Doc().data.sNa, QStringLiteral("资产负债表"));
    EXPECT_EQ(window->Doc().nNo, 5);

    // Closed unchanged: nothing is asked and the template forgets it.
    window->close();
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame->MdiClient()->subWindowList().isEmpty());
    EXPECT_TRUE(KvarDocTemplate().Documents().empty());
}

} // namespace
