#include "ui/sys/program_icon.h"

#include <QApplication>
#include <QFont>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <memory>

namespace {

constexpr int kSides[] = {16, 24, 32, 48, 64};

// A blue tile with a white 存 on it.
QPixmap Tile(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    const qreal r = side / 6.0;
    tile.addRoundedRect(QRectF(0.5, 0.5, side - 1.0, side - 1.0), r, r);
    p.fillPath(tile, QColor(0x1f, 0x5f, 0xa8));
    QFont font;
    font.setPixelSize(side * 3 / 4);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, side, side), Qt::AlignCenter, QStringLiteral("存"));
    return pixmap;
}

// The icon of the tiles, drawn the first time a picture of it is asked
// for: each size's glyph costs a font of its own, and a platform that shows
// no window icon never asks. It answers as the icon of the drawn tiles
// does, which it hands every question about pictures on to.
class CProgramIconEngine final : public QIconEngine
{
public:
    CProgramIconEngine() : m_drawn(std::make_shared<QIcon>()) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        return Drawn().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal) override
    {
        return pixmap(size, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // The tile of the best size, made to fit: the picture's own size.
        return pixmap(size, mode, state).size();
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const QPaintDevice* device = painter->device();
        const qreal dpr = device ? device->devicePixelRatio() : qApp->devicePixelRatio();
        painter->drawPixmap(rect, scaledPixmap(rect.size() * dpr, mode, state, dpr));
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        // The tiles are of the normal mode and the off state alone.
        QList<QSize> sizes;
        if (mode == QIcon::Normal && state == QIcon::Off)
            for (int side : kSides)
                sizes << QSize(side, side);
        return sizes;
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("KvProgramIcon"); }
    QIconEngine* clone() const override { return new CProgramIconEngine(*this); }

private:
    const QIcon& Drawn()
    {
        if (m_drawn->isNull())
            for (int side : kSides)
                m_drawn->addPixmap(Tile(side));
        return *m_drawn;
    }

    std::shared_ptr<QIcon> m_drawn; // shared with the clones
};

} // namespace

QIcon KvProgramIcon()
{
    return QIcon(new CProgramIconEngine);
}
