// The report document's undo records and change counters, and the line forms of size, alignment and line changes: one
// change per line, "flag index value..." in decimal, each line ended by a line feed.
#include "report/engine/kvar_doc.h"

#include "report/engine/kvar_support.h"

#include "core/text/c_format.h"

#include <functional>

namespace {

using KvarSupport::At;

// Sets an entry, the list growing when the index lies beyond its end.
template <typename T>
void SetGrowing(QList<T>& list, qint64 index, const T& value)
{
    // Indexes come from parsed text, so one outside 0 to kMaxPoints - 1 is dropped before it can
    // force a huge resize. Index 7 on a list of 5 grows it to 8, the gap taking default values.
    if (index < 0 || index >= CKvarData::kMaxPoints)
        return;
    if (index >= list.size())
        list.resize(index + 1);
    list[index] = value;
}

// Calls apply with the numbers of each line (missing ones 0) until a line
// feed stands at or before lastStop, or no line feed is left.
void ForEachLine(const QString& text, int count, qsizetype lastStop,
                 const std::function<void(const QList<qint64>&)>& apply)
{
    QStringView rest(text);
    for (;;) {
        const qsizetype end = rest.indexOf(QLatin1Char('\n'));
        // indexOf gives -1 when no line feed is left, which also ends the loop since the callers
        // pass 1 or 2. A line too short to hold a record therefore stops the whole reading, not
        // just itself.
        if (end <= lastStop)
            return;
        // The list starts as zeros, so a line that ends early, such as "0 3" read with count 3,
        // arrives as 0, 3, 0.
        QList<qint64> numbers(count, 0);
        QStringView line = rest.left(end);
        for (int i = 0; i < count; ++i) {
            line = line.trimmed();
            bool ok = false;
            numbers[i] = ScanInt(line, &ok);
            if (!ok)
                break;
            // Steps over the token just scanned; the trim at the top of the next round then
            // removes the blanks before the following number.
            qsizetype next = 0;
            while (next < line.size() && !IsCSpace(line[next]))
                ++next;
            line = line.mid(next);
        }
        apply(numbers);
        rest = rest.mid(end + 1);
    }
}

QString Line(int flag, qint64 index, qint64 a, qint64 b)
{
    return QStringLiteral("%1 %2 %3 %4\n").arg(flag).arg(index).arg(a).arg(b);
}

} // namespace

// With usePosition the entry's caret and cell are overwritten by the present ones; without it the
// caller must have filled them in. The edit state is taken from the document in both cases.
void CKvarDoc::AddUndoRecord(CKvarUndoEntry entry, bool usePosition, bool toUndo, bool clearRedo)
{
    if (usePosition) {
        entry.nCaret = data.nCaret;
        entry.nColumn = data.ptCurCell.first;
        entry.nRow = data.ptCurCell.second;
    }
    entry.nEditState = nEditState;
    m_history.Add(entry, toUndo, clearRedo);
    // A record bound for the undo list counts up and one bound for the redo list counts down, so
    // undoing a change takes back what recording it added. Row and column records are left out of
    // this count.
    if (entry.nKind != KvarUndoRowsColumns)
        CountChange(toUndo, nEditState, entry.nKind);
}

void CKvarDoc::CountChange(bool add, int part, int kind)
{
    if (bReadOnly)
        return;
    // Kinds 0 to 8 reach counters 1 to 9; no other kind is counted.
    if ((kind < 0 || kind > 8) && kind != KvarUndoCalculation && kind != KvarUndoAudit)
        return;
    const int d = add ? 1 : -1;
    if (kind <= KvarUndoTexts && part >= 0 && part < kCounterCount) {
        nChangeCount[part] += d;
        if (part == 0)
            nChangeCount[3] += d;
    }
    if (kind == KvarUndoCalculation) {
        nChangeCount[1] += d;
        nChangeCount[bSubTable ? 3 : 0] += d;
    } else if (kind == KvarUndoAudit) {
        nChangeCount[2] += d;
    } else {
        nChangeCount[1 + kind] += d;
    }
}

// Compares the given lists with the sheet and writes the given value where they differ, so the
// lists must hold the state to return to. If column 2 was 80 wide and is now 100, the line is "0 2
// 80". False means nothing differs and the entry's text is empty. Caret and cell are not set here,
// yet the apply step reads them, so they must be filled in separately.
bool CKvarDoc::MakeSizeUndoText(const QList<qint32>& widths, const QList<qint32>& heights, CKvarUndoEntry* out) const
{
    QString text;
    for (int i = 0; i < data.nColNum; ++i)
        if (At(widths, i) != At(data.arColWidth, i))
            text += QStringLiteral("0 %1 %2\n").arg(i).arg(At(widths, i));
    for (int j = 0; j < data.nRowNum; ++j)
        if (At(heights, j) != At(data.arRowHeight, j))
            text += QStringLiteral("1 %1 %2\n").arg(j).arg(At(heights, j));
    out->sText = text;
    out->nKind = KvarUndoSizes;
    return !text.isEmpty();
}

