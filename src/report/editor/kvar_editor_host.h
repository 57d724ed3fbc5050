#pragma once

#include <QString>

// What the report editor's logic asks of its window: repaints, the bars
// and the status texts. The window's panes paint from the document and the
// editor's state; a repaint only marks what changed.
class IKvarEditorHost
{
public:
    virtual ~IKvarEditorHost() = default;
    // Repaints every pane; with resetScroll their scroll bars follow the
    // counts and the first shown rows and columns first.
    virtual void RedrawAllPanes(bool resetScroll) = 0;
    // Repaints a cell (with its span and the lines around it) in every pane.
    virtual void RedrawCell(int column, int row) = 0;
    // Shows the format of the selection in the format bar and the cell
    // address in the status bar.
    virtual void UpdateFormatBar() = 0;
    // Status pane 0 while a border is dragged; empty clears it.
    virtual void ShowSizeInfo(const QString& text) = 0;
    // The border-tracking line moved, appeared or went.
    virtual void TrackLineChanged() = 0;
    // The caret's place or size changed.
    virtual void CaretChanged() = 0;
};
