/*
 * Sets up the docked list so that its items fill columns of fixed width from top to bottom.
 */
#include "ui/frame/out_box.h"

#include <QListWidget>
#include <QMainWindow>

COutBox::COutBox(QMainWindow* frame)
    : CKvBar(frame)
    , m_frame(frame)
{
}

bool COutBox::Create(int id, const QString& title, int cx, int cy)
{
    if (!CKvBar::Create(m_frame, id, title, cx, cy))
        return false;
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("1302"));
    // Items run down a column and continue in the next one, columns scroll
    // sideways.
    m_list->setFlow(QListView::TopToBottom);
    m_list->setWrapping(true);
    // Lays the items out again on a resize, so the column length follows the height of the box.
    m_list->setResizeMode(QListView::Adjust);
    m_list->setUniformItemSizes(true);
    // The row height follows the font: 16 pixels of text give rows of 18.
    m_list->setGridSize(QSize(kColumnWidth, m_list->fontMetrics().height() + 2));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWidget(m_list);
    return true;
}
