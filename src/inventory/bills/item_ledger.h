#pragma once

#include <QList>
#include <QString>

class CDaoDatabase;

// One line of the item detail ledger before it becomes a grid row: a bill
// line, the opening line, a month total or a year-to-date line.
struct LedgerRow
{
    QString kind;          // YW
    QString billNumber;    // GNO; empty on the opening and total lines
    QString businessMonth; // PTT
    QString billDate;      // PT
    QString accountingMonth, accountingDate, voucher, party;
    QString operators[4];
    QString warehouse, abstract;
    double inQuantity = 0, outQuantity = 0, balanceQuantity = 0;
    double inAmount = 0, outAmount = 0, balanceAmount = 0;
    double income = 0, tax = 0;

    void Clear() { *this = LedgerRow(); }
    void ClearTexts();
    // Adds the other line's in and out figures, income and tax; takes its
    // balances.
    void Accumulate(const LedgerRow& other);
};

// The ledger of one item (and one warehouse, or all with an empty code)
// over business months start to end ("01" ... "12"): the opening line, the
// lines of each month by date, bill, incoming before outgoing, and after
// each month its total (when it holds two lines or more) and the year to
// date.
//
// Months after the last costed month ("00" for none) are not yet costed:
// there a sale, transfer or requisition line counts with no amount, in the
// opening line as in the lines, so that the balance of a month is the same
// from every start month. Purchases, moves and losses or gains keep their
// stored amounts.
namespace ItemLedger {

inline const QString kOpeningAbstract = QStringLiteral("期 初 余 额");
inline const QString kMonthAbstract = QStringLiteral("  本 月 合 计");
inline const QString kYearAbstract = QStringLiteral("  本 年 累 计");

// 1 with the opening line (start month 1: the opening balances as balances;
// later: the opening balances in the in and out columns and the stock
// before the start month as balances), 0 when nothing lies before the
// start. The line is cleared first.
int GetLedgerOpening(const QString& warehouse, const QString& item, const QString& startMonth, LedgerRow* line,
                     const QString& lastCostedMonth, CDaoDatabase* db);

// Empties rows and appends the ledger's lines; returns how many.
int BuildLedgerRows(const QString& warehouse, const QString& item, const QString& startMonth,
                    const QString& endMonth, QList<LedgerRow>* rows, const QString& lastCostedMonth,
                    CDaoDatabase* db);

// True when a line of that kind in that business month counts with no
// amount (see above).
bool IsUncosted(const QString& kind, const QString& businessMonth, const QString& lastCostedMonth);

} // namespace ItemLedger
