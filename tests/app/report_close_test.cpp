// Closing a report window in the running program: a changed report asks
// whether to save it, whichever way it is closed; an unchanged one goes
// without a question.
#include "core/app/message_sink.h"
#include "core/session/command_ids.h"
#include "forms/form_data_type.h"
#include "forms/kv_doc_template.h"
#include "inventory/bills/goods_bill_kind.h"
#include "report/editor_ui/kvar_child_frm.h"
#include "report/editor_ui/kvar_view.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/report_cell_text.h"
#include "report_program.h"
#include "ui/frame/kv_command_table.h"
#include "when_modal.h"

#include <QKeyEvent>
#include <QMenuBar>

namespace {

enum class CloseBy { Window, FileClose, CtrlF4, Program };

const char* Name(CloseBy how)
{
    switch (how) {
    case CloseBy::Window: return "the window's close button";
    case CloseBy::FileClose: return "文件 › 关闭";
    case CloseBy::CtrlF4: return "Ctrl+F4";
    case CloseBy::Program: return "closing the program";
    }
    return "";
}

class ReportCloseTest : public ReportProgram
{
protected:
    // A report file opened through the tree's file dialog.
    CKvarChildFrm* OpenReportFile(const QString& path)
    {
        if (!m_frame && !Start(QStringLiteral("102")))
            return nullptr;
        m_frame->TemplateBox()->SelectModule(ReportTab(m_frame.get()));
        ChooseFileWhenAsked(path);
        Choose(Tree(m_frame.get()), QStringLiteral("用文件对话框打开 ..."));
        QApplication::processEvents();
        return qobject_cast<CKvarChildFrm*>(m_frame->MdiClient()->activeSubWindow());
    }
    void Close(CKvarChildFrm* w, CloseBy how)
    {
        switch (how) {
        case CloseBy::Window: w->close(); break;
        case CloseBy::FileClose: m_frame->Commands().Action(CommandId::FileClose)->trigger(); break;
        case CloseBy::CtrlF4: PressCtrlF4(w->Pane(0, 0)); break;
        case CloseBy::Program: m_frame->close(); break;
        }
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    // The window takes Ctrl+F4 itself, whatever keys the platform gives
    // its windows' own close.
    static void PressCtrlF4(QWidget* pane)
    {
        QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_F4, Qt::ControlModifier);
        override.ignore();
        QApplication::sendEvent(pane, &override);
        EXPECT_TRUE(override.isAccepted());
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F4, Qt::ControlModifier);
        QApplication::sendEvent(pane, &press);
    }
    // The main window's menu bar as the user sees it: each shown menu with
    // its shown items.
    std::string MenuBar() const
    {
        QStringList menus;
        for (QAction* top : m_frame->menuBar()->actions()) {
            if (!top->menu() || !top->isVisible())
                continue;
            QStringList items;
            for (QAction* a : top->menu()->actions())
                if (a->isVisible() && !a->isSeparator())
                    items << a->text().section(QLatin1Char('\t'), 0, 0);
            menus << top->text() + QStringLiteral(": ") + items.join(QLatin1Char(','));
        }
        return menus.join(QStringLiteral(" | ")).toStdString();
    }
    // The first cell's text as stored, read from the report opened again
    // (after a closed program, in the program started again).
    QString StoredFirstCell()
    {
        if (m_frame && !m_frame->isVisible())
            Stop();
        CKvarChildFrm* w = OpenReport();
        if (!w)
            return QStringLiteral("(no window)");
        const QString text = w->Doc().GetCellPartText(0, 0, 0);
        CloseDocuments();
        return text;
    }
};

} // namespace

