/*
 * Tests how a goods bill is checked and saved, from the single checks of CKvonDocDj up to the rows
 * left in the database. A test builds a new bill or opens a stored one, edits header notes and
 * grid rows, runs a check or SaveDocument, and compares the reasons, information lines and message
 * boxes with what GDDIR, P3 and MoneySheet then hold. Header, lines and settlement line form one
 * unit: a save replaces them together, and a refused or failed save must leave them as they were.
 * Where that matters, a snapshot is taken just before the save and compared after it.
 */
#include "bills_fixture.h"

#include "accounts/settlement_line.h"
#include "core/app/message_sink.h"

namespace {

// Bill() gives a document that is not saved yet, while Lines() and Stored() read the database.
// Comparing with them therefore shows what a save wrote, not what the document still has on
// screen.
class GoodsBillSaveTest : public BillsTest
{
protected:
    // Changes a program option in place. It is an Update, so the option's row has to exist
    // already. Item 1 at 0 gives sales with discounts, item 2 says whether a purchase amount
    // contains its tax, and item 4 at 0 hides the purchase's tax column.
    void SetOption(int item, const char* value)
    {
        Exec(QStringLiteral("Update SysCsTab Set CSVAL = ? Where CS = 1 And CSN = ?"), {QString::fromLatin1(value), item});
    }
    // A new bill of the kind with its party and rows set by column id.
    CKvonDocDj* Bill(int kind, const char* party,
                     std::initializer_list<std::initializer_list<std::pair<int, const char*>>> rows)
    {
        CKvonDocDj* doc = NewBill(kind);
        // A non-fatal check with a null return, because the ASSERT macros cannot be used in a
        // function that returns a value. Callers that go on to use the pointer rely on NewBill
        // having worked.
        EXPECT_NE(doc, nullptr);
        if (!doc)
            return nullptr;
        // An empty party leaves the field untouched. The party note has one title on a purchase
        // and another on the other kinds, so it is picked by kind.
        if (*party)
            SetNote(doc, kind == BILL_PURCHASE ? QStringLiteral("供货方名称") : QStringLiteral("收货方名称"),
                    QString::fromLatin1(party));
        int r = 0;
        // An empty cell list still uses up a row number, which lets a test leave a blank row
        // between filled ones.
        for (const auto& cells : rows)
            SetRow(doc, r++, cells);
        return doc;
    }
    QStringList Lines()
    {
        // Each row comes back as one text with its values joined by |, for example
        // 1|01|1|2|10|0|0|0|1.7| and the summary. The fixed order by kind, number and row lets a
        // test compare the whole list at once.
        return Rows(QStringLiteral("Select Rn, CNO, F, NU, MY, MYM, MYPERCENT, MYS, TAX, MRY From P3 Order By YW, GNO, Rn"));
    }
    // Everything a save may touch.
    QStringList Stored()
    {
        // Headers come first, then lines, then settlement lines, so one comparison notices a
        // change in each of the three tables, and the length of the list is the sum of their rows.
        return Rows(QStringLiteral("Select * From GDDIR Order By YW, GNO")) + Lines()
               + Rows(QStringLiteral("Select Yw, FNo, Py, PTT, PT, GNo, F, MY From MoneySheet Order By Yw, GNo"));
    }
};

// The cases follow the order of the checks: length, year, month, day, year of the file, costed
// month. A real date outside the year still yields a month: 20270105 lies after 2026 and gives 13,
// 20251231 lies before it and gives 00. A malformed date leaves the month empty.
TEST_F(GoodsBillSaveTest, DateCheckGivesItsReasonsInOrder)
{
    // February is costed, so 20260228 is refused while 20260301, one day later, passes.
    CostMonth(2);
    CKvonDocDj* doc = NewBill(BILL_PURCHASE);
    struct Case
    {
        const char* date;
        const char* reason;
        const char* month;
    };
    const Case cases[] = {
        {"2026031", "时间位数不足", ""},
        {"18990315", "年份太小", ""},
        {"20261315", "月份超界", ""},
        {"20260229", "日期超界", ""}, // 2026 is no leap year
        {"20270105", "时间不在本年度内", "13"},
        {"20251231", "时间不在本年度内", "00"},
        {"20260228", "本月已计算存成本，不能再做开单业务！", "02"},
        {"20260301", "", "03"},
        {"20261231", "", "12"},
    };
    for (const Case& c : cases) {
        doc->EditBillHeader().m_sPt = QString::fromLatin1(c.date);
        // Cleared for each case; otherwise the month of the case before would remain and hide that
        // a malformed date sets none.
        doc->EditBillHeader().m_sPtt.clear();
        EXPECT_EQ(doc->CheckDate(), QString::fromUtf8(c.reason)) << c.date;
        EXPECT_EQ(doc->BillHeader().m_sPtt, QString::fromLatin1(c.month)) << c.date;
    }
}

// An empty party passes, but a filled one must be a client of the sort the kind deals with. Code 1
// is accepted on a purchase and on a sale and refused on a transfer, so the same code is judged by
// the bill's kind. A number of 0 counts as empty.
TEST_F(GoodsBillSaveTest, HeaderCheckWantsANumberAndAPartyOfTheBillsType)
{
    struct Case
    {
        int kind;
        const char* number;
        const char* party;
        const char* reason;
    };
    const Case cases[] = {
        {BILL_PURCHASE, "1", "1", ""},
        {BILL_PURCHASE, "1", "", ""},
        {BILL_PURCHASE, "1", "2", "供货方客户代码不对！"}, // a group of suppliers
        {BILL_PURCHASE, "1", "9", "供货方客户代码不对！"},
        {BILL_SALE, "1", "1", ""},
        {BILL_SALE, "1", "2-1", "收货方客户代码不对！"}, // a supplier, not a customer
        {BILL_TRANSFER, "1", "1", "收货方客户代码不对！"},
        {BILL_PURCHASE, "", "1", "流水号不能为空！"},
        {BILL_PURCHASE, "0", "1", "流水号不能为空！"},
    };
    for (const Case& c : cases) {
        CKvonDocDj* doc = NewBill(c.kind);
        ASSERT_NE(doc, nullptr);
        SetNote(doc, QStringLiteral("流水号"), QString::fromLatin1(c.number));
        SetNote(doc, c.kind == BILL_PURCHASE ? QStringLiteral("供货方名称") : QStringLiteral("收货方名称"),
                QString::fromLatin1(c.party));
        EXPECT_EQ(doc->CheckHeader(), QString::fromUtf8(c.reason)) << c.kind << c.party;
        doc->OnCloseDocument();
    }
    // Bills without a party ignore the field's value.
    CKvonDocDj* loss = NewBill(BILL_LOSSGAIN);
    // Set straight in the header, not through a note. Code 9 is refused on a purchase above, so
    // the empty reason here means that a loss or gain bill does not check its party.
    loss->EditBillHeader().m_sFNo = QStringLiteral("9");
    EXPECT_EQ(loss->CheckHeader(), QString());
}

// The nine rows of the purchase split into six faulty, two valid and one blank. The blank second
// row gets no message but keeps its place, so the next fault is reported as row 3.
TEST_F(GoodsBillSaveTest, LineCheckReportsEveryFaultyRowAndKeepsTheValidOnes)
{
    CKvonDocDj* doc = Bill(BILL_PURCHASE, "1",
                           {{{1, "1"}, {3, "1-1"}, {10, "2"}, {18, "10"}},
                            {},
                            {{1, "1"}, {3, "1-1"}, {10, "-1"}, {18, "5"}},
                            {{1, "9"}, {3, "1-1"}, {10, "1"}, {18, "5"}},
                            {{3, "1-1"}, {10, "1"}, {18, "5"}},
                            {{1, "1"}, {3, "1"}, {10, "1"}, {18, "5"}},
                            {{1, "1"}, {3, "9"}, {10, "1"}, {18, "5"}},
                            {{1, "1"}, {10, "1"}},
                            {{1, "2"}, {3, "1-2"}, {14, "3"}, {18, "-4"}, {22, "-1"}}});
    CGoodsBillLineArray lines;
    // Row 3 pairs quantity -1 with amount 5. Row 4 names an unknown warehouse and row 5 none, and
    // both get the same message. Rows 6 to 8 share one too, with an unsuitable code, an unknown
    // code and no code.
    EXPECT_EQ(doc->CheckLines(lines), 6);
    EXPECT_EQ(Info(doc), (QStringList{QStringLiteral("文档存盘信息："),
                                      QStringLiteral("第3行：数量、单价、金额等数值的符号不匹配！"),
                                      QStringLiteral("第4行：仓库不存在！"), QStringLiteral("第5行：仓库不存在！"),
                                      QStringLiteral("第6行：存货代码不恰当"), QStringLiteral("第7行：存货代码不恰当"),
                                      QStringLiteral("第8行：存货代码不恰当")}));
    ASSERT_EQ(lines.size(), 2);
    // The row had 1 typed and the line carries 01, so the check puts the stored code in place of
    // the typed one. The summary was left empty and is made from the supplier's name.
    EXPECT_EQ(lines[0].m_sCNo, QStringLiteral("01"));
    EXPECT_EQ(lines[0].m_sMry, QStringLiteral("从甲厂购进"));
    EXPECT_EQ(lines[1].m_sCNo, QStringLiteral("02")); // no quantity: signs are not compared
    EXPECT_DOUBLE_EQ(lines[1].m_dMy, -4);

    SetOption(1, "0"); // sales with discounts
    CKvonDocDj* sale = Bill(BILL_SALE, "", {{{1, "1"}, {3, "1-1"}, {10, "1"}, {19, "-5"}, {18, "5"}}});
    // The array still holds the purchase's two lines here. That it has one line after the
    // corrected sale shows that CheckLines starts the array afresh and does not append.
    EXPECT_EQ(sale->CheckLines(lines), 1);
    EXPECT_EQ(Info(sale).last(), QStringLiteral("第1行：扣率不能为负数！"));
    // A full discount leaves no gross amount to compute.
    SetRow(sale, 0, {{19, "100"}, {18, "0"}});
    EXPECT_EQ(sale->CheckLines(lines), 0);
    ASSERT_EQ(lines.size(), 1);
    // The gross amount is the net amount divided by the share left after the discount: 90 at 10
    // per cent gives 90 / 0.9 = 100. At 100 per cent that share is zero, so the result has to be
    // set to 0 without dividing.
    EXPECT_EQ(lines[0].m_dMym, 0.0);

    CKvonDocDj* move = Bill(BILL_MOVE, "", {{{1, "1"}, {2, "7"}, {3, "1-1"}, {10, "1"}}});
    EXPECT_EQ(move->CheckLines(lines), 1);
    EXPECT_EQ(Info(move).last(), QStringLiteral("第1行：目标仓库不存在"));
    Exec(QStringLiteral("Delete From GDLIB Where KNO = '02'"));
    // The row is unchanged and still names target 7, but with a single warehouse left the reason
    // is now that no move is possible at all.
    EXPECT_EQ(move->CheckLines(lines), 1);
    EXPECT_EQ(Info(move).last(), QStringLiteral("仅有一个仓库，不能处理移库业务"));
}

// F carries the direction, and quantity and amounts lose their sign: a loss of -5 for -100 is
// stored as F -1, NU 5, MY 100. Purchases, issues, moves and adjustments keep their amount in MY.
// Sales and transfers keep it in MYM and MYS and leave MY at 0.
TEST_F(GoodsBillSaveTest, EachKindStoresItsValues)
{
    struct Case
    {
        int kind;
        const char* listPrice; // "采用顺价销售吗"
        const char* party;
        std::initializer_list<std::pair<int, const char*>> cells;
        QStringList stored; // Rn|CNO|F|NU|MY|MYM|MYPERCENT|MYS|TAX|MRY
    };
    // Three results are computed. The sale at a discount of 10 turns its net 90 into a gross 90 /
    // 0.9 = 100. The transfer has no tax typed and gets the tax contained in its amount, 50 * 17 /
    // 117 = 7.26. The move becomes two lines, out of warehouse 01 and into 02, each with the other
    // warehouse in its summary.
    const Case cases[] = {
        {BILL_PURCHASE, "1", "1", {{1, "1"}, {3, "1-1"}, {10, "2"}, {18, "10"}, {22, "1.7"}},
         {QStringLiteral("1|01|1|2|10|0|0|0|1.7|从甲厂购进")}},
        {BILL_SALE, "1", "1", {{1, "1"}, {3, "1-1"}, {10, "2"}, {18, "30"}, {22, "4.36"}},
         {QStringLiteral("1|01|-1|2|0|30|0|30|4.36|销往丙店")}},
        {BILL_SALE, "0", "", {{1, "2"}, {3, "1-2"}, {10, "4"}, {19, "10"}, {18, "90"}, {22, "10.35"}},
         {QStringLiteral("1|02|-1|4|0|100|10|90|10.35|销售")}},
        {BILL_TRANSFER, "1", "", {{1, "1"}, {3, "1-1"}, {10, "1"}, {18, "50"}},
         {QStringLiteral("1|01|-1|1|0|50|0|50|7.26|调拨")}},
        {BILL_ISSUE, "1", "", {{1, "1"}, {3, "2"}, {10, "3"}, {18, "9"}}, {QStringLiteral("1|01|-1|3|9|0|0|0|0|领出")}},
        {BILL_MOVE, "1", "", {{1, "1"}, {2, "2"}, {3, "1-1"}, {10, "2"}, {18, "8"}},
         {QStringLiteral("1|01|-1|2|8|0|0|0|0|移至二库"), QStringLiteral("2|02|1|2|8|0|0|0|0|从仓库(一)移入")}},
        {BILL_LOSSGAIN, "1", "", {{1, "1"}, {3, "1-1"}, {10, "-5"}, {18, "-100"}},
         {QStringLiteral("1|01|-1|5|100|0|0|0|0|")}},
        {BILL_LOSSGAIN, "1", "", {{1, "1"}, {3, "1-1"}, {10, "2"}, {18, "30"}}, {QStringLiteral("1|01|1|2|30|0|0|0|0|")}},
    };
    for (const Case& c : cases) {
        // Lines() reads the whole of P3, so the rows of the case before have to go, or they would
        // appear in this case's result.
        Exec(QStringLiteral("Delete From P3"));
        Exec(QStringLiteral("Delete From GDDIR"));
        Exec(QStringLiteral("Delete From KvFormList"));
        SetOption(1, c.listPrice);
        CKvonDocDj* doc = Bill(c.kind, c.party, {c.cells});
        ASSERT_NE(doc, nullptr);
        EXPECT_TRUE(doc->SaveDocument(false)) << c.kind << Info(doc).join(u'\n').toStdString();
        EXPECT_EQ(Lines(), c.stored) << c.kind;
        doc->OnCloseDocument();
    }

    // A summary typed on a move (its column shown by the user) goes on both lines.
    Exec(QStringLiteral("Delete From P3"));
    Exec(QStringLiteral("Delete From GDDIR"));
    NewBill(BILL_MOVE)->OnCloseDocument(); // the move's layout is stored
    // The Update needs the column rows of a move's layout, so a move had to be created and closed
    // first. With the column in use, the text typed in column 5 takes the place of the two
    // generated summaries.
    Exec(QStringLiteral("Update KvFormFormula Set nType = 105 Where nFlag = 150 And nForm = 4 And nType = 5"));
    CKvonDocDj* move = Bill(BILL_MOVE, "", {{{1, "1"}, {2, "2"}, {3, "1-1"}, {5, "调库"}, {10, "2"}, {18, "8"}}});
    ASSERT_TRUE(move->SaveDocument(false));
    EXPECT_EQ(Lines(), (QStringList{QStringLiteral("1|01|-1|2|8|0|0|0|0|调库"), QStringLiteral("2|02|1|2|8|0|0|0|0|调库")}));
}

// The third row pairs quantity -3 with amount 6. One faulty row does not stop the save: the two
// valid rows are stored, and the information lines give the fault, the number of faults, the
// number of valid rows and the result, in that order.
TEST_F(GoodsBillSaveTest, FaultyRowsAreReportedAndLeftOutOfTheStoredBill)
{
    CKvonDocDj* doc = Bill(BILL_PURCHASE, "1",
                           {{{1, "1"}, {3, "1-1"}, {10, "2"}, {18, "10"}},
                            {{1, "2"}, {3, "1-2"}, {10, "1"}, {18, "4"}},
                            {{1, "1"}, {3, "1-1"}, {10, "-3"}, {18, "6"}}});
    EXPECT_TRUE(doc->SaveDocument(false));
    EXPECT_EQ(Info(doc), (QStringList{QStringLiteral("文档存盘信息："),
                                      QStringLiteral("第3行：数量、单价、金额等数值的符号不匹配！"),
                                      QStringLiteral("一共有 1 行记录有问题"), QStringLiteral("有效记录：2行"),
                                      QStringLiteral("存盘成功！")}));
    EXPECT_EQ(Rows(QStringLiteral("Select Rn, KNO From P3 Order By Rn")),
              (QStringList{QStringLiteral("1|1-1"), QStringLiteral("2|1-2")}));
    EXPECT_EQ(doc->GetRowCount(), 3); // the document still shows every row
    EXPECT_TRUE(doc->IsOpened());
    // After a successful save the document takes its current header over as the stored one. The
    // month 03 in it was derived from the date 20260315.
    EXPECT_TRUE(doc->StoredHeader().IsEqual(doc->BillHeader()));
    EXPECT_EQ(doc->StoredHeader().m_sPtt, QStringLiteral("03"));
    EXPECT_EQ(m_template->m_aQueryStrings.value(0), QStringLiteral("000001"));
    EXPECT_TRUE(m_log.lines.contains(QStringLiteral("709:操作 000001")));
    // The supplier's payable line: 14 with the tax kept in the cost.
    EXPECT_EQ(Rows(QStringLiteral("Select Yw, FNo, Py, PTT, PT, GNo, F, MY From MoneySheet")),
              QStringList{QStringLiteral("0|1|2026|03|20260315|000001|-1|14")});

    CKvonDocDj* transfer = Bill(BILL_TRANSFER, "", {{{1, "1"}, {3, "1-1"}, {10, "1"}, {18, "5"}}});
    // The log entry's number depends on the kind: 715 for a transfer, where the purchase above had
    // 709.
    EXPECT_TRUE(transfer->SaveDocument(false));
    EXPECT_TRUE(m_log.lines.contains(QStringLiteral("715:操作 000001")));
}

// Rows 1 and 5 show something but have neither quantity nor amount, so they are faulty. Row 2 is
// blank and goes unmentioned. Row 3 has a quantity without a value and is stored at 0. Two faulty,
// two valid and one blank row make up the five.
TEST_F(GoodsBillSaveTest, RowsShowingSomethingWithoutFiguresStayOutAndRowsAtZeroAreNamed)
{
    CRecordingSink box;
    CKvonDocDj* doc = Bill(BILL_PURCHASE, "1",
                           {{{1, "1"}, {3, "1-1"}, {14, "36"}}, // an item and a price, no quantity
                            {},
                            {{1, "1"}, {3, "1-1"}, {10, "3"}}, // a quantity, no price or amount
                            {{1, "2"}, {3, "1-2"}, {10, "2"}, {14, "5"}, {18, "10"}},
                            {{1, "2"}}}); // a warehouse alone
    EXPECT_TRUE(doc->SaveDocument(false));
    // Faulty rows are named before rows stored at zero, which is why row 5 comes ahead of row 3.
    EXPECT_EQ(Info(doc),
              (QStringList{QStringLiteral("文档存盘信息："), QStringLiteral("第1行：没有数量和金额！"),
                           QStringLiteral("第5行：没有数量和金额！"), QStringLiteral("第3行：没有单价和金额，按0存盘"),
                           QStringLiteral("一共有 2 行记录有问题"), QStringLiteral("有效记录：2行"),
                           QStringLiteral("存盘成功！")}));
    // Stored rows are numbered anew without gaps: rows 3 and 4 of the screen become 1 and 2 in P3.
    EXPECT_EQ(Rows(QStringLiteral("Select Rn, KNO, NU, MY From P3 Order By Rn")),
              (QStringList{QStringLiteral("1|1-1|3|0"), QStringLiteral("2|1-2|2|10")}));
    // One box carries both lists, the rows left out and the rows stored at 0, although the save
    // itself succeeded.
    EXPECT_EQ(box.Texts(), QStringList{QStringLiteral("以下记录行有问题，没有存盘：\n第1行：没有数量和金额！\n"
                                                      "第5行：没有数量和金额！\n\n其余记录行已存盘。有问题的行仍在屏幕"
                                                      "上，改正后请再存盘。\n\n以下记录行按0存盘：\n"
                                                      "第3行：没有单价和金额，按0存盘")});
    EXPECT_EQ(box.Messages().value(0).icon, MsgIcon::Warning);
    EXPECT_EQ(doc->GetRowCount(), 5);

    // A requisition's lines are priced by the month's costing: a quantity
    // alone is a whole line there, and nothing is said.
    box.Clear();
    CKvonDocDj* issue = Bill(BILL_ISSUE, "", {{{1, "1"}, {3, "1-1"}, {10, "3"}}});
    EXPECT_TRUE(issue->SaveDocument(false));
    EXPECT_EQ(Info(issue).value(1), QStringLiteral("全部记录行正确！"));
    EXPECT_EQ(box.Texts(), QStringList());
}

// With the column hidden the tax is worked out from the amount at the item's rate of 17. Option 2
// at 1 takes 100 as containing the tax: 100 * 17 / 117 = 14.53. At 0 the tax comes on top: 100 *
// 0.17 = 17.
TEST_F(GoodsBillSaveTest, TaxOfAHiddenTaxColumnFollowsTheItemsRate)
{
    SetOption(4, "0"); // the purchase's tax column is hidden
    for (const char* withTax : {"1", "0"}) {
        SetOption(2, withTax);
        Exec(QStringLiteral("Delete From P3"));
        Exec(QStringLiteral("Delete From GDDIR"));
        CKvonDocDj* doc = Bill(BILL_PURCHASE, "", {{{1, "1"}, {3, "1-1"}, {10, "1"}, {18, "100"}}});
        ASSERT_TRUE(doc->SaveDocument(false));
        EXPECT_EQ(Rows(QStringLiteral("Select TAX From P3")),
                  QStringList{QString::fromLatin1(*withTax == '1' ? "14.53" : "17")});
        doc->OnCloseDocument();
    }
    CKvonDocDj* doc = NewBill(BILL_PURCHASE);
    // Item 1-2 has a rate of its own, while an unknown code falls back to 17 and does not fail.
    EXPECT_EQ(doc->GetTaxRate(QStringLiteral("1-2")), 13);
    EXPECT_EQ(doc->GetTaxRate(QStringLiteral("77")), 17);
}

TEST_F(GoodsBillSaveTest, SavingAgainReplacesTheStoredBillWithItsSettlementLine)
{
    CKvonDocDj* doc = Bill(BILL_SALE, "1", {{{1, "1"}, {3, "1-1"}, {10, "2"}, {18, "30"}, {22, "4.36"}}});
    ASSERT_TRUE(doc->SaveDocument(false));
    SetRow(doc, 0, {{10, "3"}, {18, "45"}});
    ASSERT_TRUE(doc->SaveDocument(false));
    // The tax remains 4.36 although the amount rose from 30 to 45: it was typed in, and the second
    // SetRow does not touch that cell.
    EXPECT_EQ(Lines(), QStringList{QStringLiteral("1|01|-1|3|0|45|0|45|4.36|销往丙店")});
    // One settlement line with 45, not a second one beside the 30 of the first save.
    EXPECT_EQ(Rows(QStringLiteral("Select GNo, F, MY From MoneySheet")), QStringList{QStringLiteral("000001|1|45")});

    // A free number moves the bill; a taken one is refused before anything is deleted.
    PutBill(BILL_SALE, "000007", "20260310", "101", "", {Line("01", "1-2", -1, 1, 0, 2, 2)});
    SetNote(doc, QStringLiteral("流水号"), QStringLiteral("7"));
    CRecordingSink box;
    // Taken once bill 000007 is in place, so it holds both bills and shows that the refusal
    // deleted neither.
    const QStringList before = Stored();
    EXPECT_FALSE(doc->SaveDocument(false));
    EXPECT_EQ(box.Texts(), QStringList{QStringLiteral("该流水号已存在，不能存盘！")});
    EXPECT_EQ(Info(doc), (QStringList{QStringLiteral("该流水号已存在，不能存盘！"), QStringLiteral("存盘失败！")}));
    EXPECT_EQ(Stored(), before);
    SetNote(doc, QStringLiteral("流水号"), QStringLiteral("5"));
    // The typed 5 is stored as 000005, and 000001 disappears from all three tables. Bill 000007
    // has no row in MoneySheet because PutBill writes no settlement line.
    ASSERT_TRUE(doc->SaveDocument(false));
    EXPECT_EQ(Rows(QStringLiteral("Select GNO From GDDIR Order By GNO")),
              (QStringList{QStringLiteral("000005"), QStringLiteral("000007")}));
    EXPECT_EQ(Rows(QStringLiteral("Select GNO, Rn From P3 Order By GNO")),
              (QStringList{QStringLiteral("000005|1"), QStringLiteral("000007|1")}));
    EXPECT_EQ(Rows(QStringLiteral("Select GNo, MY From MoneySheet")), QStringList{QStringLiteral("000005|45")});
}

// An ordinary save may replace the bill under its own number, but save as treats that number as
// taken. The first attempt is therefore refused and the second, under number 2, leaves two bills.
TEST_F(GoodsBillSaveTest, SaveAsStoresANewBillOnlyUnderAFreeNumber)
{
    PutBill(BILL_PURCHASE, "000001", "20260315", "101", "1", {Line("01", "1-1", 1, 2, 10)});
    CKvonDocDj* doc = OpenBill(BILL_PURCHASE, QStringLiteral("000001"));
    ASSERT_NE(doc, nullptr);
    // Save as makes the bill this operator's and not yet confirmed.
    doc->EditBillHeader().m_sOp0 = QStringLiteral("102");
    doc->EditBillHeader().m_sOp1 = QStringLiteral("102");
    const QStringList before = Stored();
    CRecordingSink box;
    EXPECT_FALSE(doc->SaveDocument(true)); // under its own number
    EXPECT_EQ(box.Texts(), QStringList{QStringLiteral("该流水号已存在，不能存盘！")});
    EXPECT_EQ(Stored(), before);
    EXPECT_TRUE(doc->IsOpened());
    // Save as changes the maker and clears the confirmation, so after a refusal both fields must
    // still read 102 as they did before.
    EXPECT_EQ(doc->BillHeader().m_sOp0, QStringLiteral("102"));
    EXPECT_EQ(doc->BillHeader().m_sOp1, QStringLiteral("102"));

    SetNote(doc, QStringLiteral("流水号"), QStringLiteral("2"));
    ASSERT_TRUE(doc->SaveDocument(true));
    // The original keeps its row. The copy belongs to the running operator 101 and is unconfirmed;
    // coalesce lets a null OP1 read as empty text.
    EXPECT_EQ(Rows(QStringLiteral("Select GNO, OP0, coalesce(OP1, '') From GDDIR Order By GNO")),
              (QStringList{QStringLiteral("000001|101|"), QStringLiteral("000002|101|")}));
    EXPECT_TRUE(doc->IsOpened());
    EXPECT_EQ(doc->BillHeader().m_sOp0, QStringLiteral("101"));
    EXPECT_TRUE(doc->BillHeader().m_sOp1.isEmpty());
    EXPECT_EQ(doc->StoredHeader().m_sGNo, QStringLiteral("000002"));
    EXPECT_EQ(doc->BillerText(), QStringLiteral("管理员(101)"));
    // The original came from PutBill without a settlement line, so the single row here belongs to
    // the copy.
    EXPECT_EQ(Rows(QStringLiteral("Select GNo From MoneySheet")), QStringList{QStringLiteral("000002")});
}

// The bill was made by 102 while the tests run as operator 101, which is enough to make the
// document read only.
TEST_F(GoodsBillSaveTest, ReadOnlyBillIsNotSaved)
{
    PutBill(BILL_PURCHASE, "000001", "20260315", "102", "1", {Line("01", "1-1", 1, 2, 10)});
    CKvonDocDj* doc = OpenBill(BILL_PURCHASE, QStringLiteral("000001"));
    ASSERT_NE(doc, nullptr);
    const QStringList before = Stored();
    CRecordingSink box;
    EXPECT_FALSE(doc->SaveDocument(false)); // another operator's bill
    EXPECT_EQ(box.Texts(), QStringList{QStringLiteral("该文档是只读的，不能存盘！")});
    EXPECT_EQ(Info(doc).mid(Info(doc).size() - 2),
              (QStringList{QStringLiteral("该文档是只读的，不能存盘！"), QStringLiteral("存盘失败！")}));
    EXPECT_EQ(Stored(), before);
}

// Three refusals follow each other on one open document. What caused one is put right before the
// next, so that the new reason stands alone, and the snapshot taken at the start is compared after
// each.
TEST_F(GoodsBillSaveTest, RefusedSavesLeaveTheFileAsItWas)
{
    PutBill(BILL_PURCHASE, "000001", "20260415", "101", "1", {Line("01", "1-1", 1, 2, 10)});
    CKvonDocDj* doc = OpenBill(BILL_PURCHASE, QStringLiteral("000001"));
    ASSERT_NE(doc, nullptr);
    const QStringList before = Stored();
    CRecordingSink box;

    // Every row faulty or blank: the warning box names the faulty rows.
    SetRow(doc, 0, {{3, "1"}});
    SetRow(doc, 1, {{3, "1-2"}, {14, "5"}});
    EXPECT_FALSE(doc->SaveDocument(false));
    EXPECT_EQ(Info(doc).mid(Info(doc).size() - 3),
              (QStringList{QStringLiteral("一共有 2 行记录有问题"), QStringLiteral("无有效记录！"),
                           QStringLiteral("存盘失败！")}));
    EXPECT_EQ(box.Texts(),
              QStringList{QStringLiteral("无有效记录！存盘失败！\n\n以下记录行有问题：\n第1行：存货代码不恰当"
                                         "\n第2行：没有数量和金额！\n\n有问题的行仍在屏幕上，改正后请再存盘。")});
    EXPECT_EQ(box.Messages().value(0).icon, MsgIcon::Warning);
    EXPECT_EQ(Stored(), before);
    box.Clear();
    doc->AppendRows(-1);

    // A costed month.
    SetRow(doc, 0, {{3, "1-1"}});
    // The stored bill is of April. Moving the month to March, which is costed next, shows that the
    // date on screen is checked too.
    SetNote(doc, QStringLiteral("开单月"), QStringLiteral("3"));
    CostMonth(3);
    EXPECT_FALSE(doc->SaveDocument(false));
    const QString reason = QStringLiteral("本月已计算存成本，不能再做开单业务！\n\n不能存盘！");
    // The heading that opens the line check's report is absent: a refused date ends the save
    // before the rows are reported on, and the lines of the previous attempt are gone.
    EXPECT_EQ(Info(doc), (QStringList{reason, QStringLiteral("存盘失败！")}));
    EXPECT_EQ(box.Texts(), QStringList{reason});
    EXPECT_EQ(Stored(), before);

    // No serial number.
    SetNote(doc, QStringLiteral("开单月"), QStringLiteral("4"));
    // April was put back just above because costed March would be a reason of its own.
    SetNote(doc, QStringLiteral("流水号"), QString());
    EXPECT_FALSE(doc->SaveDocument(false));
    EXPECT_EQ(Info(doc).first(), QStringLiteral("流水号不能为空！\n\n不能存盘！"));
    EXPECT_EQ(Stored(), before);
    EXPECT_TRUE(doc->IsOpened());
}

// A trigger makes one insert fail in the middle of the save. In SQLite, Raise(Abort) undoes just
// the failing statement and leaves the transaction open, so the deleted old bill and the rows
// already inserted are put right only if the save rolls back.
TEST_F(GoodsBillSaveTest, AFailureInsideTheSaveLeavesTheStoredBillAndItsSettlementLine)
{
    PutBill(BILL_PURCHASE, "000001", "20260415", "101", "1", {Line("01", "1-1", 1, 2, 10), Line("01", "1-2", 1, 1, 3)});
    // PutBill adds no settlement line, so it is made here; without it MoneySheet would have
    // nothing to lose.
    CSettlementLine::CreateForGoodsBill({QStringLiteral("0"), QStringLiteral("000001"), QStringLiteral("04"),
                                         QStringLiteral("20260415"), QStringLiteral("1"), QStringLiteral("101"), 2026},
                                        db);
    const QStringList before = Stored();
    // One header, two lines and one settlement line. Were one missing from the start, the
    // comparisons below would prove less than they seem to.
    ASSERT_EQ(before.size(), 4);
    // Failures after the old bill is deleted (the header insert), after the
    // header (the lines) and at the settlement line.
    for (const char* table : {"GDDIR", "P3", "MoneySheet"}) {
        CKvonDocDj* doc = OpenBill(BILL_PURCHASE, QStringLiteral("000001"));
        ASSERT_NE(doc, nullptr);
        SetRow(doc, 0, {{10, "5"}, {18, "25"}});
        const CGoodsBillHeader stored = doc->StoredHeader();
        // A value other than the bill's number, so that a failed save which still recorded 000001
        // would be noticed.
        m_template->m_aQueryStrings[0] = QStringLiteral("000009");
        // Set up once the document is open and dropped at the end of the round, since the next
        // round creates a trigger of the same name on another table.
        Exec(QStringLiteral("Create Trigger fail Before Insert On %1 Begin Select Raise(Abort, '磁盘已满'); End")
                 .arg(QLatin1String(table)));
        CRecordingSink box;
        EXPECT_FALSE(doc->SaveDocument(false)) << table;
        EXPECT_EQ(Stored(), before) << table;
        EXPECT_EQ(box.Texts().size(), 1) << table;
        EXPECT_TRUE(box.Last().contains(QStringLiteral("磁盘已满"))) << table;
        EXPECT_EQ(Info(doc).last(), QStringLiteral("存盘失败！"));
        EXPECT_TRUE(doc->StoredHeader().IsEqual(stored)) << table;
        EXPECT_EQ(m_template->m_aQueryStrings.value(0), QStringLiteral("000009"));
        // The failed save must have closed its transaction, or the statements that follow would
        // run inside it.
        EXPECT_EQ(db->TransactionDepth(), 0);
        Exec(QStringLiteral("Drop Trigger fail"));
        doc->OnCloseDocument();
    }
    EXPECT_FALSE(m_log.lines.contains(QStringLiteral("709:操作 000001")));
}

} // namespace
