#pragma once

#include "inventory/bills/goods_bill_header.h"

#include <QString>
#include <QStringList>

class CDaoDatabase;

// The rules of the inventory bill directory apart from its dialog: its
// filters as kept in the goods-bill template's query strings, the statement
// filter they give, which bills may be deleted or have their receipt
// changed, and the deletion and receipt change of several bills with their
// refusal lists.
namespace GoodsBillDirectory {

// The directory's filters. Query strings: [0] serial number to select,
// [1] month "01".."12" or empty, [2] biller, [3] keeper, [4] party, [5]
// receipt "1" confirmed, "2" not confirmed, else any, [6] voucher "1" with,
// "2" without, else any.
struct State
{
    int kind = 0;
    QString number;
    QString month;
    QString biller;
    QString keeper;
    QString party;
    CGoodsBillFilter::Receipt receipt = CGoodsBillFilter::AnyReceipt;
    CGoodsBillFilter::Voucher voucher = CGoodsBillFilter::AnyVoucher;

    static State FromStrings(int kind, const QStringList& strings);
    // Writes the filters back; [0] becomes the chosen serial number.
    void ToStrings(QStringList& strings, const QString& chosen) const;
    // The statement filter of the list (without the one-off voucher command).
    CGoodsBillFilter Filter() const;
    int MonthNumber() const { return month.toInt(); }
};

// True for the kinds whose list shows a party (purchase to requisition and
// the cost views of sales and transfers).
bool HasParty(int kind);
// True for the kinds with voucher filters and the voucher command.
bool HasVoucher(int kind);

// A bill may be deleted by the operator who made it while no keeper and no
// accounting step has taken it up.
bool MayDelete(const CGoodsBillHeader& bill, const QString& operatorNo);
// A receipt not yet confirmed may be confirmed; a confirmed one may be
// cancelled only by its keeper, before any later step, and (when costing
// waits for the keepers) before its costs were booked.
bool MayChangeReceipt(const CGoodsBillHeader& bill, const QString& operatorNo, bool costAfterWarehouse);

// Whether delete (43007) or receipt change (44221) may run for the kind and
// the month filter: never on the cost views; never while the month filter
// names a costed month (for the receipt only while costing waits for the
// keepers).
bool IsDeleteOpen(int kind, int monthFilter, int lastCosted);
bool IsReceiptOpen(int kind, int monthFilter, int lastCosted, bool costAfterWarehouse);

// A refusal list: the heading, then for each refused bill two blanks and
// its number, a line break and tab in front whenever its list position
// minus the bills done before it is a multiple of 7.
class RefusalText
{
public:
    explicit RefusalText(QString heading) : m_text(std::move(heading)) {}
    void Add(int position, int doneBefore, const QString& number);
    bool IsEmpty() const { return m_count == 0; }
    QString Text() const { return m_text; }

private:
    QString m_text;
    int m_count = 0;
};

struct Outcome
{
    int done = 0;
    QString refusal; // empty when every bill was done
    QString log;     // "删除：" and the deleted numbers, for the log line
    QString lastDone;
};

// Deletes the bills of the numbers, in order: each that may be deleted and
// whose month is after the last costed month goes with its lines and its
// settlement line in one transaction; a bill whose deletion fails stays
// whole and is refused.
Outcome DeleteBills(int kind, const QStringList& numbers, const QString& operatorNo, int dataYear, CDaoDatabase* db);
// Confirms or cancels the receipts of the bills that allow it.
Outcome ChangeReceipts(int kind, const QStringList& numbers, const QString& operatorNo, bool costAfterWarehouse,
                       CDaoDatabase* db);

} // namespace GoodsBillDirectory
