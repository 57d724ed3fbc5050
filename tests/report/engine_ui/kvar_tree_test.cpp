/*
 * Drives the report tree widget against a test database: nodes are picked, commands are run from
 * the context menu, the keyboard or directly, and the outcome is read back from the tree, the
 * catalogue tables, the recorded messages and the opened report windows. The fixture seeds reports
 * 3 and 5 and the sub-tables of 5 before it fills the tree, so a test that adds rows of its own
 * calls Fill again before looking for them. Password and save questions go to a scripted fake,
 * except in the test that installs the real dialogs.
 */
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/session/command_ids.h"
#include "core/session/operator.h"
#include "fake_report_ui.h"
#include "qstring_printer.h"
#include "report/engine_ui/bb_save_dlg.h"
#include "report/engine_ui/kvar_tree.h"
#include "report/engine_ui/report_ui_services.h"
#include "report_ui_fixture.h"
#include "ui/edit/mask_edit.h"
#include "ui_test_util.h"
#include "when_modal.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

namespace {

class KvarTreeTest : public ReportUiTest
{
protected:
    void SetUp() override
    {
        ReportUiTest::SetUp();
        AddReport(3, QStringLiteral("利润表"));
        AddReport(5, QStringLiteral("资产表"));
        // Added out of order on purpose: the tree has to sort 10 behind 2 and hang 1\3 below 1 by
        // itself.
        for (const char* sub : {"10", "1", "2", "1\\3"})
            AddSubTable(5, QString::fromLatin1(sub), QStringLiteral("月"));
        tree = std::make_unique<CKvarTree>(reports);
        tree->Fill();
    }
    void TearDown() override
    {
        // The tree was built on the base fixture's reports object, so it goes before the base is
        // torn down.
        tree.reset();
        ReportUiTest::TearDown();
    }

    // Walks down from the root by exact node text, one text per level. A text that matches nothing
    // gives null, which then passes through the remaining levels, so tests use a null result to
    // show that a node is gone. An empty list gives the root.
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
    // Texts of the direct children in display order; a null item gives an empty list, so a missing
    // node shows up as a failed comparison rather than a crash.
    QStringList Children(QTreeWidgetItem* item)
    {
        QStringList out;
        for (int i = 0; item && i < item->childCount(); ++i)
            out << item->child(i)->text(0);
        return out;
    }
    // The enabled commands as number texts in menu order. Because the whole list is returned, a
    // test can compare it exactly and so notice a command that is enabled by mistake.
    QStringList Enabled()
    {
        QStringList out;
        for (QAction* a : tree->PrepareContextMenu()->actions())
            if (!a->isSeparator() && a->isEnabled())
                out << QString::number(a->data().toInt());
        return out;
    }

    // Right-clicks the item and chooses the command's menu item; false when
    // the item is not enabled (the menu is closed then).
    bool Choose(QTreeWidgetItem* item, int command)
    {
        // The click is aimed at the item's rectangle, which needs a laid out, visible tree with
        // the item's ancestors expanded and the item scrolled into view.
        if (!tree->isVisible()) {
            tree->resize(320, 480);
            tree->show();
        }
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
            p->setExpanded(true);
        tree->scrollToItem(item);
        bool chosen = false;
        // Queued before the click is sent, because the popup menu runs its own event loop inside
        // that call. The timer fires in that loop, while the menu is the active popup, and either
        // picks the command or closes the menu so that the call can return.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* a : menu->actions())
                if (!a->isSeparator() && a->data().toInt() == command && a->isEnabled()) {
                    chosen = true;
                    // Return triggers whichever action is active, so the wanted one is made active
                    // first.
                    menu->setActiveAction(a);
                    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QApplication::sendEvent(menu, &press);
                    return;
                }
            menu->close();
        });
        const QPoint p = tree->visualItemRect(item).center();
        QContextMenuEvent e(QContextMenuEvent::Mouse, p, tree->viewport()->mapToGlobal(p));
        QApplication::sendEvent(tree->viewport(), &e);
        // True means that the menu item was enabled and triggered, not that the command went
        // through: a cancelled password or a rolled back paste gives true as well. Tests check the
        // outcome separately.
        return chosen;
    }
    // The catalogue rows of a report, "sub-number=name" in sub-number order.
    QStringList Catalogue(int nNo, CDaoDatabase* db = nullptr)
    {
        // Sorting is by text, unlike the tree's order: 1, 10, 1\3, 2, since the digit 0 sorts
        // before the backslash. The report's own row has an empty sub-number, so it comes first
        // and reads "=name".
        QStringList rows;
        CDaoStatement st(db ? db : Db(), QStringLiteral("SELECT sSubNo, sNa FROM bbInfo7 WHERE nNo = ? ORDER BY sSubNo"));
        st.Bind({nNo});
        while (st.Step())
            rows << st.ColumnText(0).trimmed() + u'=' + st.ColumnText(1).trimmed();
        return rows;
    }
    long Count(const char* table, int nNo)
    {
        // A table name cannot be a bound parameter, so it is put into the statement text; the
        // report number is bound.
        return DaoSelectLong(Db(), QStringLiteral("SELECT count(*) FROM %1 WHERE nNo = ?").arg(QLatin1String(table)),
                             {nNo});
    }

    std::unique_ptr<CKvarTree> tree;
    // Answers the password and save questions. It notes the name of the report asked about in
    // passwordNames, and a question with no typed password left counts as cancelled.
    CFakeReportUi ui;
};

