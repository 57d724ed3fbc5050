#pragma once

#include "report/editor/kvar_editor_host.h"
#include "report/editor/kvar_pane_geometry.h"
#include "report/editor/kvar_screen_painter.h"
#include "report/editor_ui/kvar_qt_canvas.h"
#include "report/engine/kvar_doc.h"

#include <QImage>
#include <QList>
#include <QPainter>
#include <QPoint>

// A report pane on an image for the report benchmarks (they link the
// report editor's widgets): the host collects what the editor marks for
// repainting, and the painters paint it as the window would.
class BenchDirtyHost final : public IKvarEditorHost
{
public:
    void RedrawAllPanes(bool) override { all = true; }
    void RedrawCell(int column, int row) override { cells.append(QPoint(column, row)); }
    void UpdateFormatBar() override {}
    void ShowSizeInfo(const QString&) override {}
    void TrackLineChanged() override {}
    void CaretChanged() override {}
    bool all = false;
    QList<QPoint> cells;
};

// Paints the client rectangle of the pane on the image.
inline void BenchPaintPane(const CKvarDoc& doc, const CKvarPaneGeometry& pane, QImage& image, const QRect& dirtyClient)
{
    QPainter painter(&image);
    painter.translate(-pane.ScrollPosition());
    painter.setClipRect(dirtyClient.translated(pane.ScrollPosition()));
    CKvarQtCanvas canvas(painter);
    CKvarScreenPainter(doc, pane, canvas).Paint(dirtyClient.translated(pane.ScrollPosition()), true);
}

// Paints what the host was asked to repaint since the last call.
inline void BenchPaintDirty(const CKvarDoc& doc, const CKvarPaneGeometry& pane, BenchDirtyHost& host, QImage& image)
{
    if (host.all) {
        BenchPaintPane(doc, pane, image, QRect(QPoint(0, 0), pane.ClientSize()));
    } else {
        for (const QPoint& cell : std::as_const(host.cells))
            BenchPaintPane(doc, pane, image, pane.ToClient(pane.CellRect(cell.x(), cell.y()).adjusted(-3, -3, 4, 4)));
    }
    host.all = false;
    host.cells.clear();
}
