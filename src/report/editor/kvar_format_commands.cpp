/*
 * Turns format bar commands into changes to the document's selection. The character commands read
 * the selection's font, alter one field and hand it on with a code for just that attribute; one
 * shared function applies it, then repaints a range or leaves the codes waiting at the caret. The
 * frame-line and alignment commands copy the lists they may alter before touching the sheet,
 * because the undo entry is built from those copies afterwards. The zoom changes the sheet
 * directly and must take a new pane geometry before it scrolls.
 */
#include "report/editor/kvar_format_commands.h"
#include "report/engine/kvar_sheet_align.h"
#include "report/engine/kvar_sheet_lines.h"

#include "report/editor/kvar_editor.h"
#include "report/editor/kvar_editor_host.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/report_cell_text.h"

namespace KvarFormatCommands {

namespace {

QString Code(char letter)
{
    return QString(ReportCellText::kEsc) + QLatin1Char(letter);
}

// Reads the selection's format and switches one attribute (G bold, A
// italic, C underline): on unless it is on all over already.
void Toggle(CKvarEditor& editor, const CKvarPaneGeometry& pane, char on)
{
    if (editor.IsEmpty())
        return;
    CKvarDoc& doc = editor.Doc();
    QString mixed;
    KvarCharFormat::State state = KvarCharFormat::GetSelectionFont(doc, &mixed);
    LogFont& f = state.font;
    // Only a weight of exactly 700 counts as bold, so a selection at 600 is switched on to 700
    // first, not off.
    const bool has = on == 'G' ? f.lfWeight == 700 : on == 'A' ? f.lfItalic != 0 : f.lfUnderline != 0;
    // A mixed selection is switched on whatever the font read from it says.
    const bool next = KvarCharFormat::IsMixed(mixed, on) || !has;
    KvarFormatState shown = doc.FormatState();
    switch (on) {
    case 'G':
        shown.bold = next;
        f.lfWeight = next ? 700 : 400;
        break;
    case 'A':
        shown.italic = next;
        f.lfItalic = next ? 1 : 0;
        break;
    default:
        shown.underline = next;
        f.lfUnderline = next ? 1 : 0;
        break;
    }
    doc.SetFormatState(shown);
    // The off code is the letter after the on code: bold is G on and H off, italic A and B,
    // underline C and D.
    ApplyFontToSelection(editor, pane, state, Code(next ? on : char(on + 1)));
}

} // namespace

KvarSelectionFormat::ApplyResult ApplyFontToSelection(CKvarEditor& editor, const CKvarPaneGeometry& pane,
                                                      const KvarCharFormat::State& state, const QString& codes)
{
    CKvarDoc& doc = editor.Doc();
    CKvarData& d = doc.EditSheet();
    qsizetype typingAt = -1;
    const auto result = KvarSelectionFormat::ApplyFont(doc, state, codes, &typingAt);
    if (result == KvarSelectionFormat::ApplyResult::Refused)
        return result;
    // Codes left from an earlier command are dropped once this one is accepted; a refusal returns
    // above and keeps them.
    editor.caretCodes = {};
    if (result == KvarSelectionFormat::ApplyResult::Range) {
        editor.Host().RedrawAllPanes(false);
    } else if (d.nSelMode == 0 && typingAt >= 0) {
        KvarCaretCodes& at = editor.caretCodes;
        // The cell's text, place, state and caret are stored beside the index, so the waiting
        // codes stay tied to the situation they were given in.
        at.text = doc.GetCellPartText(d.ptCurCell.first, d.ptCurCell.second, doc.EditState());
        at.cell = d.ptCurCell;
        at.state = doc.EditState();
        at.caret = d.nCaret;
        at.index = typingAt;
    }
    editor.SetCurrentCell(pane, d.ptCurCell, 1);
    return result;
}

void ToggleBold(CKvarEditor& editor, const CKvarPaneGeometry& pane)
{
    Toggle(editor, pane, 'G');
}

void ToggleItalic(CKvarEditor& editor, const CKvarPaneGeometry& pane)
{
    Toggle(editor, pane, 'A');
}

void ToggleUnderline(CKvarEditor& editor, const CKvarPaneGeometry& pane)
{
    Toggle(editor, pane, 'C');
}

void SetFace(CKvarEditor& editor, const CKvarPaneGeometry& pane, const QString& face)
{
    // The face box is empty when the selection's faces differ, so an empty face means no choice.
    if (editor.IsEmpty() || face.isEmpty())
        return;
    QString mixed;
    KvarCharFormat::State state = KvarCharFormat::GetSelectionFont(editor.Doc(), &mixed);
    state.font.lfFaceName = face;
    // Only the face code goes along, so the other fields of state, read from a possibly mixed
    // selection, are not applied.
    ApplyFontToSelection(editor, pane, state, Code('O'));
}

void SetSize(CKvarEditor& editor, const CKvarPaneGeometry& pane, const QString& size)
{
    bool ok = false;
    // Empty text, as shown when the heights differ, fails the conversion and ends the command
    // below.
    const int height = size.trimmed().toInt(&ok);
    if (editor.IsEmpty() || !ok || height <= 0)
        return;
    QString mixed;
    KvarCharFormat::State state = KvarCharFormat::GetSelectionFont(editor.Doc(), &mixed);
    state.font.lfHeight = height;
    ApplyFontToSelection(editor, pane, state, Code('P'));
}

bool SetZoomEntry(CKvarEditor& editor, const CKvarPaneGeometry& pane, int index)
{
    if (editor.IsEmpty() || index < 0 || index > 7)
        return false;
    CKvarDoc& doc = editor.Doc();
    // Entry 0 gives 25, entry 3 gives 100 and entry 7 gives 200.
    const int zoom = index * 25 + 25;
    if (zoom == doc.Sheet().nScrFact)
        return false;
    doc.EditSheet().nScrFact = zoom;
    editor.Host().RedrawAllPanes(true);
    // The pane as it is at the new zoom.
    const CKvarPaneGeometry zoomed = editor.Pane(pane.Place(), pane.ClientSize());
    editor.EnsureCellVisible(zoomed, true);
    doc.AddChangeCount(8);
    return true;
}

bool ApplyLinePreset(CKvarEditor& editor, int preset)
{
    CKvarDoc& doc = editor.Doc();
    KvarSelectionLines lines;
    if (preset < 0 || preset > 8 || !KvarSheet::GetSelectionLines(doc.Sheet(), &lines))
        return false;
    // These copies must come before SetSelectionLines, or the undo text would have no old values
    // to work from.
    const QList<KvarPair> styles = doc.Sheet().arLineStyle;
    const QList<KvarPair> colours = doc.Sheet().arLineColor;
    const QList<qint32> backgrounds = doc.Sheet().arBkColor;
    // Edge style (-1 unchanged), edge colour flag, inner style (-1 unchanged).
    struct Preset
    {
        int edge;
        bool edgeColour;
        int inner;
    };
    // Preset 0 gives the edges style 2 and the inner lines style 1; preset 3 sets only the edges,
    // preset 5 only the inner lines. Preset 8 sets both styles to 0 but leaves the edge colour
    // alone.
    static constexpr Preset kPresets[] = {{2, true, 1},   {2, true, 0},   {1, true, 1},
                                          {2, true, -1},  {1, true, -1},  {-1, false, 2},
                                          {-1, false, 1}, {-1, false, 0}, {0, false, 0}};
    const Preset& p = kPresets[preset];
    for (size_t i = 0; i < 4; ++i) {
        // An unchanged edge keeps the style read from the selection, and its given flag stays
        // false so that it is not set.
        lines.edgeStyle[i] = p.edge < 0 ? lines.edgeStyle[i] : p.edge;
        lines.edgeStyleGiven[i] = p.edge >= 0;
        lines.edgeColor[i] = 0;
        lines.edgeColorGiven[i] = p.edge >= 0 && p.edgeColour;
    }
    lines.innerStyle = p.inner < 0 ? lines.innerStyle : p.inner;
    lines.innerStyleGiven = p.inner >= 0;
    lines.innerColor = 0;
    lines.innerColorGiven = p.inner >= 0;
    // The backgrounds are never part of a preset, whatever was read into lines.
    lines.backgroundGiven = false;
    if (!KvarSheet::SetSelectionLines(doc.EditSheet(), lines))
        return false;
    editor.Host().RedrawAllPanes(false);
    CKvarUndoEntry entry;
    if (!doc.MakeLineUndoText(styles, colours, backgrounds, &entry))
        return false;
    entry.nKind = KvarUndoLines;
    doc.AddUndoRecord(entry, true, true, true);
    return true;
}

bool ApplyAlignButton(CKvarEditor& editor, int code)
{
    CKvarDoc& doc = editor.Doc();
    if (editor.IsEmpty())
        return false;
    const KvarSelectionAlignment align = KvarSheet::GetSelectionAlignment(doc.Sheet());
    // Code 12, for example, is vertical alignment 2, while code 2 is horizontal alignment 2.
    const bool vertical = code > 9;
    if (!vertical && align.horizontalUniform && align.codes.first == code)
        return false;
    KvarFormatState shown = doc.FormatState();
    if (vertical)
        shown.vAlign = code - 10;
    else
        shown.hAlign = code;
    doc.SetFormatState(shown);
    const QList<KvarPair> aligns = doc.Sheet().arAlign;
    // The spans are saved with the alignments because a horizontal code can be a spanning one.
    const QList<KvarPair> starts = doc.Sheet().arSpanStart;
    const QList<KvarPair> ends = doc.Sheet().arSpanEnd;
    // The direction not being set gets a placeholder 0 and a false flag.
    if (!KvarSheet::SetSelectionAlignment(doc.EditSheet(), vertical ? 0 : code, vertical ? code - 10 : 0, !vertical,
                                          vertical))
        return false;
    editor.Host().RedrawAllPanes(false);
    CKvarUndoEntry entry;
    if (!doc.MakeAlignUndoText(aligns, starts, ends, &entry))
        return false;
    entry.nKind = KvarUndoAlign;
    doc.AddUndoRecord(entry, true, true, true);
    return true;
}

} // namespace KvarFormatCommands
