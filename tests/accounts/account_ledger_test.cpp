/*
 * Checks the ledger of one supplier or customer: the column an amount lands in, how the bill and
 * running balances move, and the order of rows by bill or by date. A test adds settlement rows
 * first, then opens the ledger, either with saved query strings or through a scripted picker, and
 * compares cell texts joined with bars. The fixture's answer and hideBalance members steer the
 * picker and the document class, so they have to be set before the open they are meant for.
 */
#include "ledger_fixture.h"

#include "accounts/kvon_doc_money_sheet.h"
#include "fake_accounts_ui.h"

#include <optional>

namespace {

using Doc = CKvonDocMoneySheet;

// The ledger with its running-balance column hidden, as a user's layout
// may have it.
class HiddenBalanceDoc : public CKvonDocMoneySheet
{
public:
    int GetColumnShowMode(CFormTemplate& t, int column) override
    {
        // Mode 0 takes the column out of the shown ones, so GetShownColumnIndex gives -1 for it;
        // other columns keep the base class's mode.
        return t.m_aColumns.value(column).Id() == Balance ? 0 : CKvonDocMoneySheet::GetColumnShowMode(t, column);
    }
};

class AccountLedgerTest : public LedgerTest
{
protected:
    void InstallKinds() override
    {
        // The flag is read when a document is made, not when the kind is installed, so a test can
        // still set it after SetUp.
        Install(ChMFormKinds::kAccountLedger, [this]() -> std::unique_ptr<CKvDoc> {
            if (hideBalance)
                return std::make_unique<HiddenBalanceDoc>();
            return std::make_unique<Doc>();
        });
    }
    void SetUp() override
    {
        LedgerTest::SetUp();
        Party(0, "1", "甲厂");
        Party(0, "2", "乙厂");
        Party(1, "1", "丙店");
        ui.pickLedgerParty = [this](CDaoDatabase*, Doc::Query& q) {
            // Logged before the answer overwrites the query, so asked holds what the picker was
            // started with, as type/code/kind: 0//0 is suppliers, no party, by bill.
            asked << QStringLiteral("%1/%2/%3").arg(q.partyType).arg(q.partyCode).arg(q.ledgerKind);
            if (!answer)
                return false;
            q = *answer;
            return true;
        };
    }
    Doc* Ledger(int type, const char* code, int kind)
    {
        // Null stands for a refused open as well as for a document of another class, since
        // dynamic_cast passes null through.
        return dynamic_cast<Doc*>(OpenWith(ChMFormKinds::kAccountLedger,
                                           {QString::number(type), QString::fromLatin1(code), QString::number(kind)}));
    }
    static QStringList Amounts(const Doc* doc)
    {
        // Columns 10 and 11 give the bill with its year and the payment's or receipt's own number,
        // which is empty on a purchase or sale.
        return Cells(doc, {10, 11, Doc::Debit, Doc::Credit, Doc::BillBalance, Doc::Balance});
    }

    std::optional<Doc::Query> answer;
    CFakeAccountsUi ui;
    QStringList asked;
    bool hideBalance = false;
};

} // namespace

TEST_F(AccountLedgerTest, ASuppliersPurchasesAndPaymentsByBill)
{
    // Two purchases and a payment of the first; the second bill's line is
    // dated before the payment, yet listed after it by bill.
    Line({"0", "20260105", "", "1", "", "2026", "000001", -1, 1000});
    Line({"0", "20260107", "", "1", "", "2026", "000002", -1, 300});
    Line({"0", "20260110", "000001", "1", "0001", "2026", "000001", 1, 400, "01", "0007"});
    // Another supplier's row and a customer's row of the same code stay out.
    Line({"0", "20260106", "", "2", "", "2026", "000003", -1, 50});
    Line({"1", "20260106", "", "1", "", "2026", "000001", 1, 70});

    Doc* doc = Ledger(0, "1", Doc::ByBill);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->ShownPartyName(), QStringLiteral("甲厂"));
    // The credit of 1000 less the debit of 400 leaves 600 on the first bill. The second bill
    // starts its own balance at 300, while the running balance goes on to 900.
    EXPECT_EQ(Amounts(doc), (QStringList{"(2026)000001|||1000|1000|1000", "(2026)000001|000001|400||600|600", "(2026)000002|||300|300|900"}));
    EXPECT_EQ(Cells(doc, {2, 3}), (QStringList{"01|05", "01|10", "01|07"}));
    QString words;
    ASSERT_TRUE(doc->FormatNoteField(QStringLiteral("客户名称"), words));
    EXPECT_EQ(words, QStringLiteral("(1)甲厂"));
}

TEST_F(AccountLedgerTest, ACustomersSalesAndReceiptsAreTheMirrorImage)
{
    Line({"1", "20260105", "", "1", "", "2026", "000001", 1, 1000});
    Line({"1", "20260110", "000001", "1", "0001", "2026", "000001", -1, 400});
    Doc* doc = Ledger(1, "1", Doc::ByBill);
    ASSERT_NE(doc, nullptr);
    // The signs are reversed for a customer: the sale is 1 and lands in debit, the receipt is -1
    // and lands in credit, yet the balance is again positive, 1000 - 400 = 600.
    EXPECT_EQ(Amounts(doc), (QStringList{"(2026)000001||1000||1000|1000", "(2026)000001|000001||400|600|600"}));
}

