#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Reads the items that a list or tree put on the clipboard under its private
// format (see ClipItemsText). source gets the source named by the text, also
// when the text is refused. False, with no items, when there is no text, it
// is malformed, its source is not accepted (IsAcceptedClipSource with
// ownDatabase) or an item fails isValid. A cut is emptied from the clipboard
// once read.
bool ReadClipItems(unsigned format, const QString& ownDatabase,
                   const std::function<bool(const QString& item)>& isValid, QString& source,
                   QStringList& items, bool& cut);
