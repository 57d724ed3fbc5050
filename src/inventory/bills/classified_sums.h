#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include <array>
#include <cstddef>

class CDaoDatabase;

// The sums of the classified balance table (balance_queries.h) in one pass
// over the goods lines: per item, or per segment of the code after a
// class, the opening quantity and amount (F * NU, F * MY before the start
// date or without a type), the receipts and issues in the range (NU, MY by
// direction) and the sales (NU, MYS). Each sum is exact, rounded once, so
// it does not depend on the order the lines are read in.
struct ClassifiedSums
{
    QString code;                 // the item's code or the segment, trailing blanks cut
    std::array<double, 8> sums{}; // opening Q A, receipts Q A, issues Q A, sales Q A
};

// Lines dated up to end (with a date) count. where: a further condition on
// P3 whose values are bound, or none; start: the start date.
// segmentAfter < 0 groups by the item code, else by the code's segment
// that begins after that many characters. Ordered by code (items) or by
// the segment's number, then its text. expectedGroups: about how many
// groups there will be (the catalogue's items), or 0.
QList<ClassifiedSums> SumClassified(CDaoDatabase* db, const QString& where, const QVariantList& params,
                                    const QString& start, const QString& end, int segmentAfter,
                                    size_t expectedGroups = 0);
