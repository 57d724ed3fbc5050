// Sale bills filled as a hurried clerk fills them in the running main
// window: lines pasted from another program, and a save that finds a
// faulty row. What counts is what the year file holds afterwards.
#include "main_road_program.h"

#include "accounts/frd.h"
#include "core/session/command_ids.h"
#include "inventory/bills/goods_bill_kind.h"
#include "message_shot.h"
#include "screen_shot.h"
#include "test_book.h"
#include "test_queries.h"
#include "ui/frame/kv_command_table.h"
#include "ui/sys/clipboard_text.h"

namespace {

using BillCol = CKvonDocDj::Column;

const QString kCloseQuestion = QStringLiteral("当前文档已发生了变化，存盘吗？");

// Two warehouses, the items 1-2 "螺母" and 2-2 "漆刷" (tax rate 17 %, sale
// prices including tax, tax per bill: the sale shows 仓库, 存货代码, 存货名称,
// 数量, 单价, 金额 and 税款) and the customer 1 "丙店"; 102 enters the bills.
class GoodsBillEntryTest : public MainRoadProgram
{
protected:
    void SetUp() override
    {
        MainRoadProgram::SetUp();
        {
            CDaoDatabase db;
            db.Open(m_login.file);
            TestBook(&db)
                .Warehouse(QStringLiteral("02"), QStringLiteral("二库"))
                .Class(QStringLiteral("1"), QStringLiteral("五金"))
                .Item(QStringLiteral("1-2"), QStringLiteral("螺母"))
                .Class(QStringLiteral("2"), QStringLiteral("工具"))
                .Item(QStringLiteral("2-2"), QStringLiteral("漆刷"))
                .Party(PartyType::Customer, QStringLiteral("1"), QStringLiteral("丙店"))
                .Option(CAccountingMethod::SalesAtListPrice, true)
                .Option(CAccountingMethod::SalesIncludeTax, true)
                .Option(CAccountingMethod::OutputTaxPerBill, true);
        }
        ASSERT_TRUE(Start(QStringLiteral("102")));
        m_frame->show();
        QApplication::processEvents();
    }

    // A new 销货单 from 文件 › 新建 with the customer typed.
    CKvonViewDj* NewSale()
    {
        SelectForm(QStringLiteral("销货单"));
        EXPECT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("新建")));
        CKvonViewDj* view = BillView();
        if (!view)
            return nullptr;
        EXPECT_EQ(view->CurrentFieldName(), QStringLiteral("收货方名称"));
        UiTest::Type(view, QStringLiteral("1"));
        return view;
    }
    // The text copied in another program, pasted with Ctrl+V into the
    // first cell of the bill's first line.
    static void Paste(CKvonViewDj* view, const QString& text)
    {
        ASSERT_TRUE(CopyTextToClipboard(text, kClipFormatText));
        view->MoveToCell(0, 0, 0, FormArea::kText, 0, 0, true);
        UiTest::Key(view, Qt::Key_V, Qt::ControlModifier);
    }
    // 文件 › 保存; the information box's lines.
    QStringList Save()
    {
        m_host->InfoBoxList()->clear();
        EXPECT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("保存")));
        QStringList info;
        for (int i = 0; i < m_host->InfoBoxList()->count(); ++i)
            info << m_host->InfoBoxList()->item(i)->text();
        return info;
    }
    // The stored lines of the sale as "warehouse|item|quantity|amount|tax",
    // and its receivable.
    QStringList StoredLines(const char* number)
    {
        return TestQuery::Rows(Db(),
                               QStringLiteral("Select Trim(CNO), Trim(KNO), NU, MYS, TAX From P3 "
                                              "Where YW = '1' And GNO = ? Order By Rn"),
                               {QString::fromLatin1(number)});
    }
    QStringList Receivable()
    {
        return TestQuery::Rows(Db(), QStringLiteral("Select GNo, MY From MoneySheet Where Yw = '1' Order By GNo"));
    }
    // With KV_TEST_SHOTS, a picture of the screen as name; the program's
    // own message box that run shows is pictured as it stands and then
    // closed.
    static void Shot(const char* name, const std::function<void()>& run = {})
    {
        if (run)
            KvShotOfMessage(name, run);
        else
            KvScreenShot(name);
    }
    static QStringList Line(CKvonViewDj* view, int row)
    {
        QStringList cells;
        for (int id : {BillCol::kWarehouse, BillCol::kItemCode, BillCol::kItemName, BillCol::kQuantity, BillCol::kPrice,
                       BillCol::kAmount, BillCol::kTax})
            cells << view->Editor().Cell(row, id);
        return cells;
    }
};

} // namespace

