/*
 * Carries a sheet's page settings into editable texts and back. Load fills the texts in
 * millimetres, Step and SetCentimetres rewrite them, and Store parses them again. Each numeric
 * rule reads the texts through Tenths or Count, so m_centimetres must match the unit the paper and
 * margin texts are written in. Check reports the first broken rule but changes nothing, and Store
 * does not call it.
 */
#include "report/editor/bb_page_setup.h"

#include "core/text/column_letters.h"
#include "report/editor/kvar_decimal_text.h"
#include "report/engine/kvar_data.h"

#include <algorithm>

namespace {
using namespace KvarDecimalText;

constexpr int kZoomMin = 10;
constexpr int kZoomMax = 400;
constexpr int kZoomStep = 5;
// Spin limit of paper and margins: 9999 in either unit.
constexpr qint64 kSpinMax = 9999;

bool IsListedZoom(int zoom)
{
    return zoom >= kZoomMin && zoom <= kZoomMax && zoom % kZoomStep == 0;
}

// The number is padded to three places. ZoomIndex finds an entry by its whole text, so list and
// lookup must both use this function.
QString ZoomEntry(int zoom)
{
    return QStringLiteral("%1％").arg(zoom, 3);
}

// Takes the list by value because it sorts it, leaving the caller's order alone. Breaks 7, 3, 4
// sort to 3, 4, 7 and count as neighbours; a repeated value differs by 0 and does not.
bool HasNeighbours(QList<qint32> breaks)
{
    std::sort(breaks.begin(), breaks.end());
    for (qsizetype i = 1; i < breaks.size(); ++i)
        if (breaks[i] - breaks[i - 1] == 1)
            return true;
    return false;
}
} // namespace

void CBbPageSetup::Load(const CKvarData& s)
{
    // Bit 0 holds the print order and bit 1 the orientation, so 3 means columns first in
    // landscape.
    columnsFirst = (s.bIsRowFirst & 1) != 0;
    landscape = (s.bIsRowFirst & 2) != 0;
    rowBreaks = s.arRowBreak;
    columnBreaks = s.arColBreak;
    // The sheet stores landscape paper already exchanged. A stored pair (2970, 2100) is undone
    // here to width 2100 and length 2970, and Store exchanges it again.
    const qint32 width = landscape ? s.sizePaper.second : s.sizePaper.first;
    const qint32 length = landscape ? s.sizePaper.first : s.sizePaper.second;
    m_centimetres = false;
    // Tenths times ten are hundredths of a millimetre, matching the two decimals written: 2100
    // becomes 21000, shown as 210 mm. The texts are therefore in millimetres, which is why
    // m_centimetres is reset.
    const auto mm = [](qint32 tenths) { return WriteShifted(qint64(tenths) * 10, 2); };
    texts[PaperWidth] = mm(width);
    texts[PaperLength] = mm(length);
    texts[TopMargin] = mm(s.rectBound.top);
    texts[BottomMargin] = mm(s.rectBound.bottom);
    texts[LeftMargin] = mm(s.rectBound.left);
    texts[RightMargin] = mm(s.rectBound.right);
    texts[FixedTop] = QString::number(s.rectStatic.top);
    texts[FixedBottom] = QString::number(s.rectStatic.bottom);
    texts[FixedLeft] = QString::number(s.rectStatic.left);
    texts[FixedRight] = QString::number(s.rectStatic.right);
    // A stored zoom outside 10..400 falls back to 100, so m_zoom stays in the range ZoomEntries
    // covers.
    m_zoom = s.nLpFact >= kZoomMin && s.nLpFact <= kZoomMax ? s.nLpFact : 100;
    rowCount = s.nRowNum;
    columnCount = s.nColNum;
    totalHeight = 0;
    totalWidth = 0;
    // Bounded by the list as well as the row count, since the list may be shorter; rows without a
    // stored height add nothing.
    for (int i = 0; i < s.nRowNum && i < s.arRowHeight.size(); ++i)
        totalHeight += s.arRowHeight[i];
    for (int i = 0; i < s.nColNum && i < s.arColWidth.size(); ++i)
        totalWidth += s.arColWidth[i];
}

void CBbPageSetup::Store(CKvarData* s) const
{
    s->bIsRowFirst = (columnsFirst ? 1 : 0) + (landscape ? 2 : 0);
    s->arRowBreak = rowBreaks;
    s->arColBreak = columnBreaks;
    // The breaks may be held in any order; the sheet receives them ascending, while the dialog's
    // own lists stay as they are.
    std::sort(s->arRowBreak.begin(), s->arRowBreak.end());
    std::sort(s->arColBreak.begin(), s->arColBreak.end());
    // Both rectangles are filled as left, top, right, bottom, which differs from the order of
    // Field.
    s->rectBound = {Tenths(LeftMargin), Tenths(TopMargin), Tenths(RightMargin), Tenths(BottomMargin)};
    s->rectStatic = {Count(FixedLeft), Count(FixedTop), Count(FixedRight), Count(FixedBottom)};
    const qint32 width = Tenths(PaperWidth), length = Tenths(PaperLength);
    s->sizePaper = landscape ? KvarPair{length, width} : KvarPair{width, length};
    s->nLpFact = m_zoom;
}

