#pragma once

#include <QVarLengthArray>

// A sum of figures that does not depend on the order they come in: the
// exact sum of the values added, rounded once to the nearest double. Totals
// read along an index and in a plain scan of the same rows are then the
// same to the last bit.
class CExactSum
{
public:
    void Add(double value);
    double Value() const;

private:
    // Non-overlapping partial sums, smallest first; their exact sum is the
    // exact sum of the values added.
    QVarLengthArray<double, 4> m_partials;
    // Infinities and NaN, which have no exact partials, summed apart.
    double m_special = 0;
    bool m_hasSpecial = false;
};
