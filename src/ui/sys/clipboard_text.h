#pragma once

#include <QString>

// Clipboard formats: 1 is plain text; 512 and up are the private formats of
// lists and trees, each held under its own MIME type.
constexpr unsigned kClipFormatText = 1;

// MIME type of a clipboard format ("text/plain" or "application/x-kv-clip-N").
QString ClipFormatMimeType(unsigned format);

// Whether the clipboard holds data under the format's MIME type.
bool ClipboardHasFormat(unsigned format);

// Replaces the clipboard's content with the text under the format.
bool CopyTextToClipboard(const QString& text, unsigned format);

// The clipboard's text of the format; false, with out empty, when the
// clipboard holds none.
bool PasteTextFromClipboard(QString* out, unsigned format);