// Checks what a fresh fill shows: node texts and order, the first selection, the icons and the
// menu's layout.
TEST_F(KvarTreeTest, ShowsTheCatalogue)
{
    EXPECT_EQ(tree->Root()->text(0), QStringLiteral("我的报表"));
    EXPECT_EQ(Children(tree->Root()), (QStringList{QStringLiteral("(3)利润表"), QStringLiteral("(5)资产表")}));
    QTreeWidgetItem* five = Item({QStringLiteral("(5)资产表")});
    // Numeric order, although 10 was added first and would sort before 2 as text.
    EXPECT_EQ(Children(five), (QStringList{QStringLiteral("(1)月"), QStringLiteral("(2)月"), QStringLiteral("(10)月")}));
    // The node for 1\3 shows just the last part of its sub-number, as its parent already stands
    // for the rest.
    EXPECT_EQ(Children(Item({QStringLiteral("(5)资产表"), QStringLiteral("(1)月")})),
              (QStringList{QStringLiteral("(3)月")}));
    EXPECT_EQ(tree->SelectedItem(), Item({QStringLiteral("(3)利润表")})); // nothing remembered: the first report

    // Icons 1 and 2 follow the report's expansion.
    const qint64 closed = tree->ItemIcon(1).cacheKey(), open = tree->ItemIcon(2).cacheKey();
    // Copies of one icon share a cache key, so comparing keys tells which of the tree's icons the
    // node carries at the moment.
    five->setExpanded(true);
    EXPECT_EQ(five->icon(0).cacheKey(), open);
    five->setExpanded(false);
    EXPECT_EQ(five->icon(0).cacheKey(), closed);
    EXPECT_EQ(tree->Root()->icon(0).cacheKey(), tree->ItemIcon(0).cacheKey());

    // The menu, top to bottom.
    QStringList texts;
    for (QAction* a : tree->PrepareContextMenu()->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    // Separators are counted too, so adding or removing one moves the positions checked below; 28
    // is the last entry.
    EXPECT_EQ(texts.size(), 29);
    EXPECT_EQ(texts.at(5), QStringLiteral("产生当前报表的月子表"));
    EXPECT_EQ(texts.at(28), QStringLiteral("计算器(&B)\tF12"));
    EXPECT_FALSE(texts.contains(QStringLiteral("剪切(&T)\tCtrl+X")));
}

// A report is selected, so the node commands would have something to work on; the exact comparison
// shows that they stay disabled for this login all the same.
TEST_F(KvarTreeTest, TheAdministratorOnlyRefreshes)
{
    Login(QStringLiteral("101"));
    tree->setCurrentItem(Item({QStringLiteral("(5)资产表")}));
    EXPECT_EQ(Enabled(), (QStringList{QString::number(CommandId::Refresh), QString::number(CommandId::Calculator)}));
}

TEST_F(KvarTreeTest, RightsGateGroupsExportAndLoad)
{
    tree->setCurrentItem(Item({QStringLiteral("(5)资产表")}));
    QStringList enabled = Enabled();
    for (int c : {CommandId::ReportGroups, CommandId::ReportGroupFormats, CommandId::ReportExport,
                  CommandId::ReportLoad})
        EXPECT_TRUE(enabled.contains(QString::number(c))) << c;
    EXPECT_FALSE(enabled.contains(QString::number(CommandId::ReportUnitSubTables))); // no table PM
    // Deleting the rows is not enough: the rights are held in the environment, so they are loaded
    // again before the menu is prepared a second time. Of the four commands checked above, groups
    // and load go, while group formats and export stay.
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

// Generation is allowed for a node without sub-tables. The months make the later quarter command
// run into the refusal.
TEST_F(KvarTreeTest, GeneratesMonthsBelowTheSelectedNode)
{
    tree->setCurrentItem(Item({QStringLiteral("(3)利润表")}));
    tree->RunCommand(CommandId::ReportMonthSubTables);
    // Looked up after the command instead of before it, so the test does not rely on an item
    // pointer surviving a change of the tree.
    QTreeWidgetItem* three = Item({QStringLiteral("(3)利润表")});
    EXPECT_EQ(tree->SelectedItem(), three);
    ASSERT_EQ(three->childCount(), 12);
    EXPECT_EQ(three->child(11)->text(0), QStringLiteral("(12)月"));
    // Again: it has sub-tables now.
    tree->RunCommand(CommandId::ReportQuarterSubTables);
    EXPECT_EQ(sink.Last(), QStringLiteral("该表已有子表！"));
}

// Follows the password question through three requests on one report: cancelled, answered, and
// cancelled again. A cancelled one must leave the node's children as they were.
TEST_F(KvarTreeTest, AProtectedReportAsksBeforeGeneration)
{
    AddReport(7, QStringLiteral("密表"), COperator::MakePasswordText(QStringLiteral("k1")));
    tree->Fill();
    tree->setCurrentItem(Item({QStringLiteral("(7)密表")}));
    tree->RunCommand(CommandId::ReportQuarterSubTables); // cancelled
    EXPECT_EQ(ui.passwordNames, (QStringList{QStringLiteral("密表")}));
    EXPECT_EQ(Item({QStringLiteral("(7)密表")})->childCount(), 0);
    // Enough for one question. The paste further down finds no typed password left and is
    // therefore cancelled.
    ui.typedPasswords = {QStringLiteral("k1")};
    tree->RunCommand(CommandId::ReportQuarterSubTables);
    EXPECT_EQ(Item({QStringLiteral("(7)密表")})->childCount(), 4);

    // Pasting a structure into it asks too.
    ASSERT_TRUE(Choose(Item({QStringLiteral("(5)资产表")}), CommandId::EditCopy));
    ASSERT_TRUE(Choose(Item({QStringLiteral("(7)密表")}), CommandId::ReportPasteStructure)); // cancelled
    // Two requests came from generation and one from the paste. Copying report 5 added none, as
    // that report has no password.
    EXPECT_EQ(ui.passwordNames.size(), 3);
    EXPECT_EQ(Item({QStringLiteral("(7)密表")})->childCount(), 4);
}

TEST_F(KvarTreeTest, DeleteAsksAndSelectsTheNextReport)
{
    AddReport(7, QStringLiteral("七表"));
    AddReport(9, QStringLiteral("九表"));
    tree->Fill();
    // Answers the first question with No. The later deletions queue nothing, and the sink then
    // lets them go ahead.
    sink.QueueAnswer(MsgAnswer::No);
    ASSERT_TRUE(Choose(Item({QStringLiteral("(7)七表")}), CommandId::Delete));
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("真的要删除此表吗？\n(7)七表")});
    ASSERT_TRUE(Item({QStringLiteral("(7)七表")}));

    ASSERT_TRUE(Choose(Item({QStringLiteral("(7)七表")}), CommandId::Delete));
    EXPECT_FALSE(Item({QStringLiteral("(7)七表")}));
    // Counts cannot be negative, so a sum of zero proves that the report is gone from all three
    // tables.
    EXPECT_EQ(Count("bbInfo", 7) + Count("bbInfo1", 7) + Count("bbInfo7", 7), 0);
    // Of 3, 5 and 9, the report after the deleted 7 is chosen. When 9 goes in turn nothing follows
    // it, so the selection falls back to 5.
    EXPECT_EQ(tree->SelectedItem(), Item({QStringLiteral("(9)九表")}));
    ASSERT_TRUE(Choose(Item({QStringLiteral("(9)九表")}), CommandId::Delete));
    EXPECT_EQ(tree->SelectedItem(), Item({QStringLiteral("(5)资产表")})); // the last report left

    // A sub-table goes with its descendants; its next sibling is selected.
    ASSERT_TRUE(Choose(Item({QStringLiteral("(5)资产表"), QStringLiteral("(1)月")}), CommandId::Delete));
    // Row 1\3 went together with 1, while 10 stays: a descendant is told by the backslash after
    // the parent's number, not by a shared first digit.
    EXPECT_EQ(Catalogue(5), (QStringList{QStringLiteral("=资产表"), QStringLiteral("10=月"), QStringLiteral("2=月")}));
    EXPECT_EQ(tree->SelectedItem(), Item({QStringLiteral("(5)资产表"), QStringLiteral("(2)月")}));
    // One question for the refused deletion and one for each of the three that went through.
    ASSERT_EQ(sink.Texts().size(), 4);
    EXPECT_EQ(sink.Texts().last(), QStringLiteral("真的要删除此表吗？\n(5)资产表/(1)月"));
}

