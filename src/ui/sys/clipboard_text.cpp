/*
 * Puts text on the system clipboard and reads it back, as plain text or under a private MIME type
 * made from the format number. Copy, paste and the query take the private type from one function,
 * so they agree on it.
 */
#include "ui/sys/clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

QString ClipFormatMimeType(unsigned format)
{
    if (format == kClipFormatText)
        return QStringLiteral("text/plain");
    return QStringLiteral("application/x-kv-clip-%1").arg(format);
}

bool ClipboardHasFormat(unsigned format)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    return data && data->hasFormat(ClipFormatMimeType(format));
}

bool CopyTextToClipboard(const QString& text, unsigned format)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    auto* data = new QMimeData;
    // A private format holds the text as UTF-8 bytes, which the paste decodes again. No plain text
    // is set beside it, so a paste as plain text then finds none.
    if (format == kClipFormatText)
        data->setText(text);
    else
        data->setData(ClipFormatMimeType(format), text.toUtf8());
    clipboard->setMimeData(data);   // the clipboard takes the data
    return true;
}

bool PasteTextFromClipboard(QString* out, unsigned format)
{
    // Cleared first, so every failing return leaves it empty; out must not be null.
    out->clear();
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
    if (!data)
        return false;
    if (format == kClipFormatText) {
        if (!data->hasText())
            return false;
        *out = data->text();
        return true;
    }
    const QString mime = ClipFormatMimeType(format);
    if (!data->hasFormat(mime))
        return false;
    *out = QString::fromUtf8(data->data(mime));
    return true;
}
