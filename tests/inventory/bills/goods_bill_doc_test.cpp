/*
 * Opens bill documents of several kinds against a small test ledger and checks what they show and
 * when they may be edited or saved. A case stores settings and bills in the database, opens a
 * document through the form template, then compares columns, notes, rows or flags, mostly as
 * joined text. Settings that shape the columns must be in place before the document is opened. The
 * resulting layout is stored in KvFormList and used again, so the column tests empty that table
 * between cases.
 */
#include "bills_fixture.h"

#include "core/app/message_sink.h"
#include "fake_inventory_ui.h"
#include "forms/designer/heading_cells.h"

#include <algorithm>

namespace {

class GoodsBillDocTest : public BillsTest
{
protected:
    // The shown columns are walked in screen order and each is mapped back to its place in the
    // template, so the text proves order as well as visibility.
    static QString ShownColumns(const CKvonDocDj* doc)
    {
        QStringList names;
        for (int s = 0; s < doc->Columns().ShownCount(); ++s)
            names << doc->FormTemplate().m_aColumns[doc->Columns().TemplatePosition(s)].Name();
        return names.join(u',');
    }
    // Lists one group of notes, tail 0 for the heading and 1 for the foot, each as
    // name@row:position in template order. Comparing the joined text also catches a note too many
    // or out of order.
    static QString NoteNames(const CKvonDocDj* doc, int tail)
    {
        QStringList names;
        for (const CFormHeadNote& n : doc->FormTemplate().m_aHeadNotes)
            if (n.bIsTail == tail)
                names << QStringLiteral("%1@%2:%3").arg(n.sNote).arg(n.nRow).arg(n.nColPecent);
        return names.join(u' ');
    }
    // An Update of a missing row changes nothing, so this works only for settings the test ledger
    // already has.
    void SetOption(int item, const char* value)
    {
        Exec(QStringLiteral("Update SysCsTab Set CSVAL = ? Where CS = 1 And CSN = ?"), {QString::fromLatin1(value), item});
    }
};

TEST_F(GoodsBillDocTest, EachKindGetsItsColumnsAndShowRules)
{
    struct Case
    {
        int kind;
        const char* options; // "采用顺价销售吗" and "逐单计算进项税吗"
        const char* shown;
    };
    const Case cases[] = {
        {BILL_PURCHASE, "11", "仓库,存货代码,存货名称,数量,单价,金额,税款"},
        {BILL_PURCHASE, "10", "仓库,存货代码,存货名称,数量,单价,金额"},
        {BILL_SALE, "11", "仓库,存货代码,存货名称,数量,单价,金额,税款"},
        {BILL_SALE, "01", "仓库,存货代码,存货名称,数量,单价,扣率,净价,税款"},
        {BILL_TRANSFER, "11", "仓库,存货代码,存货名称,数量,单价,金额"},
        {BILL_MOVE, "11", "源库,目标库,存货代码,存货名称,数量,单价,金额"},
        {BILL_LOSSGAIN, "11", "仓库,存货代码,存货名称,摘  要,数量,单价,金额"},
    };
    for (const Case& c : cases) {
        // Without this the second case of a kind would open from the layout stored by the first,
        // whatever its options say.
        Exec(QStringLiteral("Delete From KvFormList"));
        // The first character of options goes to setting 1 and the second to setting 4. For a
        // purchase, 10 instead of 11 drops 税款; for a sale, 01 instead of 11 replaces 金额 by 扣率 and
        // 净价.
        SetOption(1, c.options[0] == '1' ? "1" : "0");
        SetOption(4, c.options[1] == '1' ? "1" : "0");
        CKvonDocDj* doc = NewBill(c.kind);
        ASSERT_NE(doc, nullptr) << c.kind;
        EXPECT_EQ(ShownColumns(doc), QString::fromUtf8(c.shown)) << c.kind << c.options;
        doc->OnCloseDocument();
    }
    // The sale's amount before discount is there, hidden until the user shows it.
    Exec(QStringLiteral("Delete From KvFormList"));
    SetOption(1, "0");
    CKvonDocDj* sale = NewBill(BILL_SALE);
    // FindColumn gives a position in the template, hidden columns included, so the column is found
    // although it is not among the shown ones.
    const int gross = sale->FindColumn(CKvonDocDj::kGross);
    ASSERT_GE(gross, 0);
    EXPECT_EQ(sale->FormTemplate().m_aColumns[gross].Name(), QStringLiteral("金额"));
    EXPECT_FALSE(sale->FormTemplate().m_aColumns[gross].IsShown());
    EXPECT_EQ(sale->FormTemplate().sFna, QStringLiteral("销货清单"));
    EXPECT_EQ(sale->FormTemplate().nTopNum, 1);

    // With a single warehouse the warehouse column is hidden.
    Exec(QStringLiteral("Delete From GDLIB Where KNO = '02'"));
    // Setting 4 is still 1 from the last case of the loop, which is why 税款 is expected here.
    CKvonDocDj* purchase = NewBill(BILL_PURCHASE);
    EXPECT_EQ(ShownColumns(purchase), QStringLiteral("存货代码,存货名称,数量,单价,金额,税款"));
}

// The layout stored when a bill first opened keeps its heading; the
// warehouse column shown or hidden later, as warehouses come and go, takes
// its heading along so every heading stands over its own column.
TEST_F(GoodsBillDocTest, TheHeadingFollowsTheWarehouseColumnAsWarehousesComeAndGo)
{
    const auto heading = [](const CKvonDocDj* doc) {
        // A copy is sorted by first column, so the headings can be compared with the column names
        // whatever order the template keeps them in.
        QList<CFormTopWord> words = doc->FormTemplate().m_aTopWords;
        std::sort(words.begin(), words.end(),
                  [](const CFormTopWord& a, const CFormTopWord& b) { return a.nCol1 < b.nCol1; });
        QStringList names;
        for (const CFormTopWord& w : words)
            names << w.sWords;
        return names.join(u',');
    };
    const struct
    {
        bool twoFirst; // two warehouses when the bill first opens, else one
        const char* first;
        const char* then;
    } cases[] = {
        {false, "存货代码,存货名称,数量,单价,金额,税款", "仓库,存货代码,存货名称,数量,单价,金额,税款"},
        {true, "仓库,存货代码,存货名称,数量,单价,金额,税款", "存货代码,存货名称,数量,单价,金额,税款"},
    };
    for (const auto& c : cases) {
        Exec(QStringLiteral("Delete From KvFormList"));
        const auto setTwo = [this](bool two) {
            // Warehouse 02 is removed in both cases, so adding it does not meet an existing row.
            Exec(QStringLiteral("Delete From GDLIB Where KNO = '02'"));
            if (two)
                TestBook(db).Warehouse(QStringLiteral("02"), QStringLiteral("二库"));
        };
        setTwo(c.twoFirst);
        CKvonDocDj* first = NewBill(BILL_SALE);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(heading(first), QString::fromUtf8(c.first)) << c.twoFirst;
        first->OnCloseDocument();

        // KvFormList is left alone here: the second bill has to start from the layout the first
        // one stored under the other number of warehouses.
        setTwo(!c.twoFirst);
        CKvonDocDj* then = NewBill(BILL_SALE);
        ASSERT_NE(then, nullptr);
        EXPECT_EQ(ShownColumns(then), QString::fromUtf8(c.then)) << c.twoFirst;
        EXPECT_EQ(heading(then), QString::fromUtf8(c.then)) << c.twoFirst;
        EXPECT_EQ(CHeadingCells::CheckCoverage(then->FormTemplate()), QString()) << c.twoFirst;
        then->OnCloseDocument();
    }
}

TEST_F(GoodsBillDocTest, NoteFieldsPlacePartyDateNumberAndHeaderNotes)
{
    // Lists 40 and 44 get two header notes each, named 备注0 and 备注1, which the purchase and the
    // move then show.
    Exec(QStringLiteral("Update SysCsTab Set CSVAL = '2' Where CS = 5 And CSN In (40, 44)"));
    for (int kind : {40, 44})
        for (int i = 0; i < 2; ++i)
            Exec(QStringLiteral("Insert Into SysCsTab (CS, CSN, CSNA, CSVAL) Values (?, ?, '', ?)"),
                 {kind, i, QStringLiteral("备注%1").arg(i)});
    CKvonDocDj* purchase = NewBill(BILL_PURCHASE);
    EXPECT_EQ(NoteNames(purchase, 0),
              QStringLiteral("供货方前导@0:0 供货方名称@0:2209 开单年@0:440 开单年后缀@0:46 开单月@0:249 开单月后缀@0:52 "
                             "开单日@0:255 开单日后缀@0:58 流水号前导@0:82 流水号@0:692 备注0前导@1:50 备注0@1:2062 "
                             "备注1前导@2:0 备注1@2:2012"));
    EXPECT_EQ(NoteNames(purchase, 1), QStringLiteral("主体名@0:0 主管前导@0:40 主管名@0:47 仓管员前导@0:60 仓管员@0:67 "
                                                     "开单员前导@0:80 开单员@0:87"));
    CKvonDocDj* move = NewBill(BILL_MOVE);
    ASSERT_NE(move, nullptr);
    // A move has no party field, so its heading starts with the date and its two notes share row
    // 1, at 0 and 50. In the purchase 备注0 stands at 50 in row 1 and 备注1 goes to row 2.
    EXPECT_TRUE(NoteNames(move, 0).startsWith(QStringLiteral("开单年@0:440")));
    EXPECT_TRUE(NoteNames(move, 0).endsWith(QStringLiteral("备注0前导@1:0 备注0@1:2012 备注1前导@1:50 备注1@1:2062")));
    CKvonDocDj* sale = NewBill(BILL_SALE);
    EXPECT_TRUE(NoteNames(sale, 0).startsWith(QStringLiteral("收货方前导@0:0 收货方名称@0:2209")));
}

TEST_F(GoodsBillDocTest, NewBillFillsItsFieldsAndQueryStrings)
{
    PutBill(BILL_PURCHASE, "000001", "20260301", "101", "", {Line("01", "1-1", 1, 1, 1)});
    CKvonDocDj* doc = NewBill(BILL_PURCHASE);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->BillHeader().m_sPt, QStringLiteral("20260315"));
    EXPECT_EQ(Note(doc, QStringLiteral("流水号")), QStringLiteral("000002"));
    EXPECT_EQ(Note(doc, QStringLiteral("开单年")), QStringLiteral("2026"));
    EXPECT_EQ(Note(doc, QStringLiteral("开单月")), QStringLiteral("03"));
    EXPECT_EQ(Note(doc, QStringLiteral("开单日")), QStringLiteral("15"));
    EXPECT_EQ(doc->BillerText(), QStringLiteral("管理员(101)"));
    // The working header and the stored one start out equal, so filling in the defaults does not
    // count as a change.
    EXPECT_TRUE(doc->StoredHeader().IsEqual(doc->BillHeader()));
    EXPECT_EQ(doc->GetRowCount(), 1);
    EXPECT_EQ(m_template->m_aQueryStrings,
              (QStringList{QString(), QStringLiteral("03"), QString(), QString(), QString(), QStringLiteral("0"),
                           QStringLiteral("0")}));
    doc->OnCloseDocument();