// An open window blocks the deletion of its own node and of the nodes above it, here 1\3, 1 and
// report 5. Sub-table 2 and report 3 are outside that path and get the usual question.
TEST_F(KvarTreeTest, ATableWhoseWindowIsOpenIsNotDeleted)
{
    ASSERT_TRUE(reports->OpenReportDocument(QString(), true, 5, QStringLiteral("1\\3"), false));
    const QString refusal = QStringLiteral("    请关闭下列已打开的报表后，\n才可以删除此表！\n\n    (5)资产表/1\\3");
    const struct
    {
        QStringList node;
        QString said; // the refusal, or the question when it may go
    } cases[] = {
        {{QStringLiteral("(5)资产表"), QStringLiteral("(1)月"), QStringLiteral("(3)月")}, refusal},
        {{QStringLiteral("(5)资产表"), QStringLiteral("(1)月")}, refusal}, // the open one is below it
        {{QStringLiteral("(5)资产表")}, refusal},
        {{QStringLiteral("(5)资产表"), QStringLiteral("(2)月")}, QStringLiteral("真的要删除此表吗？\n(5)资产表/(2)月")},
        {{QStringLiteral("(3)利润表")}, QStringLiteral("真的要删除此表吗？\n(3)利润表")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.node.join(u'/').toStdString());
        sink.Clear();
        // Declines the question where one is asked, so all the cases run on the same catalogue and
        // the check at the end can expect it unchanged.
        sink.QueueAnswer(MsgAnswer::No);
        ASSERT_TRUE(Choose(Item(c.node), CommandId::Delete));
        EXPECT_EQ(sink.Texts(), QStringList{c.said});
    }
    EXPECT_EQ(Catalogue(5), (QStringList{QStringLiteral("=资产表"), QStringLiteral("1=月"), QStringLiteral("10=月"),
                                         QStringLiteral("1\\3=月"), QStringLiteral("2=月")}));
}

