// Typing a sub-table's values in its window: a cell that shows a mother
// text refuses a value with a message box, and the value kept there stays.
#include "report_window_fixture.h"

#include "core/session/command_ids.h"
#include "screen_shot.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/qt_message_sink.h"
#include "when_modal.h"

#include "report/engine/report_cell_text.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScopeGuard>

namespace {

// Sub-table values are typed here through the real window: Key hands a press to the pane, and
// CellText reads what the document then holds. The sheet has one refusing cell, A1, next to an
// empty B1 that accepts.
class ChildValueWindowTest : public ReportWindowTest
{
protected:
    // A1 shows the mother text "项目" with 12 kept beside it; B1 has none.
    CKvarData Sheet() const override
    {
        CKvarData sheet = GridSheet(10, 6);
        sheet.sNa = QStringLiteral("资产负债表");
        // The 12 is the fourth part of the cell, after the mother text and two empty parts, so a
        // key that overwrote it would change the stored text.
        sheet.arText[sheet.CellIndex(0, 0)] =
            Cell({QStringLiteral("项目"), QString(), QString(), QStringLiteral("12")});
        return sheet;
    }
    void Key(int key, const QString& text = QString())
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(Pane(), &press);
    }
    // Returns the stored text with every part in it, so comparing two readings shows a change in
    // any part.
    QString CellText(int column, int row) const
    {
        const CKvarData& d = frame->Doc().Sheet();
        return d.arText.at(d.CellIndex(column, row));
    }
};

} // namespace

TEST_F(ChildValueWindowTest, AValueTypedBesideAMotherTextIsRefusedWithItsReason)
{
    CQtMessageSink boxes;
    IMessageSink* previousSink = SetKvMessageSink(&boxes);
    // Puts the earlier sink back even when an ASSERT leaves the test early. It is declared after
    // boxes and so runs before boxes is destroyed.
    const auto restoreSink = qScopeGuard([previousSink] { SetKvMessageSink(previousSink); });
    frame->Doc().SetSubTable(true);
    main->Commands().Refresh();
    QAction* childState = nullptr;
    for (QAction* m : main->menuBar()->actions())
        for (QAction* a : m->menu() ? m->menu()->actions() : QList<QAction*>())
            if (a->data().toInt() == CommandId::ReportChildState)
                childState = a;
    ASSERT_NE(childState, nullptr);
    ASSERT_TRUE(childState->isEnabled());
    childState->trigger();
    ASSERT_EQ(frame->Doc().EditState(), ReportCellText::ChildValue);

    const QString kept = CellText(0, 0);
    Click(Pane(), ClientOf(Pane(), 0, 0));
    QString said;
    // The answer is set up before the key is sent, because the modal box holds up Key until its
    // button is clicked.
    WhenModal<QMessageBox>([&said](QMessageBox* box) {
        said = box->text();
        KvScreenShot("report_child_value_refused");
        box->button(QMessageBox::Ok)->click();
    });
    Key(Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(said, QStringLiteral("单元格A1有母表正文，不能输入子表数值！"));
    EXPECT_EQ(CellText(0, 0), kept);

    // The cell beside takes it.
    Click(Pane(), ClientOf(Pane(), 1, 0));
    Key(Qt::Key_5, QStringLiteral("5"));
    EXPECT_EQ(ReportCellText::GetPart(CellText(1, 0), ReportCellText::ChildValue), QStringLiteral("5"));
}
