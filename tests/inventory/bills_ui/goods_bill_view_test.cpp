/*
 * Drives a goods bill through its view the way a clerk would: keys, typing, pasting, menu commands
 * and saving. The fixture makes a document, shows it in a view it owns, moves the cursor by column
 * id or by field name, and reads cells through the view's editor. Pickers and ledger links are
 * stubs that write down their calls, and a sink collects the messages. What is drawn is checked by
 * painting the page onto a recording device and reading the texts inside a cell's rectangle; what
 * is stored is checked by querying the tables after the save.
 */
#include "../bills/bills_fixture.h"

#include "core/app/message_sink.h"
#include "core/session/command_ids.h"
#include "fake_inventory_ui.h"
#include "forms_ui/marked_cell_color.h"
#include "inventory/bills/goods_bill_editor.h"
#include "inventory/bills_ui/goods_bill_pickers.h"
#include "inventory/bills_ui/kvon_view_dj.h"
#include "paint_watch.h"
#include "recording_paint_device.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/main_window_ref.h"
#include "ui/sys/clipboard_text.h"
#include "ui_test_util.h"

#include <QMainWindow>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStatusBar>

#include <memory>

namespace {

using Col = CKvonDocDj::Column;

// A goods bill in its view; the operator "101" holds the rights of the
// catalogues. The catalogue pickers and the ledger links are stubs.
class GoodsBillViewTest : public BillsTest
{
protected:
    void SetUp() override
    {
        BillsTest::SetUp();
        GiveRights({"0701", "0702", "0801"});
        GoodsBillPickers::Hooks hooks;
        // The stub changes the code even when it is not asked to pick, so a "keep" call also
        // proves that the view leaves the cell alone when false comes back.
        hooks.item = [this](CDaoDatabase*, QString& code, bool picking, QWidget*) {
            picked << QStringLiteral("%1:%2").arg(picking ? QStringLiteral("pick") : QStringLiteral("keep")).arg(code);
            code = QStringLiteral("1-1");
            return picking;
        };
        hooks.party = [this](CDaoDatabase*, int type, QString& code, bool picking, QWidget*) {
            picked << QStringLiteral("%1:%2").arg(type).arg(code);
            code = QStringLiteral("2-1");
            return picking;
        };
        m_previousPickers = GoodsBillPickers::SetHooks(hooks);
        // No form is opened; the call is noted as module/id/form:strings, for example
        // 7/152/0:1-1,01.
        m_previousOpener = CKvonViewDj::SetFormOpener([this](int module, int id, int form, const QStringList& s) {
            opened << QStringLiteral("%1/%2/%3:%4").arg(module).arg(id).arg(form).arg(s.join(u','));
        });
    }
    void TearDown() override
    {
        // The view goes first, while the stubs it may call and the base fixture's data are still
        // there.
        view.reset();
        GoodsBillPickers::SetHooks(m_previousPickers);
        CKvonViewDj::SetFormOpener(m_previousOpener);
        BillsTest::TearDown();
    }
    void GiveRights(std::initializer_list<const char*> codes)
    {
        // Rights given earlier are removed, so a test can also take one away by calling this again
        // with a shorter list.
        Exec(QStringLiteral("Delete From PWR Where OPNO = '101' And PWR <> '0001'"));
        for (const char* code : codes)
            Exec(QStringLiteral("Insert Into PWR (OPNO, PWR) Values ('101', ?)"), {QString::fromLatin1(code)});
        app.GetEnv().LoadRights();
    }
    CKvonViewDj* Show(CKvonDocDj* doc)
    {
        // The fixture owns the view and the returned pointer is borrowed: it is dead after the
        // next Show, a reset or TearDown.
        view = std::make_unique<CKvonViewDj>(doc);
        view->resize(1200, 700);
        view->InitView();
        view->show();
        return view.get();
    }
    void GoToCell(int row, int id)
    {
        // Column ids and positions on the screen differ, and a bill kind may not show a column at
        // all, in which case the index is negative. The assertion then leaves this helper but not
        // the test that called it.
        const int column = view->Bill()->GetShownColumnIndex(id);
        ASSERT_GE(column, 0) << id;
        view->MoveToCell(row, column, 0, FormArea::kText, 0, 0, true);
    }
    void GoToField(const QString& name)
    {
        int row = 0, position = 0;
        bool tail = false;
        ASSERT_TRUE(view->Bill()->FindNoteField(name, row, position, tail));
        // A named field may stand above or below the body; tail tells which, and row and position
        // count within that area.
        view->MoveToCell(row, position, 0, tail ? FormArea::kFoot : FormArea::kHead, 0, 0, true);
    }
    QString Cell(int row, int id) { return view->Editor().Cell(row, id); }
    QStringList MenuTexts()
    {
        // The menu is brought up to date first, because which entries are greyed depends on the
        // current cell and the rights.
        view->UpdateContextMenu();
        QStringList texts;
        for (QAction* a : view->ContextMenu()->actions())
            if (!a->isSeparator())
                texts << (a->isEnabled() ? QString() : QStringLiteral("-")) + a->text().section(u'\t', 0, 0);
        return texts;
    }