// Two special cases of deletion: the password comes before the question, and a node that exists
// just as catalogue rows can still be removed.
TEST_F(KvarTreeTest, DeleteAsksAProtectedReportsPasswordAndTakesACatalogueOnlyNode)
{
    AddReport(7, QStringLiteral("密表"), COperator::MakePasswordText(QStringLiteral("k1")));
    AddSubTable(8, QString(), QStringLiteral("孤表")); // a catalogue row without its report
    AddSubTable(8, QStringLiteral("1"), QStringLiteral("月"));
    tree->Fill();
    ASSERT_TRUE(Choose(Item({QStringLiteral("(7)密表")}), CommandId::Delete)); // password cancelled
    EXPECT_EQ(ui.passwordNames, QStringList{QStringLiteral("密表")});
    // Cancelling the password ends the command before the deletion question is put.
    EXPECT_TRUE(sink.Texts().isEmpty());
    EXPECT_TRUE(Item({QStringLiteral("(7)密表")}));
    ui.typedPasswords = {QStringLiteral("k1")};
    ASSERT_TRUE(Choose(Item({QStringLiteral("(7)密表")}), CommandId::Delete));
    EXPECT_FALSE(Item({QStringLiteral("(7)密表")}));

    ASSERT_TRUE(Choose(Item({QStringLiteral("(8)孤表")}), CommandId::Delete));
    // Both requests belong to report 7; the node without a report has no password to ask for. The
    // two texts are the deletion questions for 7 and 8.
    EXPECT_EQ(ui.passwordNames.size(), 2);
    EXPECT_EQ(sink.Texts().size(), 2);
    EXPECT_FALSE(Item({QStringLiteral("(8)孤表")}));
    EXPECT_EQ(Count("bbInfo7", 8), 0);
}

