/*
 * Drives the goods bill editor as the entry grid does and checks the cells, note fields, marks and
 * beeps that result. Each test opens a bill document with NewBill, puts an editor on it, then
 * either types (text stored, change reported) or sets cells directly, which reports no change.
 * Options and sale prices go into the database before the bill is opened; only the billing price
 * kind is switched while a bill is open. Beeps add up through a test, so an expected count depends
 * on the steps before it.
 */
#include "bills_fixture.h"

#include "core/param/sys_cs_tab.h"
#include "fake_inventory_ui.h"
#include "inventory/bills/goods_bill_editor.h"
#include "inventory/catalogue/bill_price_kind.h"
#include "inventory/catalogue/price_limit.h"

namespace {

using Col = CKvonDocDj::Column;

// A bill being typed, with the question beeps counted.
class GoodsBillEditorTest : public BillsTest
{
protected:
    void SetUp() override
    {
        BillsTest::SetUp();
        m_ui.beep = [this] { ++beeps; };
    }
    // Deleting first leaves one row for the item under CS = 1, whether or not the base data had
    // one already.
    void SetOption(int item, const char* value)
    {
        Exec(QStringLiteral("Delete From SysCsTab Where CS = 1 And CSN = ?"), {item});
        Exec(QStringLiteral("Insert Into SysCsTab (CS, CSN, CSNA, CSVAL) Values (1, ?, '', ?)"),
             {item, QString::fromLatin1(value)});
    }
    // Types a body cell as the grid does: the text lands, then the change.
    static void Type(CGoodsBillEditor& e, int row, int id, const char* text)
    {
        // The raw text must be in the cell before the change is reported, because handling the
        // change may rewrite it: "2" typed as a warehouse ends up as "02".
        e.SetCell(row, id, QString::fromUtf8(text));
        e.OnBodyCellChanged(row, id, QString::fromUtf8(text));
    }
    static bool Marked(CKvonDocDj* doc, const QString& field)
    {
        int row = 0, position = 0;
        bool tail = false;
        doc->FindNoteField(field, row, position, tail);
        const QString mark = doc->NoteRows(tail).Marks(row);
        // Marks gives one character per position, with '0' for no mark. A string too short to
        // reach the position counts as unmarked as well.
        return position < mark.size() && mark[position] != u'0';
    }
    static void TypeNote(CGoodsBillEditor& e, CKvonDocDj* doc, const QString& field, const char* text)
    {
        int row = 0, position = 0;
        bool tail = false;
        // A fatal assertion leaves only this helper, not the calling test, which goes on with its
        // own checks.
        ASSERT_TRUE(doc->FindNoteField(field, row, position, tail));
        doc->SetNoteText(tail, row, position, QString::fromUtf8(text));
        e.OnNoteChanged(row, position, tail, QString::fromUtf8(text));
    }

    // Starts at zero for each test, as GoogleTest builds a new fixture object every time, and is
    // not reset within one.
    int beeps = 0;
    CFakeInventoryUi m_ui;
};

} // namespace

TEST_F(GoodsBillEditorTest, EditableCellsFollowTheKindAndMovesTakePricesInBothCostingModes)
{
    struct Case
    {
        int kind;
        const char* costPerWarehouse;
        int id;
        bool editable;
    };
    // Moves appear with option 9 both at "0" and at "1", and their price is editable under both.
    // An issue accepts a quantity but neither price nor amount.
    const Case cases[] = {
        {BILL_PURCHASE, "0", Col::kQuantity, true}, {BILL_PURCHASE, "0", Col::kPrice, true},
        {BILL_PURCHASE, "0", Col::kItemName, false}, {BILL_SALE, "0", Col::kFirstPriceKind, false},
        {BILL_SALE, "0", Col::kFirstItemNote, false}, {BILL_ISSUE, "0", Col::kQuantity, true},
        {BILL_ISSUE, "0", Col::kPrice, false},       {BILL_ISSUE, "0", Col::kAmount, false},
        {BILL_MOVE, "0", Col::kPrice, true},          {BILL_MOVE, "0", Col::kAmount, true},
        {BILL_MOVE, "1", Col::kPrice, true},         {BILL_MOVE, "1", Col::kTargetWarehouse, true},
        {BILL_LOSSGAIN, "1", Col::kPrice, true},
    };
    for (const Case& c : cases) {
        // The option is in place before NewBill, so the document is opened under the mode its case
        // names.
        SetOption(9, c.costPerWarehouse);
        CKvonDocDj* doc = NewBill(c.kind);
        ASSERT_NE(doc, nullptr) << c.kind;
        EXPECT_EQ(CGoodsBillEditor(*doc).IsBodyCellEditable(c.id), c.editable)
            << "kind " << c.kind << " option " << c.costPerWarehouse << " column " << c.id;
        // Every case opens its own document, so this one is closed before the next is made.
        doc->OnCloseDocument();
    }
}