TEST_F(GoodsBillEntryTest, PastedLinesAreTheLinesTypingTheirCellsGives)
{
    // Whole lines of the bill's seven columns, and lines of its first five:
    // every line becomes a row, and each gives the line typing its filled
    // cells in order gives. An empty amount or tax is worked out from the
    // quantity and price, a pasted one is kept; a pasted name gives way to
    // the item's.
    struct Case
    {
        const char* what;
        const char* number;
        QString text;
        QList<QStringList> shown;
        QStringList stored;
    };
    const QList<Case> cases = {
        {"whole lines",
         "000001",
         QStringLiteral("01\t2-2\t\t1\t60\t\t\n"       // no name, amount or tax
                        "01\t1-2\t\t2\t36\t\t\n"       // the same
                        "02\t1-2\t螺丝\t2\t36\t72\t\n" // a wrong name and the amount
                        "02\t2-2\t\t3\t\t90\t13\n"),   // amount and tax without a price
         {{"01", "2-2", "漆刷", "1", "60", "60", "8.72"},
          {"01", "1-2", "螺母", "2", "36", "72", "10.46"},
          {"02", "1-2", "螺母", "2", "36", "72", "10.46"},
          {"02", "2-2", "漆刷", "3", "30", "90", "13"}},
         {"01|2-2|1|60|8.72", "01|1-2|2|72|10.46", "02|1-2|2|72|10.46", "02|2-2|3|90|13"}},
        {"five columns",
         "000002",
         QStringLiteral("01\t2-2\t\t1\t60\n01\t1-2\t\t2\t36\n"),
         {{"01", "2-2", "漆刷", "1", "60", "60", "8.72"}, {"01", "1-2", "螺母", "2", "36", "72", "10.46"}},
         {"01|2-2|1|60|8.72", "01|1-2|2|72|10.46"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRecordingSink sink;
        CKvonViewDj* view = NewSale();
        ASSERT_NE(view, nullptr);
        ASSERT_EQ(view->Bill()->Columns().ShownCount(), 7);
        Paste(view, c.text);
        ASSERT_GE(view->Bill()->GetRowCount(), c.shown.size());
        for (int r = 0; r < c.shown.size(); ++r)
            EXPECT_EQ(Line(view, r), c.shown[r]) << r;
        if (c.number == QByteArray("000001"))
            Shot("bill_lines_pasted");
        const QStringList info = Save();
        EXPECT_EQ(info.last(), QStringLiteral("存盘成功！")) << info.join(u'|').toStdString();
        EXPECT_EQ(StoredLines(c.number), c.stored);
        // Nothing was said: every line found its row.
        EXPECT_EQ(sink.Texts(), QStringList());
        CloseDocuments();
    }
    // The receivables of the two sales: 60 + 72 + 72 + 90 and 60 + 72.
    EXPECT_EQ(Receivable(), (QStringList{"000001|294", "000002|132"}));
}

TEST_F(GoodsBillEntryTest, ASaveThatLeavesARowOutSaysSoAndClosingAsks)
{
    CKvonViewDj* view = NewSale();
    ASSERT_NE(view, nullptr);
    // The second line's quantity is negative, its amount positive.
    TypeLines(view, {{{BillCol::kWarehouse, QStringLiteral("1")},
                      {BillCol::kItemCode, QStringLiteral("2-2")},
                      {BillCol::kQuantity, QStringLiteral("2")},
                      {BillCol::kPrice, QStringLiteral("60")}},
                     {{BillCol::kWarehouse, QStringLiteral("1")},
                      {BillCol::kItemCode, QStringLiteral("1-2")},
                      {BillCol::kQuantity, QStringLiteral("-5")},
                      {BillCol::kAmount, QStringLiteral("90")}}});
    QMdiSubWindow* window = m_frame->MdiClient()->activeSubWindow();
    const QString fault = QStringLiteral("第2行：数量、单价、金额等数值的符号不匹配！");
    const QString leftOut = QStringLiteral("以下记录行有问题，没有存盘：\n") + fault
                            + QStringLiteral("\n\n其余记录行已存盘。有问题的行仍在屏幕上，改正后请再存盘。");
    CRecordingSink sink;

    // The information box keeps its list; a message box names the row.
    EXPECT_EQ(Save(), (QStringList{QStringLiteral("文档存盘信息："), fault, QStringLiteral("一共有 1 行记录有问题"),
                                   QStringLiteral("有效记录：1行"), QStringLiteral("存盘成功！")}));
    EXPECT_EQ(sink.Texts(), QStringList{leftOut});
    EXPECT_EQ(sink.Messages().last().icon, MsgIcon::Warning);
    EXPECT_EQ(StoredLines("000001"), QStringList{"01|2-2|2|120|17.44"});
    EXPECT_GE(view->Bill()->GetRowCount(), 2);
    Shot("bill_row_left_out", [this] { Save(); });

    // 文件 › 关闭 asks; Yes saves again, says so again and keeps the bill
    // open with its row.
    sink.Clear();
    sink.QueueAnswer(MsgAnswer::Yes);
    EXPECT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("关闭")));
    QApplication::processEvents();
    EXPECT_EQ(sink.Texts(), (QStringList{kCloseQuestion, leftOut}));
    ASSERT_EQ(m_frame->MdiClient()->subWindowList(), QList<QMdiSubWindow*>{window});
    EXPECT_EQ(Line(view, 1).mid(1, 4), (QStringList{"1-2", "螺母", "-5", ""}));

    // Mended (the sign deleted, the amount typed again after the quantity)
    // and saved: the file holds both lines and closing asks nothing.
    view->MoveToCell(1, view->Bill()->GetShownColumnIndex(BillCol::kQuantity), 0, FormArea::kText, 0, 0, true);
    UiTest::Key(view, Qt::Key_Delete);
    view->MoveToCell(1, view->Bill()->GetShownColumnIndex(BillCol::kAmount), 0, FormArea::kText, 0, 0, true);
    UiTest::Type(view, QStringLiteral("90"));
    UiTest::Key(view, Qt::Key_Down);
    sink.Clear();
    EXPECT_EQ(Save().last(), QStringLiteral("存盘成功！"));
    EXPECT_EQ(StoredLines("000001"), (QStringList{"01|2-2|2|120|17.44", "01|1-2|5|90|13.08"}));
    EXPECT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("关闭")));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(sink.Texts(), QStringList());
    EXPECT_TRUE(m_frame->MdiClient()->subWindowList().isEmpty());
}

