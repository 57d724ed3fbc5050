#pragma once

#include "formula/code_selection.h"

#include <QString>
#include <QVariantList>

#include <array>

class CDaoDatabase;
class CFetchRunCache;

// The sum a stock function asks of the goods lines (P3): the summed
// expression over the lines that meet a condition (months, direction,
// sales) and the code selections of up to four columns (item, warehouse,
// bill type, party). Within one run of evaluations the calls of one shape
// (the same expression, condition and columns, on the same file) share one
// grouped read of the lines: the first call reads its own sum by the
// indexes, the second reads the sums of every group, and later ones add up
// the groups they select.
struct StockQuestion
{
    static constexpr int kParts = 4;
    static const std::array<const char*, kParts> kColumns; // KNO, CNO, YW, FNO

    QString summed;    // e.g. "F*MY"
    QString condition; // bound values in params
    QVariantList params;
    std::array<bool, kParts> given{};
    std::array<CCodeSelection, kParts> codes;
};

namespace StockQuery {

double Sum(CFetchRunCache& cache, CDaoDatabase* db, const StockQuestion& question);

} // namespace StockQuery