    // Today before the first business month: the month filter starts at 1.
    Exec(QStringLiteral("Update SysCsTab Set CSVAL = '20260115' Where CS = 4 And CSN = 1"));
    SetKvToday([] { return QDate(2026, 1, 10); });
    // The template keeps the strings from one opening to the next. They are emptied so that the 01
    // can only come from this opening, with no 03 left from the one above.
    m_template->m_aQueryStrings.clear();
    ASSERT_NE(NewBill(BILL_PURCHASE), nullptr);
    EXPECT_EQ(m_template->m_aQueryStrings.value(1), QStringLiteral("01"));
}

TEST_F(GoodsBillDocTest, NoteFieldsSpliceTheDateAndPadTheNumber)
{
    CKvonDocDj* doc = NewBill(BILL_PURCHASE);
    struct Case
    {
        const char* field;
        const char* text;
        const char* date;
        const char* number;
    };
    // The cases build on one another, as the header is not reset. From 20260315, year 26 gives
    // 00260315, month 7 gives 00260715 and an empty day gives 00260700: each part is padded with
    // zeros to its width. Number 12 becomes 000012, while 0 clears the number.
    const Case cases[] = {
        {"开单年", "26", "00260315", "000001"},
        {"开单月", "7", "00260715", "000001"},
        {"开单日", "", "00260700", "000001"},
        {"流水号", "12", "00260700", "000012"},
        {"流水号", "0", "00260700", ""},
        {"供货方名称", "2-1", "00260700", ""},
    };
    for (const Case& c : cases) {
        SetNote(doc, QString::fromUtf8(c.field), QString::fromUtf8(c.text));
        doc->ExchangeNoteFields(CKvonDocDj::kToDocument);
        EXPECT_EQ(doc->BillHeader().m_sPt, QString::fromLatin1(c.date)) << c.field;
        EXPECT_EQ(doc->BillHeader().m_sGNo, QString::fromLatin1(c.number)) << c.field;
    }
    EXPECT_EQ(doc->BillHeader().m_sFNo, QStringLiteral("2-1"));
    // A date that is not eight characters long is started afresh.
    doc->EditBillHeader().m_sPt = QStringLiteral("2026");
    SetNote(doc, QStringLiteral("开单月"), QStringLiteral("12"));
    doc->ExchangeNoteFields(CKvonDocDj::kToDocument);
    // The year note still says 26 and the day note is empty, so they give 0026 and 00 around month
    // 12.
    EXPECT_EQ(doc->BillHeader().m_sPt, QStringLiteral("00261200"));
}

