#include "report/editor/kvar_rich_text.h"

#include "core/path/common_tools.h"
#include "core/print/text_measurer.h"
#include "core/text/gbk.h"
#include "report/engine/report_cell_text.h"

#include <algorithm>
#include <cmath>

using ReportCellText::kEsc;
using ReportCellText::kFs;

namespace {

// One character of a text: where it starts (QChar units), how many units it
// takes and its GBK width.
struct Char
{
    qsizetype at = 0;
    qsizetype units = 1;
    int width = 1;
};

// ASCII is 1 wide and everything else 2. A surrogate pair is one character of 2 units, so stepping
// by units does not split it; a lone surrogate is taken as 1 unit, 2 wide. The index must lie
// inside the text.
Char CharAt(const QString& text, qsizetype i)
{
    Char c;
    c.at = i;
    const QChar ch = text.at(i);
    if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
        c.units = 2;
    c.width = ch.unicode() < 0x80 && c.units == 1 ? 1 : 2;
    return c;
}

bool IsSwitch(QChar letter)
{
    return letter >= QLatin1Char('A') && letter <= QLatin1Char('H');
}

bool IsValued(QChar letter)
{
    return letter == QLatin1Char('O') || letter == QLatin1Char('P') || letter == QLatin1Char('Q');
}

// Each pair of letters sets fixed on and off values, so codes do not nest: H gives weight 400
// whatever the weight was before.
void ApplySwitch(LogFont& font, QChar letter)
{
    switch (letter.toLatin1()) {
    case 'A': font.lfItalic = 1; break;
    case 'B': font.lfItalic = 0; break;
    case 'C': font.lfUnderline = 1; break;
    case 'D': font.lfUnderline = 0; break;
    case 'E': font.lfStrikeOut = 1; break;
    case 'F': font.lfStrikeOut = 0; break;
    case 'G': font.lfWeight = 700; break;
    case 'H': font.lfWeight = 400; break;
    default: break;
    }
}

void ApplyValue(LogFont& font, ColorRef& colour, QChar letter, const QString& value, double k)
{
    if (letter == QLatin1Char('O')) {
        font.lfFaceName = value;
    } else if (letter == QLatin1Char('P')) {
        bool ok = false;
        const qint64 h = value.trimmed().toLongLong(&ok);
        // A value that is not a number leaves the current height as it is; the colour below is
        // treated the same way.
        if (ok)
            font.lfHeight = KvarRichText::ZoomedHeight(h, k);
    } else {
        bool ok = false;
        const qint64 c = value.trimmed().toLongLong(&ok);
        // Keeps the low 24 bits, so -1 gives 0xFFFFFF.
        if (ok)
            colour = ColorRef(c) & 0xFFFFFF;
    }
}

// Done before the walk, so the digits count as ordinary characters: page 12 takes two positions.
// When not printing, the placeholders vanish and take none.
QString WithPageCharacters(const QString& text, const KvarTextWalk& walk)
{
    if (!text.contains(KvarRichText::kPageNumber) && !text.contains(KvarRichText::kPageCount))
        return text;
    QString out = text;
    out.replace(KvarRichText::kPageNumber, walk.printing ? QString::number(walk.pageNo) : QString());
    out.replace(KvarRichText::kPageCount, walk.printing ? QString::number(walk.pageCount) : QString());
    return out;
}

} // namespace