TEST_F(GoodsBillEntryTest, UndoAfterPastedLinesWritesIntoNoOtherRow)
{
    // Row 1 is typed with its quantity corrected from 2 to 5; two whole
    // lines pasted at row 1 go in above it. Undo then has nothing to undo:
    // the keystrokes' records named row 1, which now holds a pasted line.
    CKvonViewDj* view = NewSale();
    ASSERT_NE(view, nullptr);
    TypeLines(view, {{{BillCol::kWarehouse, QStringLiteral("1")},
                      {BillCol::kItemCode, QStringLiteral("1-2")},
                      {BillCol::kPrice, QStringLiteral("36")},
                      {BillCol::kQuantity, QStringLiteral("2")}}});
    view->MoveToCell(0, view->Bill()->GetShownColumnIndex(BillCol::kQuantity), 1, FormArea::kText, 0, 0, true);
    UiTest::Key(view, Qt::Key_Backspace);
    UiTest::Type(view, QStringLiteral("5"));
    ASSERT_TRUE(view->Commands().IsEnabled(CommandId::EditUndo));
    Paste(view, QStringLiteral("01\t2-2\t\t1\t60\t\t\n02\t1-2\t\t3\t36\t\t\n"));
    UiTest::Key(view, Qt::Key_Z, Qt::ControlModifier);
    UiTest::Key(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Line(view, 0), (QStringList{"01", "2-2", "漆刷", "1", "60", "60", "8.72"}));
    EXPECT_EQ(Line(view, 1), (QStringList{"02", "1-2", "螺母", "3", "36", "108", "15.69"}));
    EXPECT_EQ(Line(view, 2), (QStringList{"01", "1-2", "螺母", "5", "36", "180", "26.15"}));
    Shot("bill_undo_after_pasted_lines");
    EXPECT_EQ(Save().last(), QStringLiteral("存盘成功！"));
    EXPECT_EQ(StoredLines("000001"), (QStringList{"01|2-2|1|60|8.72", "02|1-2|3|108|15.69", "01|1-2|5|180|26.15"}));
    CloseDocuments();

    // A block pasted into the next row: undo leaves the price typed before
    // it in row 1 as it is, with the amount it gave.
    view = NewSale();
    ASSERT_NE(view, nullptr);
    TypeLines(view, {{{BillCol::kWarehouse, QStringLiteral("1")},
                      {BillCol::kItemCode, QStringLiteral("1-2")},
                      {BillCol::kQuantity, QStringLiteral("2")},
                      {BillCol::kPrice, QStringLiteral("36")}}});
    ASSERT_TRUE(CopyTextToClipboard(QStringLiteral("01\t2-2\t\t1\t60\n"), kClipFormatText));
    view->MoveToCell(1, 0, 0, FormArea::kText, 0, 0, true);
    UiTest::Key(view, Qt::Key_V, Qt::ControlModifier);
    UiTest::Key(view, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Line(view, 0), (QStringList{"01", "1-2", "螺母", "2", "36", "72", "10.46"}));
    EXPECT_EQ(Save().last(), QStringLiteral("存盘成功！"));
    EXPECT_EQ(StoredLines("000002"), (QStringList{"01|1-2|2|72|10.46", "01|2-2|1|60|8.72"}));
}

