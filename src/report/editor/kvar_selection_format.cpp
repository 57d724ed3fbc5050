/*
 * Applies character codes and number formats to the selected cells. ApplyFont works in two phases:
 * it builds every new cell text, and only when all of them fit does it record the undo and store
 * them. SetSelectionNumberFormat writes at once and adds no undo record itself; it returns the old
 * pairs as text for its caller to keep. Both range changes go through ForEachSelectedCell, so a
 * cell lying in several areas is changed once.
 */
#include "report/editor/kvar_selection_format.h"

#include "core/app/message_sink.h"
#include "report/editor/kvar_rich_text.h"
#include "report/editor/kvar_typing.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_sheet_selection.h"
#include "report/engine/kvar_support.h"
#include "report/engine/report_cell_text.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace KvarSelectionFormat {

void ForEachSelectedCell(const CKvarDoc& doc, const std::function<void(int column, int row)>& visit)
{
    const CKvarData& d = doc.Sheet();
    const QList<KvarRect> areas = KvarSheet::SelectionAreas(doc.Sheet());
    // A single area cannot overlap itself, so it needs no flags.
    if (areas.size() == 1) {
        const KvarRect& a = areas.first();
        for (int r = a.top; r <= a.bottom; ++r)
            for (int c = a.left; c <= a.right; ++c)
                visit(c, r);
        return;
    }
    std::vector<bool> seen(size_t(std::max(d.CellCount(), 0)), false);
    for (const KvarRect& a : areas) {
        for (int r = a.top; r <= a.bottom; ++r) {
            for (int c = a.left; c <= a.right; ++c) {
                // A negative index turns into a huge size_t, so the one comparison with the size
                // rejects indexes on both sides of the range.
                const size_t i = size_t(d.CellIndex(c, r));
                if (i >= seen.size() || seen[i])
                    continue;
                seen[i] = true;
                visit(c, r);
            }
        }
    }
}

// Reads the texts as they stand, so it has to run before any of them is changed.
void RecordFormatUndo(CKvarDoc& doc)
{
    const CKvarData& d = doc.Sheet();
    CKvarUndoEntry entry;
    if (d.nSelMode == 2) {
        const QList<KvarRect> areas = KvarSheet::SelectionAreas(doc.Sheet());
        // The block is the smallest rectangle around all areas and includes cells that are not
        // selected. Areas B2:C3 and E5 give B2:E5, 16 cells. first() needs at least one area.
        KvarRect block = areas.first();
        for (const KvarRect& a : areas) {
            block.left = std::min(block.left, a.left);
            block.top = std::min(block.top, a.top);
            block.right = std::max(block.right, a.right);
            block.bottom = std::max(block.bottom, a.bottom);
        }
        QString text;
        // Cells are separated by tabs, and every row ends with a newline, the last one too.
        for (int r = block.top; r <= block.bottom; ++r) {
            for (int c = block.left; c <= block.right; ++c) {
                if (c > block.left)
                    text += QLatin1Char('\t');
                text += KvarSupport::At(d.arText, d.CellIndex(c, r));
            }
            text += QLatin1Char('\n');
        }
        entry.nKind = KvarUndoTexts;
        entry.sText = text;
        entry.nColumn = block.left;
        entry.nRow = block.top;
        entry.nCaret = 0;
    } else {
        entry.nKind = KvarUndoTypingClosed;
        entry.sText = KvarSupport::At(d.arText, d.CellIndex(d.ptCurCell.first, d.ptCurCell.second));
        entry.nColumn = d.ptCurCell.first;
        entry.nRow = d.ptCurCell.second;
        entry.nCaret = d.nCaret;
    }
    doc.AddUndoRecord(entry, false, true, true);
}

