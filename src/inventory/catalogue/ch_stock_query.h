#pragma once

#include "formula/code_selection.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <array>
#include <utility>

class CDaoDatabase;
class CFetchRunCache;

// The sum a stock function asks of the goods lines (P3): a figure of each
// line (a column, or F times it) over the lines that meet the months, the
// direction and the sales restriction, and the code selections of up to four
// columns (item, warehouse, bill type, party).
//
// Within one run of evaluations the calls of one shape (the same figure,
// lines and columns given, on the same file) share what was read: the first
// call reads its own sum by the indexes; the second reads the lines once for
// every shape of those columns that has been asked so far, summing each
// shape's figure per group of lines (their texts in the given columns); later
// calls add up the groups they select. Every sum is exact, rounded once, so
// a figure is the same bits whichever way it was read.
struct StockQuestion
{
    static constexpr int kParts = 4;
    static const std::array<const char*, kParts> kColumns; // KNO, CNO, YW, FNO

    // The months: 0 the bill lines (GNO not empty) of the months, 1 the lines
    // before the month and its opening rows (GNO empty), 2 the lines up to
    // and including the month. monthCondition is that test on PTT as the
    // engine runs it, its values bound in params; monthBounds the months it
    // names as bound (from, to).
    int months = 0;
    QString monthCondition;
    QVariantList params;
    QList<std::pair<QString, QString>> monthBounds;
    int direction = 0;      // 1: only lines with F = 1; -1: F = -1; 0: any
    bool salesOnly = false; // only sale lines (YW = '1')
    // The figure of a line: the column (MY, NU, MYS, MYM or TAX), times F
    // when signed.
    QString column;
    bool signedByF = false;
    std::array<bool, kParts> given{};
    std::array<CCodeSelection, kParts> codes;

    // The figure and the lines' test (without the codes) as SQL; the test's
    // values are params.
    QString Summed() const;
    QString Condition() const;
};

namespace StockQuery {

double Sum(CFetchRunCache& cache, CDaoDatabase* db, const StockQuestion& question);

} // namespace StockQuery