TEST_F(KvarTreeTest, ModifyRenamesAndRenumbersThroughTheSaveDialog)
{
    CReportUiServices dialogs;
    KvScopedUiServices<IReportUiServices> installed{dialogs};
    QStringList seen;
    // Registered before the menu command, because the dialog blocks that call until it is closed.
    // The texts gathered in seen are compared afterwards.
    WhenModal<CBbSaveDlg>([&](CBbSaveDlg* dlg) {
        seen << dlg->windowTitle() << dlg->Edit(CBbSaveForm::SubNo)->text() << dlg->Edit(CBbSaveForm::SubName)->text();
        EXPECT_FALSE(dlg->MotherGroup()->isEnabled());
        // A refused number must keep the dialog open with the focus back in the field at fault, so
        // the entry can be corrected in place.
        dlg->Edit(CBbSaveForm::SubNo)->setText(QStringLiteral("10")); // taken
        dlg->accept();
        seen << sink.Last();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->focusWidget(), dlg->Edit(CBbSaveForm::SubNo));
        dlg->Edit(CBbSaveForm::SubNo)->setText(QStringLiteral("4"));
        dlg->Edit(CBbSaveForm::SubName)->setText(QStringLiteral("四月"));
        dlg->accept();
    });
    ASSERT_TRUE(Choose(Item({QStringLiteral("(5)资产表"), QStringLiteral("(1)月")}), CommandId::Modify));
    EXPECT_EQ(seen, (QStringList{QStringLiteral("修改子表"), QStringLiteral("1"), QStringLiteral("月"),
                                 QStringLiteral("该子表已存在！")}));
    // The descendant moved with its parent: 1\3 became 4\3 and kept its name.
    EXPECT_EQ(Catalogue(5), (QStringList{QStringLiteral("=资产表"), QStringLiteral("10=月"), QStringLiteral("2=月"),
                                         QStringLiteral("4=四月"), QStringLiteral("4\\3=月")}));
    EXPECT_EQ(tree->SelectedItem(), Item({QStringLiteral("(5)资产表"), QStringLiteral("(4)四月")}));

    // A report: renumbered and renamed everywhere.
    WhenModal<CBbSaveDlg>([&](CBbSaveDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("修改母表"));
        EXPECT_FALSE(dlg->SubGroup()->isEnabled());
        dlg->Edit(CBbSaveForm::MotherNo)->setText(QStringLiteral("30"));
        dlg->Edit(CBbSaveForm::MotherName)->setText(QStringLiteral("损益表"));
        dlg->accept();
    });
    ASSERT_TRUE(Choose(Item({QStringLiteral("(3)利润表")}), CommandId::Modify));
    EXPECT_EQ(tree->SelectedItem(), Item({QStringLiteral("(30)损益表")}));
    EXPECT_EQ(Count("bbInfo", 3) + Count("bbInfo1", 3), 0);
    EXPECT_EQ(Count("bbInfo", 30), 1);

    // Cancelled: nothing changes.
    WhenModal<CBbSaveDlg>([&](CBbSaveDlg* dlg) {
        // The name is changed before the dialog is rejected, so this proves that the edited text
        // is thrown away.
        dlg->Edit(CBbSaveForm::MotherName)->setText(QStringLiteral("别名"));
        dlg->reject();
    });
    ASSERT_TRUE(Choose(Item({QStringLiteral("(30)损益表")}), CommandId::Modify));
    EXPECT_EQ(Catalogue(30), QStringList{QStringLiteral("=损益表")});
}