TEST_F(GoodsBillDocTest, ReadOnlyRuleAsATable)
{
    struct Case
    {
        const char* what;
        int kind;
        const char* date;
        const char* op0;
        const char* column; // a header column set on the stored bill
        int costed;         // last costed month, 0 for none
        bool oneWarehouse;
        bool readOnly;
    };
    // The first row shows the limit: with months up to 3 costed, a bill of April can be edited,
    // while the costed month row has one of March that cannot. The rows between it and the last
    // bring the reasons to refuse, and the last shows that a move passes with two warehouses.
    const Case cases[] = {
        {"own bill, later month", BILL_PURCHASE, "20260415", "101", "", 3, false, false},
        {"sale cost view", BILL_SALE_COST, "20260415", "101", "", 0, false, true},
        {"transfer cost view", BILL_TRANSFER_COST, "20260415", "101", "", 0, false, true},
        {"whole year costed", BILL_PURCHASE, "20260415", "101", "", 12, false, true},
        {"costed month", BILL_PURCHASE, "20260315", "101", "", 3, false, true},
        {"date before the year", BILL_PURCHASE, "20251231", "101", "", 0, false, true},
        {"another operator", BILL_PURCHASE, "20260415", "102", "", 0, false, true},
        {"confirmed by the keeper", BILL_PURCHASE, "20260415", "101", "OP1", 0, false, true},
        {"accounting step", BILL_PURCHASE, "20260415", "101", "OP2", 0, false, true},
        {"voucher", BILL_PURCHASE, "20260415", "101", "TT", 0, false, true},
        {"sale voucher", BILL_SALE, "20260415", "101", "STT", 0, false, true},
        {"move with one warehouse", BILL_MOVE, "20260415", "101", "", 0, true, true},
        {"move with two", BILL_MOVE, "20260415", "101", "", 0, false, false},
    };
    for (const Case& c : cases) {
        Exec(QStringLiteral("Delete From GDDIR"));
        Exec(QStringLiteral("Delete From P3"));
        Exec(QStringLiteral("Delete From SysCsTab Where CS = 6"));
        if (c.costed)
            CostMonth(c.costed);
        // A cost view reads the bills of the kind it belongs to, so the bill is stored under kind
        // % 6 and then opened under the kind itself.
        PutBill(c.kind % 6, "000001", c.date, c.op0, "", {Line("01", "1-1", 1, 1, 1), Line("02", "1-1", 1, 1, 1)});
        if (*c.column)
            Exec(QStringLiteral("Update GDDIR Set %1 = '1'").arg(QLatin1String(c.column)));
        // Puts warehouse 02 back when an earlier case removed it, without adding it twice when it
        // is there.
        Exec(c.oneWarehouse ? QStringLiteral("Delete From GDLIB Where KNO = '02'")
                            : QStringLiteral("Insert Into GDLIB (KNO, NA) Select '02', '二库' Where Not Exists "
                                             "(Select * From GDLIB Where KNO = '02')"));
        CKvonDocDj* doc = OpenBill(c.kind, QStringLiteral("000001"));
        ASSERT_NE(doc, nullptr) << c.what;
        EXPECT_EQ(doc->UpdateReadOnly(), c.readOnly) << c.what;
        EXPECT_EQ(doc->IsCommandEnabled(CommandId::FileSave), !c.readOnly) << c.what;
        doc->OnCloseDocument();
    }

    // A new bill is read-only only when the whole year is costed.
    CKvonDocDj* fresh = NewBill(BILL_PURCHASE);
    EXPECT_FALSE(fresh->UpdateReadOnly());
    CostMonth(12);
    EXPECT_TRUE(fresh->UpdateReadOnly());
    Exec(QStringLiteral("Delete From SysCsTab Where CS = 6"));
    // The rule reads the stored bill again each time; one deleted meanwhile
    // is saved anew.
    PutBill(BILL_PURCHASE, "000002", "20260415", "101", "", {Line("01", "1-1", 1, 1, 1)});
    CKvonDocDj* opened = OpenBill(BILL_PURCHASE, QStringLiteral("000002"));
    ASSERT_NE(opened, nullptr);
    Exec(QStringLiteral("Update GDDIR Set OP0 = '102'"));
    EXPECT_TRUE(opened->UpdateReadOnly());
    Exec(QStringLiteral("Delete From GDDIR"));
    EXPECT_FALSE(opened->UpdateReadOnly());
}

