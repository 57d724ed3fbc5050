#pragma once

#include <QRect>
#include <QString>

class QPainter;

// Texts of the form views drawn on the screen from glyphs shaped once per
// text and font (kept for the process, for every view) rather than shaped
// anew on every paint. On paper a text is laid out for the printer's
// metrics as before.
namespace ShapedText {

// Draws a single line of text with its top-left corner at the box's, in the
// painter's font and pen, as drawText(box, AlignLeft | AlignTop |
// TextSingleLine, text) does.
void Draw(QPainter* p, const QRect& box, const QString& text);

} // namespace ShapedText
