// Closing a maximised bill from the buttons the menu bar shows for it, and
// closing the program with a bill open, in the running main window: the
// bill closes as 文件 › 关闭 closes it, nothing of it stays behind to refuse
// a costing or the program's close, and a program that stays open says why.
#include "main_road_program.h"

#include "inventory/bills/cost_sheet.h"
#include "inventory/bills/goods_bill_kind.h"
#include "screen_shot.h"
#include "test_book.h"

#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>

namespace {

const QString kSaveQuestion = QStringLiteral("当前文档已发生了变化，存盘吗？");

class DocumentWindowCloseTest : public MainRoadProgram
{
protected:
    void SetUp() override
    {
        MainRoadProgram::SetUp();
        {
            // January issues 4 of an item: a month to cost.
            CDaoDatabase db;
            db.Open(m_login.file);
            TestBook(&db)
                .Class(QStringLiteral("1"), QStringLiteral("五金"))
                .Item(QStringLiteral("1-1"), QStringLiteral("螺钉"))
                .Opening(QStringLiteral("01"), QStringLiteral("1-1"), 10, 100)
                .Bill(TestBook::BillHeader(BILL_ISSUE, QStringLiteral("000001"), QStringLiteral("20260110")),
                      {TestBook::Line(QStringLiteral("01"), QStringLiteral("1-1"), -1, 4, 0)});
        }
        ASSERT_TRUE(Start(QStringLiteral("102")));
        m_frame->show();
        m_frame->activateWindow();
        QApplication::processEvents();
    }