TEST_F(GoodsBillDocTest, OpeningAsksTheDirectoryUnlessANumberIsGiven)
{
    PutBill(BILL_PURCHASE, "000004", "20260315", "101", "1", {Line("01", "1-1", 1, 1, 1)});
    // A move needs two warehouses: with one it is neither created nor opened.
    Exec(QStringLiteral("Delete From GDLIB Where KNO = '02'"));
    EXPECT_EQ(NewBill(BILL_MOVE), nullptr);
    // Opening a bill with no warehouse at all creates 01 as a default. That is still one
    // warehouse, so the move is refused as before.
    Exec(QStringLiteral("Delete From GDLIB"));
    EXPECT_EQ(NewBill(BILL_MOVE), nullptr);
    EXPECT_EQ(Rows(QStringLiteral("Select KNO, NA From GDLIB")), QStringList{QStringLiteral("01|仓库一")});

    EXPECT_EQ(m_template->OpenForm(Entry(BILL_PURCHASE), 1, false, false), nullptr); // no directory
    QStringList seen;
    // The fake takes effect by being constructed; until then there was nobody to ask, and the
    // opening above returned null.
    CFakeInventoryUi ui;
    ui.chooseBill = [&](CKvonDocDj& doc, QStringList& strings, CGoodsBillHeader& chosen) {
        // The strings are recorded before the choice is written into them. What the callback puts
        // into slot 0 comes back to the template, and its return value tells whether the chosen
        // bill was loaded.
        seen = strings;
        strings[0] = QStringLiteral("000004");
        return chosen.Load(doc.StoredType(), strings[0], doc.Database());
    };
    auto* doc = static_cast<CKvonDocDj*>(m_template->OpenForm(Entry(BILL_PURCHASE), 1, false, false));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(seen.size(), CKvonDocDj::kQueryStrings);
    EXPECT_EQ(doc->BillHeader().m_sGNo, QStringLiteral("000004"));
    EXPECT_EQ(doc->ShownPartyName(), QStringLiteral("甲厂"));
    EXPECT_EQ(m_template->m_aQueryStrings.value(0), QStringLiteral("000004"));
    doc->OnCloseDocument();

    // A number not stored falls back to the directory.
    seen.clear();
    EXPECT_NE(OpenBill(BILL_PURCHASE, QStringLiteral("000009")), nullptr);
    EXPECT_FALSE(seen.isEmpty());
}