TEST_F(ReportCloseTest, AChangedReportAsksToSaveAndAnUnchangedOneClosesUnasked)
{
    for (CloseBy how : {CloseBy::Window, CloseBy::FileClose, CloseBy::CtrlF4, CloseBy::Program}) {
        SCOPED_TRACE(Name(how));
        // Unchanged: no question.
        CKvarChildFrm* w = OpenReport();
        ASSERT_NE(w, nullptr);
        {
            CRecordingSink sink;
            Close(w, how);
            EXPECT_EQ(sink.Texts(), QStringList());
            EXPECT_TRUE(m_frame->MdiClient()->subWindowList().isEmpty());
        }
        Stop();

        // Changed, then Cancel: the window and the change stay.
        w = OpenReport();
        ASSERT_NE(w, nullptr);
        Type(w, QStringLiteral("收入"));
        ASSERT_TRUE(w->Doc().IsModified());
        {
            CRecordingSink sink;
            sink.QueueAnswer(MsgAnswer::Cancel);
            Close(w, how);
            ASSERT_EQ(sink.Messages().size(), 1);
            EXPECT_TRUE(sink.Last().endsWith(QStringLiteral("已被改变，存盘吗？"))) << qPrintable(sink.Last());
            EXPECT_EQ(sink.Messages().front().buttons, MsgButtons::YesNoCancel);
            ASSERT_EQ(m_frame->MdiClient()->subWindowList().size(), 1);
            EXPECT_TRUE(m_frame->isVisible());
            EXPECT_TRUE(w->Doc().IsModified());
        }
        // No: closed as last saved.
        {
            CRecordingSink sink;
            sink.QueueAnswer(MsgAnswer::No);
            Close(w, how);
            EXPECT_EQ(sink.Messages().size(), 1);
            EXPECT_TRUE(m_frame->MdiClient()->subWindowList().isEmpty());
        }
        EXPECT_EQ(StoredFirstCell(), QString());
        Stop();

        // Yes: the change is stored.
        w = OpenReport();
        ASSERT_NE(w, nullptr);
        Type(w, QStringLiteral("收入"));
        {
            CRecordingSink sink;
            sink.QueueAnswer(MsgAnswer::Yes);
            Close(w, how);
            EXPECT_EQ(sink.Messages().size(), 1) << qPrintable(sink.Texts().join(QLatin1Char('|')));
            EXPECT_TRUE(m_frame->MdiClient()->subWindowList().isEmpty());
        }
        EXPECT_EQ(StoredFirstCell(), QStringLiteral("收入"));
        Stop();
        // As it was for the next way of closing.
        CDaoDatabase db;
        db.Open(m_login.file);
        CKvarData sheet;
        ASSERT_TRUE(sheet.LoadFromDatabase(5, QString(), false, &db));
        sheet.arText[0].clear();
        ASSERT_TRUE(sheet.SaveAllToDatabase(5, QString(), false, &db));
    }
}

// A report file from elsewhere whose read-only password, kept as typed, is
// longer than the digest takes: the report has no modify password, so it
// opens for editing; changed and closed with 是, it is saved, whichever
// way it is closed, the password kept as it stands.
TEST_F(ReportCloseTest, AReportFileWithAPasswordTheDigestCannotTakeIsSavedOnClosing)
{
    const QString path = m_dir.file(QStringLiteral("外来.JVQ"));
    const QString password(512, u'a');
    for (CloseBy how : {CloseBy::Window, CloseBy::FileClose, CloseBy::CtrlF4, CloseBy::Program}) {
        SCOPED_TRACE(Name(how));
        CKvarData sheet;
        sheet.nRowNum = 3;
        sheet.nColNum = 4;
        sheet.FitArraysToCounts();
        sheet.sCopyRight = CKvarData::Magic();
        sheet.sReadPsd = password;
        ASSERT_TRUE(sheet.WriteFile(path));
        CKvarChildFrm* w = OpenReportFile(path);
        ASSERT_NE(w, nullptr);
        Type(w, QStringLiteral("收入"));
        ASSERT_TRUE(w->Doc().IsModified());
        {
            CRecordingSink sink;
            sink.QueueAnswer(MsgAnswer::Yes);
            Close(w, how);
            EXPECT_EQ(sink.Messages().size(), 1) << qPrintable(sink.Texts().join(QLatin1Char('|')));
            EXPECT_TRUE(m_frame->MdiClient()->subWindowList().isEmpty());
        }
        CKvarData stored;
        ASSERT_TRUE(stored.ReadFile(path));
        EXPECT_EQ(ReportCellText::GetPart(stored.arText.value(0), 0), QStringLiteral("收入"));
        EXPECT_EQ(stored.sReadPsd, password);
        Stop();
    }
}

