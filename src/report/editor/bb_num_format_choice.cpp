/*
 * Keeps a decimals range for a number format and builds sample lines showing its effect. The
 * constructor bounds the pair, the step methods preserve 0 <= m_min <= m_max <= kMaxDecimals, and
 * PreviewLines and GetResult read it unless text is chosen.
 */
#include "report/editor/bb_num_format_choice.h"

#include "core/text/number_format.h"

namespace {
const QString kSample = QStringLiteral("123.1234567");

QString SampleLine(int n, int minimum, int maximum)
{
    const QString prefix = kSample.left(n);
    return prefix + QStringLiteral("-->") + FormatNumber(prefix.toDouble(), 0, minimum, maximum);
}
} // namespace

// m_max is bounded by m_min, so m_min must be initialised first. The pair (4, 2) becomes (4, 4).
CBbNumFormatChoice::CBbNumFormatChoice(int minimum, int maximum, bool uniform)
    : m_min(minimum < 0 ? 0 : qBound(0, minimum, kMaxDecimals)),
      m_max(minimum < 0 ? 0 : qBound(m_min, maximum, kMaxDecimals)), m_text(minimum < 0), m_keep(!uniform)
{
}

bool CBbNumFormatChoice::StepMinimum(bool up)
{
    if (up ? (m_min >= kMaxDecimals || m_min >= m_max) : m_min <= 0)
        return false;
    m_min += up ? 1 : -1;
    return true;
}

bool CBbNumFormatChoice::StepMaximum(bool up)
{
    if (up ? m_max >= kMaxDecimals : m_max <= m_min)
        return false;
    m_max += up ? 1 : -1;
    return true;
}

QString CBbNumFormatChoice::DecimalsText(int decimals)
{
    return QStringLiteral("%1 位小数").arg(decimals);
}

QStringList CBbNumFormatChoice::PreviewLines() const
{
    if (m_text)
        return {QStringLiteral("文字：ABC 汉字 123")};
    QStringList lines{QStringLiteral("123 --> ") + FormatNumber(123, 0, m_min, m_max)};
    QList<int> lengths;
    if (m_max == 0)
        return lines << QStringLiteral("123.1 --> 123");
    // Lengths count characters, and "123." takes four, so n shows n - 4 decimals. For (1, 2) they
    // are 5, 6 and 7: 123.1, 123.12 and 123.123. The separate cases avoid a bare "123." and a
    // repeated length.
    if (m_min == m_max)
        lengths = {m_min + 4, m_min + 5};
    else if (m_min == 0)
        lengths = {m_max + 4, m_max + 5};
    else if (m_max == m_min + 1)
        lengths = {m_min + 4, m_max + 4, m_max + 5};
    else
        lengths = {m_min + 4, m_min + 5, m_max + 4, m_max + 5};
    for (int n : lengths)
        lines << SampleLine(n, m_min, m_max);
    return lines;
}

KvarPair CBbNumFormatChoice::GetResult() const
{
    return m_text ? KvarPair{-1, 0} : KvarPair{m_min, m_max};
}