    std::unique_ptr<CKvonViewDj> view;
    // Calls of both pickers in order. The tests take out the entry they expect, so that an empty
    // list later means no further call was made.
    QStringList picked;
    QStringList opened;
    GoodsBillPickers::Hooks m_previousPickers;
    CKvonViewDj::FormOpener m_previousOpener;
    // Look-ups that fail beep into nothing.
    CFakeInventoryUi m_ui;
};

} // namespace

TEST_F(GoodsBillViewTest, SerialNumberKeysOnTheSerialField)
{
    // The gap at 000003 tells the two keys apart: F2 gives the number after the unbroken run, 2 +
    // 1 = 3, and Ctrl+F2 the one after the highest, 4 + 1 = 5.
    for (const char* n : {"000001", "000002", "000004"})
        PutBill(BILL_PURCHASE, n, "20260310", "101", "1", {Line("01", "1-1", 1, 1, 1)});
    Show(NewBill(BILL_PURCHASE));
    // A new purchase starts on the supplier.
    EXPECT_EQ(view->CurrentFieldName(), QStringLiteral("供货方名称"));
    GoToField(QStringLiteral("流水号"));
    UiTest::Key(view.get(), Qt::Key_F2);
    EXPECT_EQ(Note(view->Bill(), QStringLiteral("流水号")), QStringLiteral("000003"));
    EXPECT_TRUE(view->IsModified());
    UiTest::Key(view.get(), Qt::Key_F2, Qt::ControlModifier);
    EXPECT_EQ(Note(view->Bill(), QStringLiteral("流水号")), QStringLiteral("000005"));

    // Not from a body cell.
    GoToCell(0, Col::kQuantity);
    EXPECT_FALSE(view->Commands().IsEnabled(CommandId::FindMaxNumber));
    // The command is refused when run directly as well, not just greyed in the menu.
    EXPECT_FALSE(view->RunCommand(CommandId::FindMaxNumber));

    // A date in error: the number stays, the reason is shown.
    CRecordingSink sink;
    // There is no month 13, so the bill has no valid date to find a number for.
    SetNote(view->Bill(), QStringLiteral("开单月"), QStringLiteral("13"));
    GoToField(QStringLiteral("流水号"));
    UiTest::Key(view.get(), Qt::Key_F2);
    EXPECT_EQ(Note(view->Bill(), QStringLiteral("流水号")), QStringLiteral("000005"));
    ASSERT_EQ(sink.Messages().size(), 1);
    // The message box carries the reason and then this sentence on a line of its own, while the
    // bill's information line ends with the sentence alone.
    EXPECT_TRUE(sink.Last().endsWith(QStringLiteral("\n无法产生流水号！")));
    EXPECT_EQ(Info(view->Bill()).last(), QStringLiteral("无法产生流水号！"));
}