    // A new purchase bill from the template box's 文件 › 新建; null when
    // none opened.
    QMdiSubWindow* NewBill()
    {
        SelectForm(QStringLiteral("购货单"));
        EXPECT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("新建")));
        QApplication::processEvents();
        return BillView() ? m_frame->MdiClient()->activeSubWindow() : nullptr;
    }
    // A second purchase bill beside the one in front: 文件 › 新建 shows the
    // template box first while a window covers it.
    QMdiSubWindow* NewBillBeside()
    {
        QMdiSubWindow* before = m_frame->MdiClient()->activeSubWindow();
        for (int tries = 0; tries < 2 && m_frame->MdiClient()->activeSubWindow() == before; ++tries) {
            SelectForm(QStringLiteral("购货单"));
            EXPECT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("新建")));
            QApplication::processEvents();
        }
        QMdiSubWindow* made = m_frame->MdiClient()->activeSubWindow();
        return made != before && BillView() ? made : nullptr;
    }
    // The buttons the menu bar shows for a maximised document window.
    QWidget* MenuBarButtons() const
    {
        QWidget* buttons = m_frame->menuBar()->cornerWidget(Qt::TopRightCorner);
        return buttons && buttons->isVisible() ? buttons : nullptr;
    }
    // A click on the last of them, the close button, as the mouse gives it.
    void ClickMenuBarClose()
    {
        QWidget* buttons = MenuBarButtons();
        ASSERT_NE(buttons, nullptr);
        const QPoint at(buttons->width() - 4, buttons->height() / 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, buttons->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(buttons, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, buttons->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(buttons, &release);
        Settle();
    }
    static void Settle()
    {
        QApplication::processEvents();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    // A line with a quantity and no item: the bill is changed, and a save
    // finds no valid line.
    void ChangeBill() { TypeLines(BillView(), {{{CKvonDocDj::kQuantity, QStringLiteral("5")}}}); }
    static int OpenBills()
    {
        int open = 0;
        for (const auto& t : KvDocTemplates().Templates())
            if (t->m_nTemplateId == TEMPLATE_GOODS_BILL)
                open += int(t->GetDocuments().size());
        return open;
    }
    // Nothing of a closed bill left: no window, no document, the main
    // window's bars and template box back.
    void ExpectAllClosed() const
    {
        EXPECT_TRUE(m_frame->MdiClient()->subWindowList().isEmpty());
        EXPECT_EQ(OpenBills(), 0);
        EXPECT_TRUE(m_frame->ToolBar()->isVisible());
        EXPECT_TRUE(m_frame->statusBar()->isVisible());
        EXPECT_TRUE(m_frame->IsTemplateBarVisible());
        EXPECT_EQ(MenuBarButtons(), nullptr);
    }
    void ExpectInFront(QMdiSubWindow* window) const
    {
        EXPECT_EQ(m_frame->MdiClient()->activeSubWindow(), window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->isMaximized());
        EXPECT_NE(MenuBarButtons(), nullptr);
    }
};

} // namespace

TEST_F(DocumentWindowCloseTest, TheMenuBarsCloseButtonClosesABillAsFileCloseDoes)
{
    // An empty new bill goes unasked.
    QMdiSubWindow* bill = NewBill();
    ASSERT_NE(bill, nullptr);
    ExpectInFront(bill);
    EXPECT_FALSE(m_frame->ToolBar()->isVisible());
    {
        CRecordingSink sink;
        ClickMenuBarClose();
        EXPECT_EQ(sink.Texts(), QStringList());
    }
    ExpectAllClosed();

    // A changed one asks; Cancel keeps it in front with its buttons and
    // 文件 › 关闭, No closes it.
    bill = NewBill();
    ASSERT_NE(bill, nullptr);
    ChangeBill();
    {
        CRecordingSink sink;
        sink.QueueAnswer(MsgAnswer::Cancel);
        ClickMenuBarClose();
        EXPECT_EQ(sink.Texts(), QStringList{kSaveQuestion});
        ASSERT_EQ(m_frame->MdiClient()->subWindowList(), QList<QMdiSubWindow*>{bill});
        ExpectInFront(bill);
        EXPECT_EQ(OpenBills(), 1);

        sink.Clear();
        sink.QueueAnswer(MsgAnswer::No);
        ClickMenuBarClose();
        EXPECT_EQ(sink.Texts(), QStringList{kSaveQuestion});
    }
    ExpectAllClosed();

    // January is costed: no bill entry is left open to refuse it.
    CRecordingSink sink;
    QStringList info;
    EXPECT_FALSE(CostMonth(1, &info).isEmpty());
    EXPECT_EQ(GetLastCostedMonth(Db()), 1) << qPrintable(info.join(u'|') + u'|' + sink.Texts().join(u'|'));

    // And the program closes with a bill open.
    ASSERT_NE(NewBill(), nullptr);
    sink.Clear();
    EXPECT_TRUE(m_frame->close());
    EXPECT_FALSE(m_frame->isVisible());
    EXPECT_EQ(sink.Texts(), QStringList());
    Settle();
    EXPECT_EQ(OpenBills(), 0);
}

TEST_F(DocumentWindowCloseTest, AProgramThatStaysOpenSaysWhyUnlessTheUserChoseIt)
{
    QMdiSubWindow* bill = NewBill();
    ASSERT_NE(bill, nullptr);
    ChangeBill();
    CRecordingSink sink;

    // Cancel on the save question: the user kept the bill and needs no word.
    sink.QueueAnswer(MsgAnswer::Cancel);
    EXPECT_FALSE(m_frame->close());
    EXPECT_EQ(sink.Texts(), QStringList{kSaveQuestion});
    EXPECT_TRUE(m_frame->isVisible());
    ExpectInFront(bill);

    // Yes, and the save finds no valid line: the save names the faulty
    // row, the bill stays, and the program says why it goes on.
    sink.Clear();
    sink.QueueAnswer(MsgAnswer::Yes);
    EXPECT_FALSE(m_frame->close());
    EXPECT_EQ(sink.Texts(),
              (QStringList{kSaveQuestion,
                           QStringLiteral("无有效记录！存盘失败！\n\n以下记录行有问题：\n第1行：存货代码不恰当"
                                          "\n\n有问题的行仍在屏幕上，改正后请再存盘。"),
                           QStringLiteral("文档“%1”没有关闭，程序不能退出！").arg(bill->windowTitle())}));
    EXPECT_EQ(sink.Messages().last().icon, MsgIcon::Warning);
    EXPECT_TRUE(m_frame->isVisible());
    ExpectInFront(bill);

    // No: the program closes.
    sink.Clear();
    sink.QueueAnswer(MsgAnswer::No);
    EXPECT_TRUE(m_frame->close());
    EXPECT_EQ(sink.Texts(), QStringList{kSaveQuestion});
    Settle();
    EXPECT_EQ(OpenBills(), 0);
}

TEST_F(DocumentWindowCloseTest, TheWindowMenuTellsTwoBillsOfOneKindApart)
{
    QMdiSubWindow* first = NewBill();
    ASSERT_NE(first, nullptr);
    QMdiSubWindow* second = NewBillBeside();
    ASSERT_NE(second, nullptr);
    ASSERT_EQ(first->windowTitle(), second->windowTitle());
    const QString kind = first->windowTitle();
    QMenu* menu = MainMenu(*m_frame, QStringLiteral("窗口"));
    ASSERT_NE(menu, nullptr);
    Q_EMIT menu->aboutToShow();
    QStringList windows;
    for (QAction* a : menu->actions())
        if (a->isCheckable())
            windows << a->text() + (a->isChecked() ? QStringLiteral(" *") : QString());
    EXPECT_EQ(windows, (QStringList{QStringLiteral("&1 %1 1").arg(kind), QStringLiteral("&2 %1 2 *").arg(kind)}));
    if (!qEnvironmentVariable("KV_TEST_SHOTS").isEmpty()) {
        menu->popup(m_frame->mapToGlobal(QPoint(200, 30)));
        KvScreenShot("window_menu");
        menu->hide();
    }
    // Choosing the first brings it to the front.
    EXPECT_TRUE(Choose(*m_frame, QStringLiteral("窗口"), QStringLiteral("1 %1 1").arg(kind)));
    QApplication::processEvents();
    ExpectInFront(first);
}

TEST_F(DocumentWindowCloseTest, ACancelledQuitLeavesTheWindowThatWasInFront)
{
    QMdiSubWindow* changed = NewBill();
    ASSERT_NE(changed, nullptr);
    ChangeBill();
    QMdiSubWindow* front = NewBillBeside();
    ASSERT_NE(front, nullptr);
    ExpectInFront(front);

    // The changed bill asks first; Cancel keeps the program and the window
    // the user was working in.
    CRecordingSink sink;
    sink.QueueAnswer(MsgAnswer::Cancel);
    EXPECT_FALSE(m_frame->close());
    EXPECT_EQ(sink.Texts(), QStringList{kSaveQuestion});
    EXPECT_EQ(m_frame->MdiClient()->subWindowList().size(), 2);
    ExpectInFront(front);
}
