/*
 * Carries out on the document what a report dialog confirmed, and tells the caller whether to
 * repaint. Changes with undo mostly follow one pattern: copy the lists about to change, edit the
 * sheet, then let the document compare copies and present lists to build the undo text. Number
 * formats and row or column changes get their undo from the call that makes the change. Settings
 * of the report as a whole are only counted.
 */
#include "report/editor/kvar_dialog_commands.h"
#include "report/engine/kvar_sheet_align.h"
#include "report/engine/kvar_sheet_lines.h"
#include "report/engine/kvar_sheet_sizes.h"

#include "report/editor/bb_page_setup.h"
#include "report/editor/kvar_selection_format.h"
#include "report/engine/kvar_doc.h"

namespace KvarDialogCommands {

namespace {
// Settings of the report without undo: counter 8, as the zoom and the
// variables count.
void CountSettingsChange(CKvarDoc& doc)
{
    if (!doc.IsReadOnly())
        doc.AddChangeCount(8);
}

// made is the outcome of building the undo text: when nothing differs, no record is added and the
// command returns false.
bool Record(CKvarDoc& doc, bool made, CKvarUndoEntry& entry)
{
    if (made)
        doc.AddUndoRecord(entry, true, true, true);
    return made;
}
} // namespace

bool ApplyPageSetup(CKvarDoc& doc, const CBbPageSetup& setup)
{
    setup.Store(&doc.EditSheet());
    CountSettingsChange(doc);
    return true;
}

bool ApplyLines(CKvarDoc& doc, const KvarSelectionLines& lines)
{
    // The copies must be taken before the sheet is edited; taken later they would equal the new
    // lists and show no difference.
    const QList<KvarPair> styles = doc.Sheet().arLineStyle;
    const QList<KvarPair> colors = doc.Sheet().arLineColor;
    const QList<qint32> backgrounds = doc.Sheet().arBkColor;
    if (!KvarSheet::SetSelectionLines(doc.EditSheet(), lines))
        return false;
    CKvarUndoEntry entry;
    return Record(doc, doc.MakeLineUndoText(styles, colors, backgrounds, &entry), entry);
}

bool ApplyAlignment(CKvarDoc& doc, int horizontal, int vertical, bool setHorizontal, bool setVertical)
{
    const QList<KvarPair> aligns = doc.Sheet().arAlign;
    const QList<KvarPair> starts = doc.Sheet().arSpanStart;
    const QList<KvarPair> ends = doc.Sheet().arSpanEnd;
    if (!KvarSheet::SetSelectionAlignment(doc.EditSheet(), horizontal, vertical, setHorizontal, setVertical))
        return false;
    CKvarUndoEntry entry;
    return Record(doc, doc.MakeAlignUndoText(aligns, starts, ends, &entry), entry);
}

bool ApplySizes(CKvarDoc& doc, const KvarSelectionSizes& sizes, bool setWidths, bool setHeights)
{
    const QList<qint32> widths = doc.Sheet().arColWidth;
    const QList<qint32> heights = doc.Sheet().arRowHeight;
    // No result is read from SetRangeSizes, so the comparison with the old lists alone decides
    // what is returned.
    KvarSheet::SetRangeSizes(doc.EditSheet(), sizes.range, sizes.width, sizes.height, setWidths, setHeights);
    CKvarUndoEntry entry;
    return Record(doc, doc.MakeSizeUndoText(widths, heights, &entry), entry);
}

bool ApplyRowsColumns(CKvarDoc& doc, bool insert, int startRow, int startColumn, int rows, int columns)
{
    if (rows == 0 && columns == 0)
        return false;
    // ChangeRowsColumns takes columns before rows, the reverse of the parameters here.
    return doc.ChangeRowsColumns(insert, startColumn, startRow, columns, rows);
}

bool ApplyNumberFormat(CKvarDoc& doc, KvarPair format)
{
    // The returned text doubles as the change flag: empty means there is nothing to record.
    const QString undo = KvarSelectionFormat::SetSelectionNumberFormat(doc, format.first, format.second, true);
    if (undo.isEmpty())
        return false;
    CKvarUndoEntry entry;
    entry.nKind = KvarUndoNumFormats;
    entry.sText = undo;
    doc.AddUndoRecord(entry, true, true, true);
    return true;
}

bool ApplyPasswords(CKvarDoc& doc, const QString& writeForm, const QString& readForm)
{
    if (writeForm == doc.Sheet().sWritePsd && readForm == doc.Sheet().sReadPsd)
        return false;
    doc.EditSheet().sWritePsd = writeForm;
    doc.EditSheet().sReadPsd = readForm;
    CountSettingsChange(doc);
    return true;
}

} // namespace KvarDialogCommands