TEST_F(AccountLedgerTest, ByDateFollowsDateAndNumberAndLeavesTheBillBalanceEmpty)
{
    Line({"0", "20260105", "", "1", "", "2026", "000002", -1, 1000});
    Line({"0", "20260110", "000002", "1", "0001", "2026", "000001", 1, 400});
    Line({"0", "20260110", "000001", "1", "0001", "2026", "000002", 1, 100});
    Line({"0", "20260102", "", "1", "", "2026", "000001", -1, 400});
    Doc* doc = Ledger(0, "1", Doc::ByDate);
    ASSERT_NE(doc, nullptr);
    // The rows went in unsorted. Purchases bring the balance to 400 and 1400; the two payments of
    // 10 January follow by their own numbers, giving 1300 after 100 and 900 after 400.
    EXPECT_EQ(Amounts(doc), (QStringList{"(2026)000001|||400||400", "(2026)000002|||1000||1400",
                                         "(2026)000002|000001|100|||1300", "(2026)000001|000002|400|||900"}));
}

TEST_F(AccountLedgerTest, ABalanceBackAtZeroAndAPartyWithoutRows)
{
    Line({"0", "20260105", "", "1", "", "2026", "000001", -1, 500});
    Line({"0", "20260110", "000001", "1", "0001", "2026", "000001", 1, 500});
    Doc* doc = Ledger(0, "1", Doc::ByBill);
    ASSERT_NE(doc, nullptr);
    // A zero balance is written as an empty cell, so nothing follows the payment's debit of 500.
    EXPECT_EQ(Amounts(doc), (QStringList{"(2026)000001|||500|500|500", "(2026)000001|000001|500|||"}));

    Doc* empty = Ledger(0, "2", Doc::ByBill);
    ASSERT_NE(empty, nullptr);
    // A known party without settlement rows still opens, with one blank row.
    ASSERT_EQ(empty->GetRowCount(), 1);
    EXPECT_EQ(empty->Rows().row(0).join(QString()), QString());
}

TEST_F(AccountLedgerTest, TheRunningBalanceGoesOnWithItsColumnHidden)
{
    hideBalance = true;
    Line({"0", "20260105", "", "1", "", "2026", "000001", -1, 1000});
    Line({"0", "20260110", "000001", "1", "0001", "2026", "000001", 1, 400});
    Doc* doc = Ledger(0, "1", Doc::ByBill);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetShownColumnIndex(Doc::Balance), -1);
    EXPECT_EQ(Cells(doc, {Doc::Debit, Doc::Credit, Doc::BillBalance, Doc::Balance}),
              (QStringList{"|1000|1000|-", "400||600|-"}));
}

TEST_F(AccountLedgerTest, TheQueryAsksForThePartyAndKeepsItsThreeStrings)
{
    // No saved strings: the picker starts from suppliers, no party, by bill.
    answer = Doc::Query{1, QStringLiteral("1"), Doc::ByDate};
    Doc* doc = dynamic_cast<Doc*>(Open(ChMFormKinds::kAccountLedger));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(asked, QStringList{"0//0"});
    EXPECT_EQ(doc->ShownPartyName(), QStringLiteral("丙店"));
    EXPECT_EQ(doc->GetLedgerKind(), Doc::ByDate);
    // Kept in the order type, code, kind; ByDate is stored as 1.
    EXPECT_EQ(module->FindTemplate(ChMFormKinds::kAccountLedger)->m_aQueryStrings, (QStringList{"1", "1", "1"}));

    // A party that is not there (deleted since, or never of that type)
    // does not open; cancel neither.
    answer = Doc::Query{0, QStringLiteral("9"), Doc::ByBill};
    EXPECT_EQ(Open(ChMFormKinds::kAccountLedger), nullptr);
    answer.reset();
    EXPECT_EQ(Open(ChMFormKinds::kAccountLedger), nullptr);
}

TEST_F(AccountLedgerTest, SavedStringsOfADeletedPartyAskAgain)
{
    // The saved strings start the picker, and with no answer set it reports a cancel, so the open
    // gives null.
    EXPECT_EQ(Ledger(0, "9", Doc::ByBill), nullptr);
    EXPECT_EQ(asked, QStringList{"0/9/0"});
    // Not three strings: asked as well, from the defaults kept.
    answer = Doc::Query{0, QStringLiteral("2"), Doc::ByBill};
    Doc* doc = dynamic_cast<Doc*>(OpenWith(ChMFormKinds::kAccountLedger, {QStringLiteral("0")}));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(asked.size(), 2);
    EXPECT_EQ(doc->PartyCode(), QStringLiteral("2"));
}