qint32 CBbPageSetup::Tenths(Field field) const
{
    // One millimetre is 10 tenths and one centimetre is 100, hence one or two places: 210 in
    // millimetres and 21 in centimetres both give 2100.
    return ReadShifted(texts[size_t(field)], m_centimetres ? 2 : 1);
}

qint32 CBbPageSetup::Count(Field field) const
{
    // The sign is taken off before the digits are read and put back afterwards, so "-3" gives -3
    // and Check can refuse it.
    const QString t = texts[size_t(field)].trimmed();
    if (t.startsWith(u'-'))
        return -ReadCount(t.mid(1));
    return ReadCount(t);
}

bool CBbPageSetup::SetCentimetres(bool on)
{
    if (on == m_centimetres)
        return false;
    // Relies on the six paper and margin fields coming first in Field; the fixed counts after them
    // have no unit.
    for (int f = PaperWidth; f <= RightMargin; ++f) {
        // Hundredths of the old unit, exactly as typed up to two decimals.
        const qint64 hundredths = ReadShifted(texts[size_t(f)], 2);
        // 210 mm is read as 21000 and written as 2100 hundredths of a centimetre, or 21 cm. Going
        // to centimetres drops a digit: 12.34 mm becomes 1.23 cm, and switching back gives 12.3
        // mm.
        texts[size_t(f)] = WriteShifted(on ? RoundShift(hundredths, 1) : hundredths * 10, 2);
    }
    m_centimetres = on;
    return true;
}

bool CBbPageSetup::WidthFits(bool strict) const
{
    // Added in 64 bits, as two large 32-bit margins could overflow.
    const qint64 margins = qint64(Tenths(LeftMargin)) + Tenths(RightMargin);
    return strict ? margins < Tenths(PaperWidth) : margins <= Tenths(PaperWidth);
}

bool CBbPageSetup::LengthFits(bool strict) const
{
    const qint64 margins = qint64(Tenths(TopMargin)) + Tenths(BottomMargin);
    return strict ? margins < Tenths(PaperLength) : margins <= Tenths(PaperLength);
}

bool CBbPageSetup::Step(Field field, bool up)
{
    QString& text = texts[size_t(field)];
    if (field >= FixedTop) {
        const qint32 value = Count(field);
        const bool rows = field == FixedTop || field == FixedBottom;
        const Field opposite = field == FixedTop      ? FixedBottom
                               : field == FixedBottom ? FixedTop
                               : field == FixedLeft   ? FixedRight
                                                      : FixedLeft;
        // The fixed rows or columns at both ends share the total: with 10 rows and 3 fixed at the
        // bottom, the top count stops at 7.
        const qint64 limit = qint64(rows ? rowCount : columnCount) - Count(opposite);
        if (up ? value >= limit : value < 1)
            return false;
        text = QString::number(value + (up ? 1 : -1));
        return true;
    }
    // Hundredths of the current unit; a step is 0.1 of it.
    const qint64 value = ReadShifted(text, 2);
    // Judged on the texts before the step. Only steps that tighten the page depend on it: a margin
    // going up or paper going down. Growing the paper or shrinking a margin is not held back by
    // it.
    const bool fits =
        field == PaperWidth || field == LeftMargin || field == RightMargin ? WidthFits(true) : LengthFits(true);
    const bool paper = field == PaperWidth || field == PaperLength;
    if (up && (value >= kSpinMax * 100 || (!paper && !fits)))
        return false;
    if (!up && (value <= 0 || (paper && !fits)))
        return false;
    text = WriteShifted(value + (up ? 10 : -10), 2);
    return true;
}

QString CBbPageSetup::WidthInfo() const
{
    // Sizes are in 0.1 mm, or 0.01 cm, and the zoom is a percentage, giving 0.0001. Margins are
    // not zoomed. A total of 1500 at 80 is 12 cm; two margins of 100 add 2 cm, showing 14.0.
    const double cm = double(totalWidth) * m_zoom * 0.0001 + (double(Tenths(LeftMargin)) + Tenths(RightMargin)) * 0.01;
    return QStringLiteral("表宽+左右边距=%1(厘米)").arg(cm, 0, 'f', 1);
}

QString CBbPageSetup::LengthInfo() const
{
    const double cm = double(totalHeight) * m_zoom * 0.0001 + (double(Tenths(TopMargin)) + Tenths(BottomMargin)) * 0.01;
    return QStringLiteral("表长+上下边距=%1(厘米)").arg(cm, 0, 'f', 1);
}

