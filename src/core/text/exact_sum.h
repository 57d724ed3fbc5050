#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

// A sum of figures that does not depend on the order they come in: the
// exact sum of the values added, rounded once to the nearest double. Totals
// read along an index and in a plain scan of the same rows are then the
// same to the last bit.
class CExactSum
{
public:
    CExactSum() = default;
    CExactSum(const CExactSum& other);
    CExactSum& operator=(const CExactSum& other);
    CExactSum(CExactSum&&) noexcept = default;
    CExactSum& operator=(CExactSum&&) noexcept = default;
    ~CExactSum();

    void Add(double value)
    {
        m_added = true;
#ifdef __SIZEOF_INT128__
        // Most figures (amounts, quantities) are whole multiples of 2^-64
        // below 2^40: those add exactly into one wide integer.
        std::uint64_t bits;
        std::memcpy(&bits, &value, sizeof bits);
        const int exponent = int(bits >> 52) & 0x7ff;
        std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
        if (exponent == 0 && mantissa == 0) { // a zero: only its sign may count
            m_notNegativeZero = m_notNegativeZero || !(bits >> 63);
            return;
        }
        mantissa |= std::uint64_t(1) << 52;
        const int shift = exponent - 1075 + kFixedBits; // the value is mantissa * 2^(shift - kFixedBits)
        if (exponent != 0 && shift <= 51 && shift >= -52
            && (shift >= 0 || (mantissa & ((std::uint64_t(1) << -shift) - 1)) == 0)) {
            const __int128 whole = shift >= 0 ? __int128(mantissa) << shift : __int128(mantissa >> -shift);
            __int128 sum;
            if (!__builtin_add_overflow(m_fixed, bits >> 63 ? -whole : whole, &sum)) {
                m_fixed = sum;
                m_notNegativeZero = true;
                return;
            }
        }
#endif
        AddOther(value);
    }
    // Adds every value another sum took: the result is as if they had been
    // added here one by one.
    void Add(const CExactSum& other);
    double Value() const;

private:
    // What the wide integer does not take.
    struct Other
    {
        // Non-overlapping partial sums, smallest first; their exact sum is
        // the exact sum of the values they took.
        std::vector<double> partials;
        // Infinities and NaN, which have no exact partials, summed apart.
        double special = 0;
        bool hasSpecial = false;
    };
    void AddOther(double value);
    static void AddPartial(std::vector<double>& partials, double value);
    static double Rounded(const std::vector<double>& partials);

#ifdef __SIZEOF_INT128__
    // The fixed-point part: a whole number of 2^-kFixedBits.
    static constexpr int kFixedBits = 64;
    __int128 m_fixed = 0;
    // Adds a fixed-point value to partials exactly.
    static void AddFixed(std::vector<double>& partials, __int128 fixed);
#endif
    std::unique_ptr<Other> m_other; // none until a value needs it
    // Whether anything was added, and anything but negative zeros (a sum of
    // negative zeros alone is a negative zero).
    bool m_added = false;
    bool m_notNegativeZero = false;
};