TEST_F(GoodsBillViewTest, EnterAndF2OpenThePickersWhereACodeIsMissing)
{
    Show(NewBill(BILL_PURCHASE));
    // A goods item's code moves on.
    GoToCell(0, Col::kItemCode);
    // Code 2 is an item in the catalogue, so Return fills in its name and moves to the next column
    // without asking.
    UiTest::Type(view.get(), QStringLiteral("2"));
    UiTest::Key(view.get(), Qt::Key_Return);
    EXPECT_TRUE(picked.isEmpty());
    EXPECT_EQ(view->CurrentColumnId(), Col::kItemName);
    EXPECT_EQ(Cell(0, Col::kItemName), QStringLiteral("油漆"));
    // Down adds the second line. An empty code and a class open the picker;
    // its choice is taken in.
    UiTest::Key(view.get(), Qt::Key_Down);
    ASSERT_EQ(view->Bill()->GetRowCount(), 2);
    for (const char* code : {"", "1"}) {
        GoToCell(1, Col::kItemCode);
        // The text is set directly to replace what the cell holds: on the second pass that is the
        // 1-1 taken in by the first.
        view->SetCellData(1, view->Bill()->GetShownColumnIndex(Col::kItemCode), FormArea::kText, QString::fromLatin1(code));
        UiTest::Key(view.get(), Qt::Key_Return);
        EXPECT_EQ(picked.takeFirst(), QStringLiteral("pick:") + QString::fromLatin1(code));
        EXPECT_EQ(Cell(1, Col::kItemCode), QStringLiteral("1-1"));
        EXPECT_EQ(Cell(1, Col::kItemName), QStringLiteral("螺钉"));
        // After a pick the cursor stays on the code, unlike after a good code typed by hand, so
        // the clerk sees what was taken in.
        EXPECT_EQ(view->CurrentColumnId(), Col::kItemCode);
    }
    // F2 on the item name keeps the catalogue: nothing is taken in.
    GoToCell(0, Col::kItemName);
    UiTest::Key(view.get(), Qt::Key_F2);
    // From the name column the picker gets no code and is not asked to pick. The stub still
    // answers 1-1, yet the cell keeps its 2.
    EXPECT_EQ(picked.takeFirst(), QStringLiteral("keep:"));
    EXPECT_EQ(Cell(0, Col::kItemCode), QStringLiteral("2"));

    // A warehouse typed 1 becomes 01 and the grid moves on.
    GoToCell(0, Col::kWarehouse);
    UiTest::Type(view.get(), QStringLiteral("1"));
    UiTest::Key(view.get(), Qt::Key_Return);
    EXPECT_EQ(Cell(0, Col::kWarehouse), QStringLiteral("01"));
    EXPECT_NE(view->CurrentColumnId(), Col::kWarehouse);

    // The party field: an unknown code opens the party picker of suppliers.
    GoToField(QStringLiteral("供货方名称"));
    UiTest::Type(view.get(), QStringLiteral("9"));
    UiTest::Key(view.get(), Qt::Key_Return);
    EXPECT_EQ(picked.takeFirst(), QStringLiteral("0:9"));
    EXPECT_EQ(view->Bill()->ShownPartyName(), QStringLiteral("乙厂"));
    // The refused 9 had marked the field; with the picked supplier in place the colour is the
    // plain one of its area again.
    EXPECT_EQ(view->GetCellTextColor(view->CurrentColumn(), view->CurrentRow(), view->CurrentArea()),
              view->GetAreaTextColor(view->CurrentArea()));

    // Without the catalogue right the picker is greyed and F2 does nothing.
    GiveRights({"0701", "0801"});
    GoToCell(0, Col::kItemCode);
    UiTest::Key(view.get(), Qt::Key_F2);
    // This holds because the earlier calls were all taken out of the list above.
    EXPECT_TRUE(picked.isEmpty());
    EXPECT_TRUE(MenuTexts().contains(QStringLiteral("-存货目录...")));
}