// Pasting on the root makes a whole new report. The number 5 is taken, so the copy gets 6, one
// above the highest, and a prefix on its name; its sub-tables keep their numbers.
TEST_F(KvarTreeTest, PasteCopiesAReportAndCtrlVOfASubTableDoesNothing)
{
    ASSERT_TRUE(Choose(Item({QStringLiteral("(5)资产表")}), CommandId::EditCopy));
    ASSERT_TRUE(Choose(tree->Root(), CommandId::EditPaste));
    EXPECT_EQ(tree->SelectedItem(), Item({QStringLiteral("(6)复件_资产表")}));
    EXPECT_EQ(Catalogue(6), (QStringList{QStringLiteral("=复件_资产表"), QStringLiteral("1=月"),
                                         QStringLiteral("10=月"), QStringLiteral("1\\3=月"), QStringLiteral("2=月")}));

    tree->setCurrentItem(Item({QStringLiteral("(5)资产表"), QStringLiteral("(2)月")}));
    UiTest::Key(tree.get(), Qt::Key_C, Qt::ControlModifier);
    UiTest::Key(tree.get(), Qt::Key_V, Qt::ControlModifier);
    // Still 3, 5 and the copy 6: the keys pasted nothing for a sub-table, and did so without a
    // message.
    EXPECT_EQ(Children(tree->Root()).size(), 3);
    EXPECT_TRUE(sink.Texts().isEmpty());
}

TEST_F(KvarTreeTest, PasteFromAnotherYearFile)
{
    const QString otherPath = dir.file(QStringLiteral("2025.chd"));
    TestYearFile::Make(app, otherPath, 2025);
    CDaoDatabase other;
    other.Open(otherPath);
    ReportTables::CreateReportTables(&other);
    for (auto [nNo, name] : {std::pair{5, "外表"}, std::pair{11, "十一表"}}) {
        CKvarData sheet;
        sheet.nRowNum = sheet.nColNum = 2;
        sheet.FitArraysToCounts();
        sheet.sNa = sheet.sTitle = QString::fromUtf8(name);
        sheet.sCopyRight = CKvarData::Magic();
        ASSERT_TRUE(sheet.SaveAllToDatabase(nNo, QString(), false, &other));
    }
    // Declared after the database it reads, so it is destroyed first. It works without a reports
    // object and is given its database directly.
    CKvarTree otherTree(nullptr);
    otherTree.SetDatabase(&other);
    otherTree.Fill();
    // Copies in one tree and pastes in the other, so what was copied has to carry over between two
    // trees on different databases.
    const auto pasteFromOther = [&](const QString& text) {
        for (int i = 0; i < otherTree.Root()->childCount(); ++i)
            if (otherTree.Root()->child(i)->text(0) == text)
                otherTree.setCurrentItem(otherTree.Root()->child(i));
        otherTree.RunCommand(CommandId::EditCopy);
        return Choose(tree->Root(), CommandId::EditPaste);
    };
    ASSERT_TRUE(pasteFromOther(QStringLiteral("(11)十一表")));
    EXPECT_EQ(tree->SelectedItem(), Item({QStringLiteral("(11)十一表")})); // its own number is free here
    ASSERT_TRUE(pasteFromOther(QStringLiteral("(5)外表")));
    // Number 5 is taken here, and 11 has just been pasted, so the next free number above the
    // highest is 12. The name gets the prefix again.
    EXPECT_EQ(tree->SelectedItem(), Item({QStringLiteral("(12)复件_外表")}));
    EXPECT_EQ(Catalogue(5, &other), QStringList{QStringLiteral("=外表")});
    EXPECT_TRUE(sink.Texts().isEmpty());
}

