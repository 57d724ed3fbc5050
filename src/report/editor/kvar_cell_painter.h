#pragma once

#include "report/editor/kvar_canvas.h"
#include "report/editor/kvar_rich_text.h"
#include "report/engine/kvar_cell_format.h"

#include <QPoint>
#include <QRect>
#include <QString>

class CKvarData;
class CKvarDoc;

// The device a cell is painted on: its unit u (1 on the screen, printer
// pixels per quarter millimetre on paper), the font zoom k and, on paper,
// the page number and count the page characters show.
struct KvarPaintDevice
{
    int u = 1;
    double k = 1;
    bool printing = false;
    int pageNo = 0;
    int pageCount = 0;
};

// Where the cells lie on a device: the screen pane or a printed page.
class IKvarCellPlacer
{
public:
    virtual ~IKvarCellPlacer() = default;
    virtual QPoint CellOrigin(int column, int row) const = 0;
    virtual int ColumnWidth(int column) const = 0;
    virtual int RowHeight(int row) const = 0;
    // What may be drawn on: the visible cells, or the page's print area.
    virtual QRect DrawArea() const = 0;
};

// The cells whose lines a painter draws in full: the left (top) edge of
// the first column (row) is drawn thin on the screen, where it touches the
// headers, and the last column (row) draws its right (bottom) edge too.
// On paper a block whose first column (row) does not follow the one
// printed before it cuts the spans crossing its edge: the cut edge is
// drawn as the sheet holds it, so the shares on either side stay apart.
struct KvarEdgeLimits
{
    int firstColumn = 0;
    int firstRow = 0;
    int lastColumn = 0;
    int lastRow = 0;
    bool cutLeft = false;
    bool cutTop = false;
};

// Paints one report cell: background, rich text placed by its alignment,
// the share of a span's text that falls in it, and its lines. The same
// painter serves the screen and the printer; on paper colours are never
// inverted for a selection. Rectangles are a cell's (x, y) and size; its
// right (bottom) edge is the next cell's left (top).
class CKvarCellPainter
{
public:
    CKvarCellPainter(const CKvarDoc& doc, IKvarCanvas& canvas, const IKvarCellPlacer& placer,
                     const KvarPaintDevice& device);

    // The format a cell is drawn with: a span that does not lie inside the
    // sheet or does not hold the cell is drawn as a plain cell.
    static CKvarCellFormat DrawnFormat(const CKvarData& sheet, int column, int row, CKvarCellFormat format);
    static bool IsHorizontalSpan(const CKvarCellFormat& f) { return f.align.first > 3; }
    static bool IsVerticalSpan(const CKvarCellFormat& f) { return f.align.second == 4; }
    // On the screen, where the current cell's edited text stands when the
    // cell begins a one-row span that shows its text (fitting in it) centred
    // or right-aligned: the bottom-left the span shows it at, from the
    // cell's top-left corner, so a title stands still when the caret comes
    // to it; the span's width goes to spanWidth. False for any other cell or
    // text, whose edited text starts at the cell's text box.
    static bool CurrentTextPlace(const CKvarDoc& doc, const IKvarCellPlacer& placer, ITextMeasurer& measurer, double k,
                                 const QString& text, QPoint* at, int* spanWidth);

    // Whether the cell shows as selected (on the screen only).
    bool IsSelected(int column, int row) const;
    ColorRef Shown(ColorRef colour, bool selected);

    // Background and text of a cell (format as drawn); spans go to
    // DrawSpanContent.
    void DrawCellContent(int column, int row, QRect rect, const CKvarCellFormat& format, const QString& text);
    void DrawSpanContent(int column, int row, QRect rect, const CKvarCellFormat& format);
    // The lines a cell draws: its left and top edges (not inside a span,
    // unless the span is cut there), and its right (bottom) edge in the
    // last column (row).
    void DrawCellBorders(int column, int row, const QRect& rect, const KvarEdgeLimits& limits,
                         const CKvarCellFormat& format);
    // The lines of the cells around a cell (or its span) again, after its
    // background covered them.
    void RedrawBordersAround(int column, int row, const KvarEdgeLimits& limits);

    // Lays out a text with codes and, with start, draws it with its
    // bottom-left there: the clip's parts left of the start and right of
    // the end are filled with the background.
    KvarTextLayout DrawRichText(const QString& text, const QPoint* start, const QRect& clip, ColorRef background,
                                const KvarTextWalk& walk, bool cellSelected);
    KvarTextWalk BaseWalk() const;

    const CKvarDoc& Doc() const { return m_doc; }
    IKvarCanvas& Canvas() const { return m_canvas; }

private:
    struct Placed
    {
        QString text;
        QPoint start;
        KvarTextWalk walk;
        KvarTextLayout layout; // the text walked with walk
    };
    // Places a text in a box by a horizontal code (0 to 3) and a vertical
    // rule (0 centred, 1 bottom, 2 top).
    Placed Place(const QString& text, const QRect& box, int horizontal, int vertical);
    // Draws a placed text (DrawRichText without walking it again).
    void DrawPlaced(const Placed& placed, const QRect& clip, ColorRef background, bool cellSelected);
    void DrawLayout(const KvarTextLayout& layout, QPoint start, const QRect& clip, ColorRef background,
                    const KvarTextWalk& walk, bool cellSelected);
    void DrawBorderLine(int column, int row, QPoint from, QPoint to, const KvarEdgeLimits& limits, int style,
                        ColorRef colour, int side, bool selected);
    QRect InsetForThickEdges(QRect rect, const CKvarCellFormat& format) const;

    const CKvarDoc& m_doc;
    IKvarCanvas& m_canvas;
    const IKvarCellPlacer& m_placer;
    KvarPaintDevice m_device;
    ColorRef m_windowText;
};
