/*
 * Checks the dialog that lists the months with a saved cost sheet, both for choosing a month and
 * for deleting one. CostMonths() writes the rows straight into the settings table before a dialog
 * is built, and the dialog's list shows them as text. The tests then work the OK button, the
 * context menu and the Delete key as a user would. Deletion is followed through to the table and
 * the log, with operator 101 as the current one.
 */
#include "../catalogue/inventory_fixture.h"

#include "core/session/command_ids.h"
#include "inventory/bills_ui/cost_sheet_dlg.h"
#include "inventory/bills_ui/cost_sheet_list.h"
#include "log_lines.h"
#include "ui_test_util.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QTreeView>


namespace {

// The year file with the cost sheets of months 3 and 4 saved by "101" and
// of month 5 by the given operator.
class CostSheetDlgTest : public InventoryYearTest
{
protected:
    // Months 3 and 4 always belong to 101; the argument sets the owner of month 5, the last one,
    // on which the right to delete depends.
    void CostMonths(const char* lastOperator)
    {
        // The text of month 4 packs four numbers into places of seven characters each. The third,
        // 00003, is filled up with two spaces, which the list drops again.
        const char* const rows[][3] = {
            {"3", "", "101"}, {"4", "0000001000000200003  0000004", "101"}, {"5", "", lastOperator}};
        for (const auto& r : rows)
            Exec(QStringLiteral("Insert Into SysCsTab (CS, CSN, CSNA, CSVAL) Values (6, ?, ?, ?)"),
                 {QString::fromLatin1(r[0]).toInt(), QString::fromLatin1(r[1]), QString::fromLatin1(r[2])});
    }
    static QStringList Rows(CCostSheetList* list)
    {
        QStringList rows;
        for (int r = 0; r < list->ItemCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < list->ColumnCount(); ++c)
                cells << list->ItemText(r, c);
            rows << cells.join(u'|');
        }
        return rows;
    }
    // Gives null when the menu lacks the command, which differs from an entry that is there but
    // disabled.
    static QAction* MenuAction(QMenu* menu, int command)
    {
        for (QAction* a : menu->actions())
            if (a->data().toInt() == command)
                return a;
        return nullptr;
    }

    LogLines m_log;
};

TEST_F(CostSheetDlgTest, ListsTheCostedMonthsAndOpensTheChosenOne)
{
    CostMonths("101");
    CCostSheetDlg dlg(4, QStringLiteral("出库成本计算表"), 659, app.Session());
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("出库成本计算表"));
    CCostSheetList* list = dlg.List();
    EXPECT_EQ(Rows(list), (QStringList{QStringLiteral("3  月|101||||"),
                                       QStringLiteral("4  月|101|0000001|0000002|00003|0000004"),
                                       QStringLiteral("5  月|101||||")}));
    // The month passed in, 4, is selected on opening; it stands in the second row.
    EXPECT_EQ(list->GetSelectedIndexes(), QList<int>{1});
    dlg.OkButton()->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Month(), 4);

    // A month without a cost sheet selects the first; nothing selected, OK stays.
    CCostSheetDlg other(9, QStringLiteral("出库成本计算表"), 659, app.Session());
    EXPECT_EQ(other.List()->GetSelectedIndexes(), QList<int>{0});
    other.List()->ClearSelection();
    other.OkButton()->click();
    EXPECT_NE(other.result(), QDialog::Accepted);
    // Month() still gives the 9 passed in, although the row of month 3 had been selected before.
    EXPECT_EQ(other.Month(), 9);
}

TEST_F(CostSheetDlgTest, DeletesOnlyTheLastMonthOfItsOwnOperator)
{
    CostMonths("102");
    CCostSheetDlg dlg(5, QStringLiteral("出库成本计算表"), 659, app.Session());
    CCostSheetList* list = dlg.List();
    QMenu* menu = list->PrepareContextMenu();
    EXPECT_EQ(MenuAction(menu, CommandId::EditCopy), nullptr);
    EXPECT_EQ(MenuAction(menu, CommandId::New), nullptr);
    EXPECT_EQ(MenuAction(menu, CommandId::Modify), nullptr);
    QAction* remove = MenuAction(menu, CommandId::Delete);
    ASSERT_NE(remove, nullptr);
    EXPECT_FALSE(remove->isEnabled()); // month 5 is another operator's
    // The key obeys the same rule as the menu entry: the row stays, and the log at the end shows
    // no trace of this attempt.
    UiTest::Key(list->DetailsView(), Qt::Key_Delete);
    EXPECT_EQ(list->ItemCount(), 3);

    list->ClearSelection();
    list->SelectRow(1);
    // The menu is prepared again after every change of selection, because that is when the entry's
    // state is worked out.
    EXPECT_FALSE(MenuAction(list->PrepareContextMenu(), CommandId::Delete)->isEnabled()); // not the last month

    // Hands month 5 to the current operator behind the list's back. The same list then allows the
    // deletion, so it does not hold on to the owner it first read.
    Exec(QStringLiteral("Update SysCsTab Set CSVAL = '101' Where CS = 6 And CSN = 5"));
    list->ClearSelection();
    list->SelectRow(2);
    EXPECT_TRUE(MenuAction(list->PrepareContextMenu(), CommandId::Delete)->isEnabled());
    UiTest::Key(list->DetailsView(), Qt::Key_Delete);
    EXPECT_EQ(Rows(list).size(), 2);
    EXPECT_EQ(Count(QStringLiteral("Select Count(*) From SysCsTab Where CS = 6")), 2);
    // One line in all: the deletion that went through is logged, the refused one is not.
    EXPECT_EQ(m_log.lines, QStringList{QStringLiteral("714:删除 5 月份成本计算单。")});
}

} // namespace