QStringList CBbPageSetup::ZoomEntries() const
{
    QStringList entries;
    for (int z = kZoomMin; z <= kZoomMax; z += kZoomStep) {
        // An unlisted zoom goes just before the next listed one: 87 lands between 85 and 90.
        if (!IsListedZoom(m_zoom) && m_zoom > z - kZoomStep && m_zoom < z)
            entries.append(ZoomEntry(m_zoom));
        entries.append(ZoomEntry(z));
    }
    return entries;
}

int CBbPageSetup::ZoomIndex() const
{
    return int(ZoomEntries().indexOf(ZoomEntry(m_zoom)));
}

void CBbPageSetup::SetZoomText(const QString& entry)
{
    QString t = entry;
    t.remove(u'％').remove(u' ');
    const qint32 zoom = ReadCount(t);
    // An entry outside the range leaves the current zoom unchanged.
    if (zoom >= kZoomMin && zoom <= kZoomMax)
        m_zoom = zoom;
}

QStringList CBbPageSetup::RowEntries() const
{
    QStringList entries;
    for (int r = 1; r <= rowCount; ++r)
        entries.append(QString::number(r));
    return entries;
}

QStringList CBbPageSetup::ColumnEntries() const
{
    QStringList entries;
    for (int c = 0; c < columnCount; ++c)
        entries.append(ColumnIndexToLetters(c));
    return entries;
}

CBbPageSetup::Failure CBbPageSetup::Check() const
{
    // Widened to 64 bits so that the sums in the table cannot overflow.
    const qint64 width = Tenths(PaperWidth), length = Tenths(PaperLength);
    const qint64 top = Tenths(TopMargin), bottom = Tenths(BottomMargin);
    const qint64 left = Tenths(LeftMargin), right = Tenths(RightMargin);
    const qint64 fTop = Count(FixedTop), fBottom = Count(FixedBottom);
    const qint64 fLeft = Count(FixedLeft), fRight = Count(FixedRight);
    const auto any = [](const QList<qint32>& breaks, auto test) {
        return std::any_of(breaks.begin(), breaks.end(), test);
    };
    // All conditions are evaluated first; the table's order then decides which message wins, so
    // single values come before the rules that combine them. With 10 rows, 2 fixed at the top and
    // 3 at the bottom, row breaks may be 2 to 6. Margins that exactly use up the paper pass.
    const struct
    {
        bool failed;
        const char* message;
        int focus;
    } checks[] = {
        {width <= 0, "纸张宽度不合理！", WidthEdit},
        {length <= 0, "纸张长度不合理！", LengthEdit},
        {top < 0, "页面上边距不合理！", TopEdit},
        {bottom < 0, "页面下边距不合理！", BottomEdit},
        {left < 0, "页面左边距不合理！", LeftEdit},
        {right < 0, "页面右边距不合理！", RightEdit},
        {width < left + right, "纸张宽、页面左边距、右边距三个数字互相矛盾！", WidthEdit},
        {length < top + bottom, "纸张长、页面上边距、下边距三个数字互相矛盾！", LengthEdit},
        {fTop < 0 || fTop > rowCount, "上边固定行数不合理！", FixedTopEdit},
        {fBottom < 0 || fBottom > rowCount, "下边固定行数不合理！", FixedBottomEdit},
        {fTop + fBottom > rowCount, "上边固定行数、下边固定行数、总行数三个数字互相矛盾！", FixedTopEdit},
        {fLeft < 0 || fLeft > columnCount, "左边固定栏数不合理！", FixedLeftEdit},
        {fRight < 0 || fRight > columnCount, "右边固定栏数不合理！", FixedRightEdit},
        {fLeft + fRight > columnCount, "左边固定栏数、右边固定栏数、总栏数三个数字互相矛盾！", FixedLeftEdit},
        {HasNeighbours(rowBreaks), "行分页线不能连续！", RowBreakList},
        {HasNeighbours(columnBreaks), "栏分页线不能连续！", ColumnBreakList},
        {any(rowBreaks, [&](qint32 r) { return r < fTop; }), "上边固定参照行不能选为行分页线！", RowBreakList},
        {any(rowBreaks, [&](qint32 r) { return r >= rowCount - fBottom; }), "下边固定参照行不能选为行分页线！",
         RowBreakList},
        {any(columnBreaks, [&](qint32 c) { return c < fLeft; }), "左边固定参照栏不能选为栏分页线！", ColumnBreakList},
        {any(columnBreaks, [&](qint32 c) { return c >= columnCount - fRight; }), "右边固定参照栏不能选为栏分页线！",
         ColumnBreakList},
    };
    for (const auto& c : checks)
        if (c.failed)
            return {QString::fromUtf8(c.message), c.focus};
    return {};
}
