#include "core/db/kv_dbset.h"
#include "core/session/command_ids.h"
#include "core/session/operator.h"
#include "fake_report_ui.h"
#include "qstring_printer.h"
#include "report/engine_ui/kvar_tree.h"
#include "report_ui_fixture.h"
#include "ui_test_util.h"

#include <QAction>
#include <QMenu>

namespace {

class KvarTreeTest : public ReportUiTest
{
protected:
    void SetUp() override
    {
        ReportUiTest::SetUp();
        AddReport(3, QStringLiteral("利润表"));
        AddReport(5, QStringLiteral("资产表"));
        for (const char* sub : {"10", "1", "2", "1\\3"})
            AddSubTable(5, QString::fromLatin1(sub), QStringLiteral("月"));
        tree = std::make_unique<CKvarTree>(reports);
        tree->Fill();
    }
    void TearDown() override
    {
        tree.reset();
        ReportUiTest::TearDown();
    }

    QTreeWidgetItem* Item(const QStringList& texts)
    {
        QTreeWidgetItem* item = tree->Root();
        for (const QString& t : texts) {
            QTreeWidgetItem* next = nullptr;
            for (int i = 0; item && i < item->childCount(); ++i)
                if (item->child(i)->text(0) == t)
                    next = item->child(i);
            item = next;
        }
        return item;
    }
    QStringList Children(QTreeWidgetItem* item)
    {
        QStringList out;
        for (int i = 0; item && i < item->childCount(); ++i)
            out << item->child(i)->text(0);
        return out;
    }
    QStringList Enabled()
    {
        QStringList out;
        for (QAction* a : tree->PrepareContextMenu()->actions())
            if (!a->isSeparator() && a->isEnabled())
                out << QString::number(a->data().toInt());
        return out;
    }

