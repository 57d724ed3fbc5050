// The report main road in the running program: a monthly stock report laid
// out, given formulas, calculated, audited, saved and reopened, consolidated,
// copied, exchanged through interface data and printed, driven only
// as a user drives it (the report tab, menus, keys, mouse, typed text and
// the clipboard). The year file is the main road's: the January bills,
// January costed, then a purchase, a sale and a requisition in February,
// costed. Each step checks the figures the user reads against a small
// table computed by hand; a failure names its step.
#include "core/app/message_sink.h"
#include "core/calendar/local_date.h"
#include "core/session/command_ids.h"
#include "main_road_program.h"
#include "recording_paint_device.h"
#include "report/editor_ui/bb_audit_dlg.h"
#include "report/editor_ui/bb_calc_dlg.h"
#include "report/editor_ui/bb_num_format_dlg.h"
#include "report/editor_ui/bb_row_col_dlg.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_view.h"
#include "report/engine_ui/bb_sum_dlg.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/report_cell_text.h"
#include "report/engine/kvar_doc_template.h"
#include "report/engine/bb_save_form.h"
#include "report/engine_ui/bb_save_dlg.h"
#include "pdf_text.h"
#include "report_program.h"
#include "ui/frame/kv_command_table.h"
#include "ui/print/page_preview_dlg.h"

#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

using namespace MainRoadSteps;
using Col = CKvonDocDj::Column;

// The report's rows 3 to 5, columns B to E, as the user reads them.
using Figures = QList<QStringList>;

// Two items in warehouse 01: 苹果 (1-1) and 复件：苹果 (1-2), amounts of
// 期初, 收入, 发出, 期末, then their sums.
//
// January: 苹果 opens with 10 worth 25.00, takes 20 at 2.60 (52.00) and,
// costed at 77.00 / 30 = 2.566667, sells 12 (30.80) and issues 3 (7.70):
// 38.50 out, 38.50 left. 复件：苹果 opens with 4 worth 12.00, takes 5 at
// 3.00 (15.00), moves 4 at 3.00 to the east warehouse (12.00) and loses one
// at 3.00: 15.00 out, 12.00 left.
const Figures kJanuary = {
    {"25.00", "52.00", "38.50", "38.50"},
    {"12.00", "15.00", "15.00", "12.00"},
    {"37.00", "67.00", "53.50", "50.50"},
};
// February: 苹果 takes 10 at 2.80 (28.00): 25 worth 66.50, 2.66 each, and
// sells 8 (21.28), 45.22 left. 复件：苹果 over both warehouses is 8 worth
// 24.00 (3.00 each) and issues 2 (6.00), 6.00 left here; nothing came in,
// so its 收入 is empty.
const Figures kFebruary = {
    {"38.50", "28.00", "21.28", "45.22"},
    {"12.00", "", "6.00", "6.00"},
    {"50.50", "28.00", "27.28", "51.22"},
};