TEST_F(GoodsBillViewTest, StockQuantityAndLedgerLinks)
{
    // Ten pieces of 1-1 in warehouse 01 are the whole stock the message below reports.
    PutBill(BILL_PURCHASE, "000001", "20260310", "101", "1", {Line("01", "1-1", 1, 10, 10)});
    Show(NewBill(BILL_PURCHASE));
    GoToCell(0, Col::kItemCode);
    UiTest::Type(view.get(), QStringLiteral("1-1"));
    GoToCell(0, Col::kWarehouse);
    UiTest::Type(view.get(), QStringLiteral("01"));
    GoToCell(0, Col::kQuantity);
    CRecordingSink sink;
    // F2 depends on the cell: on the quantity it asks for the stock of the row's item in the row's
    // warehouse, so both have to be typed in before.
    UiTest::Key(view.get(), Qt::Key_F2);
    EXPECT_EQ(sink.Last(), QStringLiteral("1-1\n\t01库库存数量：10\t\t"));

    view->RunCommand(CommandId::QueryItemLedger);
    // The account ledger is opened for the bill's party, so the supplier is filled in first; its
    // code 1 is the middle one of the strings noted below.
    SetNote(view->Bill(), QStringLiteral("供货方名称"), QStringLiteral("1"));
    view->RunCommand(CommandId::QueryAccountLedger);
    EXPECT_EQ(opened, (QStringList{"7/152/0:1-1,01", "8/161/0:0,1,0"}));

    const QStringList menu = MenuTexts();
    // The bill's own entries stand right before the first editing entry, so they are counted back
    // from there and whatever precedes them does not matter. The search is by part of the text, as
    // the entry may carry a "-" or a mnemonic.
    int cut = 0;
    while (cut < menu.size() && !menu[cut].contains(QStringLiteral("剪切")))
        ++cut;
    // With fewer than eight entries before it, the start of the slice below would be negative.
    ASSERT_GE(cut, 8) << menu.join(u'|').toStdString();
    // The two number searches are greyed because the cursor is on the quantity and not on the
    // serial field.
    EXPECT_EQ(menu.mid(cut - 8, 8),
              (QStringList{"-查找连续最大流水号(&Y)", "-查找最大流水号(&M)", "往来客户...", "存货仓库...", "存货目录...",
                           "查询明细账", "存货库存数量", "查询往来账"}));
}

TEST_F(GoodsBillViewTest, AccountLedgerIsOfferedOnPurchasesAndSalesOnly)
{
    struct Case
    {
        int kind;
        bool offered;
    };
    for (const Case& c : {Case{BILL_PURCHASE, true}, Case{BILL_SALE, true}, Case{BILL_TRANSFER, false},
                          Case{BILL_LOSSGAIN, false}}) {
        Show(NewBill(c.kind));
        // The text is compared whole and without "-", so an entry that is there but greyed counts
        // as not offered.
        EXPECT_EQ(MenuTexts().contains(QStringLiteral("查询往来账")), c.offered) << c.kind;
        // Show builds the new view before its assignment drops the old one; the reset keeps two
        // views from existing side by side.
        view.reset();
    }
}

