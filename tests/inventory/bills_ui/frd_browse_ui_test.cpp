/*
 * Opens the catalogue tables from the template list and checks what they show. The goods test goes
 * down, up and across the levels with the view's own commands, comparing the document's row codes
 * after each move. The party test opens the form of one party type from the accounts tab. In both,
 * a handler for the query dialog is registered before the entry is opened, because opening waits
 * for that dialog.
 */
#include "ledger_ui_fixture.h"

#include "inventory/bills/frd_browse_doc.h"
#include "inventory/bills_ui/frd_browse_view.h"
#include "inventory/catalogue_ui/code_query_dlg.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>

#include <gtest/gtest.h>

TEST_F(LedgerUiTest, CatalogueBrowseMovesThroughTheLevelsFromItsContextMenu)
{
    CKvTemplateList* list = StartOnInventoryTab();
    ASSERT_NE(list, nullptr);
    WhenModal<CCodeQueryDlg>([](CCodeQueryDlg* dlg) { dlg->findChild<QPushButton*>(QStringLiteral("ok"))->click(); });
    OpenEntry(list, QStringLiteral("存货目录"));
    const QList<CKvDoc*> docs = Documents(CFrdBrowseDoc::kGoodsTemplate);
    ASSERT_EQ(docs.size(), 1);
    auto* doc = static_cast<CFrdBrowseDoc*>(docs.first());
    auto* view = dynamic_cast<CFrdBrowseView*>(ViewOf(doc));
    ASSERT_NE(view, nullptr);
    // The top level comes first: class 1, which holds further items, and item 2, which stands by
    // itself.
    ASSERT_EQ(doc->RowCodes(), (QStringList{"1", "2"}));

    // The browse items stand before the clipboard items, refresh before
    // select-all.
    QStringList texts;
    for (QAction* a : view->ContextMenu()->actions())
        if (!a->isSeparator())
            texts << a->text();
    const int forward = int(texts.indexOf(QStringLiteral("前进")));
    ASSERT_GE(forward, 0);
    // The place of the first entry is looked up, so entries before it may change; the four must
    // follow one another in this order.
    EXPECT_EQ(texts.mid(forward, 4), (QStringList{"前进", "后退", "下级同级", "所有下级"}));
    EXPECT_LT(texts.indexOf(QStringLiteral("刷新")), texts.size() - 1);

    view->MoveToCell(1, 0, 0, FormArea::kText, -1, -1, true);
    EXPECT_FALSE(view->IsContextCommandEnabled(CommandId::LevelDown)); // an item
    EXPECT_FALSE(view->IsContextCommandEnabled(CommandId::LevelUp));   // the top
    view->MoveToCell(0, 0, 0, FormArea::kText, -1, -1, true);
    // The current row decides where the command leads: from class 1 it goes down to 1-1 and 1-2.
    ASSERT_TRUE(view->RunCommand(CommandId::LevelDown));
    EXPECT_EQ(doc->RowCodes(), (QStringList{"1-1", "1-2"}));
    view->MoveToCell(1, 0, 0, FormArea::kText, -1, -1, true);
    ASSERT_TRUE(view->RunCommand(CommandId::LevelUp));
    EXPECT_EQ(doc->RowCodes(), (QStringList{"1", "2"}));
    // Going up from 1-2, in the second row, puts the cursor on class 1 in the first. It follows
    // the class that was left and does not keep its row number.
    EXPECT_EQ(view->CurrentRow(), 0);
    ASSERT_TRUE(view->RunCommand(CommandId::AllLevelAccounts));
    // With all levels open, the lower items stand directly under their class, so 1-1 and 1-2 come
    // before 2.
    EXPECT_EQ(doc->RowCodes(), (QStringList{"1", "1-1", "1-2", "2"}));

    const QStringList pages = PrintToPdf(doc);
    if (!pages.isEmpty()) {
        EXPECT_TRUE(pages.first().contains(QStringLiteral("存货目录表")));
        EXPECT_TRUE(pages.first().contains(QStringLiteral("螺母")));
    }
}

TEST_F(LedgerUiTest, ThePartyFormOfATypeOpensFromTheAccountsTab)
{
    CKvMainFrm* frame = Start(QStringLiteral("102"));
    ASSERT_NE(frame, nullptr);
    // Both parties have code 1 but differ in type, so the code alone cannot show which of them was
    // listed; the name checked at the end does.
    Db()->Execute(QStringLiteral("Insert Into FRD (YW, KNO, NA, ISGOODS, CLAS) Values ('2', '1', '东门店', '1', 1)"));
    Db()->Execute(QStringLiteral("Insert Into FRD (YW, KNO, NA, ISGOODS, CLAS) Values ('1', '1', '丙店', '1', 1)"));
    // The tab is selected before its form list is fetched and used.
    frame->TemplateBox()->SelectModule(AccountsTab());
    auto* accounts = static_cast<CChMDataType*>(m_app->DataTypes()[AccountsTab()].get());
    auto* list = dynamic_cast<CKvTemplateList*>(accounts->FormList());
    ASSERT_NE(list, nullptr);
    WhenModal<CCodeQueryDlg>([](CCodeQueryDlg* dlg) {
        // The dialog is set to the type of the chosen entry, 2, the same as that of the first
        // party inserted.
        EXPECT_EQ(dlg->Mode(), 2);
        dlg->findChild<QPushButton*>(QStringLiteral("ok"))->click();
    });
    OpenEntry(list, QStringLiteral("零售点"));
    const QList<CKvDoc*> docs = Documents(CFrdBrowseDoc::kPartyTemplate);
    ASSERT_EQ(docs.size(), 1);
    auto* doc = static_cast<CFrdBrowseDoc*>(docs.first());
    EXPECT_EQ(doc->FormTemplate().sFna, QStringLiteral("零售点表"));
    // One row, although two parties have this code: the one of the other type is left out.
    EXPECT_EQ(doc->RowCodes(), QStringList{"1"});
    EXPECT_EQ(Cell(doc, 0, CFrdBrowseDoc::Name), QStringLiteral("东门店"));
}
