/*
 * Turns painter calls into lists of text runs, lines and rectangles in device units. A QPainter on
 * the device draws through its engine, which keeps the latest transform and pen colour and adds
 * what it is given to the last page in the device's list. The device owns the engine, and the
 * engine points back at it. Page then picks runs by place or joins them into words.
 */
#include "recording_paint_device.h"

#include <algorithm>

#include <QPaintEngine>
#include <QPainterPath>
#include <QTextItem>
#include <QTransform>

class CRecordingPaintEngine final : public QPaintEngine
{
public:
    // Claiming all features keeps QPainter from emulating any, so coordinates arrive untransformed
    // and the draw methods map them.
    explicit CRecordingPaintEngine(CRecordingPaintDevice* device)
        : QPaintEngine(QPaintEngine::AllFeatures), m_device(device)
    {
    }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    // Only the parts marked dirty are taken; the others keep their values from earlier updates.
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & DirtyTransform)
            m_transform = state.transform();
        if (state.state() & DirtyPen)
            m_color = state.pen().color();
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override
    {
        // The width is scaled as the position is: at a horizontal scale of 2, an advance of 30 is
        // recorded as 60.
        m_device->Current().texts.append(
            {m_transform.map(p), item.text(), item.font(), m_color, item.width() * m_transform.m11()});
    }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_device->Current().lines.append(m_transform.map(lines[i]));
    }
    void drawLines(const QLine* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_device->Current().lines.append(m_transform.map(QLineF(lines[i])));
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_device->Current().rects.append(m_transform.mapRect(rects[i]));
    }
    void drawRects(const QRect* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_device->Current().rects.append(m_transform.mapRect(QRectF(rects[i])));
    }
    // Shapes that arrive as paths, polygons or pixmaps leave no trace in the page.
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

private:
    CRecordingPaintDevice* m_device;
    QTransform m_transform;
    QColor m_color;
};

CRecordingPaintDevice::CRecordingPaintDevice(int widthPx, int heightPx, int dpi)
    : m_width(widthPx), m_height(heightPx), m_dpi(dpi), m_engine(std::make_unique<CRecordingPaintEngine>(this))
{
    // Current() takes the last page, so one must exist before anything is painted.
    m_pages.append(Page());
}

// Defined here because deleting the engine needs its full type, which the header only declares.
CRecordingPaintDevice::~CRecordingPaintDevice() = default;

QPaintEngine* CRecordingPaintDevice::paintEngine() const
{
    return m_engine.get();
}

QStringList CRecordingPaintDevice::Texts(int index) const
{
    QStringList out;
    for (const Text& t : m_pages[index].texts)
        out << t.text;
    return out;
}

int CRecordingPaintDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return m_width;
    case PdmHeight: return m_height;
    // Millimetres are cut to whole ones: 2480 pixels at 300 dpi are 209.97 mm, given as 209.
    case PdmWidthMM: return int(m_width * 25.4 / m_dpi);
    case PdmHeightMM: return int(m_height * 25.4 / m_dpi);
    case PdmNumColors: return 0x7fffffff;
    case PdmDepth: return 32;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY: return m_dpi;
    case PdmDevicePixelRatio: return 1;
    case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    default: return 0;
    }
}

QStringList CRecordingPaintDevice::Page::TextsIn(const QRect& r) const
{
    QStringList out;
    // QRect's right and bottom are its last pixels: for a top of 0 and a height of 20, bottom() is
    // 19 and a baseline at 20 still counts.
    for (const Text& t : texts)
        if (t.pos.x() >= r.left() && t.pos.x() <= r.right() && t.pos.y() >= r.top() && t.pos.y() <= r.bottom() + 1)
            out.append(t.text);
    return out;
}

QList<CRecordingPaintDevice::Text> CRecordingPaintDevice::Page::Words() const
{
    QList<Text> out;
    for (const Text& t : texts) {
        // A word at x 10 with width 30 ends at 40: a run at 41 on its baseline joins it, one at 42
        // starts a new word.
        auto joins = [&t](const Text& w) {
            return qAbs(w.pos.y() - t.pos.y()) < 0.5 && qAbs(w.pos.x() + w.width - t.pos.x()) < 1.5;
        };
        // All words are searched, not just the last, so pieces of different lines may be painted
        // in turn.
        auto word = std::find_if(out.begin(), out.end(), joins);
        if (word == out.end()) {
            out.append(t);
            continue;
        }
        word->text += t.text;
        // The word's end moves on, so the next piece is measured from there.
        word->width += t.width;
    }
    return out;
}
