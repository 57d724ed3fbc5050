#pragma once

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QList>
#include <QPaintDevice>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <memory>

class CRecordingPaintEngine;

// A paint device that draws nothing and records what is painted on it, page
// by page: every text run with its position and font, every line and every
// rectangle, in device units. It stands in for a printer in tests: give it
// the page size in device pixels and the resolution; NewPage() starts the
// next page as a printer's new page would.
class CRecordingPaintDevice : public QPaintDevice
{
public:
    struct Text
    {
        QPointF pos;    // baseline origin, in device units
        QString text;
        QFont font;
        QColor color;    // of the pen
        qreal width = 0; // the run's advance, in device units
    };
    struct Page
    {
        QList<Text> texts;
        QList<QLineF> lines;
        QList<QRectF> rects;

        // The text runs whose baseline origin lies inside the rectangle
        // (the baseline may sit one pixel below it).
        QStringList TextsIn(const QRect& r) const;
        // The texts as a reader of the page finds them: runs on one
        // baseline, each starting where the one before it ends, joined into
        // one (a text painted in pieces, each under its own clip).
        QList<Text> Words() const;
    };

    CRecordingPaintDevice(int widthPx, int heightPx, int dpi);
    ~CRecordingPaintDevice() override;

    QPaintEngine* paintEngine() const override;

    void NewPage() { m_pages.append(Page()); }
    int PageCount() const { return int(m_pages.size()); }
    const Page& PageAt(int index) const { return m_pages[index]; }
    // The texts of a page in painting order, one entry per text run.
    QStringList Texts(int index) const;
    // The texts of a page joined in painting order.
    QString Joined(int index) const { return Texts(index).join(QString()); }

    // Used by the engine.
    Page& Current() { return m_pages.last(); }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    int m_width;
    int m_height;
    int m_dpi;
    QList<Page> m_pages;
    std::unique_ptr<CRecordingPaintEngine> m_engine;
};