namespace KvarRichText {

// Truncates towards zero, so -13 at 1.5 gives -19 if the limits allow it. Clamping comes before
// the conversion to int, which a huge height would otherwise overflow.
int ZoomedHeight(qint64 height, double k)
{
    const double h = std::trunc(double(height) * k);
    return int(std::clamp<double>(h, kMinHeight, kMaxHeight));
}

LogFont StartFont(double k)
{
    LogFont font;
    CCommonTools::GetDefaultFont(&font);
    font.lfHeight = ZoomedHeight(font.lfHeight, k);
    return font;
}

// Lays out the part of the text between the visible positions from and to; a negative to means no
// end. Codes before from still take effect, so the first run has the right font. With hitX set,
// the walk looks for the character under that point instead of going to the end.
KvarTextLayout Walk(ITextMeasurer& measurer, const QString& source, const KvarTextWalk& walk, ColorRef windowText)
{
    const QString text = WithPageCharacters(source, walk);
    KvarTextLayout out;
    LogFont font = StartFont(walk.k);
    ColorRef colour = windowText;
    const int selFrom = std::min(walk.selFrom, walk.selTo);
    const int selTo = std::max(walk.selFrom, walk.selTo);
    const bool hasSelection = selFrom >= 0 && selTo > selFrom;
    const auto inSelection = [&](int pos) { return hasSelection && pos >= selFrom && pos < selTo; };
    const bool hitting = walk.hitX >= 0;
    int pos = 0; // visible position
    int x = 0;   // without spacing
    bool stopped = false;
    bool hit = false;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && !stopped) {
        // Codes standing at the end position are not applied, except at position 0: with to at 0
        // the leading codes still shape endFont, and the first visible character then stops the
        // walk.
        if (walk.to >= 0 && pos >= walk.to && pos > 0)
            break;
        if (text.at(i) == kEsc) {
            if (i + 1 >= n)
                break;
            const QChar letter = text.at(i + 1);
            if (IsValued(letter)) {
                const qsizetype fs = text.indexOf(kFs, i + 2);
                if (fs < 0)
                    break;
                ApplyValue(font, colour, letter, text.mid(i + 2, fs - i - 2), walk.k);
                i = fs + 1;
            } else {
                // Gaps before from are not counted, as the text they belong to is not laid out. An
                // unknown letter is skipped with its kEsc.
                if (IsSwitch(letter))
                    ApplySwitch(font, letter);
                else if (letter == QLatin1Char('I') && pos >= walk.from)
                    ++out.marks;
                i += 2;
            }
            continue;
        }
        // A run of visible characters up to the next code, cut at the
        // selection bounds, at from and to, and to single characters when
        // looking for a point.
        const qsizetype runEnd = [&] {
            const qsizetype e = text.indexOf(kEsc, i);
            return e < 0 ? n : e;
        }();
        while (i < runEnd) {
            if (walk.to >= 0 && pos >= walk.to) {
                stopped = true;
                break;
            }
            const Char first = CharAt(text, i);
            // Skipped characters do not advance x, so the first run starts at 0. A wide character
            // that from cuts in half is kept whole.
            if (pos + first.width <= walk.from) {
                pos += first.width;
                i += first.units;
                continue;
            }
            const bool selected = inSelection(pos);
            qsizetype j = i + first.units;
            int end = pos + first.width;
            // The run grows while its characters share the selection state of the first. Since a
            // character is taken whole, end can pass to by one: with to at 3, two wide characters
            // reach 4.
            while (!hitting && j < runEnd && (walk.to < 0 || end < walk.to) && inSelection(end) == selected) {
                const Char c = CharAt(text, j);
                j += c.units;
                end += c.width;
            }
            KvarTextRun run;
            run.text = text.mid(i, j - i);
            run.font = font;
            run.colour = colour;
            run.inTextSelection = selected;
            run.x = x;
            // The x above leaves out spacing; the run's real place is x plus spacing times this
            // count.
            run.marksBefore = out.marks;
            run.width = measurer.TextWidth(run.text, font);
            run.height = measurer.TextHeight(font);
            // Stops before the character is added, so reached and width describe its left edge.
            // With three characters 10 wide and hitX 14, the second one stops the walk at position
            // 1 and width 10.
            if (hitting && x + walk.spacing * out.marks + run.width > walk.hitX) {
                hit = true;
                stopped = true;
                break;
            }
            out.visible += run.text;
            out.height = std::max(out.height, run.height);
            x += run.width;
            pos = end;
            i = j;
            out.runs.append(std::move(run));
        }
    }
    out.width = x + walk.spacing * out.marks;
    // Without runs the current font still gives a line height, so an empty cell has one.
    if (out.runs.isEmpty())
        out.height = measurer.TextHeight(font);
    out.reached = pos;
    (void)hit;
    out.endFont = font;
    out.endColour = colour;
    out.endInSelection = inSelection(pos);
    return out;
}

// Steps over codes as Walk does and stops at the same incomplete ones. Page placeholders count as
// 0, which agrees with a walk that is not printing.
int VisibleLength(const QString& text)
{
    int width = 0;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (text.at(i) == kEsc) {
            if (i + 1 >= n)
                break;
            if (IsValued(text.at(i + 1))) {
                const qsizetype fs = text.indexOf(kFs, i + 2);
                if (fs < 0)
                    break;
                i = fs + 1;
            } else {
                i += 2;
            }
            continue;
        }
        if (text.at(i) == kPageNumber || text.at(i) == kPageCount) {
            ++i;
            continue;
        }
        const Char c = CharAt(text, i);
        width += c.width;
        i += c.units;
    }
    return width;
}

// Replaces blanks with gap codes and also puts gaps around wide characters, then returns the
// number added. "ab 中文" becomes ab, gap, 中, gap, 文 and returns 2. No gap is added before the first
// character or after the last.
int InsertSpacingCodes(QString& text)
{
    const QString mark = QString(kEsc) + QLatin1Char('I');
    // Whether a character other than a blank follows position i.
    const auto moreText = [&text](qsizetype i) {
        while (i < text.size()) {
            if (text.at(i) == kEsc) {
                if (i + 1 >= text.size())
                    return false;
                if (IsValued(text.at(i + 1))) {
                    const qsizetype fs = text.indexOf(kFs, i + 2);
                    if (fs < 0)
                        return false;
                    i = fs + 1;
                } else {
                    i += 2;
                }
                continue;
            }
            if (text.at(i) != QLatin1Char(' '))
                return true;
            ++i;
        }
        return false;
    };
    QString out;
    int marks = 0;
    // Starts as true so that leading blanks or a wide first character add no gap.
    bool afterGap = true;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar ch = text.at(i);
        if (ch == kEsc) {
            if (i + 1 >= text.size())
                break;
            qsizetype end = i + 2;
            if (IsValued(text.at(i + 1))) {
                const qsizetype fs = text.indexOf(kFs, i + 2);
                if (fs < 0)
                    break;
                end = fs + 1;
            }
            // The code is copied whole, so blanks inside a value such as a face name survive.
            // afterGap stays as it was, so a font change between two letters opens no gap.
            out += text.mid(i, end - i);
            i = end;
            continue;
        }
        if (ch == QLatin1Char(' ')) {
            ++i;
            // Several blanks in a row give one gap, as the first sets afterGap. The blanks
            // themselves are not copied.
            if (!afterGap && moreText(i)) {
                out += mark;
                afterGap = true;
                ++marks;
            }
            continue;
        }
        const Char c = CharAt(text, i);
        if (c.width == 1) {
            out += ch;
            afterGap = false;
        } else {
            // A narrow character stands directly before this wide one, so the gap between them is
            // added here.
            if (!afterGap) {
                out += mark;
                ++marks;
            }
            out += text.mid(i, c.units);
            if (moreText(i + c.units)) {
                out += mark;
                ++marks;
                afterGap = true;
            }
        }
        i += c.units;
    }
    text = out;
    return marks;
}

} // namespace KvarRichText
