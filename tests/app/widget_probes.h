#pragma once

#include <QAbstractItemView>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QRegularExpression>
#include <QWidget>

// What a user sees of a window, read from the widgets and their pixels.
namespace WidgetProbe {

// The visible labels of the window whose text shows an "&" as it stands: an
// "&" that is no mnemonic (a label without a buddy shows it literally).
inline QStringList RawAmpersandLabels(QWidget* window)
{
    QStringList out;
    static const QRegularExpression single(QStringLiteral("&(?!&)"));
    for (QLabel* label : window->findChildren<QLabel*>()) {
        if (!label->isVisibleTo(window) || label->textFormat() == Qt::RichText)
            continue;
        QString text = label->text();
        text.replace(QStringLiteral("&&"), QString());
        if (text.contains(single) && !label->buddy())
            out << window->windowTitle() + QStringLiteral(": ") + label->text();
    }
    return out;
}

// The colour most pixels of the rectangle have.
inline QRgb CommonColour(const QImage& image, const QRect& rect)
{
    QHash<QRgb, int> counts;
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb best = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            best = it.key();
        }
    return best;
}

// Pixels of the rectangle that stand out from its common colour (glyphs).
inline int InkPixels(const QImage& image, const QRect& rect)
{
    const QRect r = rect.intersected(image.rect());
    if (r.isEmpty())
        return 0;
    const QColor ground = QColor::fromRgb(CommonColour(image, r));
    int ink = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = QColor::fromRgb(image.pixel(x, y));
            const int d = std::abs(c.red() - ground.red()) + std::abs(c.green() - ground.green())
                          + std::abs(c.blue() - ground.blue());
            ink += d > 120;
        }
    return ink;
}

// The glyph pixels inside the first cell of a list row as painted now (a
// margin of 3 pixels leaves the cell's lines out).
inline int CellInk(QAbstractItemView* view, int row)
{
    const QImage image = view->viewport()->grab().toImage();
    const QRect cell = view->visualRect(view->model()->index(row, 0)).adjusted(3, 3, -3, -3);
    return InkPixels(image, cell);
}

} // namespace WidgetProbe
