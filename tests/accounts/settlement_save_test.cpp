/*
 * Checks what saving a settlement bill writes to the year file, what it refuses and what a failed
 * save leaves behind. Tests build a new bill or open a stored one, edit its cells and notes, and
 * call SaveDocument, whose argument true means save as. They then compare the rows of
 * MoneySheetDir and MoneySheet, the log lines, the document's info list and the messages caught by
 * m_sink. A plain save needs a correct head, a writable bill, a number no other bill has and at
 * least one valid row; otherwise the tables must stay as they were.
 */
#include "settlement_doc_fixture.h"

#include "core/app/message_sink.h"

namespace {

class SettlementSaveTest : public SettlementDocTest
{
protected:
    void SetUp() override
    {
        SettlementDocTest::SetUp();
        PutGoodsBill(0, "000012", "20260305", "1", 1000);  // supplier 1
        PutGoodsBill(0, "000013", "20260306", "2-1", 800); // supplier 2-1
        PutGoodsBill(1, "000014", "20260307", "1", 600);   // customer 1
    }
    // A new payable bill of supplier 1 with its rows set by column id.
    CKvonDocMoney* Bill(std::initializer_list<std::initializer_list<std::pair<int, const char*>>> rows,
                        const char* party = "1")
    {
        // No change handler is called here, so numbers such as 12 reach the save unpadded and the
        // save has to look them up itself.
        CKvonDocMoney* doc = NewBill(0);
        EXPECT_NE(doc, nullptr);
        SetNote(doc, QStringLiteral("收款方名称"), QString::fromLatin1(party));
        int r = 0;
        for (const auto& cells : rows)
            SetRow(doc, r++, cells);
        return doc;
    }
    // Everything a save may touch.
    QStringList Stored()
    {
        // Sorted texts of both tables, so that two snapshots can be compared as a whole; the goods
        // bills' own lines in MoneySheet are included.
        return Rows(QStringLiteral("Select Yw||'|'||JTT||'|'||JT||'|'||JNo||'|'||FNo||'|'||Op2 From MoneySheetDir "
                                   "Order By Yw, JNo"))
               + Rows(QStringLiteral("Select Yw||'|'||JNo||'|'||FNo||'|'||KNo||'|'||PY||'|'||PTT||'|'||PT||'|'||GNo||'|'||F||'|'||"
                                     "printf('%.2f', MY) From MoneySheet Order By Yw, JNo, GNo"));
    }
    QStringList BillRows(const char* number)
    {
        return Rows(QStringLiteral("Select KNo||'|'||PY||'|'||PTT||'|'||PT||'|'||GNo||'|'||F||'|'||printf('%.2f', MY) "
                                   "From MoneySheet Where JNo = ? Order By GNo"),
                    {QString::fromLatin1(number)});
    }
    CRecordingSink m_sink;
};

using C = CKvonDocMoney;

TEST_F(SettlementSaveTest, DateAndPartyChecksGiveTheirReasons)
{
    CKvonDocMoney* doc = NewBill(0);
    // Each entry holds the date, the reason expected and the month string left behind. 2026031 has
    // seven digits, 20260229 does not exist, and 20270105 and 20251231 are real dates outside
    // 2026.
    const char* const dates[][3] = {
        {"2026031", "时间位数不足", ""},  {"18990315", "年份太小", ""},           {"20261315", "月份超界", ""},
        {"20260229", "日期超界", ""},     {"20270105", "时间不在本年度内", ""},   {"20251231", "时间不在本年度内", ""},
        {"20260301", "", "03"},           {"20261231", "", "12"},
    };
    for (const auto& c : dates) {
        doc->EditBillHeader().m_sJt = QString::fromLatin1(c[0]);
        // Emptied first so that a month left by an earlier date cannot pass for this one's.
        doc->EditBillHeader().m_sJtt.clear();
        EXPECT_EQ(doc->CheckDate(), QString::fromUtf8(c[1])) << c[0];
        EXPECT_EQ(doc->BillHeader().m_sJtt, QString::fromLatin1(c[2])) << c[0];
    }
    const char* const parties[][2] = {
        {"1", ""}, {"2-1", ""}, {"2", "收款方客户代码不对！"}, {"9", "收款方客户代码不对！"}, {"", "收款方客户代码不对！"}};
    for (const auto& c : parties) {
        SetNote(doc, QStringLiteral("收款方名称"), QString::fromLatin1(c[0]));
        EXPECT_EQ(doc->CheckHeader(), QString::fromUtf8(c[1])) << c[0];
    }
    // The date fields are checked first.
    SetNote(doc, QStringLiteral("结算月"), QStringLiteral("13"));
    EXPECT_EQ(doc->CheckHeader(), QStringLiteral("月份超界"));
    CKvonDocMoney* receivable = NewBill(1);
    // 2-1 exists as a supplier but not as a customer, and a receivable bill needs a customer.
    SetNote(receivable, QStringLiteral("付款方名称"), QStringLiteral("2-1"));
    EXPECT_EQ(receivable->CheckHeader(), QStringLiteral("付款方客户代码不对！"));
}

TEST_F(SettlementSaveTest, OneRowPayableBillStoresHeaderAndLineAndLogs)
{
    CKvonDocMoney* doc = Bill({{{C::kGoodsNo, "12"}, {C::kAccountCode, "0001"}, {C::kPaidNow, "500"}}});
    ASSERT_TRUE(doc->SaveDocument(false));
    EXPECT_EQ(Rows(QStringLiteral("Select Yw||'|'||JTT||'|'||JT||'|'||JNo||'|'||FNo||'|'||Op2 From MoneySheetDir")),
              QStringList{"0|03|20260315|000001|1|101"});
    // The line carries the goods bill's own year, month and date, 20260305, while the header has
    // the settlement's 20260315.
    EXPECT_EQ(BillRows("000001"), QStringList{"0001|2026|03|20260305|000012|1|500.00"});
    EXPECT_EQ(Logged(), QStringList{"804:操作 000001"});
    EXPECT_EQ(Info(doc).last(), QStringLiteral("存盘成功！"));
    EXPECT_TRUE(Info(doc).contains(QStringLiteral("有效记录：1行")));
    EXPECT_TRUE(doc->IsOpened());
    // After its first save the document stands for the stored bill, so its query strings start
    // with the new number.
    EXPECT_EQ(doc->QueryStrings()[0], QStringLiteral("000001"));
}

TEST_F(SettlementSaveTest, FaultyRowsAreReportedAndLeftOutWhileValidOnesAreSaved)
{
    // Each of the first six rows is reported with one fault. Row 4 also names a bill that isn't
    // stored, 99, yet its zero amount is what gets reported, so that fault takes precedence.
    CKvonDocMoney* doc = Bill({{{C::kGoodsNo, "14"}, {C::kAccountCode, "0001"}, {C::kPaidNow, "100"}}, // a sale bill
                               {{C::kGoodsNo, "13"}, {C::kAccountCode, "0001"}, {C::kPaidNow, "100"}}, // supplier 2-1
                               {{C::kGoodsNo, "12"}, {C::kAccountCode, "9999"}, {C::kPaidNow, "100"}},
                               {{C::kGoodsNo, "99"}, {C::kAccountCode, "0001"}, {C::kPaidNow, "0"}},
                               {{C::kGoodsNo, ""}, {C::kAccountCode, "0001"}, {C::kPaidNow, "5"}},
                               {{C::kGoodsNo, "12"}, {C::kAccountCode, ""}, {C::kPaidNow, "5"}},
                               {{C::kGoodsNo, "000012"}, {C::kAccountCode, "0001"}, {C::kPaidNow, "300"}}});
    ASSERT_TRUE(doc->SaveDocument(false));
    // A row the clerk filled in is a line or named, whatever it lacks.
    EXPECT_EQ(Info(doc),
              (QStringList{"文档存盘信息：", "第1行：货单不存在！", "第2行：货单不存在！", "第3行：账户不存在！",
                           "第4行：没有本次金额！", "第5行：没有存货单号！", "第6行：没有账户代码！",
                           "一共有 6 行记录有问题", "有效记录：1行", "存盘成功！"}));
    EXPECT_EQ(BillRows("000001"), QStringList{"0001|2026|03|20260305|000012|1|300.00"});
    EXPECT_TRUE(m_sink.Last().contains(QStringLiteral("第6行：没有账户代码！")));

    // A row with nothing but the year a new row starts with is passed over.
    CKvonDocMoney* other = Bill({{{C::kGoodsNo, "12"}, {C::kAccountCode, "0001"}, {C::kPaidNow, "5"}}, {}});
    ASSERT_EQ(other->GetRowCount(), 2);
    EXPECT_FALSE(CellText(other, 1, C::kGoodsYear).isEmpty());
    // The first save reported faulty rows, and those messages must not count against this one.
    m_sink.Clear();
    ASSERT_TRUE(other->SaveDocument(false));
    EXPECT_EQ(Info(other).value(1), QStringLiteral("全部记录行正确！"));
    EXPECT_EQ(m_sink.Texts(), QStringList());
}

TEST_F(SettlementSaveTest, RefusalsLeaveTheYearFileUnchanged)
{
    PutSettlement(0, "000001", "20260310", "1", "101", {{"000012", 100}});
    PutSettlement(0, "000002", "20260310", "1", "101", {{"000012", 200}});
    PutSettlement(0, "000003", "20260310", "1", "104", {{"000012", 50}});
    const QStringList before = Stored();
    struct Case
    {
        const char* name;
        // A function rather than a document, so that each bill is opened inside the loop, after
        // the one before has been closed.
        std::function<CKvonDocMoney*()> make;
        bool saveAs;
        const char* reason;
    };
    // Returns a function that opens the stored bill and applies the edit. Both are captured by
    // value because that function runs after this call has ended.
    const auto opened = [this](const char* number, std::function<void(CKvonDocMoney*)> edit) {
        return [this, number, edit] {
            CKvonDocMoney* doc = OpenBill(0, QString::fromLatin1(number));
            edit(doc);
            return doc;
        };
    };
    // Save as needs a free number, so keeping the bill's own number is refused there.
    const Case cases[] = {
        {"another bill's number", opened("000001", [](CKvonDocMoney* d) { SetNote(d, QStringLiteral("流水号"), QStringLiteral("2")); }),
         false, "该流水号已存在，不能存盘！"},
        {"save as with the same number", opened("000001", [](CKvonDocMoney*) {}), true, "该流水号已存在，不能存盘！"},
        {"another operator's bill", opened("000003", [](CKvonDocMoney*) {}), false, "该文档是只读的，不能存盘！"},
        {"no serial number", opened("000001", [](CKvonDocMoney* d) { SetNote(d, QStringLiteral("流水号"), QStringLiteral("0")); }),
         false, "流水号不能为空！\n\n不能存盘！"},
        {"no party", opened("000001", [](CKvonDocMoney* d) { SetNote(d, QStringLiteral("收款方名称"), QString()); }),
         false, "收款方客户代码不对！\n\n不能存盘！"},
        {"new bill on a stored number", [this] {
             // The new bill starts with the first free number, 000004; setting 2 makes it clash
             // with a stored bill.
             CKvonDocMoney* d = Bill({{{C::kGoodsNo, "12"}, {C::kAccountCode, "0001"}, {C::kPaidNow, "5"}}});
             SetNote(d, QStringLiteral("流水号"), QStringLiteral("2"));
             return d;
         },
         false, "该流水号已存在，不能存盘！"},
    };
    for (const Case& c : cases) {
        m_sink.Clear();
        CKvonDocMoney* doc = c.make();
        ASSERT_NE(doc, nullptr) << c.name;
        // True for the stored bills and false for the new one; a refused save must not turn a new
        // bill into an opened one.
        const bool open = doc->IsOpened();
        EXPECT_FALSE(doc->SaveDocument(c.saveAs)) << c.name;
        EXPECT_EQ(m_sink.Last(), QString::fromUtf8(c.reason)) << c.name;
        EXPECT_EQ(Info(doc).last(), QStringLiteral("存盘失败！")) << c.name;
        EXPECT_EQ(doc->IsOpened(), open) << c.name;
        EXPECT_EQ(Stored(), before) << c.name;
        // Closing drops the edits, so the next case that opens 000001 starts from the stored bill.
        doc->OnCloseDocument();
    }
    EXPECT_TRUE(Logged().isEmpty());
}

TEST_F(SettlementSaveTest, FaultyOnlyRowKeepsTheStoredBillAndTheDocumentModified)
{
    PutSettlement(0, "000001", "20260310", "1", "101", {{"000012", 100}});
    const QStringList before = Stored();
    CKvonDocMoney* doc = OpenBill(0, QStringLiteral("000001"));
    SetRow(doc, 0, {{C::kAccountCode, "9999"}});
    MarkEdited(doc);
    // With no valid row the save is refused as a whole: going on would replace the stored bill
    // with one without lines.
    EXPECT_FALSE(doc->SaveDocument(false));
    EXPECT_EQ(Info(doc), (QStringList{"文档存盘信息：", "第1行：账户不存在！", "一共有 1 行记录有问题", "无有效记录！",
                                      "存盘失败！"}));
    EXPECT_EQ(Stored(), before);
    QString prompt;
    EXPECT_TRUE(doc->IsDocModified(prompt));
    EXPECT_EQ(m_sink.Texts(),
              QStringList{QStringLiteral("无有效记录！存盘失败！\n\n以下记录行有问题：\n第1行：账户不存在！"
                                         "\n\n有问题的行仍在屏幕上，改正后请再存盘。")});
}

TEST_F(SettlementSaveTest, ChangedNumberMovesTheBill)
{
    PutSettlement(0, "000001", "20260310", "1", "101", {{"000012", 100}});
    CKvonDocMoney* doc = OpenBill(0, QStringLiteral("000001"));
    SetNote(doc, QStringLiteral("流水号"), QStringLiteral("7"));
    ASSERT_TRUE(doc->SaveDocument(false));
    // The old number has to disappear from both tables; 000007 beside 000001 would settle the same
    // 100 twice.
    EXPECT_EQ(Rows(QStringLiteral("Select JNo From MoneySheetDir")), QStringList{"000007"});
    // The goods bills' own lines carry no settlement number and are filtered out here.
    EXPECT_EQ(Rows(QStringLiteral("Select JNo From MoneySheet Where JNo <> '' Order By JNo")), QStringList{"000007"});
    EXPECT_EQ(doc->StoredHeader().m_sJNo, QStringLiteral("000007"));
}

TEST_F(SettlementSaveTest, SaveAsOfAnotherOperatorsBillStoresANewBillOfThisOperator)
{
    PutSettlement(0, "000001", "20260310", "1", "104", {{"000012", 100}});
    CKvonDocMoney* doc = OpenBill(0, QStringLiteral("000001"));
    // Another operator's bill is read-only, which stops a plain save but not save as under a new
    // number.
    ASSERT_TRUE(doc->UpdateReadOnly());
    SetNote(doc, QStringLiteral("流水号"), QStringLiteral("2"));
    ASSERT_TRUE(doc->SaveDocument(true));
    EXPECT_EQ(Rows(QStringLiteral("Select JNo||'|'||Op2 From MoneySheetDir Order By JNo")),
              (QStringList{"000001|104", "000002|101"}));
    EXPECT_EQ(BillRows("000001").size(), 1);
    EXPECT_EQ(BillRows("000002").size(), 1);
    // The document now stands for 000002, owned by 101, so it is writable.
    EXPECT_FALSE(doc->UpdateReadOnly());
}

TEST_F(SettlementSaveTest, FailureInsideTheSaveLeavesTheStoredBillAsBefore)
{
    PutSettlement(0, "000001", "20260310", "1", "101", {{"000012", 100}});
    const QStringList before = Stored();
    for (const char* table : {"MoneySheetDir", "MoneySheet"}) {
        CKvonDocMoney* doc = OpenBill(0, QStringLiteral("000001"));
        SetRow(doc, 0, {{C::kPaidNow, "150"}});
        // Raise(Abort) undoes just the failing insert, not earlier statements of the save, so
        // anything the save changed before it must be rolled back too. Failing on the header table
        // and then on the lines stops the save at two different points.
        Exec(QStringLiteral("Create Trigger fail Before Insert On %1 Begin Select Raise(Abort, '磁盘已满'); End")
                 .arg(QString::fromLatin1(table)));
        EXPECT_FALSE(doc->SaveDocument(false)) << table;
        // Dropped in each pass, because the next one creates a trigger of the same name.
        Exec(QStringLiteral("Drop Trigger fail"));
        EXPECT_EQ(Stored(), before) << table;
        EXPECT_EQ(Info(doc).last(), QStringLiteral("存盘失败！"));
        EXPECT_EQ(doc->StoredHeader().m_sJNo, QStringLiteral("000001"));
        doc->OnCloseDocument();
    }
    EXPECT_TRUE(Logged().isEmpty());
}

TEST_F(SettlementSaveTest, ModifiedTestComparesWhatWouldBeStored)
{
    PutSettlement(0, "000001", "20260310", "1", "101", {{"000012", 500}});
    CKvonDocMoney* doc = OpenBill(0, QStringLiteral("000001"));
    QString prompt;
    EXPECT_FALSE(doc->IsDocModified(prompt)); // opened, not edited
    MarkEdited(doc);
    // Amounts are compared as values: 500.00 equals the stored 500, while 500.01 differs.
    SetRow(doc, 0, {{C::kPaidNow, "500.00"}});
    EXPECT_FALSE(doc->IsDocModified(prompt));
    SetRow(doc, 0, {{C::kPaidNow, "500.01"}});
    EXPECT_TRUE(doc->IsDocModified(prompt));
    EXPECT_TRUE(prompt.isEmpty());
    // A new bill with nothing filled in asks nothing; a row with only a
    // goods bill's number is faulty and asks, as does a valid one.
    CKvonDocMoney* fresh = Bill({{}});
    MarkEdited(fresh);
    EXPECT_FALSE(fresh->IsDocModified(prompt));
    SetRow(fresh, 0, {{C::kGoodsNo, "12"}});
    EXPECT_TRUE(fresh->IsDocModified(prompt));
    // SetRow changes just the cells given, so the 12 typed above stays and the row is now valid.
    SetRow(fresh, 0, {{C::kAccountCode, "0001"}, {C::kPaidNow, "5"}});
    EXPECT_TRUE(fresh->IsDocModified(prompt));
}

} // namespace