// A save that fails on the way (here the year file lost its report table
// under the window) is shown and the window stays with its change,
// whichever way it was closed; once the table is back, 是 saves it.
TEST_F(ReportCloseTest, ASaveFailingOnTheCloseQuestionKeepsTheWindowAndItsChange)
{
    CKvarChildFrm* w = OpenReport();
    ASSERT_NE(w, nullptr);
    Type(w, QStringLiteral("收入"));
    CDaoDatabase other;
    other.Open(m_login.file);
    other.Execute(QStringLiteral("ALTER TABLE bbInfo RENAME TO bbInfoAway"));
    for (CloseBy how : {CloseBy::Window, CloseBy::FileClose, CloseBy::CtrlF4, CloseBy::Program}) {
        SCOPED_TRACE(Name(how));
        CRecordingSink sink;
        sink.QueueAnswer(MsgAnswer::Yes);
        Close(w, how);
        // Leaving the program also says why it goes on.
        ASSERT_EQ(sink.Messages().size(), how == CloseBy::Program ? 3 : 2)
            << qPrintable(sink.Texts().join(QLatin1Char('|')));
        EXPECT_EQ(sink.Messages().at(1).icon, MsgIcon::Error);
        ASSERT_EQ(m_frame->MdiClient()->subWindowList().size(), 1);
        EXPECT_TRUE(m_frame->isVisible());
        EXPECT_TRUE(w->Doc().IsModified());
    }
    other.Execute(QStringLiteral("ALTER TABLE bbInfoAway RENAME TO bbInfo"));
    other.Close();
    {
        CRecordingSink sink;
        sink.QueueAnswer(MsgAnswer::Yes);
        Close(w, CloseBy::Window);
        EXPECT_TRUE(m_frame->MdiClient()->subWindowList().isEmpty());
    }
    EXPECT_EQ(StoredFirstCell(), QStringLiteral("收入"));
}

// A report window's menus leave with it, whichever way it closes: the bill
// left active has its own menus back, and with no window left the menus
// are those of the program before any report came.
TEST_F(ReportCloseTest, AClosedReportLeavesTheMenusOfTheWindowLeftOrOfNoWindow)
{
    for (CloseBy how : {CloseBy::Window, CloseBy::FileClose, CloseBy::CtrlF4}) {
        SCOPED_TRACE(Name(how));
        ASSERT_TRUE(Start(QStringLiteral("102")));
        m_frame->show();
        m_frame->activateWindow();
        m_frame->TemplateBox()->SelectModule(ReportTab(m_frame.get()));
        QApplication::processEvents();

        auto* inventory = dynamic_cast<CFormDataType*>(m_app->FindDataType(7));
        ASSERT_NE(inventory, nullptr);
        CFormEntry entry;
        CKvDocTemplate* bills = inventory->FindFormEntry(entry, TEMPLATE_GOODS_BILL, BILL_SALE);
        ASSERT_NE(bills, nullptr);
        const auto newBill = [&] {
            CKvDoc* doc = bills->OpenForm(entry, 0, true, false);
            QApplication::processEvents();
            return doc ? m_frame->MdiClient()->activeSubWindow() : nullptr;
        };
        const auto closeAll = [this] {
            CloseDocuments();
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
        };
        // The menus of a bill, and of no window after one.
        ASSERT_NE(newBill(), nullptr);
        const std::string billMenus = MenuBar();
        closeAll();
        const std::string noWindow = MenuBar();

        QMdiSubWindow* bill = newBill();
        ASSERT_NE(bill, nullptr);
        CKvarChildFrm* report = OpenReport();
        ASSERT_NE(report, nullptr);
        ASSERT_NE(MenuBar(), billMenus);
        Close(report, how);
        ASSERT_EQ(m_frame->MdiClient()->subWindowList(), QList<QMdiSubWindow*>{bill});
        EXPECT_EQ(m_frame->MdiClient()->activeSubWindow(), bill);
        EXPECT_EQ(MenuBar(), billMenus);

        // A new bill after it has the same menus.
        ASSERT_NE(newBill(), nullptr);
        EXPECT_EQ(MenuBar(), billMenus);
        closeAll();
        EXPECT_EQ(MenuBar(), noWindow);
        Stop();
    }
}
