/*
 * Drives a live form view with made-up key, mouse, wheel and input-method events, then checks the
 * document's cells, the view's layout and the place of the caret. The fixture fills a small
 * document, binds a recording view to it and shows it, so a test starts from a view that has
 * already handled its first events. Edits go from an event through the view into the document's
 * rows, while a finished change also reaches OnCellChanged, where the test view keeps it. Tests
 * that alter the document directly by replacing its rows or its read-only flag call InitView again
 * before they look at the view.
 */
#include "forms/form_column.h"
#include "forms_ui/forth_view.h"
#include "grid_test_doc.h"
#include "qstring_printer.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {
// Sends the press without a release. Navigation keys pass no text, while typed characters come
// from Keys with key code 0, so there the view has only the event's text to go by.
void Key(QWidget* w, int key, const QString& text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

void Keys(QWidget* w, const QString& text)
{
    for (QChar c : text)
        Key(w, 0, QString(c));
}

void Mouse(QWidget* w, QEvent::Type type, const QPoint& at)
{
    // The button state differs by type: a release reports no button as still held, as Qt does for
    // a real mouse, while a press or a drag move reports the left one.
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

struct Change
{
    QString text;
    int row;
    int column;
    QString area;
};

// Records finished cell changes instead of acting on them, so a test can count the notifications
// as well as read their contents.
class TestView final : public CForthView
{
public:
    explicit TestView(CKvDoc* doc) : CForthView(doc) {}
    void OnCellChanged(const QString& text, int row, int column, const QString& area) override
    {
        changes.append({text, row, column, area});
    }
    void InitLayout() override
    {
        // Set before the base class runs, so its layout work already finds one totals row; the
        // repaint test looks at that row through kFormFoot.
        Layout().totalsRows = 1;
        CForthView::InitLayout();
    }
    using CKvFormView::Geometry;
    QList<Change> changes;
};

// A form of a text and a number column, three rows, head rows 0 and 2 with
// a field each (row 1 has none) and one foot row with a field.
class GridViewTest : public ::testing::Test
{
protected:
    // The document must be complete before InitView, which takes the rows, columns and notes into
    // the layout.
    void SetUp() override
    {
        const GridTestColumn text;
        const GridTestColumn number = GridTestColumn::SummedNumber();
        doc.SetColumns({text, number});
        doc.SetRows({{"a", "1"}, {"b", "2"}, {"", ""}});
        doc.EditFormTemplate().sFna = QStringLiteral("测试表");
        doc.EditFormTemplate().nTopNum = 1;
        doc.EditFormTemplate().m_aTopWords.append(CFormTopWord());
        doc.EditFormTemplate().m_aTopWords.last().Set(1, 1, 1, 1, QStringLiteral("名称"));
        doc.EditFormTemplate().m_aTopWords.append(CFormTopWord());
        doc.EditFormTemplate().m_aTopWords.last().Set(2, 1, 2, 1, QStringLiteral("数量"));
        doc.EditFormTemplate().m_aHeadNotes = {GridTestNote(0, 0, 10, 6), GridTestNote(0, 2, 50, 6),
                                               GridTestNote(1, 0, 10, 6)};
        // The number lists name notes by their index in m_aHeadNotes, one inner list per row: head
        // row 0 has note 0, row 1 nothing, row 2 note 1, and the foot row note 2. The text lists
        // have the same shape and must keep it.
        doc.SetNotes(GridTestNotes({{0}, {}, {1}}, {{"h0"}, {}, {"h2"}}), GridTestNotes({{2}}, {{"f0"}}));
        view = std::make_unique<TestView>(&doc);
        view->resize(700, 500);
        view->InitView();
        view->show();
        view->setFocus();
        // Lets the pending show, focus and paint events run now, so that they do not mix with the
        // events a test sends.
        QApplication::processEvents();
    }

    QString Cell(int row, int column) const { return doc.Rows().cell(row, column); }

    GridTestDoc doc;
    // Declared after the document it points to, so it is destroyed first.
    std::unique_ptr<TestView> view;
};
} // namespace

TEST_F(GridViewTest, BindingTakesRowsColumnsAndNotes)
{
    EXPECT_TRUE(view->IsEditable());
    EXPECT_EQ(view->Layout().bodyRows, 3);
    EXPECT_EQ(view->Layout().widths, QList<int>({10, 10}));
    EXPECT_EQ(view->Layout().headRows, 3);
    // A row without fields still counts in headRows; only its field count is 0.
    EXPECT_EQ(view->Layout().FieldCount(FormArea::kHead, 1), 0);
    EXPECT_EQ(view->Layout().FieldCount(FormArea::kFoot, 0), 1);
    EXPECT_GT(view->Geometry().RowsPerPage(), 3);
}

// A change is reported when the cell is left, not per keystroke. The third argument of MoveToCell
// is the caret: at 1 in "b", typing "xy" gives "bxy" and Backspace leaves "bx", with nothing
// reported yet.
TEST_F(GridViewTest, CellChangedOnceWithTheFinalText)
{
    view->MoveToCell(1, 0, 1, FormArea::kText, 0, 0, true);
    Keys(view.get(), QStringLiteral("xy"));
    Key(view.get(), Qt::Key_Backspace);
    EXPECT_EQ(Cell(1, 0), "bx");
    EXPECT_TRUE(view->changes.isEmpty());
    // The first Tab leaves the edited cell and reports it. The further moves come without an edit,
    // so the count must stay at 1.
    Key(view.get(), Qt::Key_Tab);
    Key(view.get(), Qt::Key_Left);
    Key(view.get(), Qt::Key_Tab);
    ASSERT_EQ(view->changes.size(), 1);
    EXPECT_EQ(view->changes[0].text, "bx");
    EXPECT_EQ(view->changes[0].row, 1);
    EXPECT_EQ(view->changes[0].column, 0);
    EXPECT_TRUE(view->IsModified());
}

TEST_F(GridViewTest, FullWidthStopBecomesAPointInNumbers)
{
    // With the caret behind the "1", the full-width stop is stored as a point and the 5 follows
    // it, giving "1.5".
    view->MoveToCell(0, 1, 1, FormArea::kText, 0, 0, true);
    view->TypeText(QStringLiteral("。"));
    view->TypeText(QStringLiteral("5"));
    EXPECT_EQ(Cell(0, 1), "1.5");
    // A text cell keeps it; the mask refuses letters in a number cell.
    view->TypeText(QStringLiteral("x"));
    EXPECT_EQ(Cell(0, 1), "1.5");
    view->MoveToCell(0, 0, 1, FormArea::kText, 0, 0, true);
    view->TypeText(QStringLiteral("。"));
    EXPECT_EQ(Cell(0, 0), QStringLiteral("a。"));
}

TEST_F(GridViewTest, InputMethodCommitLandsInTheCell)
{
    view->MoveToCell(0, 0, 1, FormArea::kText, 0, 0, true);
    QInputMethodEvent event;
    event.setCommitString(QStringLiteral("中文"));
    QApplication::sendEvent(view.get(), &event);
    EXPECT_EQ(Cell(0, 0), QStringLiteral("a中文"));
    // The caret stood at 1 and the committed text has two characters, so it ends at 3.
    EXPECT_EQ(view->CurrentCaret(), 3);
    QApplication::processEvents();
    // repaint() paints at once instead of queuing an update, so the caret rectangle is asked for
    // after a paint with the new text.
    view->viewport()->repaint();
    EXPECT_TRUE(view->CaretRect().isValid());
}

TEST_F(GridViewTest, EnterOnTheLastCellAppendsOnlyAUsedRow)
{
    // The last row is empty: Enter moves into the foot field.
    view->MoveToCell(2, 1, 0, FormArea::kText, 0, 0, true);
    Key(view.get(), Qt::Key_Return);
    EXPECT_EQ(doc.GetRowCount(), 3);
    EXPECT_EQ(view->CurrentArea(), FormArea::kFoot);

    // Filled, it grows by one row and the new row's column 0 is current.
    doc.MutableRows().setCell(2, 0, QStringLiteral("c"));
    // The cursor stands in the empty column 1 again; the text in column 0 alone makes the row
    // count as used.
    view->MoveToCell(2, 1, 0, FormArea::kText, 0, 0, true);
    Key(view.get(), Qt::Key_Return);
    EXPECT_EQ(doc.GetRowCount(), 4);
    EXPECT_EQ(view->Layout().bodyRows, 4);
    EXPECT_EQ(view->CurrentArea(), FormArea::kText);
    EXPECT_EQ(view->CurrentRow(), 3);
    EXPECT_EQ(view->CurrentColumn(), 0);
}

// From body row 0, Up passes over the empty head row 1 to row 2, then goes to row 0, where another
// Up has no effect. Down takes the same way back into the body.
TEST_F(GridViewTest, UpAndDownSkipHeadRowsWithoutFields)
{
    view->MoveToCell(0, 1, 0, FormArea::kText, 0, 0, true);
    Key(view.get(), Qt::Key_Up);
    EXPECT_EQ(view->CurrentArea(), FormArea::kHead);
    EXPECT_EQ(view->CurrentRow(), 2);
    EXPECT_EQ(view->CurrentColumn(), 0);
    Key(view.get(), Qt::Key_Up);
    EXPECT_EQ(view->CurrentRow(), 0);
    Key(view.get(), Qt::Key_Up);
    EXPECT_EQ(view->CurrentRow(), 0);
    Key(view.get(), Qt::Key_Down);
    EXPECT_EQ(view->CurrentRow(), 2);
    Key(view.get(), Qt::Key_Down);
    EXPECT_EQ(view->CurrentArea(), FormArea::kText);
    EXPECT_EQ(view->CurrentRow(), 0);
}

TEST_F(GridViewTest, ColumnDragWidensByWholeTWidthsAndRowSpacingHasALimit)
{
    const CGridGeometry& g = view->Geometry();
    const int t = g.TWidth(FormArea::kText);
    const int x = g.ColumnLineX(1);
    const int y = g.RowTop(1, FormArea::kText) + 2;
    QWidget* vp = view->viewport();
    Mouse(vp, QEvent::MouseButtonPress, QPoint(x, y));
    // The drag covers three and a half text widths, and the half is dropped. With t = 8 it is 28
    // pixels, which is 3 whole widths, so the column grows from 10 to 13.
    Mouse(vp, QEvent::MouseMove, QPoint(x + t * 7 / 2, y));
    Mouse(vp, QEvent::MouseButtonRelease, QPoint(x + t * 7 / 2, y));
    EXPECT_EQ(view->Layout().widths[0], 13);
    EXPECT_EQ(view->PageSet().Widths[0], 13);

    // Beyond the column's left edge: width 0.
    const int x2 = view->Geometry().ColumnLineX(1);
    // The first drag moved the line, so its position was read again. No move event is sent here:
    // the release position alone settles the width.
    Mouse(vp, QEvent::MouseButtonPress, QPoint(x2, y));
    Mouse(vp, QEvent::MouseButtonRelease, QPoint(2, y));
    EXPECT_EQ(view->Layout().widths[0], 0);

    // A row line dragged far up: 3 pixels of spacing.
    const int line = view->Geometry().RowLineY(2, FormArea::kText);
    // Pressing 20 pixels inside column 1 keeps the pointer away from the column line, so the row
    // line is what gets dragged.
    Mouse(vp, QEvent::MouseButtonPress, QPoint(view->Geometry().ColumnLefts()[1] + 20, line));
    Mouse(vp, QEvent::MouseButtonRelease, QPoint(view->Geometry().ColumnLefts()[1] + 20, line - 200));
    EXPECT_EQ(view->PageSet().PageRow, 15);
}

TEST_F(GridViewTest, ScrollingWheelAndEnsureCellVisible)
{
    QList<QStringList> rows;
    for (int i = 0; i < 200; ++i)
        rows.append({QString::number(i), QString::number(i)});
    doc.SetRows(rows);
    view->InitView();
    const int R = view->Geometry().RowsPerPage();
    // The scroll position expected for row 100 below is only sensible if a page has room for that
    // row and the two after it.
    ASSERT_GE(R, 4);
    QScrollBar* v = view->verticalScrollBar();
    // The scroll bar counts rows, and its maximum puts the last row at the bottom of the page.
    EXPECT_EQ(v->maximum(), 200 - R);

    // Only the angle delta is filled in. 120 is one notch of an ordinary wheel, positive when
    // turned away from the user, so at the top it changes nothing and -120 moves down one row.
    auto wheel = [&](int delta) {
        QWheelEvent e(QPointF(50, 50), view->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->viewport(), &e);
    };
    wheel(120);
    EXPECT_EQ(v->value(), 0);
    wheel(-120);
    EXPECT_EQ(v->value(), 1);

    view->MoveToCell(100, 0, 0, FormArea::kText, 0, 0, true);
    view->EnsureCellVisible();
    // Two rows stay in view below the current one. With R = 20 the first visible row is 83, so row
    // 100 is the 18th of 20.
    EXPECT_EQ(v->value(), 100 - R + 3);
    view->MoveToCell(199, 0, 0, FormArea::kText, 0, 0, true);
    view->EnsureCellVisible();
    // The same sum would give 182 for R = 20, beyond the maximum of 180, so the end of the range
    // holds it back.
    EXPECT_EQ(v->value(), 200 - R);
}

// The anchor goes to the row's last column and the current cell to column 0, so the selection
// spans the row.
TEST_F(GridViewTest, ClickLeftOfARowSelectsTheRow)
{
    const CGridGeometry& g = view->Geometry();
    const QPoint at(3, g.RowTop(1, FormArea::kText) + 2);
    Mouse(view->viewport(), QEvent::MouseButtonPress, at);
    Mouse(view->viewport(), QEvent::MouseButtonRelease, at);
    EXPECT_EQ(view->AnchorRow(), 1);
    EXPECT_EQ(view->AnchorColumn(), 1);
    EXPECT_EQ(view->CurrentRow(), 1);
    EXPECT_EQ(view->CurrentColumn(), 0);
}

TEST_F(GridViewTest, ReadOnlyDocumentRefusesTyping)
{
    doc.readOnly = true;
    // SetUp bound the view while the document could still be edited, so it is bound again with the
    // flag set.
    view->InitView();
    EXPECT_FALSE(view->IsEditable());
    view->TypeText(QStringLiteral("z"));
    Key(view.get(), Qt::Key_Backspace);
    EXPECT_EQ(Cell(0, 0), "a");
}

TEST_F(GridViewTest, MovingWithoutAChangeRepaintsTheTwoRowsOnly)
{
    // The regions the viewport paints.
    class Painted : public QObject
    {
    public:
        // Adds up the regions of several paint events, since one key press may lead to more than
        // one.
        QRegion region;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                region += static_cast<QPaintEvent*>(e)->region();
            // Returning false passes the event on, so the viewport still paints itself.
            return false;
        }
    } painted;
    view->MoveToCell(0, 0, 0, FormArea::kText, 0, 0, true);
    // Paints still pending from the first move must be over before the filter is installed, or
    // they would count as the key's work.
    QApplication::processEvents();
    view->viewport()->installEventFilter(&painted);
    Key(view.get(), Qt::Key_Down);
    QApplication::processEvents();
    const CGridGeometry& g = view->Geometry();
    // Cell rectangles do not include the horizontal scroll offset, but paint regions are in
    // viewport coordinates, hence the shift.
    const QRect left = g.CellRect(0, 0, FormArea::kText).translated(-view->horizontalScrollBar()->value(), 0);
    const QRect entered = g.CellRect(1, 0, FormArea::kText).translated(-view->horizontalScrollBar()->value(), 0);
    EXPECT_TRUE(painted.region.contains(left.center()));
    EXPECT_TRUE(painted.region.contains(entered.center()));
    EXPECT_FALSE(painted.region.contains(g.CellRect(2, 0, FormArea::kText).center()));
    EXPECT_FALSE(painted.region.contains(g.CellRect(0, 0, FormArea::kFormFoot).center()));

    // A changed cell repaints the page (its totals follow).
    painted.region = QRegion();
    Keys(view.get(), QStringLiteral("7"));
    Key(view.get(), Qt::Key_Down);
    QApplication::processEvents();
    EXPECT_TRUE(painted.region.contains(g.CellRect(0, 1, FormArea::kFormFoot).center()));
    view->viewport()->removeEventFilter(&painted);
}