// Runs the event loop in slices of up to 20 ms until done() holds or ms has passed, so that work
// driven by events can go on while the test waits. A condition that already holds returns at once,
// without handling an event. A timeout is not reported here: the caller has to check the condition
// again.
void WaitFor(const std::function<bool()>& done, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Sends one mouse event directly to the widget, with the position in the widget's own coordinates.
// The buttons argument is the state after the event: left for a press or a move while dragging,
// none for a release. A move has no button of its own, hence NoButton for it.
void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Drives one program and one year file through the whole report story. The helpers work on the
// report window last active, so a step opens one window, works in it and closes it before the next
// step. Window and Pane give null when no report is open; Doc, Key, the mouse helpers and Menu
// need an open one.
class ReportMainRoadTest : public MainRoadProgram
{
protected:
    // A dialog or question the test did not answer fails the step that
    // opened it instead of hanging the run.
    CModalWatchdog m_watchdog;

    // The main road's January (settings, bills, costing), then February's
    // purchase, sale and requisition, costed.
    void MakeYearFile()
    {
        // A failed ASSERT leaves only this method, so the test checks HasFatalFailure after
        // calling it.
        ASSERT_TRUE(Start(QStringLiteral("102")));
        EXPECT_EQ(Warehouses({{QStringLiteral("2"), QStringLiteral("东库")}}),
                  (QStringList{"01|仓库(一)", "02|东库"}));
        EXPECT_EQ(AddItems(), (QStringList{"1-1|苹果|存货|2.50", "1-2|复件：苹果|存货|2.50"}));
        // The first item is given quantity 10 and amount 25, and the price follows as 25 / 10 =
        // 2.50. The second is given quantity 4 and price 3, and the amount follows as 4 x 3 =
        // 12.00.
        EXPECT_EQ(OpeningBalances({{0, {{1057, QStringLiteral("10")}, {1059, QStringLiteral("25")}}},
                                   {1, {{1057, QStringLiteral("4")}, {1058, QStringLiteral("3")}}}}),
                  (QStringList{"1-1|苹果|10|2.50|25.00", "1-2|复件：苹果|4|3.00|12.00"}));
        // The parties are entered under module 1, and the bills need module 0 again afterwards.
        m_frame->TemplateBox()->SelectModule(1);
        EXPECT_EQ(AddParties().size(), 4);
        m_frame->TemplateBox()->SelectModule(0);

        // One bill as a user enters it: the form's name, the party (empty for bills inside the
        // firm), and for each line the columns to fill with their texts.
        const struct Bill {
            QString form, party;
            QList<QList<QPair<int, QString>>> lines;
        } january[] = {
            {QStringLiteral("购货单"), QStringLiteral("1"),
             {{{Col::kWarehouse, "01"}, {Col::kItemCode, "1-1"}, {Col::kQuantity, "20"}, {Col::kPrice, "2.6"}},
              {{Col::kWarehouse, "01"}, {Col::kItemCode, "1-2"}, {Col::kQuantity, "5"}, {Col::kPrice, "3"}}}},
            {QStringLiteral("销货单"), QStringLiteral("1"),
             {{{Col::kWarehouse, "01"}, {Col::kItemCode, "1-1"}, {Col::kQuantity, "12"}, {Col::kPrice, "4"}}}},
            {QStringLiteral("货物领用单"), QString(),
             {{{Col::kWarehouse, "01"}, {Col::kItemCode, "1-1"}, {Col::kQuantity, "3"}}}},
            {QStringLiteral("移库单"), QString(),
             {{{Col::kWarehouse, "01"}, {Col::kTargetWarehouse, "02"}, {Col::kItemCode, "1-2"}, {Col::kQuantity, "4"}}}},
            {QStringLiteral("存货损溢单"), QString(),
             {{{Col::kWarehouse, "01"}, {Col::kItemCode, "1-2"}, {Col::kQuantity, "-1"}, {Col::kPrice, "3"}}}},
        };
        // The sale price of 4 never shows in the report's 发出 column, which holds cost: 8 sold at
        // 2.66 give 21.28, not 32.00.
        const Bill february[] = {
            {QStringLiteral("购货单"), QStringLiteral("1"),
             {{{Col::kWarehouse, "01"}, {Col::kItemCode, "1-1"}, {Col::kQuantity, "10"}, {Col::kPrice, "2.8"}}}},
            {QStringLiteral("销货单"), QStringLiteral("1"),
             {{{Col::kWarehouse, "01"}, {Col::kItemCode, "1-1"}, {Col::kQuantity, "8"}, {Col::kPrice, "4"}}}},
            {QStringLiteral("货物领用单"), QString(),
             {{{Col::kWarehouse, "01"}, {Col::kItemCode, "1-2"}, {Col::kQuantity, "2"}}}},
        };
        // A bill that does not save is named in the failure together with the messages it raised,
        // and the remaining bills are still entered.
        const auto enter = [this](const Bill& b) {
            const QStringList info = EnterBill(b.form, b.party, b.lines);
            EXPECT_TRUE(info.contains(QStringLiteral("存盘成功！")))
                << b.form.toStdString() << ": " << info.join(QLatin1Char('|')).toStdString();
        };
        for (const Bill& b : january)
            enter(b);
        QStringList info;
        // Each row gives quantity, average price and amount available, then the same three for
        // what went out. For 1-1 that is 10 + 20 = 30 worth 77.00, and 12 + 3 = 15 out. For 1-2
        // the loss is taken from the first part, 4 + 5 - 1 = 8 worth 24.00, and only the 4 moved
        // count as out.
        EXPECT_EQ(CostMonth(1, &info), (QStringList{"|1-1|30.0000|2.566667|77.00|15.0000|2.566667|38.50",
                                                    "|1-2|8.0000|3.000000|24.00|4.0000|3.000000|12.00"}));
        EXPECT_TRUE(info.contains(QStringLiteral("存盘成功！"))) << info.join(QLatin1Char('|')).toStdString();

        // Moves the program's today into February before the next bills are entered. January has
        // to be costed by then, because its closing 38.50 is February's opening amount.
        SetKvToday([] { return QDate(2026, 2, 15); });
        for (const Bill& b : february)
            enter(b);
        info.clear();
        // 苹果: 15 worth 38.50 and 10 worth 28.00; 复件：苹果: 8 worth 24.00.
        EXPECT_EQ(CostMonth(2, &info), (QStringList{"|1-1|25.0000|2.660000|66.50|8.0000|2.660000|21.28",
                                                    "|1-2|8.0000|3.000000|24.00|2.0000|3.000000|6.00"}));
        EXPECT_TRUE(info.contains(QStringLiteral("存盘成功！"))) << info.join(QLatin1Char('|')).toStdString();
    }

    // --- the report tab and the report window
    CKvarTree* Tree() { return ReportTabSteps::Tree(m_frame.get()); }
    void ShowReportTab()
    {
        // The tab is looked up by each call; a negative number means the report tab was not found.
        const int tab = ReportTabSteps::ReportTab(m_frame.get());
        ASSERT_GE(tab, 0);
        m_frame->TemplateBox()->SelectModule(tab);
    }
    // Selects the tree's node by its item texts from the root down.
    bool SelectNode(const QStringList& texts)
    {
        // An empty list of texts runs no loop and selects the root itself, which is how the steps
        // make a new report or paste one at the top level.
        QTreeWidgetItem* item = Tree()->Root();
        for (const QString& text : texts) {
            QTreeWidgetItem* next = nullptr;
            // The whole level is scanned without stopping, so of two children with the same text
            // the last one is taken.
            for (int i = 0; item && i < item->childCount(); ++i)
                if (item->child(i)->text(0) == text)
                    next = item->child(i);
            // A missing text leaves the current item as it was, though nodes above it may already
            // have been expanded.
            if (!next)
                return false;
            item->setExpanded(true);
            item = next;
        }
        Tree()->setFocus();
        // The keys and commands that follow work on the current item, so this choice decides which
        // report they reach.
        Tree()->setCurrentItem(item);
        return true;
    }
    CKvarChildFrm* Window() const
    {
        // The window last active: after a dialog closes, the main window may
        // not be active again yet.
        return qobject_cast<CKvarChildFrm*>(m_frame->MdiClient()->currentSubWindow());
    }
    CKvarView* Pane() const { return Window() ? Window()->Pane(0, 0) : nullptr; }
    // Follows Window() without a check, so a step asserts that the window is there before it reads
    // the document.
    CKvarDoc& Doc() const { return Window()->Doc(); }
    void Key(int key, Qt::KeyboardModifiers mods = {}) { UiTest::Key(Pane(), key, mods); }
    // Text the input method commits into the pane.
    void Commit(const QString& text)
    {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(Pane(), &commit);
    }
    QPoint CellPoint(int column, int row) const
    {
        // The geometry is read anew for each point, since a changed column width moves the cells.
        // Columns and rows count from 0: cell C3 is column 2, row 2.
        const CKvarPaneGeometry g = Pane()->Geometry();
        return g.ToClient(g.CellRect(column, row)).center();
    }
    void Click(int column, int row)
    {
        SendMouse(Pane()->viewport(), QEvent::MouseButtonPress, CellPoint(column, row), Qt::LeftButton);
        SendMouse(Pane()->viewport(), QEvent::MouseButtonRelease, CellPoint(column, row), Qt::NoButton);
    }
    // A drag over the cells from one corner to the other.
    void Drag(int c0, int r0, int c1, int r1)
    {
        // A press, a single move straight to the far corner and a release; the cells between are
        // not visited one by one.
        SendMouse(Pane()->viewport(), QEvent::MouseButtonPress, CellPoint(c0, r0), Qt::LeftButton);
        SendMouse(Pane()->viewport(), QEvent::MouseMove, CellPoint(c1, r1), Qt::LeftButton);
        SendMouse(Pane()->viewport(), QEvent::MouseButtonRelease, CellPoint(c1, r1), Qt::NoButton);
    }
    // Clicks the cell and types the text: Latin keys one by one, other
    // text through the input method; Enter closes the typing.
    void TypeInto(int column, int row, const QString& text)
    {
        // No Enter is sent here. In a run of cells the next click ends the typing in the one
        // before, and after the last cell the caller presses Enter itself.
        Click(column, row);
        // One character outside ASCII sends the whole text through the input method, as with
        // 复件：苹果; formulas are plain ASCII and go key by key.
        bool latin = true;
        for (QChar c : text)
            latin = latin && c.unicode() < 0x80;
        if (latin)
            UiTest::Type(Pane(), text);
        else
            Commit(text);
    }
    // Chooses the command from the main window's menu bar (the report
    // window's menus merged into it); false when it is missing or greyed.
    bool Menu(const QString& menu, const QString& text)
    {
        // Brings the commands' enabled states up to date first, so that the greyed check below
        // sees the present state of the sheet and selection.
        Window()->Commands().Refresh();
        for (QAction* m : m_frame->menuBar()->actions())
            if (m->menu() && m->text() == menu)
                for (QAction* a : m->menu()->actions())
                    if (a->text().section(QLatin1Char('\t'), 0, 0) == text) {
                        if (!a->isEnabled()) {
                            // The failure is recorded here with the item's text, so a caller's
                            // ASSERT_TRUE only has to stop the step.
                            ADD_FAILURE() << "greyed: " << qPrintable(text);
                            return false;
                        }
                        a->trigger();
                        return true;
                    }
        ADD_FAILURE() << "no menu item " << qPrintable(menu) << " " << qPrintable(text);
        return false;
    }
    // 文件 > 关闭 on the active report window.
    void CloseWindow()
    {
        // Steps that changed the sheet save it before they come here, so that closing raises no
        // question about unsaved changes.
        ASSERT_TRUE(Menu(QStringLiteral("文件(&F)"), QStringLiteral("关闭(&C)")));
        QApplication::processEvents();
        // Qt holds back deferred deletes while plain processEvents runs, so they are sent by hand;
        // the second pass then handles what the deletion posted. Without this the closed window
        // could still be found by the check below.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_EQ(Window(), nullptr);
    }
    // A cell has four separate parts: 0 is its text with any format codes in front, 1 the fetch
    // formula, 2 the audit formula and 3 the calculated value.
    QString Part(int column, int row, int part) const { return Doc().GetCellPartText(column, row, part); }
    // Rows 3 to 5, columns B to E of a cell part.
    Figures Block(int part) const
    {
        Figures out;
        // Rows 2 to 4 and columns 1 to 4 counted from 0 are B3:E5, in the same order as kJanuary
        // and kFebruary, so the result can be compared with them directly.
        for (int r = 2; r <= 4; ++r) {
            QStringList cells;
            for (int c = 1; c <= 4; ++c)
                cells << Part(c, r, part);
            out << cells;
        }
        return out;
    }
    // The texts painted on the pane, in painting order.
    QStringList Painted() const
    {
        // Renders the viewport at its own size onto a device that records texts instead of pixels.
        // The list therefore holds what the user would see, with number formats applied, and not
        // what the document stores.
        QWidget* view = Pane()->viewport();
        CRecordingPaintDevice device(view->width(), view->height(), 96);
        view->render(&device);
        return device.Texts(0);
    }
    // Saves the open report through Ctrl+S; a new one is numbered and named
    // in the save dialog.
    void SaveNew(const QString& number, const QString& name)
    {
        // Stays false when no dialog comes up, so the check at the end also proves that the report
        // was still without a number.
        bool asked = false;
        WhenModal<CBbSaveDlg>([&](CBbSaveDlg* dlg) {
            asked = true;
            dlg->Edit(CBbSaveForm::MotherNo)->setText(number);
            dlg->Edit(CBbSaveForm::MotherName)->setText(name);
            dlg->OkButton()->click();
        });
        // Sent after the handler is set, because the key press does not return until the save
        // dialog is closed.
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(asked);
    }
    // F5 over the whole sheet: 开始 and 确认.
    void Calculate()
    {
        bool ran = false;
        WhenModal<CBbCalcDlg>([&](CBbCalcDlg* dlg) {
            // The same button starts the run and later confirms it, so the second click must wait
            // until the run is both done and no longer running.
            dlg->MainButton()->click();
            WaitFor([dlg] { return dlg->StepRun().Done() && !dlg->IsRunning(); });
            // Read before the second click, while the dialog is certainly still there. After a
            // timeout it is false and fails the check below.
            ran = dlg->StepRun().Done();
            dlg->MainButton()->click();
        });
        Key(Qt::Key_F5);
        EXPECT_TRUE(ran);
    }
    // F7: the audit's rows as "cell|result".
    QStringList Audit()
    {
        QStringList rows;
        WhenModal<CBbAuditDlg>([&](CBbAuditDlg* dlg) {
            dlg->MainButton()->click();
            WaitFor([dlg] { return dlg->StepRun().Done() && !dlg->IsRunning(); });
            // Text 0 of a row is the cell's address and text 2 the verdict; the column between is
            // left out of the result.
            for (int i = 0; i < dlg->List()->topLevelItemCount(); ++i)
                rows << dlg->List()->topLevelItem(i)->text(0) + QLatin1Char('|')
                            + dlg->List()->topLevelItem(i)->text(2);
            dlg->MainButton()->click();
        });
        Key(Qt::Key_F7);
        return rows;
    }
};

} // namespace

