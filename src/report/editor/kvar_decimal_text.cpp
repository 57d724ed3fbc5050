/*
 * Converts between text and whole numbers that stand for decimals shifted by a given number of
 * places. The readers trim their input, clamp to the 32-bit range and return a fixed value for
 * malformed text, 0 or, for letters, -1.
 */
#include "report/editor/kvar_decimal_text.h"

#include <limits>

namespace KvarDecimalText {

namespace {
constexpr qint64 kMax = std::numeric_limits<qint32>::max();
constexpr qint64 kMin = std::numeric_limits<qint32>::min();

qint64 Power10(int places)
{
    // places may be at most 18, as the next power no longer fits a qint64.
    qint64 p = 1;
    for (int i = 0; i < places; ++i)
        p *= 10;
    return p;
}
} // namespace

qint32 ReadShifted(const QString& raw, int places)
{
    const QString text = raw.trimmed();
    int i = 0;
    bool negative = false;
    if (i < text.size() && text[i] == u'-') {
        negative = true;
        ++i;
    }
    qint64 value = 0;
    int decimals = -1; // digits read after the point; -1 before it
    bool digits = false;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'.') {
            if (decimals >= 0)
                return 0;
            decimals = 0;
            continue;
        }
        if (c < u'0' || c > u'9')
            return 0;
        digits = true;
        // Extra decimals are still checked as digits but not rounded: "12.349" with 2 places gives
        // 1234.
        if (decimals >= places)
            continue; // past the shifted point: truncated
        if (decimals >= 0)
            ++decimals;
        // Growth stops only once the value is far beyond the 32-bit limit, so the final clamp is
        // right and the qint64 cannot overflow.
        if (value <= kMax * 10)
            value = value * 10 + (c.unicode() - u'0');
    }
    if (!digits)
        return 0;
    // Fills up absent decimals: "1.5" with 2 places has one missing, and 15 becomes 150.
    const int missing = places - qMax(decimals, 0);
    for (int k = 0; k < missing && value <= kMax * 10; ++k)
        value *= 10;
    if (negative)
        value = -value;
    return qint32(qBound(kMin, value, kMax));
}

qint32 ReadCount(const QString& raw)
{
    const QString text = raw.trimmed();
    if (text.isEmpty())
        return 0;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return 0;
        // Held at one above the limit, so any length of digits is read without overflow.
        value = qMin(value * 10 + (c.unicode() - u'0'), kMax + 1);
    }
    return qint32(qMin(value, kMax));
}

qint32 ReadLetters(const QString& raw)
{
    const QString text = raw.trimmed().toUpper();
    if (text.isEmpty())
        return -1;
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < u'A' || c > u'Z')
            return -1;
        // Counts in base 26 without a zero digit: "AA" gives 27, and less one that is 26, right
        // after "Z" at 25.
        value = qMin(value * 26 + (c.unicode() - u'A' + 1), kMax + 1);
    }
    return qint32(qMin(value - 1, kMax));
}

QString WriteShifted(qint64 value, int places)
{
    const qint64 p = Power10(places);
    const qint64 magnitude = value < 0 ? -value : value;
    QString text = QString::number(magnitude / p);
    if (places > 0)
        text += u'.' + QStringLiteral("%1").arg(magnitude % p, places, 10, QChar(u'0'));
    // The sign comes from value, as the whole part may be 0: -5 with 2 places is "-0.05".
    return value < 0 ? u'-' + text : text;
}

qint64 RoundShift(qint64 value, int divisorPlaces)
{
    const qint64 p = Power10(divisorPlaces);
    const qint64 half = p / 2;
    // Halves go away from zero on both sides: 125 by one place gives 13 and -125 gives -13.
    return value >= 0 ? (value + half) / p : -((-value + half) / p);
}

} // namespace KvarDecimalText
