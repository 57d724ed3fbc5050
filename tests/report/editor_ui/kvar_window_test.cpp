/*
 * Drives a live report window with synthetic mouse and wheel events and menu actions, and reads
 * the outcome from its status texts, pane geometry, sheet and undo history. Events are sent
 * straight to a pane's viewport and take effect before the call returns; layout, painting and
 * timers need the event loop, so the tests run it before they look at those. Two tests go beyond
 * input: one opens a report with damaged stored values and compares the database before and after
 * saving, the other records what is painted in a spanned title row.
 */
#include "report_window_fixture.h"

#include "recording_paint_device.h"
#include "screen_shot.h"

#include "core/app/kv_app.h"
#include "core/db/dao_database.h"
#include "core/session/command_ids.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_view.h"
#include "report/engine/report_tables.h"
#include "report_window_opener.h"
#include "scoped_user_settings.h"
#include "test_year_file.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/mdi_client.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QToolBar>

#include <gtest/gtest.h>

TEST_F(ReportWindowTest, OpensWithItsBarsAndTogglesThem)
{
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("新报表")); // not stored yet: the document's title
    EXPECT_TRUE(frame->isMaximized());
    EXPECT_EQ(frame->ZoomBox()->currentText(), QStringLiteral("100%"));
    EXPECT_EQ(frame->ZoomBox()->count(), 8);
    EXPECT_EQ(frame->SizeBox()->currentText(), QStringLiteral("16")); // the current cell's height
    EXPECT_EQ(frame->StatusText(2), QStringLiteral("A栏,1行"));
    EXPECT_EQ(frame->ToolBar()->toolButtonStyle(), Qt::ToolButtonTextOnly);

    // The view menu's switches work on the report window's own bars.
    QAction* formatBar = MainAction(QStringLiteral("查看(&V)"), QStringLiteral("对话栏"));
    QAction* toolBar = MainAction(QStringLiteral("查看(&V)"), QStringLiteral("工具栏"));
    QAction* statusBar = MainAction(QStringLiteral("查看(&V)"), QStringLiteral("状态栏"));
    ASSERT_TRUE(formatBar && toolBar && statusBar);
    // The first trigger hides the bar and the second brings it back, so each bar is left as it was
    // found. isHidden tells an explicit hide apart from a bar that is invisible merely because a
    // parent is.
    for (auto [action, bar] : {std::pair<QAction*, QWidget*>{formatBar, frame->FormatBar()},
                               {toolBar, frame->ToolBar()},
                               {statusBar, frame->StatusBar()}}) {
        action->trigger();
        EXPECT_TRUE(bar->isHidden()) << action->text().toStdString();
        action->trigger();
        EXPECT_FALSE(bar->isHidden()) << action->text().toStdString();
    }
    EXPECT_TRUE(main->MdiClient() && MainAction(QStringLiteral("窗口(&W)"), QStringLiteral("层叠")));
}

// Notes the sizes report panes are given and their paints.
class PaneLayouts : public QObject
{
public:
    QHash<QObject*, QList<QSize>> sizes;
    QHash<QObject*, int> paints;
    // Resize and paint events of a scroll area go to its viewport, whose parent is the view, so
    // the parent is tested and the viewport becomes the key. Returning false lets every event
    // travel on to its receiver; true would stop the layout being observed.
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o->parent() && qobject_cast<CKvarView*>(o->parent())) {
            if (e->type() == QEvent::Resize)
                sizes[o] << static_cast<QResizeEvent*>(e)->size();
            if (e->type() == QEvent::Paint)
                ++paints[o];
        }
        return false;
    }
};

