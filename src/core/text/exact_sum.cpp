#include "core/text/exact_sum.h"

#include <cmath>
#include <utility>

CExactSum::CExactSum(const CExactSum& other)
    :
#ifdef __SIZEOF_INT128__
      m_fixed(other.m_fixed),
#endif
      m_other(other.m_other ? std::make_unique<Other>(*other.m_other) : nullptr), m_added(other.m_added),
      m_notNegativeZero(other.m_notNegativeZero)
{
}

CExactSum& CExactSum::operator=(const CExactSum& other)
{
    if (this != &other)
        *this = CExactSum(other);
    return *this;
}

CExactSum::~CExactSum() = default;

void CExactSum::AddOther(double value)
{
    if (!m_other)
        m_other = std::make_unique<Other>();
    m_notNegativeZero = m_notNegativeZero || !(value == 0 && std::signbit(value));
    if (!std::isfinite(value)) {
        m_other->special += value;
        m_other->hasSpecial = true;
        return;
    }
    AddPartial(m_other->partials, value);
}

void CExactSum::Add(const CExactSum& other)
{
    if (!other.m_added)
        return;
    m_added = true;
    m_notNegativeZero = m_notNegativeZero || other.m_notNegativeZero;
#ifdef __SIZEOF_INT128__
    if (other.m_fixed != 0) {
        __int128 sum;
        if (!__builtin_add_overflow(m_fixed, other.m_fixed, &sum)) {
            m_fixed = sum;
        } else {
            if (!m_other)
                m_other = std::make_unique<Other>();
            AddFixed(m_other->partials, other.m_fixed);
        }
    }
#endif
    if (!other.m_other)
        return;
    if (!m_other)
        m_other = std::make_unique<Other>();
    for (double partial : other.m_other->partials)
        AddPartial(m_other->partials, partial);
    if (other.m_other->hasSpecial) {
        m_other->special += other.m_other->special;
        m_other->hasSpecial = true;
    }
}

void CExactSum::AddPartial(std::vector<double>& partials, double value)
{
    // Each partial added to the value exactly (two-sum): the rounded sum
    // goes on, the error stays as a partial.
    size_t kept = 0;
    for (size_t i = 0; i < partials.size(); ++i) {
        double y = partials[i];
        double x = value;
        if (std::fabs(x) < std::fabs(y))
            std::swap(x, y);
        const double high = x + y;
        const double low = y - (high - x);
        if (low != 0)
            partials[kept++] = low;
        value = high;
    }
    partials.resize(kept);
    partials.push_back(value);
}

#ifdef __SIZEOF_INT128__
void CExactSum::AddFixed(std::vector<double>& partials, __int128 fixed)
{
    // Three pieces of at most 43 bits, each a double exactly.
    constexpr int kPiece = 43;
    const __int128 mask = (__int128(1) << kPiece) - 1;
    const double low = std::ldexp(double(fixed & mask), -kFixedBits);
    const double middle = std::ldexp(double((fixed >> kPiece) & mask), kPiece - kFixedBits);
    const double high = std::ldexp(double(fixed >> (2 * kPiece)), 2 * kPiece - kFixedBits);
    for (double piece : {high, middle, low})
        if (piece != 0)
            AddPartial(partials, piece);
}
#endif

double CExactSum::Value() const
{
    if (m_other && m_other->hasSpecial)
        return m_other->special;
    const bool partials = m_other && !m_other->partials.empty();
#ifdef __SIZEOF_INT128__
    if (m_fixed != 0) {
        // The wide integer alone is rounded once as the conversion rounds
        // (to the nearest, ties to even); with partials, summed with them.
        if (!partials)
            return std::ldexp(double(m_fixed), -kFixedBits);
        std::vector<double> all = m_other->partials;
        AddFixed(all, m_fixed);
        return Rounded(all);
    }
#endif
    if (!partials)
        return m_added && !m_notNegativeZero ? -0.0 : 0.0;
    return Rounded(m_other->partials);
}

double CExactSum::Rounded(const std::vector<double>& partials)
{
    // From the largest partial down until the rest no longer changes the
    // sum; a low half exactly between two doubles rounds by the sign of
    // what lies below it.
    size_t n = partials.size();
    double high = partials[--n];
    double low = 0;
    while (n > 0) {
        const double x = high;
        const double y = partials[--n];
        high = x + y;
        low = y - (high - x);
        if (low != 0)
            break;
    }
    if (n > 0 && ((low < 0 && partials[n - 1] < 0) || (low > 0 && partials[n - 1] > 0))) {
        const double y = low * 2;
        const double x = high + y;
        if (y == x - high)
            high = x;
    }
    return high;
}
