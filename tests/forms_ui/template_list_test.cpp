/*
 * Tests the list of form templates: what its rows show, which commands the selection and the
 * operator's rights allow, and what copying, deleting, adding, unloading and loading do. The list
 * is made through the module window factory and filled by refreshing the module, so the tests use
 * the widget the module itself knows. Commands are run through the view, and results are read from
 * its rows, the stored forms, the clipboard and the message sink. A file dialog function set by
 * the test stands in for the real dialogs.
 */
#include "../forms/form_list_test_support.h"
#include "core/session/command_ids.h"
#include "forms_ui/template_list/kv_template_list.h"
#include "ui/frame/module_window_factory.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QStandardItemModel>
#include <QWidget>

class TemplateListTest : public FormListTest
{
protected:
    // The base fixture must come first, as it provides the database and module used here. The
    // fourth form is stored before the refresh that fills the list.
    void SetUp() override
    {
        FormListTest::SetUp();
        Store(db, 150, 2, QStringLiteral("周报"), 1);
        InstallTemplateListMaker();
        KvModuleWindow windows;
        ASSERT_TRUE(KvModuleWindowFactory().Create(*module, &parent, windows));
        ASSERT_TRUE(windows.make);
        QWidget* made = windows.make(&parent);
        // The module must hand out the very widget the factory made; the pointer check would catch
        // a second list.
        view = dynamic_cast<CKvTemplateList*>(module->FormList());
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(made, view);
        module->RefreshModuleWindow();
    }
    void TearDown() override
    {
        // The dialog function is static and may hold references to a finished test's locals, and
        // the factory is shared too, so both are reset before the next test.
        CKvTemplateList::SetFileDialog({});
        KvModuleWindowFactory().Clear();
        FormListTest::TearDown();
    }
    // Replaces the selection rather than adding to it; an empty list leaves nothing selected.
    void Select(const QList<int>& rows)
    {
        view->ClearSelection();
        for (int r : rows)
            view->SelectRow(r);
    }

    QWidget parent;
    // Not owned here: the list is made with the parent widget above.
    CKvTemplateList* view = nullptr;
};