TEST_F(GoodsBillViewTest, CellsTakeTypingByKindAndShowMarksInBlue)
{
    Show(NewBill(BILL_ISSUE));
    GoToCell(0, Col::kItemCode);
    UiTest::Type(view.get(), QStringLiteral("9"));
    // The cursor leaves the code before the colour is read, so the mark is seen on a cell that is
    // no longer current.
    GoToCell(0, Col::kQuantity);
    // The unknown code is marked and drawn blue.
    const int code = view->Bill()->GetShownColumnIndex(Col::kItemCode);
    EXPECT_EQ(view->GetCellTextColor(code, 0, FormArea::kText), kMarkedCellColor);
    EXPECT_NE(view->GetCellTextColor(code + 1, 0, FormArea::kText), kMarkedCellColor);
    // A marked head field is blue, its neighbours are not.
    GoToField(QStringLiteral("收货方名称"));
    // The place is remembered here because the move to the serial field below changes the current
    // cell.
    const int row = view->CurrentRow();
    const int party = view->CurrentColumn();
    UiTest::Type(view.get(), QStringLiteral("9"));
    GoToField(QStringLiteral("流水号"));
    EXPECT_EQ(view->GetCellTextColor(party, row, FormArea::kHead), kMarkedCellColor);
    EXPECT_NE(view->GetCellTextColor(view->CurrentColumn(), view->CurrentRow(), FormArea::kHead), kMarkedCellColor);
    // The refused code stays in sight in its field, and the save names it.
    {
        const QRect field = view->Geometry().CellRect(row, party, FormArea::kHead);
        CRecordingPaintDevice device(3000, 3000, 96);
        {
            QPainter p(&device);
            view->DrawPage(&p, view->ScreenSurface());
        }
        EXPECT_EQ(device.PageAt(0).TextsIn(field).join(QString()), QStringLiteral("9"));
        CRecordingSink sink;
        view->RunCommand(CommandId::FileSave);
        EXPECT_TRUE(sink.Last().startsWith(QStringLiteral("收货方客户代码不对！"))) << sink.Last().toStdString();
    }
    // A requisition's price cannot be typed into.
    if (view->Bill()->GetShownColumnIndex(Col::kPrice) >= 0) {
        GoToCell(0, Col::kPrice);
        UiTest::Type(view.get(), QStringLiteral("5"));
        EXPECT_EQ(Cell(0, Col::kPrice), QString());
    }
}

TEST_F(GoodsBillViewTest, TotalsRowSumsAmountsWithTheCapitalFiguresAndThePartyShowsItsName)
{
    Show(NewBill(BILL_PURCHASE));
    // A new purchase starts on the supplier field, so this 1 is the supplier's code.
    UiTest::Type(view.get(), QStringLiteral("1"));
    // Item, quantity and price. The amounts are never typed: 10 x 2.5 = 25 and 4 x 3 = 12, which
    // makes the total of 37.00.
    const char* const lines[][3] = {{"1-1", "10", "2.5"}, {"2", "4", "3"}};
    for (int r = 0; r < 2; ++r) {
        GoToCell(r, Col::kItemCode);
        UiTest::Type(view.get(), QString::fromLatin1(lines[r][0]));
        GoToCell(r, Col::kQuantity);
        UiTest::Type(view.get(), QString::fromLatin1(lines[r][1]));
        GoToCell(r, Col::kPrice);
        UiTest::Type(view.get(), QString::fromLatin1(lines[r][2]));
        GoToCell(r, Col::kAmount);
        // Down on the last row adds the line that the second pass fills in.
        UiTest::Key(view.get(), Qt::Key_Down);
    }
    CRecordingPaintDevice device(3000, 3000, 96);
    {
        QPainter p(&device);
        view->DrawPage(&p, view->ScreenSurface());
    }
    const CRecordingPaintDevice::Page& page = device.PageAt(device.PageCount() - 1);
    const CGridGeometry& g = view->Geometry();
    // Reads the totals row beneath a column, given the column's id; an empty string means that
    // nothing was drawn there.
    const auto totals = [&](int id) {
        return page.TextsIn(g.CellRect(0, view->Bill()->GetShownColumnIndex(id), FormArea::kFormFoot)).join(QString());
    };
    EXPECT_TRUE(page.TextsIn(g.CellRect(0, 0, FormArea::kFormFoot)).join(QString()).contains(QStringLiteral("合计")));
    EXPECT_EQ(totals(Col::kAmount), QStringLiteral("37.00"));
    // Prices and quantities are not summed: different goods have no meaningful total, so their
    // places stay blank.
    EXPECT_EQ(totals(Col::kPrice), QString());
    EXPECT_EQ(totals(Col::kQuantity), QString());
    // 37 yuan in capital figures. The texts of the whole page are joined, so this does not depend
    // on where the words stand.
    EXPECT_TRUE(device.Texts(device.PageCount() - 1).join(QString()).contains(QStringLiteral("叁拾柒元整")));
    // The supplier's field shows the name, not the code typed.
    int row = 0, position = 0;
    bool tail = false;
    ASSERT_TRUE(view->Bill()->FindNoteField(QStringLiteral("供货方名称"), row, position, tail));
    // The rectangle starts at the field's left edge and is as high as one head row, the distance
    // between the tops of rows 0 and 1. It may reach into a neighbour, hence the search for a part
    // of the text.
    const QRect field(QPoint(g.FieldLeft(position, FormArea::kHead, row, true), g.RowTop(row, FormArea::kHead)),
                      QSize(300, g.RowTop(1, FormArea::kHead) - g.RowTop(0, FormArea::kHead)));
    EXPECT_TRUE(page.TextsIn(field).join(QString()).contains(QStringLiteral("甲厂")))
        << page.TextsIn(field).join(u'|').toStdString();
}