TEST_F(KvarTreeTest, PasteStructureCopiesTheNodesBelowInOneTransaction)
{
    // An old name under a number that the copied structure also has: whether it is still there
    // tells a rollback from a half-finished paste.
    AddSubTable(3, QStringLiteral("1"), QStringLiteral("旧名"));
    tree->Fill();
    ASSERT_TRUE(Choose(Item({QStringLiteral("(5)资产表")}), CommandId::EditCopy));
    // A failure after the first row was rewritten leaves the catalogue as it was.
    Db()->Execute(QStringLiteral("CREATE TRIGGER fail BEFORE INSERT ON bbInfo7 WHEN NEW.sSubNo = '10' "
                                 "BEGIN SELECT RAISE(ABORT, 'injected'); END"));
    // The trigger aborts on sub-number 10, after row 1 was rewritten. Without one transaction
    // around the rows, row 1 would be left with its new name.
    ASSERT_TRUE(Choose(Item({QStringLiteral("(3)利润表")}), CommandId::ReportPasteStructure));
    EXPECT_EQ(Catalogue(3), (QStringList{QStringLiteral("=利润表"), QStringLiteral("1=旧名")}));
    EXPECT_EQ(sink.Messages().size(), 1);
    Db()->Execute(QStringLiteral("DROP TRIGGER fail"));

    ASSERT_TRUE(Choose(Item({QStringLiteral("(3)利润表")}), CommandId::ReportPasteStructure));
    // The rows below the report are replaced by those of report 5, while the report's own row
    // keeps its name.
    EXPECT_EQ(Catalogue(3), (QStringList{QStringLiteral("=利润表"), QStringLiteral("1=月"), QStringLiteral("10=月"),
                                         QStringLiteral("1\\3=月"), QStringLiteral("2=月")}));
    EXPECT_EQ(Children(Item({QStringLiteral("(3)利润表")})),
              (QStringList{QStringLiteral("(1)月"), QStringLiteral("(2)月"), QStringLiteral("(10)月")}));
    EXPECT_EQ(tree->SelectedItem(), Item({QStringLiteral("(3)利润表")}));
}

TEST_F(KvarTreeTest, OpenAndNewOpenReportWindows)
{
    tree->show(); // a hidden tree takes no keys
    tree->setCurrentItem(Item({QStringLiteral("(5)资产表"), QStringLiteral("(1)月"), QStringLiteral("(3)月")}));
    ASSERT_TRUE(UiTest::Key(tree.get(), Qt::Key_O, Qt::ControlModifier));
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0]->Number(), 5);
    EXPECT_EQ(shown[0]->SubNumber(), QStringLiteral("1\\3"));
    EXPECT_TRUE(shown[0]->IsSubTable());

    // New below sub-table 1: the save dialog proposes 1\4.
    tree->setCurrentItem(Item({QStringLiteral("(5)资产表"), QStringLiteral("(1)月")}));
    // Plays the save dialog: it checks the proposal, types a name and accepts by returning true.
    // Sub-table 1 has 1\3 as its highest child, hence 1\4.
    ui.editEntry = [](CBbSaveForm& form) {
        EXPECT_EQ(form.subNo, QStringLiteral("1\\4"));
        form.subName = QStringLiteral("旬");
        return true;
    };
    tree->RunCommand(CommandId::New);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[1]->SubNumber(), QStringLiteral("1\\4"));
    EXPECT_EQ(shown[1]->Sheet().sTitle, QStringLiteral("旬"));

    tree->setCurrentItem(tree->Root());
    reports->NewForm(); // the main window's new command
    ASSERT_EQ(shown.size(), 3);
    // A new report has no number yet, which shows as -1, and a default title.
    EXPECT_EQ(shown[2]->Number(), -1);
    EXPECT_EQ(shown[2]->TitleText(), QStringLiteral("新报表"));
}

TEST_F(KvarTreeTest, ASavedReportIsSelectedAfterTheRefill)
{
    reports->RefreshModuleWindow();
    // Selects by report number and sub-number, without being handed a tree. The refresh afterwards
    // must find the same node again.
    CBbDataType::ShowSavedReport(5, QStringLiteral("10"));
    EXPECT_EQ(tree->SelectedItem(), Item({QStringLiteral("(5)资产表"), QStringLiteral("(10)月")}));
    tree->RunCommand(CommandId::Refresh);
    EXPECT_EQ(tree->SelectedItem(), Item({QStringLiteral("(5)资产表"), QStringLiteral("(10)月")}));
}

} // namespace
