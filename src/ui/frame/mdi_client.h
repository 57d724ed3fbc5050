#pragma once

#include "ui/frame/dib.h"

#include <QMdiArea>

// The area of the document windows. With a picture its background shows
// the picture tiled from the top-left corner; without one the system colour.
class CMdiClient : public QMdiArea
{
    Q_OBJECT
public:
    explicit CMdiClient(QWidget* parent = nullptr);

    // Replaces the picture by the named file; false when it was not read.
    bool SetPicture(const QString& path);
    bool HasPicture() const { return !m_picture.IsEmpty(); }
    const QImage& Picture() const { return m_picture.Image(); }

Q_SIGNALS:
    // A right click inside the area, at a global position.
    void contextMenuRequested(const QPoint& globalPos);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CDib m_picture;
    QBrush m_systemBackground;
};