TEST_F(GoodsBillEditorTest, WarehouseCodesArePaddedCheckedAndNeverEqualOnAMove)
{
    CKvonDocDj* doc = NewBill(BILL_PURCHASE);
    CGoodsBillEditor e(*doc);
    Type(e, 0, Col::kWarehouse, "2");
    EXPECT_EQ(e.Cell(0, Col::kWarehouse), QStringLiteral("02"));
    EXPECT_FALSE(e.IsCellMarked(0, Col::kWarehouse));
    // An unknown warehouse keeps the text exactly as typed, without padding, so the user can see
    // and correct it; the mark and one beep report it.
    Type(e, 0, Col::kWarehouse, "7");
    EXPECT_EQ(e.Cell(0, Col::kWarehouse), QStringLiteral("7"));
    EXPECT_TRUE(e.IsCellMarked(0, Col::kWarehouse));
    EXPECT_EQ(beeps, 1);
    // Zero counts as no warehouse: the cell is emptied and the mark left by "7" goes away.
    Type(e, 0, Col::kWarehouse, "0");
    EXPECT_EQ(e.Cell(0, Col::kWarehouse), QString());
    EXPECT_FALSE(e.IsCellMarked(0, Col::kWarehouse));
    doc->OnCloseDocument();

    CKvonDocDj* move = NewBill(BILL_MOVE);
    CGoodsBillEditor m(*move);
    Type(m, 0, Col::kWarehouse, "1");
    // The source was typed as "1" and the target as "01", yet they are the same warehouse. The
    // target is emptied, and the beep raises the total from 1 to 2.
    Type(m, 0, Col::kTargetWarehouse, "01");
    EXPECT_EQ(m.Cell(0, Col::kTargetWarehouse), QString());
    EXPECT_EQ(beeps, 2);
    Type(m, 0, Col::kTargetWarehouse, "2");
    EXPECT_EQ(m.Cell(0, Col::kTargetWarehouse), QStringLiteral("02"));
}

TEST_F(GoodsBillEditorTest, ItemCodesFillNameNotesAndPricesAndMarkWhatIsNoGoods)
{
    Exec(QStringLiteral("Update SysCsTab Set CSVAL = '1' Where CS = 5 And CSN = 12"));
    CPriceLimit prices;
    // The values stand in price kind order, so the first kind shows 12.5, formatted as "12.50".
    // UpdateInUse follows InsertSetting, since it works on the settings stored for the item.
    prices.m_dValues = {12.5, 11};
    CPriceLimit::InsertSetting(kSalePrices, QStringLiteral("1-1"), QStringLiteral("20260101"), prices, db);
    CPriceLimit::UpdateInUse(kSalePrices, QStringLiteral("1-1"), db);
    CKvonDocDj* doc = NewBill(BILL_SALE);
    CGoodsBillEditor e(*doc);
    Type(e, 0, Col::kItemCode, "1-1");
    EXPECT_FALSE(e.IsCellMarked(0, Col::kItemCode));
    EXPECT_EQ(e.Cell(0, Col::kItemName), QStringLiteral("螺钉"));
    // The column is checked only where the bill layout shows it.
    if (e.IsShown(Col::kFirstPriceKind)) {
        EXPECT_EQ(e.Cell(0, Col::kFirstPriceKind), QStringLiteral("12.50"));
    }
    EXPECT_EQ(beeps, 0);
    // A class is marked but still named.
    Type(e, 0, Col::kItemCode, "1");
    EXPECT_TRUE(e.IsCellMarked(0, Col::kItemCode));
    EXPECT_EQ(e.Cell(0, Col::kItemName), QStringLiteral("五金"));
    // An unknown code stays in the cell, but the name left by the class before it must go. The
    // class and this code together account for two beeps.
    Type(e, 0, Col::kItemCode, "9");
    EXPECT_TRUE(e.IsCellMarked(0, Col::kItemCode));
    EXPECT_EQ(e.Cell(0, Col::kItemName), QString());
    EXPECT_EQ(e.Cell(0, Col::kItemCode), QStringLiteral("9"));
    EXPECT_EQ(beeps, 2);
    // An emptied code is no error: the mark is removed and the beep count stays at 2.
    Type(e, 0, Col::kItemCode, "");
    EXPECT_FALSE(e.IsCellMarked(0, Col::kItemCode));
    EXPECT_EQ(beeps, 2);
}

