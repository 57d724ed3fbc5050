/*
 * Passes the clipboard text through parsing, the source test and the item test, and hands over
 * items only when all three succeed.
 */
#include "ui/list/clip_items_read.h"

#include "ui/list/clip_items_text.h"
#include "ui/list/clip_source_check.h"
#include "ui/sys/clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>

bool ReadClipItems(unsigned format, const QString& ownDatabase,
                   const std::function<bool(const QString& item)>& isValid, QString& source,
                   QStringList& items, bool& cut)
{
    items.clear();
    cut = false;
    QString text;
    PasteTextFromClipboard(&text, format);
    // Collected apart from items, so that a refusal part way leaves the caller's list empty.
    QStringList read;
    if (!ClipItemsText::Parse(text, cut, source, read))
        return false;
    // Only items of a trusted source, each of them checked, are pasted.
    if (!IsAcceptedClipSource(source, ownDatabase))
        return false;
    for (const QString& item : read) {
        if (!isValid(item))
            return false;
    }
    // Done after the last check: a refused cut stays on the clipboard.
    if (cut) {
        if (QClipboard* clipboard = QGuiApplication::clipboard())
            clipboard->clear();
    }
    items = read;
    return true;
}
