/*
 * Checks how form views and documents use the main window's message box, and how the main menus
 * reach the active form window. The fixture creates a real main frame and installs a form host on
 * it; views and documents then find the box through that host. Most checks compare the box's list
 * and its hidden state before and after a view is bound with InitView. The last test puts a view
 * in a child window and follows its commands from selection to clipboard until the window is
 * destroyed.
 */
#include "core/app/kv_app.h"
#include "forms/form_host.h"
#include "forms/form_services.h"
#include "forms/info_box.h"
#include "forms_ui/form_child_frm.h"
#include "forms_ui/form_ui_host.h"
#include "forms_ui/form_view_commands.h"
#include "forms_ui/forth_view.h"
#include "grid_test_doc.h"
#include "scoped_user_settings.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/mdi_client.h"
#include "ui/frame/out_box.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QListWidget>
#include <QToolBar>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Makes the answer to NeedsInfoBox a switch, so one class can play both kinds of view.
class InfoBoxView final : public CForthView
{
public:
    using CForthView::CForthView;
    bool NeedsInfoBox() override { return needsInfoBox; }
    bool needsInfoBox = true;
};

class InfoBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        frame = std::make_unique<CKvMainFrm>(app);
        ASSERT_TRUE(frame->Create());
        host = std::make_unique<CFormUiHost>(frame.get());
        host->Install();
        GridTestColumn c;
        doc.SetColumns({c, c});
        doc.SetRows({{QStringLiteral("a"), QStringLiteral("b")}});
    }
    void TearDown() override
    {
        // The host was built on the frame's pointer, so it goes first.
        host.reset();
        frame.reset();
    }
    COutBox* Box() const { return frame->OutBox(); }

    ScopedUserSettings userSettings;
    // The frame is constructed from this object and must not outlive it; the saved user settings
    // above are in place before both.
    CKvApp app;
    std::unique_ptr<CKvMainFrm> frame;
    std::unique_ptr<CFormUiHost> host;
    GridTestDoc doc;
};

} // namespace

// The box is shown only if the view is editable and also asks for it, but its list is emptied in
// the other cases too.
TEST_F(InfoBoxTest, EditableViewShowsTheBoxAndEveryViewEmptiesIt)
{
    struct Case
    {
        bool readOnly;
        bool needsInfoBox;
        bool shown;
    };
    const Case cases[] = {
        {false, true, true},
        {true, true, false},
        {false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "readOnly " << c.readOnly << " needsInfoBox " << c.needsInfoBox);
        // Starts hidden and with two old lines, so that both showing and emptying leave a trace.
        Box()->hide();
        Box()->List()->addItems({QStringLiteral("上次的信息"), QStringLiteral("另一行")});
        doc.readOnly = c.readOnly;
        InfoBoxView view(&doc);
        view.needsInfoBox = c.needsInfoBox;
        EXPECT_EQ(view.GetInfoBoxList(), Box()->List());
        view.InitView();
        // The main frame is not shown in this test, so isVisible() would be false even for a shown
        // box. isHidden() tells only whether the box itself was hidden.
        EXPECT_EQ(!Box()->isHidden(), c.shown);
        EXPECT_EQ(Box()->List()->count(), 0);
    }
}

TEST_F(InfoBoxTest, ShownBoxStaysForReadOnlyViewAndHeadlessViewHasNoList)
{
    // A read-only view does not hide a box that is already shown.
    host->ShowInfoBox(true);
    doc.readOnly = true;
    InfoBoxView view(&doc);
    view.InitView();
    EXPECT_FALSE(Box()->isHidden());
    host->ShowInfoBox(false);
    EXPECT_TRUE(Box()->isHidden());

    // With no host there is no list to find: GetInfoBoxList gives null, and InitView must get by
    // without it and leave the frame's box hidden, although this view is editable and wants one.
    FormServices::SetHost(nullptr);
    doc.readOnly = false;
    InfoBoxView headless(&doc);
    EXPECT_EQ(headless.GetInfoBoxList(), nullptr);
    headless.InitView();
    EXPECT_TRUE(Box()->isHidden());
}

TEST_F(InfoBoxTest, DocumentsClearAndFillTheMainFramesBox)
{
    IInfoBox* box = FormServices::Host()->InfoBox();
    ASSERT_NE(box, nullptr);
    Box()->List()->addItem(QStringLiteral("上次的信息"));
    // Drops the line added directly to the list, which is why the count below is 2 and not 3.
    box->Clear();
    box->AddLine(QStringLiteral("文档存盘信息："));
    box->AddLine(QStringLiteral("存盘成功！"));
    ASSERT_EQ(Box()->List()->count(), 2);
    EXPECT_EQ(Box()->List()->item(1)->text(), QStringLiteral("存盘成功！"));
}

TEST_F(InfoBoxTest, MainMenusRunTheActiveFormWindowsCommands)
{
    auto* view = new CForthView(&doc);
    auto* child = new CFormChildFrm(&doc, view, 314);
    doc.AddFrame(child);
    frame->MdiClient()->addSubWindow(child);
    child->InitialUpdate(true);
    frame->show();
    // The main frame's commands go to the active child window, so the child has to be activated
    // before they are tested.
    frame->MdiClient()->setActiveSubWindow(child);
    ASSERT_EQ(frame->ActiveChildCommands(), &view->Commands());

    // The main window's items follow the view's selection.
    QAction* copy = frame->Commands().Action(CommandId::EditCopy);
    EXPECT_FALSE(copy->isEnabled());
    // The last argument false keeps the anchor at the old cell, so the move selects both cells and
    // enables copying. With true, as below, the anchor moves along and the selection is gone.
    view->MoveToCell(0, 1, 0, FormArea::kText, 0, 0, false);
    EXPECT_TRUE(copy->isEnabled());
    view->MoveToCell(0, 0, 0, FormArea::kText, 0, 0, true);
    EXPECT_FALSE(copy->isEnabled());

    // The edit menu's select all and copy run in the view; the clipboard
    // gets the row.
    ASSERT_TRUE(frame->Commands().Execute(CommandId::EditSelectAll));
    ASSERT_TRUE(frame->Commands().Execute(CommandId::EditCopy));
    // Cells are parted by tabs and the row ends with a line break, even when it is the only one.
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("a\tb\n"));
    // The form window's copy button shows the view's copy command.
    QAction* button = child->ToolButton(CommandId::EditCopy);
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(child->ToolBar()->actions().contains(button));
    EXPECT_EQ(button->isEnabled(), view->Commands().Action(CommandId::EditCopy)->isEnabled());
    child->Destroy();
    // Deferred deletions are not run by a plain sendPostedEvents call, so the event type is named
    // to have the child gone before the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Without a form window the view's commands are off.
    EXPECT_FALSE(frame->Commands().IsEnabled(CommandId::EditCopy));
}
