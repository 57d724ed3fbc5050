/*
 * A combo box that remembers its size hints, because working them out means measuring the entries.
 * Each box keeps its own two hints until its entries, font or style change, and a table shared by
 * all boxes lets those with equal content and settings reuse one result.
 */
#include "report/editor_ui/kvar_format_box.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QHash>
#include <QStyle>

CKvarFormatBox::CKvarFormatBox(QWidget* parent) : QComboBox(parent)
{
    // The signals come from the model present at construction; a box given another model later
    // would need these connections made again.
    QAbstractItemModel* entries = model();
    connect(entries, &QAbstractItemModel::rowsInserted, this, &CKvarFormatBox::Forget);
    connect(entries, &QAbstractItemModel::rowsRemoved, this, &CKvarFormatBox::Forget);
    connect(entries, &QAbstractItemModel::dataChanged, this, &CKvarFormatBox::Forget);
    connect(entries, &QAbstractItemModel::modelReset, this, &CKvarFormatBox::Forget);
    connect(entries, &QAbstractItemModel::layoutChanged, this, &CKvarFormatBox::Forget);
}

QSize CKvarFormatBox::sizeHint() const
{
    if (!m_size)
        m_size = SharedHint(false);
    return *m_size;
}

QSize CKvarFormatBox::minimumSizeHint() const
{
    if (!m_minimum)
        m_minimum = SharedHint(true);
    return *m_minimum;
}

void CKvarFormatBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        Forget();
    // The base class must still see the event after the hints are dropped.
    QComboBox::changeEvent(event);
}

QSize CKvarFormatBox::SharedHint(bool minimum) const
{
    // What the hints depend on: the entries, the font, the style and the
    // box's own settings.
    QString key = QString::number(minimum) + style()->name() + QLatin1Char('\n') + font().key() + QLatin1Char('\n')
                  + QString::number(isEditable()) + QString::number(hasFrame())
                  + QString::number(int(sizeAdjustPolicy())) + QLatin1Char(' ')
                  + QString::number(minimumContentsLength()) + QLatin1Char(' ') + QString::number(iconSize().width())
                  + QLatin1Char('x') + QString::number(iconSize().height());
    // The entries' texts are part of the key, so boxes with different lists get separate hints.
    for (int i = 0; i < count(); ++i)
        key += QLatin1Char('\n') + itemText(i);
    // Lives until the program ends, and entries are never removed from it.
    static QHash<QString, QSize> shared;
    auto it = shared.constFind(key);
    if (it == shared.cend())
        it = shared.insert(key, minimum ? QComboBox::minimumSizeHint() : QComboBox::sizeHint());
    return *it;
}