ApplyResult ApplyFont(CKvarDoc& doc, const KvarCharFormat::State& state, const QString& codes, qsizetype* typingAt)
{
    CKvarData& d = doc.EditSheet();
    if (d.nRowNum <= 0 || d.nColNum <= 0)
        return ApplyResult::Cell;
    // Every new cell text first: a part too long refuses the whole change.
    struct Change
    {
        // The position in arText and the whole new cell text, not just the edited part.
        int index;
        QString cell;
    };
    std::vector<Change> changes;
    QString refusal;
    // Reads the edited part, puts the codes in, and lets PartFits build the complete cell text.
    // After the first refusal later cells are passed over, so the message names the first cell
    // that failed.
    const auto rewrite = [&](int c, int r, int from, int to, qsizetype* at) {
        if (!refusal.isEmpty())
            return;
        const QString text = doc.GetCellPartText(c, r, doc.EditState());
        const QString next = KvarCharFormat::ApplyFontToText(text, from, to, state, codes, at);
        QString cell;
        if (!KvarTyping::PartFits(doc, c, r, next, &cell))
            refusal = ReportCellText::TooLongMessage(c, r);
        changes.push_back({d.CellIndex(c, r), std::move(cell)});
    };
    const bool range = d.nSelMode == 2;
    // The range 0 to the greatest int covers each text whole; there is no caret, so no typing
    // position is returned.
    if (range) {
        ForEachSelectedCell(doc, [&](int c, int r) {
            rewrite(c, r, 0, std::numeric_limits<int>::max(), nullptr);
        });
    } else {
        // Without a text selection both ends are the caret, an empty range.
        const int from = d.nSelMode == 1 ? d.nTextSelStart : d.nCaret;
        const int to = d.nSelMode == 1 ? d.nTextSelEnd : d.nCaret;
        rewrite(d.ptCurCell.first, d.ptCurCell.second, from, to, typingAt);
    }
    if (!refusal.isEmpty()) {
        KvMessageBox(refusal, MsgIcon::Warning);
        return ApplyResult::Refused;
    }
    // Placed after the refusal check, so a refused command leaves no record, and before the
    // writes, so the old texts are what it keeps.
    RecordFormatUndo(doc);
    // Each cell as the check wrote it, the part set once.
    for (Change& change : changes)
        if (change.index >= 0 && change.index < d.arText.size())
            d.arText[change.index] = std::move(change.cell);
    return range ? ApplyResult::Range : ApplyResult::Cell;
}

// The current cell sets the pair the others are compared with, and a cell with nothing stored
// counts as 2, 2. The first difference ends the comparison; a sheet without cells counts as
// uniform.
KvarPair GetSelectionNumberFormat(const CKvarDoc& doc, bool* uniform)
{
    const CKvarData& d = doc.Sheet();
    const KvarPair dflt{2, 2};
    const KvarPair pair = KvarSupport::At(d.arNumFormat, d.CellIndex(d.ptCurCell.first, d.ptCurCell.second), dflt);
    bool same = true;
    if (d.nRowNum > 0 && d.nColNum > 0) {
        for (const KvarRect& a : KvarSheet::SelectionAreas(doc.Sheet()))
            for (int r = a.top; r <= a.bottom && same; ++r)
                for (int c = a.left; c <= a.right && same; ++c)
                    same = KvarSupport::At(d.arNumFormat, d.CellIndex(c, r), dflt) == pair;
    }
    if (uniform)
        *uniform = same;
    return pair;
}

QString SetSelectionNumberFormat(CKvarDoc& doc, int first, int second, bool apply)
{
    CKvarData& d = doc.EditSheet();
    if (!apply || d.nRowNum <= 0 || d.nColNum <= 0)
        return QString();
    const KvarPair pair{first, second};
    QString undo;
    ForEachSelectedCell(doc, [&](int c, int r) {
        const int i = d.CellIndex(c, r);
        const KvarPair old = KvarSupport::At(d.arNumFormat, i, KvarPair{2, 2});
        if (old == pair)
            return;
        // Growing the list fills the gap with the default pair, so cells in between keep their
        // meaning: with 3 entries and i = 7, entries 3 to 7 become 2, 2 before the new pair is
        // set.
        if (i >= d.arNumFormat.size())
            d.arNumFormat.resize(i + 1, KvarPair{2, 2});
        d.arNumFormat[i] = pair;
        // For C5 changed from 2, 2 the line is "2 4 2 2", with zero-based column and row.
        undo += QStringLiteral("%1 %2 %3 %4\n").arg(c).arg(r).arg(old.first).arg(old.second);
    });
    return undo;
}

} // namespace KvarSelectionFormat