// A key a cell's mask refuses is named in the status bar, a paste with a
// character it refuses goes in not at all, and a text too long for its cell
// takes what fits; each paste that is not taken whole says so, and the bill
// stores what the cells show.
TEST_F(GoodsBillViewTest, RefusedKeysAndPastesAreSaidAndTheCellsAreStoredAsShown)
{
    QMainWindow main;
    // QMainWindow creates its status bar on the first call, so it is there before a refused key
    // needs it.
    main.statusBar();
    main.show();
    QWidget* previous = KvMainWindow();
    // Notes on refused keys go to the registered main window, so this one stands in for the test
    // and the former one is put back at the end.
    SetKvMainWindow(&main);
    const auto note = [&main] { return main.statusBar()->currentMessage(); };
    const auto paste = [this](const QString& text) {
        CopyTextToClipboard(text, kClipFormatText);
        return view->RunCommand(CommandId::EditPaste);
    };
    Show(NewBill(BILL_LOSSGAIN));
    GoToCell(0, Col::kWarehouse);
    UiTest::Type(view.get(), QStringLiteral("01"));
    GoToCell(0, Col::kItemCode);
    UiTest::Type(view.get(), QStringLiteral("1-1"));

    GoToCell(0, Col::kQuantity);
    // Typing is judged key by key: the 3 goes in and the x is refused by name.
    UiTest::Type(view.get(), QStringLiteral("3x"));
    EXPECT_EQ(Cell(0, Col::kQuantity), QStringLiteral("3"));
    EXPECT_EQ(note(), QStringLiteral("本栏不接受输入“x”"));

    GoToCell(0, Col::kPrice);
    {
        CRecordingSink sink;
        // The second character is the letter O, not a zero. A paste with a refused character is
        // dropped whole, so the cell stays empty, whereas the same start typed below leaves the 1.
        paste(QStringLiteral("1O.5"));
        EXPECT_EQ(Cell(0, Col::kPrice), QString());
        EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("粘贴的“1O.5”在“O”处不合本栏的输入格式，没有粘贴！")});
    }
    UiTest::Type(view.get(), QStringLiteral("1O"));
    EXPECT_EQ(Cell(0, Col::kPrice), QStringLiteral("1"));
    EXPECT_EQ(note(), QStringLiteral("本栏不接受输入“O”"));
    // A fitting paste goes in without a word.
    {
        CRecordingSink sink;
        // The paste joins the 1 already in the cell, and the two together make 1.5.
        paste(QStringLiteral(".5"));
        EXPECT_EQ(Cell(0, Col::kPrice), QStringLiteral("1.5"));
        EXPECT_EQ(sink.Texts(), QStringList());
    }

    // The summary holds 50 bytes: 25 of the 200 characters pasted.
    const QString summary(200, QChar(0x8D27)); // "货"
    GoToCell(0, Col::kSummary);
    {
        CRecordingSink sink;
        paste(summary);
        EXPECT_EQ(Cell(0, Col::kSummary), summary.left(25));
        EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("粘贴的文字有200个字，本栏放不下，只粘贴了前25个字！")});
    }
    // 25 characters of two bytes fill the 50, so there is no room even for a letter of one byte.
    UiTest::Type(view.get(), QStringLiteral("a"));
    EXPECT_EQ(Cell(0, Col::kSummary), summary.left(25));
    EXPECT_EQ(note(), QStringLiteral("本栏已满，不能再输入“a”"));
    GoToCell(0, Col::kAmount);

    CRecordingSink sink;
    ASSERT_TRUE(view->RunCommand(CommandId::FileSave));
    EXPECT_EQ(Info(view->Bill()).last(), QStringLiteral("存盘成功！"));
    // Quantity, amount and summary as stored: 3 x 1.5 = 4.5, with the summary cut to the 25
    // characters the cell shows.
    EXPECT_EQ(Rows(QStringLiteral("Select NU || '|' || MY || '|' || MRY From P3 Where YW = '5' And GNO <> ''")),
              QStringList{QStringLiteral("3.0|4.5|") + summary.left(25)});
    SetKvMainWindow(previous);
}

