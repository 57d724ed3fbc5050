#pragma once

#include "test_year_file.h"

#include "core/session/operator.h"
#include "inventory/bills/goods_bill_header.h"
#include "inventory/bills/goods_bill_line.h"
#include "inventory/catalogue/accounting_method.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <utility>

// One P3 row exactly as given, for what no bill writes: opening rows of any
// month (also several of one item), lines without their bill's header,
// line numbers out of order. The columns not given are stored empty (0 for
// numbers), as the bill store stores them.
struct TestGoodsRow
{
    QString type = {};           // YW; empty for an opening row
    QVariant number = QString(); // GNO; empty for an opening row (null, as some files hold it)
    int line = 1;                // Rn
    QString date = {};           // PT, yyyymmdd; PTT is its month
    QString warehouse = {};      // CNO
    QString item = {};           // KNO
    int f = 1;                   // 1 into the warehouse, -1 out of it
    double quantity = 0;         // NU
    double amount = 0;           // MY, the cost
    double saleAmount = 0;       // MYM
    double saleNetAmount = 0;    // MYS
    double tax = 0;              // TAX
    QString party = {};          // FNO
    QString summary = {};        // MRY
    QString maker = {};          // OP0
    QString keeper = {};         // OP1

    // A row of the type and number dated yyyymmdd: quantity and cost
    // amount into (f 1) or out of (-1) the warehouse; the rest as above.
    static TestGoodsRow Of(const QString& type, const QVariant& number, const QString& date, const QString& warehouse,
                           const QString& item, int f, double quantity, double amount)
    {
        return {type, number, 1, date, warehouse, item, f, quantity, amount};
    }
};

// One MoneySheet row as given: the payable or receivable line of a goods
// bill (no number, no account) or a line of a settlement bill, without the
// settlement bill's own row.
struct TestSettlementRow
{
    QString type = {};                              // Yw
    QString date = {};                              // JT, yyyymmdd; JTT is its month
    QString number = {};                            // JNo: the settlement bill's; empty on a goods bill's line
    QString party = {};                             // FNo
    QString account = {};                           // KNo: the money account; empty on a goods bill's line
    QString billYear = {};                          // PY: the goods bill's year
    QString billNumber = {};                        // GNo
    int f = 0;                                      // 1 debit, -1 credit of the party's account
    double amount = 0;                              // MY
    QString voucherMonth = {};                      // TT
    QString voucherNumber = {};                     // Cer
    QString billDate = {};                          // PT, the goods bill's date; empty: date
    QString operatorNo = COperator::kAdministrator; // Op2
};

// A book for tests and benchmarks: the master records, bills, settlements
// and costed months of an open year file (made by TestYearFile::Make), each
// written through the program's own store, so that what a test reads back
// is what the program itself would have stored. Steps chain:
//
//     TestBook book(db);
//     book.Warehouse(QStringLiteral("02"), QStringLiteral("二库"))
//         .Class(QStringLiteral("1"), QStringLiteral("五金"))
//         .Item(QStringLiteral("1-1"), QStringLiteral("螺钉"), 1.5)
//         .Party(PartyType::Supplier, QStringLiteral("1"), QStringLiteral("甲厂"))
//         .Opening(QStringLiteral("01"), QStringLiteral("1-1"), 10, 15)
//         .Bill(TestBook::BillHeader(BILL_PURCHASE, QStringLiteral("000001"), QStringLiteral("20260105"),
//                                    QStringLiteral("1")),
//               {TestBook::Line(QStringLiteral("01"), QStringLiteral("1-1"), 1, 10, 16)})
//         .Bill(TestBook::BillHeader(BILL_ISSUE, QStringLiteral("000001"), QStringLiteral("20260120")),
//               {TestBook::Line(QStringLiteral("01"), QStringLiteral("1-1"), -1, 5, 0)})
//         .CostMonth(1);
//
// Master records are stored as the catalogue stores a record's row (its
// level from its code, a taken code refused), without the checks of typed
// text and without giving a parent's stored rows to its first child: a
// book adds parents first, and a parent keeps what was stored for it.
// Writes that fail raise CDaoException; a refused master record or bill
// (a taken code or number) raises one too, so that a test never runs on a
// book it did not ask for.
class TestBook : public TestYearFile
{
public:
    explicit TestBook(CDaoDatabase* db) : TestYearFile(db) {}