    std::unique_ptr<CKvarTree> tree;
    CFakeReportUi ui;
};

TEST_F(KvarTreeTest, ShowsTheCatalogue)
{
    EXPECT_EQ(tree->Root()->text(0), QStringLiteral("我的报表"));
    EXPECT_EQ(Children(tree->Root()), (QStringList{QStringLiteral("(3)利润表"), QStringLiteral("(5)资产表")}));
    QTreeWidgetItem* five = Item({QStringLiteral("(5)资产表")});
    EXPECT_EQ(Children(five), (QStringList{QStringLiteral("(1)月"), QStringLiteral("(2)月"), QStringLiteral("(10)月")}));
    EXPECT_EQ(Children(Item({QStringLiteral("(5)资产表"), QStringLiteral("(1)月")})),
              (QStringList{QStringLiteral("(3)月")}));
    EXPECT_EQ(tree->SelectedItem(), Item({QStringLiteral("(3)利润表")})); // nothing remembered: the first report

    // Icons 1 and 2 follow the report's expansion.
    const qint64 closed = tree->ItemIcon(1).cacheKey(), open = tree->ItemIcon(2).cacheKey();
    five->setExpanded(true);
    EXPECT_EQ(five->icon(0).cacheKey(), open);
    five->setExpanded(false);
    EXPECT_EQ(five->icon(0).cacheKey(), closed);
    EXPECT_EQ(tree->Root()->icon(0).cacheKey(), tree->ItemIcon(0).cacheKey());

    // The menu, top to bottom.
    QStringList texts;
    for (QAction* a : tree->PrepareContextMenu()->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(texts.size(), 30);
    EXPECT_EQ(texts.at(5), QStringLiteral("产生当前报表的月子表"));
    EXPECT_EQ(texts.at(29), QStringLiteral("计算器(&B)\tF12"));
    EXPECT_FALSE(texts.contains(QStringLiteral("剪切(&T)\tCtrl+X")));
}

TEST_F(KvarTreeTest, TheAdministratorOnlyRefreshes)
{
    Login(QStringLiteral("101"));
    tree->setCurrentItem(Item({QStringLiteral("(5)资产表")}));
    EXPECT_EQ(Enabled(), (QStringList{QString::number(CommandId::Refresh), QString::number(CommandId::Help),
                                      QString::number(CommandId::Calculator)}));
}

TEST_F(KvarTreeTest, RightsGateGroupsExportAndLoad)
{
    tree->setCurrentItem(Item({QStringLiteral("(5)资产表")}));
    QStringList enabled = Enabled();
    for (int c : {CommandId::ReportGroups, CommandId::ReportGroupFormats, CommandId::ReportExport,
                  CommandId::ReportLoad})
        EXPECT_TRUE(enabled.contains(QString::number(c))) << c;
    EXPECT_FALSE(enabled.contains(QString::number(CommandId::ReportUnitSubTables))); // no table PM
    Db()->Execute(QStringLiteral("DELETE FROM PWR WHERE PWR IN ('0301', '0304')"));
    app.GetEnv().LoadRights();
    enabled = Enabled();
    EXPECT_FALSE(enabled.contains(QString::number(CommandId::ReportGroups)));
    EXPECT_TRUE(enabled.contains(QString::number(CommandId::ReportGroupFormats)));
    EXPECT_TRUE(enabled.contains(QString::number(CommandId::ReportExport)));
    EXPECT_FALSE(enabled.contains(QString::number(CommandId::ReportLoad)));
    // The root: only new among the node commands.
    tree->setCurrentItem(tree->Root());
    enabled = Enabled();
    EXPECT_TRUE(enabled.contains(QString::number(CommandId::New)));
    EXPECT_FALSE(enabled.contains(QString::number(CommandId::Open)));
    EXPECT_FALSE(enabled.contains(QString::number(CommandId::ReportMonthSubTables)));
}

TEST_F(KvarTreeTest, GeneratesMonthsBelowTheSelectedNode)
{
    tree->setCurrentItem(Item({QStringLiteral("(3)利润表")}));
    tree->RunCommand(CommandId::ReportMonthSubTables);
    QTreeWidgetItem* three = Item({QStringLiteral("(3)利润表")});
    EXPECT_EQ(tree->SelectedItem(), three);
    ASSERT_EQ(three->childCount(), 12);
    EXPECT_EQ(three->child(11)->text(0), QStringLiteral("(12)月"));
    // Again: it has sub-tables now.
    tree->RunCommand(CommandId::ReportQuarterSubTables);
    EXPECT_EQ(sink.Last(), QStringLiteral("该表已有子表！"));
}

TEST_F(KvarTreeTest, AProtectedReportAsksBeforeGeneration)
{
    AddReport(7, QStringLiteral("密表"), COperator::MakePasswordText(QStringLiteral("k1")));
    tree->Fill();
    tree->setCurrentItem(Item({QStringLiteral("(7)密表")}));
    tree->RunCommand(CommandId::ReportQuarterSubTables); // cancelled
    EXPECT_EQ(ui.passwordNames, (QStringList{QStringLiteral("密表")}));
    EXPECT_EQ(Item({QStringLiteral("(7)密表")})->childCount(), 0);
    ui.typedPasswords = {QStringLiteral("k1")};
    tree->RunCommand(CommandId::ReportQuarterSubTables);
    EXPECT_EQ(Item({QStringLiteral("(7)密表")})->childCount(), 4);
}

TEST_F(KvarTreeTest, OpenAndNewOpenReportWindows)
{
    tree->setCurrentItem(Item({QStringLiteral("(5)资产表"), QStringLiteral("(1)月"), QStringLiteral("(3)月")}));
    ASSERT_TRUE(UiTest::Key(tree.get(), Qt::Key_O, Qt::ControlModifier));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->nNo, 5);
    EXPECT_EQ(shown[0]->sSubNo, QStringLiteral("1\\3"));
    EXPECT_TRUE(shown[0]->bSubTable);

    // New below sub-table 1: the save dialog proposes 1\4.
    tree->setCurrentItem(Item({QStringLiteral("(5)资产表"), QStringLiteral("(1)月")}));
    ui.editEntry = [](CBbSaveForm& form) {
        EXPECT_EQ(form.subNo, QStringLiteral("1\\4"));
        form.subName = QStringLiteral("旬");
        return true;
    };
    tree->RunCommand(CommandId::New);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1]->sSubNo, QStringLiteral("1\\4"));
    EXPECT_EQ(shown[1]->data.sTitle, QStringLiteral("旬"));

    tree->setCurrentItem(tree->Root());
    reports->NewForm(); // the main window's new command
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[2]->nNo, -1);
    EXPECT_EQ(shown[2]->sTitleText, QStringLiteral("新报表"));
}

TEST_F(KvarTreeTest, ASavedReportIsSelectedAfterTheRefill)
{
    reports->RefreshModuleWindow();
    CBbDataType::ShowSavedReport(5, QStringLiteral("10"));
    EXPECT_EQ(tree->SelectedItem(), Item({QStringLiteral("(5)资产表"), QStringLiteral("(10)月")}));
    tree->RunCommand(CommandId::Refresh);
    EXPECT_EQ(tree->SelectedItem(), Item({QStringLiteral("(5)资产表"), QStringLiteral("(10)月")}));
}

} // namespace
