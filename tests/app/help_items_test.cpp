// The program has no help: no item of the main window's menus and bars,
// of the template box's lists and trees or of a report window offers it.
#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_view.h"
#include "report_program.h"
#include "ui/frame/mdi_client.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QRegularExpression>

#include <memory>

namespace {

// The items among the actions that offer help, as "text (shortcut)".
QStringList HelpItems(const QList<QAction*>& actions)
{
    QStringList found;
    for (QAction* a : actions) {
        // A menu's own title ("帮助(&H)" holds the calculator) is no item.
        if (a->menu() || a->isSeparator())
            continue;
        // F1 alone or with a modifier; F12 is the calculator's key.
        static const QRegularExpression f1(QStringLiteral("F1(?!\\d)"));
        const QString text = a->text() + QLatin1Char(' ') + a->iconText();
        const QString keys = a->shortcut().toString();
        if (text.contains(QStringLiteral("帮助")) || text.contains(QStringLiteral("这是什么")) || text.contains(f1)
            || keys.contains(f1))
            found << a->text() + QStringLiteral(" (") + keys + QLatin1Char(')');
    }
    return found;
}

using HelpItemsTest = ReportProgram;

} // namespace

TEST_F(HelpItemsTest, NoMenuOrBarOffersHelp)
{
    CKvMainFrm* frame = Start(QStringLiteral("102"));
    ASSERT_NE(frame, nullptr);
    // The menus, the bars, the document area's right-button menu and those
    // of every module's list or tree in the template box.
    EXPECT_EQ(HelpItems(frame->findChildren<QAction*>()), QStringList());

    // A report window: its bars, its right-button menu and the menus it
    // adds to the menu bar.
    frame->TemplateBox()->SelectModule(ReportTab(frame));
    CKvarTree* tree = Tree(frame);
    ASSERT_NE(tree, nullptr);
    tree->SetPath(5, QString());
    tree->Fill();
    tree->OnOpen();
    QApplication::processEvents();
    auto* report = qobject_cast<CKvarChildFrm*>(frame->MdiClient()->activeSubWindow());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(HelpItems(frame->findChildren<QAction*>()), QStringList());
    std::unique_ptr<QMenu> context(report->FocusPane()->MakeContextMenu());
    EXPECT_EQ(HelpItems(context->actions()), QStringList());
}
