/*
 * Opens the ledger of one money account on stored settlement lines and compares the cells shown.
 * The account code reaches the form in two ways: from the account list, which the fake interface
 * answers with the member answer, or from query strings passed to OpenWith. The member asked
 * records each code the list was opened on, so a test can tell whether the user would have been
 * asked.
 */
#include "ledger_fixture.h"

#include "accounts/kvon_doc_money_book.h"
#include "fake_accounts_ui.h"

namespace {

using Doc = CKvonDocMoneyBook;

class MoneyLedgerTest : public LedgerTest
{
protected:
    void InstallKinds() override
    {
        Install(ChMFormKinds::kMoneyLedger, [] { return std::make_unique<Doc>(); });
    }
    void SetUp() override
    {
        // Must come first: it opens the year file and sets db, through which the parties and
        // accounts below are stored.
        LedgerTest::SetUp();
        Party(0, "1", "甲厂");
        Party(1, "1", "丙店");
        Account("0001", "现金");
        Account("0002", "工行");
        // An empty answer acts as a cancelled list. Otherwise the answer is handed back through
        // code. Both members can change between two opens.
        ui.pickMoneyAccount = [this](CDaoDatabase*, QString& code) {
            asked << code;
            if (answer.isEmpty())
                return false;
            code = answer;
            return true;
        };
    }
    static QStringList Amounts(const Doc* doc)
    {
        return Cells(doc, {2, 3, 10, 11, Doc::Party, Doc::Debit, Doc::Credit, Doc::Balance});
    }

    QString answer;
    CFakeAccountsUi ui;
    QStringList asked;
};

} // namespace

TEST_F(MoneyLedgerTest, AReceiptThenAPaymentOnlyTheAccountsSettlementLines)
{
    // The payment is entered first but dated later.
    Line({"0", "20260110", "000001", "1", "0001", "2026", "000001", 1, 200});
    Line({"1", "20260105", "000001", "1", "0001", "2026", "000004", -1, 500});
    // Goods-bill lines have no account; another account's line stays out.
    Line({"0", "20260101", "", "1", "", "2026", "000001", -1, 900});
    Line({"1", "20260106", "000002", "1", "0002", "2026", "000004", -1, 80});
    // A line of a party since deleted keeps its code.
    Line({"1", "20260120", "000003", "7", "0001", "2026", "000005", -1, 300});

    answer = QStringLiteral("0001");
    Doc* doc = dynamic_cast<Doc*>(Open(ChMFormKinds::kMoneyLedger));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->AccountName(), QStringLiteral("现金"));
    // Direction -1 goes to the debit column and 1 to the credit column, in date order. The balance
    // runs 500, then 500 - 200 = 300, then 300 + 300 = 600.
    EXPECT_EQ(Amounts(doc), (QStringList{"01|05|(2026)000004|000001|(1)丙店|500||500",
                                         "01|10|(2026)000001|000001|(1)甲厂||200|300",
                                         "01|20|(2026)000005|000003|(7)|300||600"}));
    // The picked code is kept as the query string, in the form OpenWith accepts.
    EXPECT_EQ(module->FindTemplate(ChMFormKinds::kMoneyLedger)->m_aQueryStrings, QStringList{"0001"});
    QString words;
    ASSERT_TRUE(doc->FormatNoteField(QStringLiteral("账户名称"), words));
    EXPECT_EQ(words, QStringLiteral("(0001)现金"));
}

TEST_F(MoneyLedgerTest, ABalanceBackAtZeroAndAnAccountWithoutRows)
{
    Line({"1", "20260105", "000001", "1", "0001", "2026", "000004", -1, 200});
    Line({"0", "20260110", "000001", "1", "0001", "2026", "000001", 1, 200});
    Doc* doc = dynamic_cast<Doc*>(OpenWith(ChMFormKinds::kMoneyLedger, {QStringLiteral("0001")}));
    ASSERT_NE(doc, nullptr);
    // After 200 - 200 the balance is zero, which is shown as an empty cell.
    EXPECT_EQ(Cells(doc, {Doc::Balance}), (QStringList{"200", ""}));

    Doc* empty = dynamic_cast<Doc*>(OpenWith(ChMFormKinds::kMoneyLedger, {QStringLiteral("0002")}));
    ASSERT_NE(empty, nullptr);
    // An account without lines still shows one row, with every cell blank.
    ASSERT_EQ(empty->GetRowCount(), 1);
    EXPECT_EQ(empty->Rows().row(0).join(QString()), QString());
    // Both codes exist, so the list was never opened.
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(MoneyLedgerTest, AnUnknownSavedCodeAsksAgain)
{
    // Saved code of an account deleted since: the list opens on it.
    EXPECT_EQ(OpenWith(ChMFormKinds::kMoneyLedger, {QStringLiteral("0009")}), nullptr);
    // The list was offered the old code, and the empty answer cancelled the opening.
    EXPECT_EQ(asked, QStringList{"0009"});
    // Picked in the list: opens.
    answer = QStringLiteral("0002");
    EXPECT_NE(OpenWith(ChMFormKinds::kMoneyLedger, {QStringLiteral("0009")}), nullptr);
    // Not one string: starts empty.
    answer.clear();
    asked.clear();
    EXPECT_EQ(OpenWith(ChMFormKinds::kMoneyLedger, {}), nullptr);
    EXPECT_EQ(asked.size(), 1);
}