TEST_F(TemplateListTest, RowsShowEntriesWithRightsThatCannotBeToggled)
{
    EXPECT_EQ(view->GroupId(), 7);
    EXPECT_FALSE(view->isVisibleTo(&parent));
    ASSERT_EQ(view->ItemCount(), 4);
    const QStringList expected[] = {
        {"购货单", "150", "0", "购货单"},
        {"明细账", "150", "1", "明细账查询"},
        {"周报", "150", "2", "周报"},
        {"余额表", "151", "0", "余额表"},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(view->ItemText(r, c), expected[r][c]) << r << "," << c;
    EXPECT_EQ(view->Model()->horizontalHeaderItem(3)->text(), QStringLiteral("功能说明"));
    EXPECT_TRUE(view->GetCheck(0));
    EXPECT_FALSE(view->GetCheck(3)); // no right 0730
    // The check mark only shows whether the operator has the right, so the user must not be able
    // to change it.
    EXPECT_FALSE(view->Model()->item(3, 0)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_EQ(view->IconCount(), 4);
    EXPECT_FALSE(view->Model()->item(3, 0)->icon().isNull());
    // A list just made, before its first fill, has made no icon.
    CKvTemplateList made(module, &parent);
    // Icons are made by the fill, not by Create, so the count goes from 0 to 4 only with Refill.
    made.Create(8);
    EXPECT_EQ(made.IconCount(), 0);
    made.Refill();
    EXPECT_EQ(made.IconCount(), 4);

    Select({1, 2});
    QStringList texts;
    EXPECT_EQ(view->GetSelectedTexts(texts), 2);
    // A row's text for copying is its second and third column joined by a space.
    EXPECT_EQ(texts, (QStringList{"150 1", "150 2"}));
    EXPECT_EQ(view->GetClipboardFormat(), 519u);
}

TEST_F(TemplateListTest, CommandsFollowSelectionEntryAndRights)
{
    const int New = CommandId::New, Open = CommandId::Open, Del = CommandId::Delete;
    // Row 1 can be opened but not used for a new document, and row 3 lacks the right. Delete is
    // off for row 0 alone but on for rows 0 and 1 together, since the handler itself leaves
    // built-in rows in place. One row without the right, as in {2, 3}, turns copy and delete off
    // for the whole selection, while unloading needs a selection but not that right.
    const struct { QList<int> rows; int command; bool allowed; } cases[] = {
        {{0}, New, true},   {{1}, New, false},  {{3}, New, false},   // open-only, no right
        {{1}, Open, true},  {{3}, Open, false}, {{0, 1}, Open, false},
        {{3}, CommandId::Properties, false}, {{0}, CommandId::Properties, true},
        {{0}, Del, false},  {{2}, Del, true},   {{0, 1}, Del, true},
        {{0}, CommandId::AddForm, true}, {{3}, CommandId::AddForm, false},
        {{2}, CommandId::EditCopy, true}, {{2, 3}, CommandId::EditCopy, false}, {{3}, CommandId::EditCut, false},
        {{2, 3}, Del, false},
        {{}, CommandId::UnloadForms, false},  {{3}, CommandId::UnloadForms, true},
        {{}, CommandId::LoadForms, true},
    };
    for (const auto& c : cases) {
        Select(c.rows);
        EXPECT_EQ(view->IsCommandAllowed(c.command), c.allowed) << c.command << " rows " << c.rows.size();
    }
}

TEST_F(TemplateListTest, ContextMenuHasTheListCommandsInPlaceOfModifyAndCut)
{
    QStringList texts;
    for (QAction* a : view->PrepareContextMenu()->actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    const QStringList expected = {"新增(&N)...\tCtrl+N", "打开(&O)...\tCtrl+O", "删除(&R)\tDelete", "-",
                                  "增加文档模板(&A)", "文档属性 ...", "卸出文档结构 ...", "载入文档结构 ...", "-",
                                  "修改模块标签标题 ...", "关闭文档模板框(&X)", "-", "复制(&C)\tCtrl+C"};
    // Only the beginning of the menu is compared, so further items may follow; a menu that is too
    // short still fails.
    EXPECT_EQ(texts.mid(0, expected.size()), expected);
}

TEST_F(TemplateListTest, WithoutTheRightToOpenAFormItsLayoutsAreNeitherAddedCopiedNorDeleted)
{
    // Copied while the operator still held the rights.
    Select({2});
    // Puts a layout on the clipboard first, so that paste is refused below for the lost right and
    // not for want of something to paste.
    view->RunCommand(CommandId::EditCopy);
    db->Execute(QStringLiteral("DELETE FROM PWR WHERE OPNO = '101'"));
    // The rights are held in memory, so deleting the database rows counts only once they are
    // loaded again. The list still shows its four rows afterwards.
    app.GetEnv().LoadRights();
    module->RefreshModuleWindow();
    ASSERT_EQ(view->ItemCount(), 4);
    for (int command : {CommandId::AddForm, int(CommandId::Delete), int(CommandId::EditCopy),
                        int(CommandId::EditPaste)}) {
        Select({2});
        EXPECT_FALSE(view->IsCommandAllowed(command)) << command;
    }
    // Each handler refuses on its own, however it is reached: nothing asked,
    // added, deleted or copied.
    Select({2});
    view->OnDelete();
    view->OnPaste();
    view->OnAddForm();
    EXPECT_TRUE(sink.Messages().isEmpty()) << sink.Last().toStdString();
    EXPECT_EQ(Rows(), (QStringList{"150/0 购货单", "150/1 明细账", "150/2 周报*", "151/0 余额表"}));
    // Emptied so that the earlier copy cannot be taken for a result of this one; 0 items means
    // nothing was written.
    QApplication::clipboard()->clear();
    view->RunCommand(CommandId::EditCopy);
    QStringList items;
    bool cut = false;
    EXPECT_EQ(view->GetClipboardItems(items, cut), 0);
}

TEST_F(TemplateListTest, DeleteKeepsTheBuiltInRowsSelected)
{
    // Rows 0 and 1 are built in and row 2 was stored by SetUp, so one row goes and the other two
    // stay selected.
    Select({0, 1, 2});
    view->OnDelete();
    EXPECT_EQ(view->ItemCount(), 3);
    EXPECT_EQ(view->GetSelectedPositions(), (QList<int>{0, 1}));
}

TEST_F(TemplateListTest, AddFormSelectsTheNewRow)
{
    Select({0});
    view->RunListCommand(CommandId::AddForm);
    ASSERT_EQ(view->ItemCount(), 5);
    // The copy joins the other 150 entries at index 3, ahead of the 151 one, and the selection
    // moves to it from row 0.
    EXPECT_EQ(view->ItemText(3, 0), QStringLiteral("复件_周报"));
    EXPECT_EQ(view->GetSelectedPositions(), QList<int>{3});
}

TEST_F(TemplateListTest, UnloadAndLoadThroughTheFileDialogs)
{
    const QString path = dir.file(QStringLiteral("out.chdtempl"));
    QStringList offered;
    CKvTemplateList::SetFileDialog([&](bool save, const QString& def, const QString& filter) {
        // The two-argument arg() fills both places in one pass, so a percent sign in the path is
        // not taken for a placeholder.
        offered << QStringLiteral("%1 %2 %3").arg(save).arg(def, filter);
        return path;
    });
    Select({2});
    view->RunListCommand(CommandId::UnloadForms);
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(offered.value(0), QStringLiteral("1 %1/文档结构.chdtempl 文档结构文件(*.chdtempl)").arg(QDir::homePath()));

    // The next unload starts in the folder of the last file.
    view->RunListCommand(CommandId::UnloadForms);
    EXPECT_EQ(offered.value(1), QStringLiteral("1 %1/文档结构.chdtempl 文档结构文件(*.chdtempl)").arg(dir.path()));

    // The form is taken out of the database, so the fourth row can only come back from the
    // unloaded file. It returns to index 2, before the 151 entry.
    CFormTemplate::DeleteForm(150, 2, db);
    module->RefreshModuleWindow();
    ASSERT_EQ(view->ItemCount(), 3);
    view->RunListCommand(CommandId::LoadForms);
    EXPECT_EQ(view->ItemCount(), 4);
    EXPECT_EQ(view->ItemText(2, 0), QStringLiteral("周报"));

    // A cancelled dialog does nothing.
    CKvTemplateList::SetFileDialog([](bool, const QString&, const QString&) { return QString(); });
    // Messages from the earlier steps are dropped, so the sink shows only what the cancelled load
    // does.
    sink.Clear();
    view->RunListCommand(CommandId::LoadForms);
    EXPECT_TRUE(sink.Messages().isEmpty());
}