TEST_F(ReportMainRoadTest, AMonthlyStockReportFromItsLayoutToCheckedFigures)
{
    {
        SCOPED_TRACE("step 0: the main road's January and a costed February");
        MakeYearFile();
        // Each later step reads figures from this year file, so none is run when making it failed.
        if (HasFatalFailure())
            return;
    }

    const QString title = QStringLiteral("存货收发存月报");
    const QStringList headings{"品名", "期初", "收入", "发出", "期末"};
    // Declared outside the step because expectLayout compares the saved column width with it again
    // in steps 5 and 8.
    int widthBefore = 0;
    {
        SCOPED_TRACE("step 1: report 1 made from the report tab, laid out in its window");
        ShowReportTab();
        // The root is selected so that Ctrl+N makes a new report.
        ASSERT_TRUE(SelectNode({}));
        UiTest::Key(Tree(), Qt::Key_N, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_NE(Window(), nullptr);
        Pane()->setFocus();
        WhenModal<CBbRowColDlg>([](CBbRowColDlg* dlg) {
            for (auto [field, text] : {std::pair{CBbRowColChoice::Rows, "5"}, std::pair{CBbRowColChoice::Columns, "5"}}) {
                // The field is emptied first, or the typed 5 would be added to whatever number it
                // already shows.
                dlg->Edit(field)->clear();
                UiTest::Type(dlg->Edit(field), QString::fromLatin1(text));
            }
            dlg->OkButton()->click();
        });
        ASSERT_TRUE(Menu(QStringLiteral("格式(&O)"), QStringLiteral("增加行、栏 ...")));
        // The steps below address rows and columns 0 to 4, so the sheet has to be exactly 5 by 5
        // before they go on.
        ASSERT_EQ((std::pair{Doc().Sheet().nRowNum, Doc().Sheet().nColNum}), (std::pair{5, 5}));

        // Column A's right border in the column header, dragged 60 pixels on.
        {
            const CKvarPaneGeometry g = Pane()->Geometry();
            const QRect a = g.ToClient(g.CellRect(0, 0));
            // The point lies on the first pixel past column A and halfway down the header, so the
            // press takes hold of the border and not of a cell.
            const QPoint border(a.left() + a.width(), g.HeaderSize().height() / 2);
            widthBefore = Doc().Sheet().arColWidth.value(0);
            SendMouse(Pane()->viewport(), QEvent::MouseButtonPress, border, Qt::LeftButton);
            SendMouse(Pane()->viewport(), QEvent::MouseMove, border + QPoint(60, 0), Qt::LeftButton);
            SendMouse(Pane()->viewport(), QEvent::MouseButtonRelease, border + QPoint(60, 0), Qt::NoButton);
            // Only growth is checked, not 60, since the stored width need not be counted in screen
            // pixels.
            EXPECT_GT(Doc().Sheet().arColWidth.value(0), widthBefore);
        }

        // F2 turns to typing texts, F4 to fetch formulas and F3 to values; the audit formulas are
        // reached from the 编辑 menu. What is typed goes into the cell part of the state last
        // chosen.
        Key(Qt::Key_F2);
        TypeInto(0, 0, title);
        for (int c = 0; c < headings.size(); ++c)
            TypeInto(c, 1, headings[c]);
        TypeInto(0, 2, QStringLiteral("苹果"));
        // The second name: the first copied and pasted, its prefix typed in front.
        Click(0, 2);
        // End and then Shift+Home select the whole text wherever the click put the caret.
        Key(Qt::Key_End);
        Key(Qt::Key_Home, Qt::ShiftModifier);
        Key(Qt::Key_C, Qt::ControlModifier);
        Click(0, 3);
        Key(Qt::Key_V, Qt::ControlModifier);
        // The caret goes back in front of the pasted 苹果, so the committed prefix makes 复件：苹果, the
        // second item's name.
        Key(Qt::Key_Home);
        Commit(QStringLiteral("复件："));
        TypeInto(0, 4, QStringLiteral("合计"));
        Key(Qt::Key_Return);

        // Format commands work on the dragged cells: here A1:E1, which become bold and one centred
        // span.
        Drag(0, 0, 4, 0);
        ASSERT_TRUE(Menu(QStringLiteral("格式(&O)"), QStringLiteral("字体加粗")));
        ASSERT_TRUE(Menu(QStringLiteral("格式(&O)"), QStringLiteral("跨栏居中")));
        // The frame and grid cover A2:E5 and leave out the title row, which the line style check
        // at the end of the step relies on.
        Drag(0, 1, 4, 4);
        ASSERT_TRUE(Menu(QStringLiteral("格式(&O)"), QStringLiteral("框粗网细")));
        Drag(1, 2, 4, 4);
        WhenModal<CBbNumFormatDlg>([](CBbNumFormatDlg* dlg) {
            // Both number fields are set to 2, which is the pair {2, 2} the checks below look for
            // in B3:E5.
            for (const char* id : {"1045", "1050"}) {
                auto* edit = dlg->findChild<QLineEdit*>(QString::fromLatin1(id));
                ASSERT_TRUE(edit);
                edit->clear();
                UiTest::Type(edit, QStringLiteral("2"));
            }
            dlg->OkButton()->click();
        });
        ASSERT_TRUE(Menu(QStringLiteral("格式(&O)"), QStringLiteral("单元格数值格式...")));

        QStringList texts;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                texts << Doc().GetCellPartText(c, r, 0);
        const QString E(QChar(0x1b));
        // The bold code goes into the spanned blank cells too.
        EXPECT_EQ(texts, (QStringList{E + "G" + title, E + "G", E + "G", E + "G", E + "G",
                                      "品名", "期初", "收入", "发出", "期末",
                                      "苹果", "", "", "", "",
                                      "复件：苹果", "", "", "", "",
                                      "合计", "", "", "", ""}));
        const CKvarData& d = Doc().Sheet();
        // A span is stored at its first cell as the column and row of its last one: {4, 0} is E1.
        EXPECT_EQ(d.arSpanEnd.value(d.CellIndex(0, 0)), (KvarPair{4, 0}));
        EXPECT_EQ(d.arNumFormat.value(d.CellIndex(2, 3)), (KvarPair{2, 2}));
        // A4 lies outside the cells given a number format, so it must still match the untouched
        // A1.
        EXPECT_EQ(d.arNumFormat.value(d.CellIndex(0, 3)), d.arNumFormat.value(d.CellIndex(0, 0)));
        EXPECT_NE(d.arLineStyle.value(d.PointIndex(0, 1)), d.arLineStyle.value(d.PointIndex(0, 0)));
    }

    // The fetch formulas of one item's row in warehouse 01, the month the
    // sub-table's number.
    const auto fetch = [](const QString& item) {
        // Gives one row in the order of columns B to E. The doubled backslash is a single one in
        // the cell, so B3 reads chyjc(1-1\01).
        return QStringList{"chyjc(" + item + "\\01)", "chfj(" + item + "\\01)", "chfd(" + item + "\\01)",
                           "chyjm(" + item + "\\01)"};
    };
    const Figures formulas = {
        fetch(QStringLiteral("1-1")),
        fetch(QStringLiteral("1-2")),
        {"get(B3)+get(B4)", "get(C3)+get(C4)", "get(D3)+get(D4)", "get(E3)+get(E4)"},
    };
    // Cell addresses in capitals: the evaluator refuses small letters.
    const QStringList audits{"get(E3)=get(B3)+get(C3)-get(D3)", "get(E4)=get(B4)+get(C4)-get(D4)",
                             "get(E5)=get(E3)+get(E4)"};
    // The open report as step 1 laid it out and step 2 gave it formulas.
    const auto expectLayout = [&] {
        // Reads whichever report is open at the moment of the call, so the same check serves
        // report 1 reopened in step 5 and its copy in step 8.
        const CKvarData& d = Doc().Sheet();
        const QString E(QChar(0x1b));
        QStringList texts;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                texts << Part(c, r, 0);
        EXPECT_EQ(texts, (QStringList{E + "G" + title, E + "G", E + "G", E + "G", E + "G",
                                      "品名", "期初", "收入", "发出", "期末",
                                      "苹果", "", "", "", "",
                                      "复件：苹果", "", "", "", "",
                                      "合计", "", "", "", ""}));
        EXPECT_EQ(d.arSpanEnd.value(d.CellIndex(0, 0)), (KvarPair{4, 0}));
        EXPECT_EQ(d.arNumFormat.value(d.CellIndex(4, 4)), (KvarPair{2, 2}));
        EXPECT_NE(d.arLineStyle.value(d.PointIndex(0, 1)), d.arLineStyle.value(d.PointIndex(0, 0)));
        EXPECT_GT(d.arColWidth.value(0), widthBefore);
        EXPECT_EQ(Block(1), formulas);
        QStringList storedAudits;
        for (int r = 2; r <= 4; ++r)
            storedAudits << Part(4, r, 2);
        EXPECT_EQ(storedAudits, audits);
    };

    {
        SCOPED_TRACE("step 2: fetch and audit formulas typed, the report saved as report 1");
        Key(Qt::Key_F4);
        // The table starts at B3, hence the offsets: formulas[0][0] goes to column 1, row 2, and
        // formulas[2][3] to E5.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 4; ++c)
                TypeInto(c + 1, r + 2, formulas[r][c]);
        Key(Qt::Key_Return);
        ASSERT_TRUE(Menu(QStringLiteral("编辑(&E)"), QStringLiteral("审核公式编辑状态")));
        // The audit formulas go into E3:E5, which already hold fetch formulas; the two are
        // different parts of the cell and do not replace each other. For January the first one
        // reads 38.50 = 25.00 + 52.00 - 38.50.
        for (int r = 0; r < 3; ++r)
            TypeInto(4, r + 2, audits[r]);
        Key(Qt::Key_Return);
        EXPECT_EQ(Block(1), formulas);
        QStringList typedAudits;
        for (int r = 2; r <= 4; ++r)
            typedAudits << Part(4, r, 2);
        EXPECT_EQ(typedAudits, audits);
        // The number and name given here form the tree's text (1)存货收发存月报, by which the later steps
        // find the report.
        SaveNew(QStringLiteral("1"), title);
        EXPECT_FALSE(Doc().IsModified());
        // Closed unchanged, unasked: the tree comes back with the report.
        CloseWindow();
        EXPECT_TRUE(Tree()->isVisible());
        ASSERT_TRUE(SelectNode({QStringLiteral("(1)") + title}));
    }

    {
        SCOPED_TRACE("step 3: month sub-tables; sub-table (1) calculated past a mistyped formula, (2) calculated");
        ASSERT_TRUE(SelectNode({QStringLiteral("(1)") + title}));
        // Works on the report selected just before, and the month nodes such as (1)月 then appear
        // under it.
        ReportTabSteps::Choose(Tree(), QStringLiteral("产生当前报表的月子表"));
        ASSERT_TRUE(SelectNode({QStringLiteral("(1)") + title, QStringLiteral("(1)月")}));
        UiTest::Key(Tree(), Qt::Key_O, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_NE(Window(), nullptr);
        ASSERT_TRUE(Doc().IsSubTable());
        Pane()->setFocus();
        // C3's formula selected and typed over without its closing bracket.
        Key(Qt::Key_F4);
        Click(2, 2);
        // Home and then Shift+End select the whole formula, so the typing replaces it instead of
        // adding to it.
        Key(Qt::Key_Home);
        Key(Qt::Key_End, Qt::ShiftModifier);
        UiTest::Type(Pane(), QStringLiteral("chfj(1-1\\01"));
        Key(Qt::Key_Return);
        // Makes sure that the broken formula really is in the cell; otherwise the pause below
        // would have nothing to stop at.
        ASSERT_EQ(Part(2, 2, 1), QStringLiteral("chfj(1-1\\01"));

        QString hint, cell;
        WhenModal<CBbCalcDlg>([&](CBbCalcDlg* dlg) {
            // With the pause button checked the run stops at a formula that fails and shows a
            // hint.
            dlg->PauseButton()->setChecked(true);
            dlg->MainButton()->click();
            // The wait ends on either outcome, a hint or a finished run, so a run that never
            // pauses shows up as a wrong hint below and not as a timeout.
            WaitFor([dlg] { return (dlg->StepRun().Done() || !dlg->HintText().isEmpty()) && !dlg->IsRunning(); });
            // The hint and the cell's name are taken while the run stands at the failing cell,
            // before it is sent on.
            hint = dlg->HintText();
            cell = dlg->StepRun().CellName();
            dlg->FormulaBox()->setText(QStringLiteral("chfj(1-1\\01)"));
            // With the corrected formula in the box, this click carries the paused run on to its
            // end; the later click on the same button closes the dialog.
            dlg->MainButton()->click();
            WaitFor([dlg] { return dlg->StepRun().Done() && !dlg->IsRunning(); });
            dlg->MainButton()->click();
        });
        Key(Qt::Key_F5);
        EXPECT_EQ(cell, QStringLiteral("C3"));
        // The evaluator's message for a call whose bracket never closes.
        EXPECT_EQ(hint, QStringLiteral("函数无右括号！"));
        EXPECT_EQ(Block(3), kJanuary);
        // The correction made in the dialog is written back into C3, not just used for this run.
        EXPECT_EQ(Part(2, 2, 1), QStringLiteral("chfj(1-1\\01)"));
        // One undo takes back all the values of the calculation together, and one redo brings them
        // back.
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Block(3), (Figures{{"", "", "", ""}, {"", "", "", ""}, {"", "", "", ""}}));
        Key(Qt::Key_Y, Qt::ControlModifier);
        EXPECT_EQ(Block(3), kJanuary);
    }

    {
        SCOPED_TRACE("step 4: the audit of sub-table (1); an overtyped figure fails it until undone");
        const QStringList right{"E3|正确!", "E4|正确!", "E5|正确!"};
        EXPECT_EQ(Audit(), right);
        Key(Qt::Key_F3);
        // Column 3, row 2 is D3. End puts the caret behind 38.50, so the typed 9 makes 38.509.
        Click(3, 2);
        Key(Qt::Key_End);
        UiTest::Type(Pane(), QStringLiteral("9"));
        Key(Qt::Key_Return);
        EXPECT_EQ(Part(3, 2, 3), QStringLiteral("38.509"));
        // With D3 at 38.509 the audit of E3 compares 38.50 with 25.00 + 52.00 - 38.509 = 38.491
        // and fails. E4 and E5 do not read D3 and stay right.
        EXPECT_EQ(Audit(), (QStringList{"E3|错误!", "E4|正确!", "E5|正确!"}));
        // The undo also matters for what follows: step 5 saves this sub-table and expects
        // January's figures in it.
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Part(3, 2, 3), QStringLiteral("38.50"));
        EXPECT_EQ(Audit(), right);
    }

    {
        SCOPED_TRACE("step 5: saved, closed and reopened from the tree: the report and sub-table (1) as before");
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(Doc().IsModified());
        CloseWindow();
        ASSERT_TRUE(SelectNode({QStringLiteral("(1)") + title}));
        UiTest::Key(Tree(), Qt::Key_O, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_NE(Window(), nullptr);
        // The report itself must be as it was saved in step 2, although its sub-table has been
        // calculated and corrected since.
        expectLayout();
        const QStringList painted = Painted();
        // Each text is looked for as a whole entry, so the title has to be painted without its
        // leading bold code.
        for (const QString& text : QStringList{title, "品名", "期末", "复件：苹果", "合计"})
            EXPECT_TRUE(painted.contains(text)) << text.toStdString() << ": " << painted.join('|').toStdString();
        CloseWindow();

        ASSERT_TRUE(SelectNode({QStringLiteral("(1)") + title, QStringLiteral("(1)月")}));
        UiTest::Key(Tree(), Qt::Key_O, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_NE(Window(), nullptr);
        Pane()->setFocus();
        Key(Qt::Key_F3);
        EXPECT_EQ(Block(3), kJanuary);
        // The formula corrected during the calculation was saved with the sub-table.
        EXPECT_EQ(Part(2, 2, 1), QStringLiteral("chfj(1-1\\01)"));
        const QStringList shown = Painted();
        for (const QStringList& row : kJanuary)
            for (const QString& figure : row)
                EXPECT_TRUE(shown.contains(figure)) << figure.toStdString() << ": " << shown.join('|').toStdString();
        CloseWindow();
    }

    {
        SCOPED_TRACE("step 3b: sub-table (2) calculated");
        ASSERT_TRUE(SelectNode({QStringLiteral("(1)") + title, QStringLiteral("(2)月")}));
        UiTest::Key(Tree(), Qt::Key_O, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_NE(Window(), nullptr);
        Pane()->setFocus();
        Calculate();
        // The formulas are the ones that gave January's figures in sub-table (1); here the
        // sub-table's number 2 makes them fetch February.
        EXPECT_EQ(Block(3), kFebruary);
        Key(Qt::Key_S, Qt::ControlModifier);
        CloseWindow();
    }

    {
        SCOPED_TRACE("step 9: sub-tables (1) and (2) consolidated into sub-table (3) with F8, then undone");
        ASSERT_TRUE(SelectNode({QStringLiteral("(1)") + title, QStringLiteral("(3)月")}));
        UiTest::Key(Tree(), Qt::Key_O, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_NE(Window(), nullptr);
        Pane()->setFocus();
        const Figures empty{{"", "", "", ""}, {"", "", "", ""}, {"", "", "", ""}};
        // Sub-table (3) was never calculated, so the figures painted below can only come from the
        // consolidation.
        ASSERT_EQ(Block(3), empty);
        bool summed = false;
        QString sources;
        WhenModal<CBbSumDlg>([&](CBbSumDlg* dlg) {
            // A short script names the sources. The click on 1093 replaces it with one path a
            // line, made of the year file, the report number and the sub-table number.
            dlg->Edit()->setPlainText(QStringLiteral("开始\n  子表号 1;2\n结束\n"));
            dlg->findChild<QPushButton*>(QStringLiteral("1093"))->click();
            sources = dlg->Edit()->toPlainText();
            dlg->findChild<QCheckBox*>(QStringLiteral("1067"))->setChecked(true);
            dlg->OkButton()->click();
            // The result is read straight after the click, so it is Accepted only if the dialog
            // has already closed with its work done.
            summed = dlg->result() == QDialog::Accepted;
        });
        Key(Qt::Key_F8);
        EXPECT_TRUE(summed);
        // Report 1's sub-tables (1) and (2) of this year file.
        const QString year = m_app->GetEnv().GetFilePath();
        EXPECT_EQ(sources, year + QStringLiteral("/1/1\n") + year + QStringLiteral("/1/2\n"));
        // Each figure January's plus February's: 收入 and 发出 (and the
        // opening and closing amounts alike), as the window paints them in
        // the cells' number format.
        const QList<QStringList> sums{
            {"苹果", "63.50", "80.00", "59.78", "83.72"},
            {"复件：苹果", "24.00", "15.00", "21.00", "18.00"},
            {"合计", "87.50", "95.00", "80.78", "101.72"},
        };
        const QStringList painted = Painted();
        for (const QStringList& row : sums) {
            // A row's texts are painted one after another, so five entries from the item's name on
            // are the whole row. The name must match a full entry, so 苹果 does not stop at 复件：苹果.
            const qsizetype at = painted.indexOf(row[0]);
            EXPECT_EQ(painted.mid(at, 5), row) << painted.join('|').toStdString();
        }
        // The undo empties sub-table (3) again before it is saved.
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Block(3), empty);
        EXPECT_FALSE(Painted().contains(QStringLiteral("80.00")));
        Key(Qt::Key_S, Qt::ControlModifier);
        CloseWindow();
    }

    {
        SCOPED_TRACE("step 8: report 1 copied and pasted in the tree as report 2; its sub-table (1) calculated");
        ASSERT_TRUE(SelectNode({QStringLiteral("(1)") + title}));
        UiTest::Key(Tree(), Qt::Key_C, Qt::ControlModifier);
        // The root is made current before the paste, so the copy becomes a report beside the first
        // one, with number 2 and the prefix 复件_.
        ASSERT_TRUE(SelectNode({}));
        UiTest::Key(Tree(), Qt::Key_V, Qt::ControlModifier);
        const QString copy = QStringLiteral("(2)复件_") + title;
        ASSERT_TRUE(SelectNode({copy}));
        UiTest::Key(Tree(), Qt::Key_O, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_NE(Window(), nullptr);
        expectLayout();
        CloseWindow();

        ASSERT_TRUE(SelectNode({copy, QStringLiteral("(1)月")}));
        UiTest::Key(Tree(), Qt::Key_O, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_NE(Window(), nullptr);
        Pane()->setFocus();
        // The formulas are checked before the calculation, which shows that copying the report
        // carried them into its month sub-table.
        EXPECT_EQ(Block(1), formulas);
        Calculate();
        EXPECT_EQ(Block(3), kJanuary);
        Key(Qt::Key_S, Qt::ControlModifier);
        CloseWindow();
    }

    {
        SCOPED_TRACE("step 7: interface data exported and imported into a new account set: sub-tables (1) and (2)");
        // Kept because starting the new account set replaces the file to log in to; the end of the
        // step puts it back.
        const QString first = m_login.file;
        // Reads the tree as it is at each call, so it serves both account sets. It gives an empty
        // list when report 1 is not there.
        const auto subTablesShown = [this, &title] {
            QStringList names;
            if (SelectNode({QStringLiteral("(1)") + title}))
                for (int i = 0; i < Tree()->currentItem()->childCount(); ++i)
                    names << Tree()->currentItem()->child(i)->text(0);
            return names;
        };
        const QStringList exported = subTablesShown();
        ASSERT_GE(exported.size(), 2);
        // What each cell of a sub-table of report 1 shows, row by row.
        const auto values = [this, &title](const QString& sub) {
            QStringList cells;
            // When the node or its window is missing, the list comes back empty and the size check
            // further down catches it.
            if (!SelectNode({QStringLiteral("(1)") + title, sub}))
                return cells;
            UiTest::Key(Tree(), Qt::Key_O, Qt::ControlModifier);
            QApplication::processEvents();
            if (!Window())
                return cells;
            // A cell shows its value, or without one its text; format codes
            // are not shown.
            const auto shown = [](QString text) { return text.mid(ReportCellText::LeadingCodesLength(text)); };
            for (int r = 0; r < Doc().Sheet().nRowNum; ++r)
                for (int c = 0; c < Doc().Sheet().nColNum; ++c) {
                    const QString value = shown(Part(c, r, 3));
                    // A value wins over the text, so the list holds the figures together with the
                    // titles and names. A cell with neither gives an empty string and keeps its
                    // place in the list.
                    cells << (value.isEmpty() ? shown(Part(c, r, 0)) : value);
                }
            CloseWindow();
            return cells;
        };
        const QList<QStringList> before{values(QStringLiteral("(1)月")), values(QStringLiteral("(2)月"))};
        LogInAs(QStringLiteral("101"));
        const QString folder = m_dir.file(QStringLiteral("interface"));
        QDir().mkpath(folder);
        // The folder has to start out empty, or finding files in it after the export would prove
        // nothing.
        ASSERT_TRUE(QDir(folder).isEmpty());
        const auto browseTo = [folder] {
            WhenModal<CBrowseFolderDlg>([folder](CBrowseFolderDlg* browse) {
                browse->PathEdit()->setText(folder);
                browse->accept();
            });
        };
        // The handler is for the folder dialog of the next command only, so it is set again before
        // the import.
        browseTo();
        ASSERT_TRUE(Choose(*m_frame, QStringLiteral("系统"), QStringLiteral("导出标准接口数据")));
        EXPECT_FALSE(QDir(folder).isEmpty());

        StartInNewAccountSet(m_dir.file(QStringLiteral("books")), QStringLiteral("2026"));
        if (HasFatalFailure())
            return;
        {
            CRecordingSink sink;
            browseTo();
            ASSERT_TRUE(Choose(*m_frame, QStringLiteral("系统"), QStringLiteral("导入标准接口数据")));
            // The question, then what was read.
            EXPECT_EQ(sink.Messages().size(), 2) << sink.Texts().join(QLatin1Char('|')).toStdString();
            // The two reports are report 1 and its copy from step 8.
            EXPECT_TRUE(sink.Last().startsWith(QStringLiteral("标准接口数据导入完毕！\n\n报表：导入 2 个报表，")))
                << sink.Last().toStdString();
        }
        // The administrator only keeps the books; 102 reads the reports.
        LogInAs(QStringLiteral("102"));
        ShowReportTab();
        EXPECT_EQ(subTablesShown(), exported);
        const QList<QStringList> after{values(QStringLiteral("(1)月")), values(QStringLiteral("(2)月"))};
        EXPECT_EQ(after, before);
        ASSERT_EQ(after.size(), 2);
        // Five rows of five cells, row by row. The asserts come before the loop because it indexes
        // both lists.
        ASSERT_EQ(after[0].size(), 25);
        // B3:E5 of each sub-table: step 3's figures.
        for (int r = 0; r < 3; ++r) {
            // Skips whole rows and then column A: for r = 0 it takes entries 11 to 14, which are
            // B3:E3. February's empty 收入 of the second item matches as an empty string.
            EXPECT_EQ(after[0].mid(5 * (r + 2) + 1, 4), kJanuary[r]);
            EXPECT_EQ(after[1].mid(5 * (r + 2) + 1, 4), kFebruary[r]);
        }

        // Back in the first year file.
        m_login.file = first;
        LogInAs(QStringLiteral("102"));
        ASSERT_EQ(m_app->GetEnv().GetFilePath(), first);
        ShowReportTab();
    }

    {
        SCOPED_TRACE("step 6: sub-table (1) printed to a PDF file; the preview shows its page");
        if (!HasPdfToText())
            GTEST_SKIP() << "pdftotext is not installed";
        ASSERT_TRUE(SelectNode({QStringLiteral("(1)") + title, QStringLiteral("(1)月")}));
        UiTest::Key(Tree(), Qt::Key_O, Qt::ControlModifier);
        QApplication::processEvents();
        ASSERT_NE(Window(), nullptr);
        Pane()->setFocus();
        // Makes the folder first, since writing the PDF file does not create it.
        QDir().mkpath(m_dir.file(QStringLiteral("home")));
        const QString file = m_dir.file(QStringLiteral("home/存货收发存月报.pdf"));
        WhenModal<QPrintDialog>([file](QPrintDialog* dlg) {
            // The file field of printing to a PDF file.
            for (QLineEdit* edit : dlg->findChildren<QLineEdit*>())
                if (edit->objectName() == QStringLiteral("filename"))
                    edit->setText(file);
            dlg->accept();
        });
        ASSERT_TRUE(Menu(QStringLiteral("文件(&F)"), QStringLiteral("打印(&P)...")));
        const QStringList pages = PdfPageTexts(file);
        ASSERT_EQ(pages.size(), 1);
        QStringList wanted{title};
        for (const QStringList& row : kJanuary)
            wanted << row;
        // Looked for as parts of the page's text, because the extracted text comes as one string
        // for the page.
        for (const QString& text : wanted)
            EXPECT_TRUE(pages[0].contains(text)) << text.toStdString() << " in " << pages[0].toStdString();

        int previewPages = 0;
        QStringList previewTexts;
        WhenModal<CPagePreviewDlg>([&](CPagePreviewDlg* dlg) {
            previewPages = dlg->PageCount();
            // 2480 by 3508 dots at 300 dpi is an A4 page. The preview's picture is played onto it
            // so that its texts can be read, as in Painted.
            CRecordingPaintDevice device(2480, 3508, 300);
            QPainter painter(&device);
            QPicture picture(dlg->Picture());
            picture.play(&painter);
            painter.end();
            previewTexts = device.Texts(0);
            dlg->reject();
        });
        ASSERT_TRUE(Menu(QStringLiteral("文件(&F)"), QStringLiteral("打印预览(&V)")));
        EXPECT_EQ(previewPages, 1);
        // Joined without separators, so a text that was drawn in several pieces is still found.
        const QString shown = previewTexts.join(QString());
        for (const QString& text : wanted)
            EXPECT_TRUE(shown.contains(text)) << text.toStdString() << " in " << shown.toStdString();
        CloseWindow();
    }
}
