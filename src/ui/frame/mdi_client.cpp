/*
 * Switches the document area between a tiled picture and the brush saved at construction, before
 * any picture replaced it, and passes right clicks on as a signal.
 */
#include "ui/frame/mdi_client.h"

#include <QContextMenuEvent>
#include <QPixmap>

CMdiClient::CMdiClient(QWidget* parent)
    : QMdiArea(parent)
    , m_systemBackground(background())
{
}

bool CMdiClient::SetPicture(const QString& path)
{
    setUpdatesEnabled(false);
    const bool ok = m_picture.OpenPicture(path);
    // A texture brush tiles the picture from the area's top-left corner.
    if (HasPicture())
        setBackground(QBrush(QPixmap::fromImage(m_picture.Image())));
    else
        setBackground(m_systemBackground);
    setUpdatesEnabled(true);
    viewport()->update();
    return ok;
}

void CMdiClient::contextMenuEvent(QContextMenuEvent* event)
{
    Q_EMIT contextMenuRequested(event->globalPos());
    // Accepted so that the event does not travel on to the parent widget.
    event->accept();
}