TEST_F(GoodsBillDocTest, LoadedRowsShowSignsPricesAndMarks)
{
    // The arguments of Line are warehouse, item, sign, quantity, amount, gross and net sale
    // amount, tax and summary.
    PutBill(BILL_PURCHASE, "000001", "20260315", "101", "1",
            {Line("01", "1-1", 1, 4, 10, 0, 0, 1.45, "进货"), Line("02", "1-2", 1, 0, 7.5), Line("01", "1", 1, 1, 2),
             Line("01", "9", 1, 1, 3)});
    CKvonDocDj* doc = OpenBill(BILL_PURCHASE, QStringLiteral("000001"));
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetRowCount(), 4);
    const auto row = [&](int r) {
        QStringList cells;
        for (int id : {1, 3, 4, 10, 14, 18, 22})
            cells << CellText(doc, r, id);
        return cells.join(u'|') + QLatin1Char(' ') + doc->Rows().mark(r);
    };
    EXPECT_EQ(row(0), QStringLiteral("01|1-1|螺钉|4|2.5|10|1.45 0000000"));
    EXPECT_EQ(row(1), QStringLiteral("02|1-2|螺母||7.5|7.5| 0000000")); // no quantity: the amount is the price
    EXPECT_EQ(row(2), QStringLiteral("01|1|五金|1|2|2| 0100000"));     // a class is marked
    EXPECT_EQ(row(3), QStringLiteral("01|9||1|3|3| 0100000"));         // so is a missing item
    EXPECT_EQ(doc->BillerText(), QStringLiteral("管理员(101)"));
    EXPECT_TRUE(doc->KeeperText().isEmpty());
    EXPECT_EQ(Note(doc, QStringLiteral("供货方名称")), QStringLiteral("1"));

    struct Case
    {
        int kind;
        CGoodsBillLineArray lines;
        QList<int> ids;
        const char* shown;
    };
    // Prices are worked out from amount and quantity: the loss gives 100 / 5 = 20 and keeps the
    // price positive, the sale 30 / 2 = 15, its cost view 9 / 2 = 4.5. The move's four lines make
    // two rows, the line with sign -1 giving the source warehouse and the one after it the target.
    const Case cases[] = {
        // A loss shows negative quantity and amount, a gain positive ones.
        {BILL_LOSSGAIN,
         {Line("01", "1-1", -1, 5, 100, 0, 0, 0, "损"), Line("01", "1-1", 1, 2, 30)},
         {5, 10, 14, 18},
         "损|-5|20|-100;|2|15|30"},
        // A sale shows the sale amount and its tax.
        {BILL_SALE, {Line("01", "1-1", -1, 2, 9, 30, 30, 4.36)}, {10, 14, 18, 22}, "2|15|30|4.36"},
        // Its cost view shows the cost, without tax.
        {BILL_SALE_COST, {Line("01", "1-1", -1, 2, 9, 30, 30, 4.36)}, {10, 14, 18, 22}, "2|4.5|9|-"},
        // A move shows each issue and receipt as one row.
        {BILL_MOVE,
         {Line("01", "1-1", -1, 3, 6, 0, 0, 0, "移至二库"), Line("02", "1-1", 1, 3, 6, 0, 0, 0, "从仓库(一)移入"),
          Line("02", "1-2", -1, 1, 2), Line("01", "1-2", 1, 1, 2)},
         {1, 2, 3, 10, 18},
         "01|02|1-1|3|6;02|01|1-2|1|2"},
    };
    for (const Case& c : cases) {
        Exec(QStringLiteral("Delete From P3"));
        Exec(QStringLiteral("Delete From GDDIR"));
        PutBill(c.kind % 6, "000002", "20260315", "101", "", c.lines);
        CKvonDocDj* bill = OpenBill(c.kind, QStringLiteral("000002"));
        ASSERT_NE(bill, nullptr) << c.kind;
        QStringList rows;
        for (int r = 0; r < bill->GetRowCount(); ++r) {
            QStringList cells;
            for (int id : c.ids)
                cells << CellText(bill, r, id);
            rows << cells.join(u'|');
        }
        EXPECT_EQ(rows.join(u';'), QString::fromUtf8(c.shown)) << c.kind;
        bill->OnCloseDocument();
    }
}

