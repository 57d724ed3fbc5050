#include "ui/sys/program_icon.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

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

} // namespace

QIcon KvProgramIcon()
{
    QIcon icon;
    for (int side : {16, 24, 32, 48, 64})
        icon.addPixmap(Tile(side));
    return icon;
}
