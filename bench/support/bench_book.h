#pragma once

#include "inventory/bills/goods_bill_header.h"
#include "inventory/bills/goods_bill_line.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class CDaoDatabase;

// A generated year file of a realistic business, for the benchmarks: a
// three-level inventory catalogue, warehouses, parties of the four types and
// goods bills of every kind over the twelve business months, written through
// the program's own stores. The same spec always gives the same book.
namespace BenchBook {

struct Spec
{
    int billLines = 100000; // bill lines of every kind together (P3 rows)
    int items = 5000;       // items: the leaves under 10 classes of 10 classes each
    int warehouses = 5;     // "01" ... "05"
    int parties = 500;      // 40 % suppliers, 40 % customers, 10 % retail points, 10 % departments
    int year = 2026;
    unsigned seed = 20260315;
};

// One goods bill: its header and its lines, as the store writes them.
struct Bill
{
    CGoodsBillHeader header;
    CGoodsBillLineArray lines;
};

// The codes of the master records a spec gives.
struct Masters
{
    QStringList warehouses;
    QStringList classes; // both class levels, parents first
    QStringList items;
    std::array<QStringList, 4> parties; // by party type
};
Masters MakeMasters(const Spec& spec);

// The bills of a spec one by one, in posting order: kinds in the mix of a
// trading business (purchases, sales, transfers, requisitions, moves,
// losses and gains), 10 to 30 lines each, numbered per type and dated
// through the year in order.
class CBillMaker
{
public:
    explicit CBillMaker(const Spec& spec);
    ~CBillMaker();
    CBillMaker(const CBillMaker&) = delete;
    CBillMaker& operator=(const CBillMaker&) = delete;

    // False after the last bill.
    bool Next(Bill& bill);
    int LinesMade() const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// Every bill of a spec, for a benchmark that posts the same rows twice.
QList<Bill> MakeBills(const Spec& spec);

// Writes the bills through the bill store (header insert, lines and, for
// purchases and sales with a party, the payable or receivable line), all in
// one transaction.
void PostThroughStore(CDaoDatabase* db, const QList<Bill>& bills, int year);

// What Generate wrote and how long its steps took.
struct Summary
{
    int bills = 0;
    int lines = 0;
    std::array<int, 6> billsOfType{};
    double mastersSeconds = 0; // the empty year file with its master records
    double postSeconds = 0;    // the bills through the store
};

// Makes the year file at path (which must not exist) the way the program
// makes one, writes the masters of the spec and posts its bills through
// the store in one transaction.
Summary Generate(const QString& path, const Spec& spec);

// The year file of a book kept between runs in folder/name, generated the
// first time.
QString Kept(const QString& folder, const QString& name, const Spec& spec);

// Adds current-account rows until MoneySheet holds `lines` rows: for
// suppliers and customers in turn, the payable or receivable line of a goods
// bill and one to three settlement lines paying part of it through three
// money accounts, dated through the year, written through the settlement
// store in one transaction. Returns the rows added.
int AddSettlementLines(CDaoDatabase* db, const Spec& spec, int lines);

} // namespace BenchBook