// Lines pasted into a bill: a number cell whose text the mask refuses stays
// empty, a long summary takes what fits, the other cells go in; one message
// after the paste names each of those cells, and the bill stores what the
// cells show.
TEST_F(GoodsBillViewTest, APastedBlockNamesTheCellsNotTakenAsPasted)
{
    Show(NewBill(BILL_LOSSGAIN));
    const int n = view->Bill()->Columns().ShownCount();
    // Builds one clipboard line with a place for each shown column, joined by tabs; columns not
    // named stay empty. Finding the place by id keeps the text right if the column order changes.
    const auto line = [&](std::initializer_list<std::pair<int, QString>> cells) {
        QStringList texts(n);
        for (const auto& [id, text] : cells)
            texts[view->Bill()->GetShownColumnIndex(id)] = text;
        return texts.join(u'\t') + u'\n';
    };
    // The message counts columns from 1, as it does rows, so the index is raised by one.
    const auto column = [&](int id) { return view->Bill()->GetShownColumnIndex(id) + 1; };
    const QString summary(200, QChar(0x8D27)); // "货"
    const QString w = QStringLiteral("01"), item = QStringLiteral("1-1");
    CopyTextToClipboard(
        line({{Col::kWarehouse, w}, {Col::kItemCode, item}, {Col::kQuantity, "3x"}, {Col::kPrice, "2"}})
            + line({{Col::kWarehouse, w}, {Col::kItemCode, item}, {Col::kQuantity, "2"}, {Col::kPrice, "1O.5"}})
            + line({{Col::kWarehouse, w},
                    {Col::kItemCode, item},
                    {Col::kQuantity, "1"},
                    {Col::kPrice, "4"},
                    {Col::kSummary, summary}}),
        kClipFormatText);
    // The block is laid out from the first shown column, so the paste has to start in the top left
    // cell for its tabs to meet the right columns.
    view->MoveToCell(0, 0, 0, FormArea::kText, 0, 0, true);
    CRecordingSink sink;
    UiTest::Key(view.get(), Qt::Key_V, Qt::ControlModifier);
    // One message covers the whole paste: first the count of cells, then a line per cell with the
    // same wording as a paste into a single cell.
    EXPECT_EQ(sink.Texts(),
              QStringList{QStringLiteral("粘贴内容中有3个单元格没有照原样粘贴：\n\n"
                                         "第1行第%1栏：粘贴的“3x”在“x”处不合本栏的输入格式，没有粘贴！\n"
                                         "第2行第%2栏：粘贴的“1O.5”在“O”处不合本栏的输入格式，没有粘贴！\n"
                                         "第3行第%3栏：粘贴的文字有200个字，本栏放不下，只粘贴了前25个字！")
                              .arg(column(Col::kQuantity))
                              .arg(column(Col::kPrice))
                              .arg(column(Col::kSummary))});
    const auto cells = [this](int row) {
        return QStringList{Cell(row, Col::kItemCode), Cell(row, Col::kQuantity), Cell(row, Col::kPrice),
                           Cell(row, Col::kAmount), Cell(row, Col::kSummary)};
    };
    // An amount appears where quantity and price both went in: the first row lacks the quantity,
    // the second the price, and the third gives 1 x 4 = 4.
    EXPECT_EQ(cells(0), (QStringList{"1-1", "", "2", "", ""}));
    EXPECT_EQ(cells(1), (QStringList{"1-1", "2", "", "", ""}));
    EXPECT_EQ(cells(2), (QStringList{"1-1", "1", "4", "4", summary.left(25)}));

    // The clerk types what was refused; the bill stores the cells as shown.
    GoToCell(0, Col::kQuantity);
    UiTest::Type(view.get(), QStringLiteral("3"));
    GoToCell(1, Col::kPrice);
    UiTest::Type(view.get(), QStringLiteral("1.5"));
    GoToCell(2, Col::kAmount);
    ASSERT_TRUE(view->RunCommand(CommandId::FileSave));
    EXPECT_EQ(Info(view->Bill()).last(), QStringLiteral("存盘成功！"));
    // Still the one message of the paste, so the save itself raised none.
    EXPECT_EQ(sink.Texts().size(), 1);
    EXPECT_EQ(
        Rows(QStringLiteral("Select NU || '|' || MY || '|' || MRY From P3 Where YW = '5' And GNO <> '' Order By Rn")),
        (QStringList{"3.0|6.0|", "2.0|3.0|", "1.0|4.0|" + summary.left(25)}));
}

