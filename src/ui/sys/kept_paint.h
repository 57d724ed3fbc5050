#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSet>

#include <functional>

class QPainter;

// Pictures of controls kept from their last paint: a control drawn again
// with everything that makes its look the same (its key) is copied from
// the picture instead of drawn anew. A control is drawn twice for its
// picture, over a dark and a light ground: each pixel that came out the
// same is kept, each left as its ground is left out, and a control that
// lets its ground show through anywhere (a blended pixel) is not kept, so
// the copy gives the pixels the drawing would. Only plain raster paints
// onto an image take a picture: untransformed (moved by whole pixels),
// unclipped by the caller or clipped around the whole area, opaque and
// drawn over; anything else, and an empty key, is drawn as it is.
class CKeptPaint
{
public:
    // paint draws the control in area on the painter it is given. The
    // first drawing of a key only draws; the second takes the picture, and
    // later ones copy it.
    void Draw(QPainter* painter, const QRect& area, const QByteArray& key,
              const std::function<void(QPainter*)>& paint);

    // The same for a control that lets what is under it show (a button's
    // text over its bar): its picture is of it drawn over the pixels under
    // it, kept with them, and copied only over the same pixels. Painting a
    // widget only (the device takes nothing outside the area).
    void DrawOverGround(QPainter* painter, const QRect& area, const QByteArray& key,
                        const std::function<void(QPainter*)>& paint);

    // How many times a kept picture was copied.
    int Copies() const { return m_copies; }

private:
    struct Picture
    {
        QImage image; // null: the control lets what is under it show
        QPoint at;    // its place from the area's top left
    };
    QHash<QByteArray, Picture> m_pictures;
    QSet<QByteArray> m_seen; // keys drawn once, without a picture yet
    QHash<QByteArray, QImage> m_overGround; // by key and the pixels under it
    int m_copies = 0;
};
