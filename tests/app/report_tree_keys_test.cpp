// The report tree and the report windows under a hurried clerk's keys in the
// running program: every key goes where the focus is, as the keyboard sends
// it. A save leaves the keys on the sheet, the hidden tree takes none, and
// a new sub-table never takes a stored one's number.
#include "core/app/message_sink.h"
#include "core/db/kv_dbset.h"
#include "qstring_printer.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_view.h"
#include "report/engine/bb_save_form.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/report_cell_text.h"
#include "report/engine_ui/bb_save_dlg.h"
#include "report_program.h"
#include "screen_shot.h"
#include "ui/edit/mask_edit.h"
#include "ui/frame/mdi_client.h"
#include "ui_test_util.h"
#include "when_modal.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

class ReportTreeKeysTest : public ReportProgram
{
protected:
    void SetUp() override
    {
        ReportProgram::SetUp();
        // Cells the user can see.
        ChangeReport5([](CKvarData& sheet) {
            sheet.arColWidth.fill(250);
            sheet.arRowHeight.fill(80);
            sheet.arBkColor.fill(0xFFFFFF);
        });
    }
    // The program shown on the report tab, report 5 with its month
    // sub-tables in the tree.
    CKvarTree* StartOnTheReportTab()
    {
        CKvarTree* tree = ShowMonthSubTables();
        if (!tree)
            return nullptr;
        tree->setFocus();
        QApplication::processEvents();
        return tree;
    }
    // Where the keyboard's keys go.
    QWidget* Focus() const
    {
        QWidget* w = QApplication::focusWidget();
        return w ? w : m_frame->focusWidget();
    }
    // A key as the keyboard gives it: to the focus, its shortcut asked first.
    void Key(int key, Qt::KeyboardModifiers mods = {})
    {
        QWidget* target = Focus();
        ASSERT_NE(target, nullptr);
        QKeyEvent override(QEvent::ShortcutOverride, key, mods);
        override.ignore();
        QApplication::sendEvent(target, &override);
        UiTest::Key(target, key, mods);
        QApplication::processEvents();
    }
    void Type(const QString& text)
    {
        UiTest::Type(Focus(), text);
        QApplication::processEvents();
    }
    // (The window's FocusPane() would give the pane the focus.)
    CKvarChildFrm* Active() const { return qobject_cast<CKvarChildFrm*>(m_frame->MdiClient()->activeSubWindow()); }
    long Count(const QString& sql)
    {
        CDaoDatabase db;
        db.Open(m_login.file);
        return DaoSelectLong(&db, sql);
    }
};

TEST_F(ReportTreeKeysTest, AfterASaveTheKeysStayOnTheSheetAndDeleteTakesNoTable)
{
    CKvarTree* tree = StartOnTheReportTab();
    ASSERT_NE(tree, nullptr);
    const struct
    {
        const char* name;
        int month; // 0: the report itself
    } cases[] = {{"March's sub-table", 3}, {"the report", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTreeWidgetItem* report = tree->Root()->child(0);
        tree->setCurrentItem(c.month ? report->child(c.month - 1) : report);
        tree->setFocus();
        Key(Qt::Key_O, Qt::ControlModifier);
        CKvarChildFrm* w = Active();
        ASSERT_NE(w, nullptr);
        ASSERT_FALSE(tree->isVisible()); // the window fills the main window
        ASSERT_EQ(Focus(), w->Pane(0, 0));

        Type(QStringLiteral("42"));
        Key(Qt::Key_S, Qt::ControlModifier);
        EXPECT_FALSE(w->Doc().IsModified());
        EXPECT_EQ(Focus(), w->Pane(0, 0));

        // Delete and the typed figures are the sheet's; nothing is asked.
        CRecordingSink sink;
        Key(Qt::Key_Delete);
        Type(QStringLiteral("123"));
        EXPECT_EQ(sink.Texts(), QStringList());
        KvScreenShot(c.month ? "report_keys_after_save_sub_table" : "report_keys_after_save_report");
        const CKvarData& sheet = w->Doc().Sheet();
        EXPECT_EQ(ReportCellText::GetPlainText(
                      w->Doc().GetCellPartText(sheet.ptCurCell.first, sheet.ptCurCell.second, w->Doc().EditState())),
                  QStringLiteral("42123"));

        // Ctrl+F4 closes it, the change not wanted.
        sink.QueueAnswer(MsgAnswer::No);
        Key(Qt::Key_F4, Qt::ControlModifier);
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_TRUE(m_frame->MdiClient()->subWindowList().isEmpty());
    }
    // The report and March's saved sub-table are in the year file.
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM bbInfo WHERE nNo = 5")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM bbInfo7 WHERE nNo = 5 AND sSubNo = '3'")), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM bbInfo6 WHERE nNo = 5 AND sSubNo = '3' AND sValue = '42'")),
              1);
}

TEST_F(ReportTreeKeysTest, ANewSubTableUnderATakenNumberIsRefusedAndNothingOpens)
{
    CKvarTree* tree = StartOnTheReportTab();
    ASSERT_NE(tree, nullptr);
    CRecordingSink sink;
    QStringList seen;
    WhenModal<CBbSaveDlg>([&](CBbSaveDlg* dlg) {
        dlg->Edit(CBbSaveForm::SubNo)->setText(QStringLiteral("3"));
        dlg->Edit(CBbSaveForm::SubName)->setText(QStringLiteral("重复三月"));
        dlg->accept();
        seen << sink.Last();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->focusWidget(), dlg->Edit(CBbSaveForm::SubNo));
        dlg->reject();
    });
    tree->setCurrentItem(tree->Root()->child(0));
    Key(Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(seen, QStringList{QStringLiteral("该子表已存在！")});
    EXPECT_TRUE(m_frame->MdiClient()->subWindowList().isEmpty());
    EXPECT_EQ(Count(QStringLiteral("SELECT count(*) FROM bbInfo7 WHERE nNo = 5 AND sSubNo = '3' AND sNa = '月'")), 1);
}

} // namespace
