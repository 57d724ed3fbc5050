#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QStringView>

// Adding number texts exactly, as decimals: a value typed as 12.345 is
// 12.345, not the nearest binary fraction.
namespace DecimalSum {

// total + add / 10^scale, rounded half away from zero to `decimals` places
// (0 or more), as a plain number text: no thousands separators, no trailing
// zeros of the fraction, no bare point; the empty text when the result is
// 0. Both texts must pass IsNumberText; the empty text, "-", "." and "-."
// count as 0. Numbers of more than 36 digits are added as doubles.
QString Add(QStringView total, QStringView add, int scale, int decimals);

// A number text read once for many sums: mantissa / 10^fraction.
struct Number
{
    __int128 mantissa = 0;
    int fraction = 0; // digits after the point, trailing zeros left out
    int digits = 0;   // digits of the mantissa
};
// False when the text holds more digits than the exact sum takes (Add then
// adds it as a double). The text must pass IsNumberText.
bool Parse(QStringView text, Number* out);
// A text of ASCII digits, an optional leading '-' and at most one point
// (what IsNumberText takes); false for any other text, or one too long.
bool ParsePlain(QLatin1StringView text, Number* out);

// A running total kept as a number between sums: each Add gives exactly
// what Add(Text(), add, ...) would, without writing the total out.
class Total
{
public:
    // Starts from a cell's text; one that fails IsNumberText is no number
    // and takes no sums.
    explicit Total(QStringView text = {});
    bool IsNumber() const { return m_number; }
    void Add(const Number& add, int scale, int decimals);
    void Add(QStringView add, int scale, int decimals);
    // The text Add would have given (the starting text until the first sum).
    QString Text() const;

private:
    void SetText(const QString& text);

    Number m_value;          // valid when m_exact
    QString m_text;          // valid when m_textCurrent
    bool m_number = true;
    bool m_exact = true;     // the text parses within the exact range
    bool m_textCurrent = true;
};

} // namespace DecimalSum
