/*
 * Gives report window tests a main window with one open report, and helpers that act on it as a
 * user's mouse would. SetUp builds the main window, opens the sheet supplied by the virtual Sheet
 * function and keeps the active child in frame. The helpers build on each other: ClientOf turns a
 * cell into a point, Click sends a press and a release there, and both go through SendMouse.
 */
#pragma once

#include "../editor/editor_fixture.h"

#include "core/app/kv_app.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_view.h"
#include "report_window_opener.h"
#include "scoped_user_settings.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/mdi_client.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

// buttons is the state after the event, as Qt has it: the left button is down during a press or
// drag and up in a release. A move has no button that caused it, hence NoButton there.
inline void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons,
                      Qt::KeyboardModifiers keys = {})
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, keys);
    QApplication::sendEvent(w, &e);
}

inline void Press(QWidget* w, QPoint at, Qt::KeyboardModifiers keys = {})
{
    SendMouse(w, QEvent::MouseButtonPress, at, Qt::LeftButton, keys);
}
inline void MoveHeld(QWidget* w, QPoint at)
{
    SendMouse(w, QEvent::MouseMove, at, Qt::LeftButton);
}
inline void Release(QWidget* w, QPoint at, Qt::KeyboardModifiers keys = {})
{
    SendMouse(w, QEvent::MouseButtonRelease, at, Qt::NoButton, keys);
}

// Runs the event loop for at least the given time, so timers fire and paints happen; a plain sleep
// would hold them up.
inline void Wait(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The document gets a sheet but no database or number, so it counts as a new report that is not
// stored yet.
inline std::unique_ptr<CKvarDoc> ReportDoc(CKvarData sheet)
{
    auto doc = std::make_unique<CKvarDoc>();
    doc->EditSheet() = std::move(sheet);
    return doc;
}

// The report window opened through the installed maker in the main window.
class ReportWindowTest : public ::testing::Test
{
protected:
    // The sheet the window opens on.
    virtual CKvarData Sheet() const
    {
        // 60 rows by 40 columns do not fit the window, which leaves the panes room to scroll both
        // ways.
        CKvarData sheet = GridSheet(60, 40);
        sheet.sNa = QStringLiteral("资产负债表");
        return sheet;
    }
    void SetUp() override
    {
        main = std::make_unique<CKvMainFrm>(app);
        ASSERT_TRUE(main->Create());
        main->resize(1100, 800);
        main->show();
        ASSERT_NE(OpenReportWindow(ReportDoc(Sheet()), true), nullptr);
        frame = qobject_cast<CKvarChildFrm*>(main->MdiClient()->activeSubWindow());
        ASSERT_NE(frame, nullptr);
        QApplication::processEvents();
    }
    // Closes the windows while app and the settings still exist. frame dangles from here on.
    void TearDown() override { main.reset(); }

    CKvarView* Pane(int r = 0, int c = 0) const { return frame->Pane(r, c); }
    // The client point inside a cell of a pane.
    QPoint ClientOf(CKvarView* pane, int column, int row) const
    {
        const CKvarPaneGeometry g = pane->Geometry();
        return g.ToClient(g.CellRect(column, row)).topLeft() + QPoint(10, 8);
    }
    void Click(CKvarView* pane, QPoint client, Qt::KeyboardModifiers keys = {})
    {
        Press(pane->viewport(), client, keys);
        Release(pane->viewport(), client, keys);
    }
    // The menu's title must match exactly, mnemonic included, while the action's text need only
    // begin with the given words. The first match wins, and null means there is none.
    QAction* MainAction(const QString& menu, const QString& text) const
    {
        for (QAction* m : main->menuBar()->actions())
            if (m->menu() && m->text() == menu)
                for (QAction* a : m->menu()->actions())
                    if (a->text().startsWith(text))
                        return a;
        return nullptr;
    }

    ScopedUserSettings userSettings;
    CKvApp app;
    std::unique_ptr<CKvMainFrm> main;
    CKvarChildFrm* frame = nullptr;
};
