// The report tab of the running program: the tree "我的报表" over a year
// file holding a report, and sub-tables generated from its menu.
#include "core/session/command_ids.h"
#include "report/engine/kvar_data.h"
#include "report/engine/report_tables.h"
#include "report/engine_ui/kvar_tree.h"
#include "running_program.h"
#include "ui/frame/kv_template_box.h"

#include <QAction>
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

} // namespace
