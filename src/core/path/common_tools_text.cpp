#include "core/path/common_tools.h"

#include "core/text/gbk.h"

namespace {

constexpr char16_t kEsc = 27;
constexpr char16_t kFs = 28;

// Length of the format code at the start of s (s starts with ESC).
qsizetype CodeLength(QStringView s)
{
    if (s.size() < 2)
        return 1;
    const char16_t letter = s[1].unicode();
    if (letter >= u'A' && letter <= u'I')
        return 2;
    if (letter == u'O' || letter == u'P' || letter == u'Q') {
        const qsizetype fs = s.indexOf(QChar(kFs), 2);
        return fs < 0 ? 1 : fs + 1;
    }
    return 1;
}

// The n-th (from 0) of the fields that the separator divides text into;
// false when text has fewer.
bool NthField(QStringView text, int n, QChar separator, QStringView& field)
{
    for (int i = 0; i < n; ++i) {
        const qsizetype at = text.indexOf(separator);
        if (at < 0)
            return false;
        text = text.mid(at + 1);
    }
    const qsizetype at = text.indexOf(separator);
    field = at >= 0 ? text.left(at) : text;
    return true;
}

} // namespace

int CCommonTools::CutFormattedText(QString& text, int* width)
{
    const int limit = *width;
    QStringView rest(text);
    qsizetype consumed = 0;
    int taken = 0;
    QString kept;
    while (!rest.isEmpty()) {
        if (rest.front() == QChar(kEsc)) {
            const qsizetype n = CodeLength(rest);
            consumed += n;
            rest = rest.mid(n);
            continue;
        }
        if (limit <= 0)
            break;
        qsizetype run = rest.indexOf(QChar(kEsc));
        if (run < 0)
            run = rest.size();
        // Whole characters while the width is not reached; the last one
        // may pass it by one byte.
        qsizetype i = 0;
        while (i < run && taken < limit) {
            const qsizetype units = (rest[i].isHighSurrogate() && i + 1 < run) ? 2 : 1;
            taken += Gbk::Width(rest.mid(i, units));
            i += units;
        }
        kept += rest.left(i);
        consumed += i;
        rest = rest.mid(i);
        if (taken >= limit)
            break;
    }
    text = kept;
    *width = taken;
    return int(consumed);
}

QString CCommonTools::GetTabTextCell(const QString& text, int row, int column)
{
    if (row < 0 || column < 0)
        return QString();
    QStringView line;
    QStringView cell;
    if (!NthField(text, row, u'\n', line) || !NthField(line, column, u'\t', cell))
        return QString();
    return cell.toString();
}