TEST_F(GoodsBillEditorTest, PartyFieldMarksGroupsUnknownAndEmptyCodes)
{
    CKvonDocDj* doc = NewBill(BILL_PURCHASE);
    CGoodsBillEditor e(*doc);
    const QString field = QStringLiteral("供货方名称");
    struct Case
    {
        const char* code;
        const char* name;
        bool marked;
        int beeps;
    };
    // The cases run in order on one bill and the beeps are running totals. Group "2" is marked but
    // named and silent, "9" is marked, nameless and beeps, and "2-1" clears the mark again. An
    // empty party is marked without a beep, unlike an empty item code, which is not marked at all.
    const Case cases[] = {{"1", "甲厂", false, 0}, {"2", "乙组", true, 0}, {"9", "", true, 1},
                          {"2-1", "乙厂", false, 1}, {"", "", true, 1}};
    for (const Case& c : cases) {
        TypeNote(e, doc, field, c.code);
        EXPECT_EQ(doc->ShownPartyName(), QString::fromUtf8(c.name)) << c.code;
        EXPECT_EQ(Marked(doc, field), c.marked) << c.code;
        EXPECT_EQ(beeps, c.beeps) << c.code;
    }
    // A mark colours that field only.
    TypeNote(e, doc, field, "9");
    EXPECT_FALSE(Marked(doc, QStringLiteral("流水号")));
    // The serial number is padded.
    TypeNote(e, doc, QStringLiteral("流水号"), "12");
    EXPECT_EQ(Note(doc, QStringLiteral("流水号")), QStringLiteral("000012"));
}

TEST_F(GoodsBillEditorTest, LinesAreRecalculatedWithTheItemsTaxRate)
{
    SetOption(4, "1"); // tax per purchase bill
    SetOption(2, "1"); // cost includes tax
    CKvonDocDj* doc = NewBill(BILL_PURCHASE);
    CGoodsBillEditor e(*doc);
    // The item comes first, so its rate is known when quantity and price arrive. The amount is 10
    // * 11.3 = 113, and since it includes the tax, the tax is 113 * 13 / 113 = 13; added on top it
    // would have been 14.69.
    Type(e, 0, Col::kItemCode, "1-2"); // tax rate 13
    Type(e, 0, Col::kQuantity, "10");
    Type(e, 0, Col::kPrice, "11.3");
    EXPECT_EQ(e.Cell(0, Col::kAmount), QStringLiteral("113"));
    EXPECT_EQ(e.Cell(0, Col::kTax), QStringLiteral("13"));
}

TEST_F(GoodsBillEditorTest, SerialNumbersFirstFreeOrLargestPlusOne)
{
    for (const char* n : {"000001", "000002", "000004"})
        PutBill(BILL_PURCHASE, n, "20260310", "101", "1", {Line("01", "1-1", 1, 1, 1)});
    CKvonDocDj* doc = NewBill(BILL_PURCHASE);
    CGoodsBillEditor e(*doc);
    // The number in the field is not a stored one. It is overwritten and does not count towards
    // the largest: stored 1, 2 and 4 give 3 as the first free and 5 as the next.
    SetNote(doc, QStringLiteral("流水号"), QStringLiteral("000009"));
    EXPECT_EQ(e.FillSerialNumber(0), QString());
    EXPECT_EQ(Note(doc, QStringLiteral("流水号")), QStringLiteral("000003"));
    EXPECT_EQ(e.FillSerialNumber(1), QString());
    EXPECT_EQ(Note(doc, QStringLiteral("流水号")), QStringLiteral("000005"));

    // A date in error blocks both; the number stays.
    SetNote(doc, QStringLiteral("开单月"), QStringLiteral("13"));
    // The returned text is the error message, and it is empty when there is nothing to tell.
    EXPECT_FALSE(e.FillSerialNumber(0).isEmpty());
    EXPECT_EQ(Note(doc, QStringLiteral("流水号")), QStringLiteral("000005"));
    // So does a read-only bill, without a word.
    SetNote(doc, QStringLiteral("开单月"), QStringLiteral("03"));
    doc->SetReadOnly(true);
    // A value other than 000005 is put in, so that a number filled in by mistake would show.
    SetNote(doc, QStringLiteral("流水号"), QStringLiteral("000009"));
    EXPECT_EQ(e.FillSerialNumber(1), QString());
    EXPECT_EQ(Note(doc, QStringLiteral("流水号")), QStringLiteral("000009"));
}