TEST_F(GoodsBillDocTest, SaleWithDiscountsShowsGrossDiscountAndNet)
{
    SetOption(1, "0");
    PutBill(BILL_SALE, "000001", "20260315", "101", "1", {Line("01", "1-1", -1, 4, 0, 100, 90, 0)});
    // The stored discount agrees with the amounts, 100 less 10 percent being 90. The price must be
    // 100 / 4 = 25; from the net amount it would be 22.5.
    Exec(QStringLiteral("Update P3 Set MYPERCENT = 10"));
    CKvonDocDj* doc = OpenBill(BILL_SALE, QStringLiteral("000001"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(CellText(doc, 0, CKvonDocDj::kDiscount), QStringLiteral("10"));
    EXPECT_EQ(CellText(doc, 0, CKvonDocDj::kAmount), QStringLiteral("90"));
    EXPECT_EQ(CellText(doc, 0, CKvonDocDj::kPrice), QStringLiteral("25")); // from the gross amount
}

TEST_F(GoodsBillDocTest, ModifiedOnlyWhenTheGridDiffersFromTheStoredBill)
{
    // A purchase of one row with its tax computed (the tax column hidden).
    Exec(QStringLiteral("Update SysCsTab Set CSVAL = '0' Where CS = 1 And CSN = 4"));
    CKvonDocDj* doc = NewBill(BILL_PURCHASE);
    QString prompt = QStringLiteral("x");
    EXPECT_FALSE(doc->IsDocModified(prompt)); // nothing edited
    EXPECT_TRUE(prompt.isEmpty());
    MarkEdited(doc);
    EXPECT_FALSE(doc->IsDocModified(prompt)); // edited, but no line
    SetNote(doc, QStringLiteral("供货方名称"), QStringLiteral("1"));
    // 3 times 3.3333 is 9.9999 and not 10. The comparisons after saving still have to find no
    // difference, so a rounded price must not count as a change.
    SetRow(doc, 0, {{1, "1"}, {3, "1-1"}, {10, "3"}, {14, "3.3333"}, {18, "10"}});
    EXPECT_TRUE(doc->IsDocModified(prompt));
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_FALSE(doc->IsDocModified(prompt));

    // Edited back to what is stored: nothing to ask.
    MarkEdited(doc);
    // The document is marked edited again, so this answer comes from comparing the grid with the
    // stored bill.
    EXPECT_FALSE(doc->IsDocModified(prompt));
    SetRow(doc, 0, {{10, "4"}});
    EXPECT_TRUE(doc->IsDocModified(prompt));
    SetRow(doc, 0, {{10, "3"}});
    EXPECT_FALSE(doc->IsDocModified(prompt));
    // A row that is faulty still counts as a change, so the user is asked before it is lost.
    SetRow(doc, 1, {{1, "9"}, {3, "1-1"}, {10, "1"}, {18, "1"}}); // a faulty row
    EXPECT_TRUE(doc->IsDocModified(prompt));
    // AppendRows(-1) takes the faulty row away again; otherwise the check after the day is set
    // back could not come out unmodified.
    doc->AppendRows(-1);
    SetNote(doc, QStringLiteral("开单日"), QStringLiteral("16"));
    EXPECT_TRUE(doc->IsDocModified(prompt));
    SetNote(doc, QStringLiteral("开单日"), QStringLiteral("15"));
    EXPECT_FALSE(doc->IsDocModified(prompt));

    // Closing asks only while there is something to save.
    CRecordingSink box;
    EXPECT_TRUE(doc->SaveModified());
    EXPECT_TRUE(box.Texts().isEmpty());
    SetRow(doc, 0, {{18, "12"}});
    // The answer is queued before the call, as the question is asked inside SaveModified. Cancel
    // makes it return false, which tells the caller not to close.
    box.QueueAnswer(MsgAnswer::Cancel);
    EXPECT_FALSE(doc->SaveModified());
    EXPECT_EQ(box.Texts(), QStringList{QStringLiteral("当前文档已发生了变化，存盘吗？")});
}

} // namespace
