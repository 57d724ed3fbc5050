/*
 * Works out the figures and texts of a printed list without drawing anything. The functions keep
 * no state and depend only on their arguments. PageCount accepts what RowsPerPage returns,
 * including the 0 given when no row fits, and then answers one page.
 */
#include "core/print/list_page_model.h"

#include "core/print/list_print_set.h"

namespace ListPage {

int RowsPerPage(int pageLength, int topMargin, int bottomMargin, int headLines, int headRowHeight,
                int footLines, int footRowHeight, int titleRowHeight, int bodyRowHeight)
{
    if (bodyRowHeight <= 0)
        return 0;
    // One more body row height is held back besides the title row. Length 1000, margins of 50 and
    // 50, one head and one foot line of 40, and title and body rows of 30 leave 760, hence 25
    // rows.
    const long long room = (long long)pageLength - topMargin - bottomMargin - (long long)headLines * headRowHeight
                           - (long long)footLines * footRowHeight - titleRowHeight - bodyRowHeight;
    if (room < bodyRowHeight)
        return 0;
    return int(room / bodyRowHeight);
}

int RowsPerPage(const CListPrintSet& set, int headLines, int footLines)
{
    return RowsPerPage(set.PageLength(), set.m_nMargin[CListPrintSet::Top], set.m_nMargin[CListPrintSet::Bottom],
                       headLines, set.m_nRowHeight[CListPrintSet::PageHead], footLines,
                       set.m_nRowHeight[CListPrintSet::PageFoot], set.m_nRowHeight[CListPrintSet::Title],
                       set.m_nRowHeight[CListPrintSet::Body]);
}

int PageCount(int items, int rowsPerPage)
{
    if (items <= 0 || rowsPerPage <= 0)
        return 1;
    return (items - 1) / rowsPerPage + 1;
}

QList<int> SpreadWidths(const QList<int>& widths, int printedWidth)
{
    QList<int> out;
    long long sum = 0;
    for (int w : widths)
        sum += w;
    // Shares are rounded down, so their sum may fall short: widths 1, 1, 1 over 100 give 33 each.
    // When the widths sum to 0, the columns share equally.
    for (int w : widths) {
        if (sum > 0)
            out << int((long long)printedWidth * w / sum);
        else
            out << printedWidth / int(widths.size());
    }
    return out;
}

QString SubstitutePageNumbers(const QString& line, int page, int pageCount)
{
    QString out;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c != QLatin1Char('%')) {
            out += c;
            continue;
        }
        // A "%" at the end of the line is dropped; "%%" gives "%", and "%10" gives the page count
        // followed by "0".
        if (++i >= line.size())
            break;
        const QChar next = line[i];
        if (next == QLatin1Char('0'))
            out += QString::number(page);
        else if (next == QLatin1Char('1'))
            out += QString::number(pageCount);
        else
            out += next;
    }
    return out;
}

QStringList SplitLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // Only one empty last line goes: "a\r\n\r\n" keeps its blank second line.
    if (lines.size() > 1 && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString MarginWarning(const int margins[4], int offsetX, int offsetY)
{
    static const char16_t* const sides[4] = {u"左", u"上", u"右", u"下"};
    QString out;
    for (int i = 0; i < 4; ++i) {
        // Even indexes are left and right, compared with offsetX; an equal margin passes.
        const int offset = (i % 2 == 0) ? offsetX : offsetY;
        if (margins[i] < offset)
            out += QString::fromUtf16(sides[i]);
    }
    if (!out.isEmpty())
        out += QStringLiteral("边纸边距太小！");
    return out;
}

} // namespace ListPage