// A report window opened beside another is shown once, at its maximised
// size, with the focus in its pane: its pane is laid out and painted at
// that size only.
TEST_F(ReportWindowTest, ANewWindowIsLaidOutAndPaintedOnceAtItsMaximisedSize)
{
    PaneLayouts layouts;
    // Installed on the application before the window exists, because the new pane's first resize
    // comes while it is being opened and a filter on the pane itself would be too late.
    qApp->installEventFilter(&layouts);
    OpenReportWindow(ReportDoc(GridSheet(20, 10)), true);
    auto* opened = qobject_cast<CKvarChildFrm*>(main->MdiClient()->activeSubWindow());
    // Without the second condition the checks could pass on the window the fixture opened, which
    // is maximised too.
    ASSERT_TRUE(opened && opened != frame);
    QApplication::processEvents();
    qApp->removeEventFilter(&layouts);
    EXPECT_TRUE(opened->isMaximized());
    EXPECT_EQ(opened->geometry(), main->MdiClient()->viewport()->rect());
    EXPECT_TRUE(opened->Pane(0, 0)->hasFocus());
    QWidget* pane = opened->Pane(0, 0)->viewport();
    // A list with one element means one resize, already to the final size; an intermediate layout
    // would add an earlier entry.
    EXPECT_EQ(layouts.sizes.value(pane), QList<QSize>{pane->size()});
    EXPECT_EQ(layouts.paints.value(pane), 1);
}

TEST_F(ReportWindowTest, ZoomEntriesAndASecondPaneKeepTheBoxes)
{
    CKvarData sheet = GridSheet(3, 3);
    sheet.nScrFact = 25;
    OpenReportWindow(ReportDoc(sheet), true);
    auto* small = qobject_cast<CKvarChildFrm*>(main->MdiClient()->activeSubWindow());
    ASSERT_NE(small, nullptr);
    // The number is padded to three places, so 25 needs the leading blank to match its entry.
    EXPECT_EQ(small->ZoomBox()->currentText(), QStringLiteral(" 25%"));
    // The count is taken before the split because a second pane must not fill the shared font list
    // again; doing so would double the entries.
    const int faces = small->FaceBox()->count();
    small->SetSplit(false, true);
    EXPECT_EQ(small->FaceBox()->count(), faces);
    EXPECT_EQ(small->SplitColumns(), 2);
    // A zoom no entry stands for selects none.
    sheet.nScrFact = 1000;
    // ReportDoc takes the sheet by value, so this one can be altered and used again without
    // touching the first window.
    OpenReportWindow(ReportDoc(sheet), true);
    auto* odd = qobject_cast<CKvarChildFrm*>(main->MdiClient()->activeSubWindow());
    EXPECT_EQ(odd->ZoomBox()->currentIndex(), -1);
}