void CKvarDoc::ApplySizeUndoText(const CKvarUndoEntry& entry)
{
    // Flag 0 selects the widths and any other flag the heights.
    ForEachLine(entry.sText, 3, 1, [this](const QList<qint64>& n) {
        SetGrowing(n[0] == 0 ? data.arColWidth : data.arRowHeight, n[1], qint32(n[2]));
    });
    data.nCaret = entry.nCaret;
    data.ptCurCell = {entry.nColumn, entry.nRow};
}

// A cell can give up to three lines, one each for its codes, span start and span end. All three
// are recorded because a code restored without its corners would no longer match the extent of its
// span.
bool CKvarDoc::MakeAlignUndoText(const QList<KvarPair>& aligns, const QList<KvarPair>& spanStarts,
                                 const QList<KvarPair>& spanEnds, CKvarUndoEntry* out) const
{
    QString text;
    const int cells = data.CellCount();
    for (int i = 0; i < cells; ++i) {
        const KvarPair a = At(aligns, i), s = At(spanStarts, i), e = At(spanEnds, i);
        if (a != At(data.arAlign, i))
            text += Line(0, i, a.first, a.second);
        if (s != At(data.arSpanStart, i))
            text += Line(1, i, s.first, s.second);
        if (e != At(data.arSpanEnd, i))
            text += Line(2, i, e.first, e.second);
    }
    out->sText = text;
    out->nKind = KvarUndoAlign;
    return !text.isEmpty();
}

void CKvarDoc::ApplyAlignUndoText(const CKvarUndoEntry& entry)
{
    // Each pair is written back by its own index, so the order of the lines does not matter. An
    // unknown flag is skipped.
    ForEachLine(entry.sText, 4, 2, [this](const QList<qint64>& n) {
        const KvarPair value{qint32(n[2]), qint32(n[3])};
        switch (n[0]) {
        case 0: SetGrowing(data.arAlign, n[1], value); break;
        case 1: SetGrowing(data.arSpanStart, n[1], value); break;
        case 2: SetGrowing(data.arSpanEnd, n[1], value); break;
        default: break;
        }
    });
    data.nCaret = entry.nCaret;
    data.ptCurCell = {entry.nColumn, entry.nRow};
}

bool CKvarDoc::MakeLineUndoText(const QList<KvarPair>& styles, const QList<KvarPair>& colors,
                                const QList<qint32>& backgrounds, CKvarUndoEntry* out) const
{
    QString text;
    // Lines belong to grid points, of which there is one more per direction than cells, hence the
    // inclusive bounds: 3 columns and 2 rows have 12 points but 6 cells.
    for (int r = 0; r <= data.nRowNum; ++r) {
        for (int c = 0; c <= data.nColNum; ++c) {
            const int p = data.PointIndex(c, r);
            const KvarPair style = At(styles, p), color = At(colors, p);
            if (style != At(data.arLineStyle, p))
                text += Line(0, p, style.first, style.second);
            if (color != At(data.arLineColor, p))
                text += Line(1, p, color.first, color.second);
            // Points on the far right or bottom border have no cell, so there is no background to
            // compare.
            if (r == data.nRowNum || c == data.nColNum)
                continue;
            const int i = data.CellIndex(c, r);
            // Background lines carry a cell index, not a point index, and a closing 0 that only
            // keeps the four-number form.
            if (At(backgrounds, i) != At(data.arBkColor, i))
                text += Line(2, i, At(backgrounds, i), 0);
        }
    }
    out->sText = text;
    out->nKind = KvarUndoLines;
    return !text.isEmpty();
}

void CKvarDoc::ApplyLineUndoText(const CKvarUndoEntry& entry)
{
    ForEachLine(entry.sText, 4, 2, [this](const QList<qint64>& n) {
        const KvarPair value{qint32(n[2]), qint32(n[3])};
        switch (n[0]) {
        case 0: SetGrowing(data.arLineStyle, n[1], value); break;
        case 1: SetGrowing(data.arLineColor, n[1], value); break;
        // Only the first value is used, as a background is a single number; the index addresses a
        // cell here.
        case 2: SetGrowing(data.arBkColor, n[1], qint32(n[2])); break;
        default: break;
        }
    });
    data.nCaret = entry.nCaret;
    data.ptCurCell = {entry.nColumn, entry.nRow};
}
