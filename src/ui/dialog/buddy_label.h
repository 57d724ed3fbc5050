#pragma once

#include <QString>

class QLabel;
class QWidget;

// A field's caption: its "&" marks the mnemonic (shown underlined), which
// moves the focus to the field; the label is the field's parent's child.
QLabel* KvBuddyLabel(const QString& text, QWidget* field);