TEST_F(ReportWindowTest, FourPanesScrollWithTheirPartners)
{
    // Panes are addressed by row, then column: in the loop i = 2 gives (1, 0) and i = 3 gives (1,
    // 1).
    frame->SetSplit(true, true);
    QApplication::processEvents();
    for (int i = 0; i < 4; ++i)
        EXPECT_GT(Pane(i / 2, i % 2)->width(), 1) << i;
    // Pane (1, 1) scrolls down: its split row's partner (1, 0) follows; the
    // top row does not.
    QScrollBar* bar = Pane(1, 1)->verticalScrollBar();
    // One single step moves one row, so two of them bring row 2 to the top.
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(Pane(1, 1)->Geometry().FirstRow(), 2);
    EXPECT_EQ(Pane(1, 0)->Geometry().FirstRow(), 2);
    // The partner's scroll bar has to follow along with its contents; left at 0, its next use
    // would make the pane jump back.
    EXPECT_EQ(Pane(1, 0)->verticalScrollBar()->value(), 2);
    EXPECT_EQ(Pane(0, 0)->Geometry().FirstRow(), 0);
    // Horizontally its split column's partner (0, 1) follows.
    Pane(1, 1)->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_GT(Pane(0, 1)->Geometry().FirstColumn(), 0);
    EXPECT_EQ(Pane(0, 1)->Geometry().FirstColumn(), Pane(1, 1)->Geometry().FirstColumn());
    EXPECT_EQ(Pane(0, 0)->Geometry().FirstColumn(), 0);
    // One wheel notch: one row.
    QWheelEvent wheel(QPointF(50, 50), Pane()->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // An angle delta of 120 is one notch of a common wheel, and the negative sign scrolls down.
    // The event goes to the viewport of pane (0, 0), which still stands at row 0.
    QApplication::sendEvent(Pane()->viewport(), &wheel);
    EXPECT_EQ(Pane()->Geometry().FirstRow(), 1);
}

TEST_F(ReportWindowTest, ClicksShiftAndCtrlSelect)
{
    // A reference, not a copy, so each check below sees the state the latest click has left.
    CKvarData& d = frame->Doc().EditSheet();
    Click(Pane(), ClientOf(Pane(), 1, 1));
    EXPECT_EQ(d.ptCurCell, (KvarPair{1, 1}));
    EXPECT_EQ(frame->StatusText(2), QStringLiteral("B栏,2行"));
    Click(Pane(), ClientOf(Pane(), 3, 4), Qt::ShiftModifier);
    EXPECT_EQ(d.nSelMode, 2);
    // Rectangles are written left, top, right, bottom: the anchor at column 1, row 1 stays, and
    // the shift click at column 3, row 4 sets the far corner.
    EXPECT_EQ(d.rectSel, (KvarRect{1, 1, 3, 4}));
    // A Ctrl click leaves one area in arSelAreas and starts rectSel afresh as the single cell
    // clicked.
    Click(Pane(), ClientOf(Pane(), 5, 5), Qt::ControlModifier);
    EXPECT_EQ(d.arSelAreas.size(), 1);
    EXPECT_EQ(d.rectSel, (KvarRect{5, 5, 5, 5}));

    // The right-button menu greys copy and cut while Ctrl areas exist.
    QApplication::clipboard()->setText(QStringLiteral("x"));
    std::unique_ptr<QMenu> menu(Pane()->MakeContextMenu());
    const QList<QAction*> items = menu->actions();
    ASSERT_GE(items.size(), 8);
    EXPECT_TRUE(items[3]->text().startsWith(QStringLiteral("剪切")));
    EXPECT_FALSE(items[3]->isEnabled());
    EXPECT_FALSE(items[4]->isEnabled());
    EXPECT_TRUE(items[5]->isEnabled());  // paste: text on the clipboard
    EXPECT_FALSE(items[0]->isEnabled()); // nothing to undo
    // A plain click drops the Ctrl areas, and the shift click then leaves one rectangle, which can
    // be cut and copied again.
    Click(Pane(), ClientOf(Pane(), 2, 2));
    Click(Pane(), ClientOf(Pane(), 4, 2), Qt::ShiftModifier);
    // The enabled states are read from a newly made menu; the caller owns it, so reset also
    // deletes the old one.
    menu.reset(Pane()->MakeContextMenu());
    EXPECT_TRUE(menu->actions()[3]->isEnabled());
    EXPECT_TRUE(menu->actions()[4]->isEnabled());

    // A double click acts as one click.
    const QPoint six = ClientOf(Pane(), 6, 6);
    Click(Pane(), six);
    // Qt reports a double click as press, release, double click, release; the second press never
    // arrives as a press event, so a pane ignoring the double click would miss it.
    SendMouse(Pane()->viewport(), QEvent::MouseButtonDblClick, six, Qt::LeftButton);
    Release(Pane()->viewport(), six);
    EXPECT_EQ(d.ptCurCell, (KvarPair{6, 6}));
    EXPECT_EQ(d.nSelMode, 0);
}

TEST_F(ReportWindowTest, DraggingAColumnBorderShowsTheWidthAndRecordsIt)
{
    CKvarView* pane = Pane();
    const int border = 30 + 94; // column A's right edge
    Press(pane->viewport(), QPoint(border, 10));
    // 18 pixels to the left of the border narrows the column from 94 to 76, the size checked after
    // the release.
    MoveHeld(pane->viewport(), QPoint(border - 18, 10));
    EXPECT_EQ(frame->StatusText(0), QStringLiteral("A 栏宽：20.0毫米"));
    Release(pane->viewport(), QPoint(border - 18, 10));
    EXPECT_EQ(frame->StatusText(0), QStringLiteral("就绪"));
    EXPECT_EQ(pane->Geometry().Columns().Size(0), 76);
    // The release leaves a single undo entry for the whole drag.
    EXPECT_EQ(frame->Doc().History().UndoList().size(), 1);
}

TEST_F(ReportWindowTest, HoldingBelowThePaneScrollsUntilReleased)
{
    CKvarView* pane = Pane();
    Press(pane->viewport(), ClientOf(pane, 0, 0));
    // The point lies 30 pixels under the pane's lower edge and the mouse then stays still, so
    // further scrolling must come from a timer and not from mouse moves.
    const QPoint below(40, pane->viewport()->height() + 30);
    MoveHeld(pane->viewport(), below);
    EXPECT_TRUE(pane->IsAutoScrolling());
    // Read after the move, which may itself have extended the selection; the wait must then add at
    // least two rows.
    const int start = frame->Doc().Sheet().rectSel.bottom;
    Wait(450);
    EXPECT_GT(frame->Doc().Sheet().rectSel.bottom, start + 1);
    Release(pane->viewport(), below);
    EXPECT_FALSE(pane->IsAutoScrolling());
    const int stopped = frame->Doc().Sheet().rectSel.bottom;
    // A timer still running after the release would push the selection further down within this
    // wait.
    Wait(250);
    EXPECT_EQ(frame->Doc().Sheet().rectSel.bottom, stopped);
}

// Stored state this program would not write: the window opens, paints and
// takes clicks and drags without fault, and saving it unchanged writes the
// stored rows as they were.
TEST_F(ReportWindowTest, DamagedStoredStateOpensPaintsAndSavesUnchanged)
{
    TempDir dir;
    CDaoDatabase db;
    db.Create(dir.file(QStringLiteral("2026.chd")));
    TestYearFile::CreateFrameworkTables(&db);
    ReportTables::CreateReportTables(&db);
    const QString esc(QChar(0x1b)), fs(QChar(0x1c));
    // The two zooms use report numbers 1 and 2, so the second pass stores its report beside the
    // first in the same database.
    for (const int zoom : {0, 1000}) {
        SCOPED_TRACE(zoom);
        CKvarData sheet = GridSheet(6, 5);
        sheet.sCopyRight = CKvarData::Magic();
        sheet.sNa = sheet.sTitle = QStringLiteral("损坏的报表");
        sheet.nScrFact = zoom;
        // The damage covers several kinds of value at once: a negative row height, a span ending
        // at column 12 of a sheet with five columns, and cell text carrying the extreme codes P0
        // and P99999.
        sheet.arRowHeight[2] = -30;
        sheet.arAlign[1] = {6, 0}; // a span ending beyond the sheet
        sheet.arSpanStart[1] = {1, 0};
        sheet.arSpanEnd[1] = {12, 0};
        sheet.arText[0] = Cell({esc + QStringLiteral("P0") + fs + QStringLiteral("小") + esc + QStringLiteral("P99999")
                                    + fs + QStringLiteral("大"),
                                {},
                                {}});
        const int nNo = zoom == 0 ? 1 : 2;
        ASSERT_TRUE(sheet.SaveAllToDatabase(nNo, QString(), false, &db));
        // Taken after the damaged sheet is stored and before it is opened, so the comparison at
        // the end covers loading, painting, clicking and saving together.
        const QString stored = DatabaseText(&db);

        auto doc = std::make_unique<CKvarDoc>();
        doc->SetDatabase(&db);
        doc->SetNumber(nNo);
        // The path is empty, so the database and the number set above are what identify the
        // report; they have to be set first.
        ASSERT_TRUE(doc->OnOpenDocument(QString()));
        doc->SetPathName();
        CKvarDoc* opened = OpenReportWindow(std::move(doc), true);
        ASSERT_NE(opened, nullptr);
        auto* window = qobject_cast<CKvarChildFrm*>(main->MdiClient()->activeSubWindow());
        ASSERT_NE(window, nullptr);
        QApplication::processEvents();
        // Grabbing renders the whole window at once, so the painting code meets the damaged values
        // here even if no paint event was due.
        EXPECT_FALSE(window->grab().isNull());
        CKvarView* pane = window->Pane(0, 0);
        const QPoint cell = ClientOf(pane, 1, 1);
        Press(pane->viewport(), cell);
        MoveHeld(pane->viewport(), cell + QPoint(40, 30));
        Release(pane->viewport(), cell + QPoint(40, 30));
        Click(pane, ClientOf(pane, 0, 0));
        QApplication::processEvents();
        // Selecting cells is not an edit: the clicks and the drag must leave the modified flag
        // off.
        EXPECT_FALSE(opened->IsModified());
        EXPECT_TRUE(opened->DoFileSave());
        EXPECT_EQ(DatabaseText(&db), stored);
        // The document points at db, which is local to this test and ends before the fixture's
        // main window, so each pass closes its window.
        window->close();
        QApplication::processEvents();
    }
}

namespace {

// A report whose title spans the first row's six columns.
class SpannedTitleWindowTest : public ReportWindowTest
{
protected:
    // The base SetUp calls this through the virtual function. By then the object is fully
    // constructed, so kTitle is already set.
    CKvarData Sheet() const override
    {
        CKvarData sheet = ReportWindowTest::Sheet();
        // Each of the six cells stores the same start (0, 0) and end (5, 0), so the span can be
        // found from whichever cell is looked at.
        for (int c = 0; c <= 5; ++c) {
            const int i = sheet.CellIndex(c, 0);
            sheet.arAlign[i] = {6, 0};
            sheet.arSpanStart[i] = {0, 0};
            sheet.arSpanEnd[i] = {5, 0};
        }
        sheet.arText[sheet.CellIndex(0, 0)] = Cell({kTitle, QString(), QString()});
        return sheet;
    }
    const QString kTitle = QStringLiteral("存货收发存月报表及其附表");
};

} // namespace

// Clicked, the title's first cell leaves the centred title whole where it
// stood: the caret comes to the title, the title does not move.
TEST_F(SpannedTitleWindowTest, TheTitleAsCurrentCellStaysWholeWhereItStands)
{
    // Each text drawn in the title's row, by where it was drawn.
    const auto titleRow = [this] {
        QWidget* view = Pane()->viewport();
        // The recording device has the viewport's size, so rendered text positions are comparable
        // with the client rectangles computed below.
        CRecordingPaintDevice device(view->width(), view->height(), 96);
        view->render(&device);
        const CKvarPaneGeometry g = Pane()->Geometry();
        // The first and last cells united give the full width of the span in client coordinates.
        const QRect row = g.ToClient(g.CellRect(0, 0)).united(g.ToClient(g.CellRect(5, 0)));
        QStringList drawn;
        for (const CRecordingPaintDevice::Text& t : device.PageAt(0).texts)
            if (row.contains(t.pos.toPoint() - QPoint(0, 1)))
                drawn << QStringLiteral("%1,%2 %3").arg(qRound(t.pos.x())).arg(qRound(t.pos.y())).arg(t.text);
        // The same text drawn twice at the same place counts once; drawn at two places it stays as
        // two entries and fails the size check.
        drawn.removeDuplicates();
        return drawn;
    };
    // The first recording needs another cell to be current, so that it shows the title as it is
    // painted without the caret.
    Click(Pane(), ClientOf(Pane(), 1, 1));
    QApplication::processEvents();
    const QStringList before = titleRow();
    ASSERT_EQ(before.size(), 1) << qPrintable(before.join(u'|'));
    EXPECT_TRUE(before.first().endsWith(u' ' + kTitle)) << qPrintable(before.first());

    Click(Pane(), ClientOf(Pane(), 0, 0));
    QApplication::processEvents();
    ASSERT_EQ(frame->Doc().Sheet().ptCurCell, (KvarPair{0, 0}));
    KvScreenShot("report_current_title");
    // Entries hold position and text, so a title that is shifted, cut or drawn in pieces differs
    // from the first recording.
    EXPECT_EQ(titleRow(), before);
}
