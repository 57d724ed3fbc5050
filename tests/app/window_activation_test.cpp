// Document windows of both kinds in the running program: whichever opens
// last is the active window, maximised, holds the focus and has its buttons
// in the menu bar, also after the next pass of events.
#include "forms/form_data_type.h"
#include "forms/kv_doc.h"
#include "forms/kv_doc_template.h"
#include "forms_ui/form_child_frm.h"
#include "inventory/bills/goods_bill_kind.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report_program.h"
#include "ui/frame/mdi_client.h"

#include <QApplication>
#include <QMenuBar>

namespace {

// The helpers return null when a step fails and assert nothing themselves, so a test checks the
// result with ASSERT_NE before it uses the window.
class WindowActivationTest : public ReportProgram
{
protected:
    CKvMainFrm* StartShown()
    {
        CKvMainFrm* frame = Start(QStringLiteral("102"));
        if (frame) {
            frame->show();
            frame->activateWindow();
            // Showing and activating take effect through the event queue, so one pass of events
            // has to run before a test relies on the frame being the active window.
            QApplication::processEvents();
        }
        return frame;
    }
    // The report from the template box's tree, or null.
    QMdiSubWindow* OpenReport(CKvMainFrm* frame)
    {
        frame->TemplateBox()->SelectModule(ReportTab(frame));
        CKvarTree* tree = Tree(frame);
        // Exactly one report is expected under the root, so child(0) leaves no doubt about which
        // one is opened.
        if (!tree || !tree->Root() || tree->Root()->childCount() != 1)
            return nullptr;
        tree->setCurrentItem(tree->Root()->child(0));
        tree->OnOpen();
        // Creation order puts the newest window last, whatever is active or stacked on top. The
        // cast gives null if that last window is not a report window.
        const QList<QMdiSubWindow*> windows = frame->MdiClient()->subWindowList(QMdiArea::CreationOrder);
        return windows.isEmpty() ? nullptr : qobject_cast<CKvarChildFrm*>(windows.last());
    }
    // A new purchase bill, or null.
    QMdiSubWindow* OpenForm()
    {
        auto* inventory = dynamic_cast<CFormDataType*>(m_app->FindDataType(7));
        CFormEntry entry;
        // The entry goes through FindFormEntry first and then into OpenForm. A null at one step is
        // carried on to the next, so a missing type, template or document ends as a null window.
        CKvDocTemplate* bills =
            inventory ? inventory->FindFormEntry(entry, TEMPLATE_GOODS_BILL, BILL_PURCHASE) : nullptr;
        CKvDoc* doc = bills ? bills->OpenForm(entry, 0, true, false) : nullptr;
        return doc && !doc->Frames().isEmpty() ? dynamic_cast<CFormChildFrm*>(doc->Frames().first()) : nullptr;
    }
};

TEST_F(WindowActivationTest, TheLastOpenedFormOrReportIsActiveMaximisedAndFocused)
{
    // Both orders are run so that the result cannot hang on which kind of window comes second.
    // Each round has its own Start and Stop.
    for (const bool reportFirst : {true, false}) {
        SCOPED_TRACE(reportFirst ? "report, then form" : "form, then report");
        CKvMainFrm* frame = StartShown();
        ASSERT_NE(frame, nullptr);
        CMdiClient* area = frame->MdiClient();
        const auto openReport = [&] { return OpenReport(frame); };
        const auto openForm = [&] { return OpenForm(); };
        const auto expectInFront = [&](QMdiSubWindow* w, const char* when) {
            SCOPED_TRACE(when);
            EXPECT_EQ(area->activeSubWindow(), w);
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(w->isMaximized());
            // With no focus widget at all isAncestorOf gets null and answers false, so lost focus
            // fails this check.
            EXPECT_TRUE(w->isAncestorOf(QApplication::focusWidget()));
            // Qt moves the buttons of a maximised subwindow into this corner of the menu bar.
            QWidget* buttons = frame->menuBar()->cornerWidget(Qt::TopRightCorner);
            EXPECT_TRUE(buttons && buttons->isVisible());
        };

        QMdiSubWindow* first = reportFirst ? openReport() : openForm();
        ASSERT_NE(first, nullptr);
        expectInFront(first, "first window opened");
        QApplication::processEvents();
        expectInFront(first, "first window after the events");

        QMdiSubWindow* second = reportFirst ? openForm() : openReport();
        ASSERT_NE(second, nullptr);
        expectInFront(second, "second window opened");
        QApplication::processEvents();
        expectInFront(second, "second window after the events");
        // The second window stands beside the first and does not replace it.
        EXPECT_EQ(area->subWindowList().size(), 2);

        // Back to the first: maximised again.
        area->setActiveSubWindow(first);
        QApplication::processEvents();
        EXPECT_EQ(area->activeSubWindow(), first);
        EXPECT_TRUE(first->isMaximized());
        Stop();
    }
}

TEST_F(WindowActivationTest, AFormOpenedWhileAnotherWindowIsActiveBringsTheMainWindowBack)
{
    CKvMainFrm* frame = StartShown();
    ASSERT_NE(frame, nullptr);
    QWidget other;
    other.show();
    other.activateWindow();
    QApplication::processEvents();
    // Unless the other window is really active here, the check for the main window below would
    // prove nothing.
    ASSERT_EQ(QApplication::activeWindow(), &other);
    QMdiSubWindow* window = OpenForm();
    ASSERT_NE(window, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), frame);
    EXPECT_EQ(frame->MdiClient()->activeSubWindow(), window);
    EXPECT_TRUE(window->isAncestorOf(QApplication::focusWidget()));
}

} // namespace