// Another program took the number the bill was proposed under: the save
// stores it under the next free one, and the view shows that number as
// soon as the save ends.
TEST_F(GoodsBillViewTest, ASaveUnderAnotherNumberShowsItAtOnce)
{
    Show(NewBill(BILL_PURCHASE));
    SetNote(view->Bill(), QStringLiteral("供货方名称"), QStringLiteral("1"));
    SetRow(view->Bill(), 0,
           {{Col::kWarehouse, "01"}, {Col::kItemCode, "1-1"}, {Col::kQuantity, "2"}, {Col::kAmount, "10"}});
    const QString proposed = Note(view->Bill(), QStringLiteral("流水号"));
    ASSERT_EQ(proposed, QStringLiteral("000001"));
    // The rival bill has to come after the proposal; stored earlier, it would have made the new
    // bill start at 000002.
    PutBill(BILL_PURCHASE, "000001", "20260310", "102", "1", {Line("01", "1-1", 1, 1, 1)});

    // What the view paints after the save.
    CPaintWatch watch;
    // Paints still waiting from the opening are worked off before the filter goes on, so that the
    // watch sees those of the save.
    QApplication::processEvents();
    view->viewport()->installEventFilter(&watch);
    CRecordingSink sink;
    ASSERT_TRUE(view->RunCommand(CommandId::FileSave));
    // Updates asked for by the save are delivered as paint events here; without this the watch
    // could miss them.
    QApplication::processEvents();
    view->viewport()->removeEventFilter(&watch);
    EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("流水号000001已被其他单据占用，本单改用流水号000002存盘！")});
    EXPECT_EQ(Note(view->Bill(), QStringLiteral("流水号")), QStringLiteral("000002"));

    int row = 0, position = 0;
    bool tail = false;
    ASSERT_TRUE(view->Bill()->FindNoteField(QStringLiteral("流水号"), row, position, tail));
    const CGridGeometry& g = view->Geometry();
    const QRect field = g.CellRect(row, position, FormArea::kHead);
    // The geometry counts from the start of the form and the paint events from the visible edge,
    // so the horizontal scroll is taken off before the two are compared.
    EXPECT_TRUE(watch.painted.contains(field.center() - QPoint(view->horizontalScrollBar()->value(), 0)))
        << "the number field was not painted again";
    // The watch shows that the field was painted but not with what, so the page is drawn again and
    // its text read.
    CRecordingPaintDevice device(3000, 3000, 96);
    {
        QPainter p(&device);
        view->DrawPage(&p, view->ScreenSurface());
    }
    EXPECT_EQ(device.PageAt(0).TextsIn(field).join(QString()), QStringLiteral("000002"));
}