TEST_F(GoodsBillEntryTest, PastedColumnsBeyondTheLastAreNamed)
{
    // Lines of nine columns into the bill's seven: the seven are pasted,
    // and one warning after the paste names the two it had no place for.
    const QString text = QStringLiteral("01\t2-2\t\t1\t60\t\t\t急件\t张三\n01\t1-2\t\t2\t36\t\t\t\t\n");
    CRecordingSink sink;
    CKvonViewDj* view = NewSale();
    ASSERT_NE(view, nullptr);
    Paste(view, text);
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("粘贴内容的第8至9栏超出表格的最后一栏，没有粘贴！")});
    EXPECT_EQ(sink.Messages().last().icon, MsgIcon::Warning);
    EXPECT_EQ(Line(view, 0), (QStringList{"01", "2-2", "漆刷", "1", "60", "60", "8.72"}));
    EXPECT_EQ(Line(view, 1), (QStringList{"01", "1-2", "螺母", "2", "36", "72", "10.46"}));
    CloseDocuments();
    Shot("bill_columns_beyond", [&] {
        CKvonViewDj* shown = NewSale();
        ASSERT_NE(shown, nullptr);
        Paste(shown, text);
    });
}

TEST_F(GoodsBillEntryTest, ARowWithoutQuantityIsNamedAndKeptAndARowAtZeroIsNamed)
{
    CKvonViewDj* view = NewSale();
    ASSERT_NE(view, nullptr);
    // The second line has an item and a price but no quantity (what a
    // refused "2x" leaves); the third a quantity but no price or amount.
    TypeLines(view, {{{BillCol::kWarehouse, QStringLiteral("1")},
                      {BillCol::kItemCode, QStringLiteral("2-2")},
                      {BillCol::kQuantity, QStringLiteral("2")},
                      {BillCol::kPrice, QStringLiteral("60")}},
                     {{BillCol::kWarehouse, QStringLiteral("1")},
                      {BillCol::kItemCode, QStringLiteral("1-2")},
                      {BillCol::kPrice, QStringLiteral("36")}},
                     {{BillCol::kWarehouse, QStringLiteral("1")},
                      {BillCol::kItemCode, QStringLiteral("2-2")},
                      {BillCol::kQuantity, QStringLiteral("3")}}});
    QMdiSubWindow* window = m_frame->MdiClient()->activeSubWindow();
    const QString fault = QStringLiteral("第2行：没有数量和金额！");
    const QString atZero = QStringLiteral("第3行：没有单价和金额，按0存盘");
    const QString warning = QStringLiteral("以下记录行有问题，没有存盘：\n") + fault
                            + QStringLiteral("\n\n其余记录行已存盘。有问题的行仍在屏幕上，改正后请再存盘。"
                                             "\n\n以下记录行按0存盘：\n")
                            + atZero;
    CRecordingSink sink;
    EXPECT_EQ(Save(),
              (QStringList{QStringLiteral("文档存盘信息："), fault, atZero, QStringLiteral("一共有 1 行记录有问题"),
                           QStringLiteral("有效记录：2行"), QStringLiteral("存盘成功！")}));
    EXPECT_EQ(sink.Texts(), QStringList{warning});
    EXPECT_EQ(sink.Messages().value(0).icon, MsgIcon::Warning);
    EXPECT_EQ(StoredLines("000001"), (QStringList{"01|2-2|2|120|17.44", "01|2-2|3|0|0"}));
    EXPECT_EQ(Line(view, 1), (QStringList{"01", "1-2", "螺母", "", "36", "", ""}));
    EXPECT_TRUE(view->Bill()->IsViewModified());
    Shot("bill_row_without_quantity", [this] { Save(); });

    // Closing asks; No leaves the file as the save left it.
    sink.Clear();
    sink.QueueAnswer(MsgAnswer::No);
    EXPECT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("关闭")));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(sink.Texts(), QStringList{kCloseQuestion});
    EXPECT_FALSE(m_frame->MdiClient()->subWindowList().contains(window));
    EXPECT_EQ(StoredLines("000001"), (QStringList{"01|2-2|2|120|17.44", "01|2-2|3|0|0"}));
}

