#pragma once

#include <QString>
#include <QStringList>

// The text that lists and trees put on the clipboard under their private
// format: the mark "复制" (copy) or "剪切" (cut), the source database name, a
// line feed, then each item followed by a line feed.
namespace ClipItemsText {

QString Build(bool cut, const QString& source, const QStringList& items);

// Reads a clipboard text: false when it lacks the mark or its source is
// shorter than 2 GBK bytes (then no items are read; source holds what stood
// there). Every line ended by a line feed is an item; a last part without
// one is ignored.
bool Parse(const QString& text, bool& cut, QString& source, QStringList& items);

} // namespace ClipItemsText