    // ---- Inventory catalogue (test_book_catalogue.cpp)

    // A warehouse ("01" comes with every year file).
    TestBook& Warehouse(const QString& code, const QString& name);
    // A class or an item of the catalogue: reference cost, tax rate in
    // percent and the first notes (NT0 ...). Parents go first.
    TestBook& Class(const QString& code, const QString& name, double cost = 0, double taxRate = 17,
                    const QStringList& notes = {});
    TestBook& Item(const QString& code, const QString& name, double cost = 0, double taxRate = 17,
                   const QStringList& notes = {});
    // The item's opening balance in the warehouse, dated the start of
    // business month 1 and made by the operator.
    TestBook& Opening(const QString& warehouse, const QString& item, double quantity, double amount,
                      const QString& operatorNo = COperator::kAdministrator);
    // One of the accounting options (such as issue costs per warehouse).
    TestBook& Option(CAccountingMethod::Option option, bool on);

    // ---- Parties and money accounts (test_book_accounts.cpp)

    // A party, or a group of parties, of a type (PartyType).
    TestBook& Party(int type, const QString& code, const QString& name);
    TestBook& PartyGroup(int type, const QString& code, const QString& name);
    TestBook& MoneyAccount(const QString& code, const QString& name);

    // ---- Goods bills (test_book_bills.cpp)

    // A bill header of the type dated yyyymmdd (its month and year taken
    // from the date), for a party or none, made by op0.
    static CGoodsBillHeader BillHeader(int type, const QString& number, const QString& date, const QString& party = {},
                                       const QString& op0 = COperator::kAdministrator);
    // One bill line: into (f 1) or out of (-1) the warehouse, quantity,
    // cost amount, sale amounts before and after discount, tax, summary.
    static CGoodsBillLine Line(const QString& warehouse, const QString& item, int f, double quantity, double amount,
                               double saleAmount = 0, double saleNetAmount = 0, double tax = 0,
                               const QString& summary = {});
    // Stores the bill as saving it does: its header, its lines and, for a
    // purchase or sale with a party, its payable or receivable line of the
    // bill's year; dueLine false leaves that line out.
    TestBook& Bill(const CGoodsBillHeader& header, const CGoodsBillLineArray& lines, bool dueLine = true);
    // One row of P3 exactly as given (see TestGoodsRow).
    TestBook& GoodsRow(const TestGoodsRow& row);

    // ---- Settlements (test_book_accounts.cpp)

    // The payable (kind 0) or receivable (1) line of a goods bill dated
    // yyyymmdd, as the bill's save writes it, of the bill's year (given,
    // or that of the date) whether or not the bill is stored here.
    TestBook& DueLine(int kind, const QString& number, const QString& date, const QString& party, double amount,
                      const QString& year = {}, const QString& operatorNo = COperator::kAdministrator);
    // A settlement bill of a kind for a party, entered by the operator: its
    // header and one line per (goods bill of this year, amount) through the
    // money account, each dated like the goods bill's due line when that
    // is stored. voucherMonth marks it booked.
    TestBook& Settlement(int kind, const QString& number, const QString& date, const QString& party,
                         const QString& operatorNo, const QList<std::pair<QString, double>>& payments,
                         const QString& account = QStringLiteral("0001"), const QString& voucherMonth = {});
    // One MoneySheet row (see TestSettlementRow).
    TestBook& SettlementRow(const TestSettlementRow& row);

    // ---- Costed months (test_book_bills.cpp)

    // Stamps a business month costed (its cost sheet saved by the operator,
    // booked on the vouchers when given) without pricing a line.
    TestBook& CostedMonth(int month, const QString& operatorNo = COperator::kAdministrator,
                          const QString& vouchers = {});
    // Costs a month as saving its cost computation sheet does: every issue
    // line of the month priced at the weighted average of its opening stock
    // and receipts, and the month stamped costed.
    TestBook& CostMonth(int month, const QString& operatorNo = COperator::kAdministrator);
};
