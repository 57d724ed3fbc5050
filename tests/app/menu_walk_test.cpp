/*
 * Starts the whole program as a chosen operator and checks its commands from outside. The first
 * test has MenuWalker run the menus for two operators and fails on a line ending in NOTHING. The
 * second follows FileOpen and FileNew as the list's selection and the template box's visibility
 * change, each step building on the state left by the one before.
 */
#include "core/session/command_ids.h"
#include "forms/form_data_type.h"
#include "forms_ui/template_list/kv_template_list.h"
#include "menu_walker.h"
#include "running_program.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_template_box.h"
#include "when_modal.h"

#include <QAction>
#include <QDialog>

#include <gtest/gtest.h>

namespace {

class MenuWalkTest : public RunningProgram
{
protected:
    // A failed start gives an empty list; the callers' minimum line count turns that into a
    // failure, where the loop over the lines alone would pass.
    QStringList WalkAs(const QString& operatorNo)
    {
        CKvMainFrm* frame = Start(operatorNo);
        if (!frame)
            return {};
        MenuWalker walker(*frame, m_login, [this] { CloseDocuments(); });
        QStringList lines = walker.Walk();
        EXPECT_EQ(walker.m_rawAmpersands, QStringList()) << operatorNo.toStdString();
        std::printf("Menus as operator %s:\n%s\n", qPrintable(operatorNo), qPrintable(lines.join(QLatin1Char('\n'))));
        return lines;
    }
};

} // namespace

TEST_F(MenuWalkTest, EveryEnabledCommandDoesSomethingForTheAdministratorAndAClerk)
{
    for (const QString& op : {QStringLiteral("101"), Clerk()}) {
        const QStringList lines = WalkAs(op);
        ASSERT_GT(lines.size(), 20) << op.toStdString();
        for (const QString& line : lines)
            EXPECT_FALSE(line.endsWith(QStringLiteral(": NOTHING"))) << op.toStdString() << " " << line.toStdString();
    }
}

TEST_F(MenuWalkTest, NewAndOpenFollowTheFormSelectedInTheTemplateBox)
{
    CKvMainFrm* frame = Start(QStringLiteral("102"));
    ASSERT_TRUE(frame);
    auto* inventory = dynamic_cast<CFormDataType*>(m_app->FindDataType(7));
    ASSERT_NE(inventory, nullptr);
    auto* list = dynamic_cast<CKvTemplateList*>(inventory->FormList());
    ASSERT_NE(list, nullptr);
    QAction* open = frame->Commands().Action(CommandId::FileOpen);
    QAction* create = frame->Commands().Action(CommandId::FileNew);
    EXPECT_FALSE(open->isEnabled());
    EXPECT_FALSE(create->isEnabled());

    // Selecting the item ledger enables the tool-bar buttons at once.
    int ledger = 0;
    // The bound is tested before the text is read. A missing ledger leaves the index at ItemCount,
    // which the assertion stops before SelectRow.
    while (ledger < list->ItemCount() && list->ItemText(ledger, 0) != QStringLiteral("存货明细账"))
        ++ledger;
    ASSERT_LT(ledger, list->ItemCount());
    list->SelectRow(ledger);
    EXPECT_TRUE(open->isEnabled());
    QString asked;
    // Set up before the trigger, since a modal dialog can hold trigger() until it is closed.
    WhenModal<QDialog>([&asked](QDialog* dlg) {
        asked = dlg->windowTitle();
        dlg->reject();
    });
    open->trigger();
    // The ledger asks first for its item.
    EXPECT_EQ(asked, QStringLiteral("存货目录..."));

    // The template box hidden: both bring it back.
    frame->TemplateBox()->hide();
    list->ClearSelection();
    // With the box shown and nothing selected, FileNew was disabled above; hidden, it is enabled,
    // and showing the box again disables it.
    frame->Commands().Refresh();
    EXPECT_TRUE(create->isEnabled());
    create->trigger();
    EXPECT_TRUE(frame->IsTemplateBarVisible());
    EXPECT_FALSE(create->isEnabled());
}