TEST_F(GoodsBillEditorTest, StockQuantityCountsTheItemAndItsSubtreePerWarehouse)
{
    // Code "11" begins with the same character as "1" but is not below it, so its 7 must stay out.
    // The sale line carries direction -1 and takes 2 away.
    PutBill(BILL_PURCHASE, "000001", "20260310", "101", "1",
            {Line("01", "1", 1, 3, 3), Line("01", "1-1", 1, 10, 10), Line("02", "1-2", 1, 5, 5),
             Line("01", "11", 1, 7, 7)});
    PutBill(BILL_SALE, "000001", "20260311", "101", "1", {Line("01", "1-1", -1, 2, 2)});
    CKvonDocDj* doc = NewBill(BILL_PURCHASE);
    CGoodsBillEditor e(*doc);
    // With no warehouse given all are summed: 3 + 10 + 5 - 2 = 16. Warehouse 01 alone holds 3 + 10
    // - 2 = 11.
    EXPECT_EQ(e.StockLine(QStringLiteral("1"), QString()), QStringLiteral("库存数量：16"));
    EXPECT_EQ(e.StockLine(QStringLiteral("1"), QStringLiteral("01")), QStringLiteral("01库库存数量：11"));
    // An item with no stock in the warehouse still gets a line, with 0.
    EXPECT_EQ(e.StockLine(QStringLiteral("1-2"), QStringLiteral("01")), QStringLiteral("01库库存数量：0"));
    // A row without an item code gives no message.
    EXPECT_EQ(e.StockQuantityMessage(0), QString());
    e.SetCell(0, Col::kItemCode, QStringLiteral("1"));
    e.SetCell(0, Col::kWarehouse, QStringLiteral("01"));
    EXPECT_EQ(e.StockQuantityMessage(0), QStringLiteral("1\n\t01库库存数量：11\t\t"));
    doc->OnCloseDocument();

    // A move shows the source and the target warehouse.
    CKvonDocDj* move = NewBill(BILL_MOVE);
    CGoodsBillEditor m(*move);
    m.SetCell(0, Col::kItemCode, QStringLiteral("1"));
    m.SetCell(0, Col::kWarehouse, QStringLiteral("01"));
    m.SetCell(0, Col::kTargetWarehouse, QStringLiteral("02"));
    // The 5 in warehouse 02 comes from item "1-2", which is counted below "1".
    EXPECT_EQ(m.StockQuantityMessage(0), QStringLiteral("1\n\t01库库存数量：11\t\t\n\t02库库存数量：5"));
}

TEST_F(GoodsBillEditorTest, PriceHintProposesTheBillingPriceKind)
{
    Exec(QStringLiteral("Update SysCsTab Set CSVAL = '2' Where CS = 5 And CSN = 12"));
    CPriceLimit prices;
    prices.m_dValues = {12.5, 11};
    CPriceLimit::InsertSetting(kSalePrices, QStringLiteral("1-1"), QStringLiteral("20260101"), prices, db);
    CPriceLimit::UpdateInUse(kSalePrices, QStringLiteral("1-1"), db);
    CKvonDocDj* doc = NewBill(BILL_SALE);
    CGoodsBillEditor e(*doc);
    QStringList lines;
    e.SetCell(0, Col::kItemCode, QStringLiteral("1-1"));
    // No billing price kind: no hint.
    BillPriceKind::Store(-1, db);
    EXPECT_FALSE(e.PriceInfo(0, lines));
    // The kind is a zero-based index into the stored values, so 1 proposes 11 and the cell gets
    // "11.00". It is read anew at each call, as the bill stays open while it changes.
    BillPriceKind::Store(1, db);
    ASSERT_TRUE(e.PriceInfo(0, lines));
    EXPECT_EQ(e.Cell(0, Col::kPrice), QStringLiteral("11.00"));
    // The size is asserted as fatal because the checks below index into the list. Its last two
    // lines are the price kinds, with the filled circle on the one proposed.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines[1], QStringLiteral("名称：螺钉"));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("○")));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("●")));
    // A price typed already stays.
    e.SetCell(0, Col::kPrice, QStringLiteral("10"));
    e.PriceInfo(0, lines);
    EXPECT_EQ(e.Cell(0, Col::kPrice), QStringLiteral("10"));
}
