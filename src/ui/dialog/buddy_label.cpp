/*
 * Labels a field under the field's own parent, which must be set first.
 */
#include "ui/dialog/buddy_label.h"

#include <QLabel>

QLabel* KvBuddyLabel(const QString& text, QWidget* field)
{
    auto* label = new QLabel(text, field->parentWidget());
    label->setBuddy(field);
    return label;
}
