#pragma once

#include "../engine/report_fixture.h"
#include "core/print/text_measurer.h"
#include "report/editor/kvar_canvas.h"
#include "report/editor/kvar_editor.h"
#include "report/editor/kvar_editor_host.h"
#include "report/editor/kvar_pane_mouse.h"
#include "report/engine/kvar_doc.h"

#include <QStringList>

// Widths by GBK units (8 pixels each at height 16, scaled by the height);
// a line is as high as the font.
class FixedMeasurer : public ITextMeasurer
{
public:
    int TextWidth(const QString& text, const LogFont& font) override
    {
        int units = 0;
        for (QChar c : text)
            units += c.unicode() < 0x80 ? 1 : 2;
        return units * std::max(font.lfHeight, 1) / 2;
    }
    int TextHeight(const LogFont& font) override { return std::max(font.lfHeight, 1); }
};

// Records what the editor asks of its window.
class RecordingHost : public IKvarEditorHost
{
public:
    void RedrawAllPanes(bool resetScroll) override
    {
        ++redraws;
        resets += resetScroll ? 1 : 0;
    }
    void RedrawCell(int column, int row) override { cells.append(QPoint(column, row)); }
    void UpdateFormatBar() override { ++formatBars; }
    void ShowSizeInfo(const QString& text) override { sizeInfo.append(text); }
    void TrackLineChanged() override { ++trackLines; }
    void CaretChanged() override { ++carets; }

    int redraws = 0;
    int resets = 0;
    QList<QPoint> cells;
    int formatBars = 0;
    QStringList sizeInfo;
    int trackLines = 0;
    int carets = 0;
};

// A sheet of equal cells: widths and heights in 0.1 mm, thin grey lines.
inline CKvarData GridSheet(int rows, int columns, int width = 250, int height = 80)
{
    CKvarData d = BlankSheet(rows, columns);
    d.arColWidth = QList<qint32>(columns, width);
    d.arRowHeight = QList<qint32>(rows, height);
    d.arLineColor = QList<KvarPair>(d.PointCount(), KvarPair{0xC0C0C0, 0xC0C0C0});
    return d;
}

// A document with its editor and the mouse of one pane.
struct EditorFixture
{
    explicit EditorFixture(CKvarData sheet, QSize client = QSize(600, 400)) : client(client)
    {
        doc.EditSheet() = std::move(sheet);
        editor = std::make_unique<CKvarEditor>(doc, host, measurer);
        mouse = std::make_unique<CKvarPaneMouse>(*editor);
    }
    CKvarPaneGeometry Pane(KvarPanePlace place = {}) { return editor->Pane(place, client); }
    // The logical point inside a cell (a few pixels in from its corner).
    QPoint In(int column, int row, QPoint offset = QPoint(5, 5))
    {
        return Pane().CellRect(column, row).topLeft() + offset;
    }
    bool Press(QPoint p, bool shift = false, bool ctrl = false) { return mouse->Press({}, client, p, shift, ctrl); }
    void Move(QPoint p) { mouse->Move({}, client, p); }
    void Release() { mouse->Release({}, client); }
    void Click(QPoint p, bool shift = false, bool ctrl = false)
    {
        Press(p, shift, ctrl);
        Release();
    }

    CKvarDoc doc;
    RecordingHost host;
    FixedMeasurer measurer;
    std::unique_ptr<CKvarEditor> editor;
    std::unique_ptr<CKvarPaneMouse> mouse;
    QSize client;
};