TEST_F(GoodsBillEntryTest, ABillOfFaultyRowsOnlyIsRefusedInAWarningBox)
{
    CKvonViewDj* view = NewSale();
    ASSERT_NE(view, nullptr);
    TypeLines(view, {{{BillCol::kWarehouse, QStringLiteral("1")},
                      {BillCol::kItemCode, QStringLiteral("1-2")},
                      {BillCol::kPrice, QStringLiteral("36")}}});
    CRecordingSink sink;
    const QStringList info = Save();
    EXPECT_EQ(info.mid(info.size() - 3), (QStringList{QStringLiteral("一共有 1 行记录有问题"),
                                                      QStringLiteral("无有效记录！"), QStringLiteral("存盘失败！")}));
    EXPECT_EQ(sink.Texts(),
              QStringList{QStringLiteral("无有效记录！存盘失败！\n\n以下记录行有问题：\n"
                                         "第1行：没有数量和金额！\n\n有问题的行仍在屏幕上，改正后请再存盘。")});
    EXPECT_EQ(sink.Messages().value(0).icon, MsgIcon::Warning);
    EXPECT_EQ(StoredLines("000001"), QStringList());
    EXPECT_EQ(Line(view, 0).mid(1, 2), (QStringList{"1-2", "螺母"}));
    Shot("bill_all_rows_faulty", [this] { Save(); });

    // Closing asks, where it used to close without a word.
    sink.Clear();
    sink.QueueAnswer(MsgAnswer::No);
    EXPECT_TRUE(Choose(*m_frame, QStringLiteral("文件"), QStringLiteral("关闭")));
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(sink.Texts(), QStringList{kCloseQuestion});
}
