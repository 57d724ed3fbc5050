#pragma once

#include "report/engine/kvar_pair.h"

#include <QString>
#include <QStringList>

// The number-format dialog apart from its widgets: numeric with the fewest
// and most decimals (0..6, fewest <= most) or text, the keep state
// ("保持原状") and the preview's lines.
class CBbNumFormatChoice
{
public:
    static constexpr int kMaxDecimals = 6;

    // The current cell's pair and whether every selected cell shares it;
    // a negative minimum is text and opens at (0, 0).
    CBbNumFormatChoice(int minimum, int maximum, bool uniform);

    int Minimum() const { return m_min; }
    int Maximum() const { return m_max; }
    bool Text() const { return m_text; }
    void SetText(bool text) { m_text = text; }
    bool Keep() const { return m_keep; }
    void SetKeep(bool keep) { m_keep = keep; }
    // The spins are enabled: numeric and not kept.
    bool SpinsEnabled() const { return !m_text && !m_keep; }

    // One step of the minimum or maximum; false at a limit.
    bool StepMinimum(bool up);
    bool StepMaximum(bool up);
    // "%d 位小数".
    static QString DecimalsText(int decimals);

    // The preview's lines: a text sample, or "123 --> " and 123 in the
    // format, then prefixes of "123.1234567", each with "-->" and its
    // formatted value ("123.12-->123.12").
    QStringList PreviewLines() const;

    // After OK: (-1, 0) for text, else (minimum, maximum).
    KvarPair GetResult() const;

private:
    int m_min;
    int m_max;
    bool m_text;
    bool m_keep;
};
