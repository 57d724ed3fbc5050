#pragma once

#include "core/sys/color_ref.h"
#include "core/sys/log_font.h"
#include "report/editor/kvar_hit_test.h"
#include "report/editor/kvar_pane_geometry.h"
#include "report/editor/kvar_sheet_geometry.h"
#include "report/editor/kvar_typing.h"
#include "report/engine/kvar_pair.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <array>

class CKvarDoc;
class IKvarEditorHost;
class ITextMeasurer;

// How a scroll bar moves a pane: by a line, a page, to a thumb position or
// to either end.
enum class KvarScrollCode { LineBack, LineForward, PageBack, PageForward, Thumb, First, Last };

// The format of the selection as the format bar shows it.
struct KvarFormatBarState
{
    QString face;    // empty: the faces differ
    QString size;    // "%d"; empty: the heights differ
    QString address; // "AB栏,5行"
};

// The tracking line of a dragged row or column border: shown in every pane
// of the split row (row border) or split column (column border) it started
// in, at a logical position those panes share.
struct KvarTrackLine
{
    bool active = false;
    bool rowBorder = false;
    int split = 0;    // the split row or split column
    int position = 0; // y of a row border, x of a column border
};

// The report window's editing state over one document, shared by its panes:
// the screen geometry at the sheet's zoom, the first shown column of each
// split column and row of each split row, the current-cell placement with
// its caret, scrolling, the cell moves of the keys and the size a dragged
// border gives. It changes the document and asks the window (the host) to
// repaint; it knows no widget.
class CKvarEditor
{
public:
    CKvarEditor(CKvarDoc& doc, IKvarEditorHost& host, ITextMeasurer& measurer);

    CKvarDoc& Doc() const { return m_doc; }
    IKvarEditorHost& Host() const { return m_host; }
    bool IsEmpty() const;
    bool IsReadOnly() const;

    // The geometry at the sheet's present sizes and zoom (taken anew when
    // they changed; a change of the counts checks the stored state again).
    const CKvarSheetGeometry& Geometry();
    // A pane's geometry.
    CKvarPaneGeometry Pane(KvarPanePlace place, QSize client);

    // Brings the stored selection into the sheet: the current cell, the
    // range and the areas (those wholly outside dropped), the selection
    // mode, caret, text scroll and text selection (into the visible text).
    void CheckStoredState();

    // --- the split's shared first shown column and row
    int FirstColumn(int splitColumn) const;
    int FirstRow(int splitRow) const;
    void SetFirstColumn(int splitColumn, int column);
    void SetFirstRow(int splitRow, int row);
    // Puts every pane back at the first column and row.
    void ResetScroll();

    // --- scrolling a pane (and its partners of the same split row or
    // column); visible is the pane's visible cell width (height). True
    // when the first shown index changed.
    bool ScrollHorz(const CKvarPaneGeometry& pane, KvarScrollCode code, int position = 0);
    bool ScrollVert(const CKvarPaneGeometry& pane, KvarScrollCode code, int position = 0);
    // The cell (the current one when none) into view when its top-left
    // corner is not in the pane's visible cells: the panes scroll so that its
    // bottom (right) edge comes to the bottom (right) of the area. When it is
    // visible and redrawIfVisible is set all panes are repainted.
    void EnsureCellVisible(const CKvarPaneGeometry& pane, bool redrawIfVisible, const KvarPair* cell = nullptr);

    // --- the current cell. Mode 0 repaints the old current cell, mode 1
    // does not (and with placeCaretByPoint extends the text selection to the
    // caret), mode 2 only moves it.
    void SetCurrentCell(const CKvarPaneGeometry& pane, KvarPair cell, int mode);
    // The cell under a logical point becomes the current cell; with
    // caretByPoint the caret goes to the character under the point.
    void SetCurrentCellByPoint(const CKvarPaneGeometry& pane, QPoint point, int mode, bool caretByPoint);
    // The caret relative to the current cell's origin; empty when the
    // report has none (read-only, or no placement yet).
    QRect CaretInCell() const { return m_caret; }
    // The caret in a pane's logical coordinates, when it lies inside the
    // current cell and the pane's visible cells; else an empty rectangle.
    QRect CaretInPane(const CKvarPaneGeometry& pane) const;
    // The character format at the caret, left by the caret placement.
    LogFont lfAtCaret;
    ColorRef crAtCaret = 0;

    // --- moves of the keys (and of auto-scroll): the next row (column) that
    // is not hidden, or with ctrl the last (first) one; -1 when none.
    int FindRowStep(int from, bool down, bool ctrl);
    int FindColumnStep(int from, bool right, bool ctrl);
    // A move from the current cell, or with extend (Shift or the button
    // down) from the range's end, which follows it. False when there was
    // no target.
    bool MoveVertical(const CKvarPaneGeometry& pane, bool down, bool extend, bool ctrl);
    bool MoveHorizontal(const CKvarPaneGeometry& pane, bool right, bool extend, bool ctrl);

    // --- a dragged row or column border. The status text of a size at
    // the line (mode 2: none).
    QString SizeInfoText(const CKvarPaneGeometry& pane, KvarPair dragged, int line) const;
    // Applies the border dragged to the line: the dragged row (column), and
    // those before it when the line lies above its top, get the sizes the
    // line gives; one size record is added when anything changed. True when
    // it did.
    bool ApplyBorderDrag(const CKvarPaneGeometry& pane, KvarPair dragged, int line);
    const KvarTrackLine& TrackLine() const { return m_trackLine; }
    void SetTrackLine(const KvarTrackLine& line);

    // --- the format bar: sets the document's bold, italic, underline and
    // alignment states and returns what the boxes show.
    KvarFormatBarState ReadFormatBar();
    // "%s栏,%d行" for the current cell.
    QString CellAddress() const;

    // Where typing at the caret goes after a format was applied there.
    KvarCaretCodes caretCodes;

    // Whether text is being selected in the current cell with the mouse
    // (the panes draw it without erasing the frame).
    bool m_selectingText = false;

private:
    // One step of the current cell or, extending, of the selection's far
    // edge: down or right when forward.
    bool Move(const CKvarPaneGeometry& pane, bool vertical, bool forward, bool extend, bool ctrl);
    bool Scroll(const CKvarPaneGeometry& pane, bool vertical, KvarScrollCode code, int position);
    void PlaceCaret(const CKvarPaneGeometry& pane, const QRect& rect, const QPoint* point);
    void AdjustTextScroll(const QString& text, int boxWidth);
    int VisibleLength() const;

    CKvarDoc& m_doc;
    IKvarEditorHost& m_host;
    ITextMeasurer& m_measurer;
    CKvarSheetGeometry m_geometry;
    int m_rows = -1;
    int m_columns = -1;
    std::array<int, 2> m_firstColumn{};
    std::array<int, 2> m_firstRow{};
    QRect m_caret;
    KvarTrackLine m_trackLine;
};
