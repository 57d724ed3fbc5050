/*
 * Turns a stored font description into a QFont, with the size taken from pixelHeight alone and
 * lfHeight left unread.
 */
#include "ui/print/print_font.h"

#include "ui/sys/chinese_font.h"

#include <algorithm>

QFont MakePrintFont(const LogFont& lf, int pixelHeight)
{
    QFont font;
    font.setFamilies(KvFontFamilies(lf.lfFaceName));
    // QFont does not accept a pixel size of zero or less.
    font.setPixelSize(std::max(1, pixelHeight));
    // QFont weights run from 1 to 1000, so 1200 becomes 1000.
    const int weight = lf.lfWeight <= 0 ? 400 : std::clamp(int(lf.lfWeight), 1, 1000);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(lf.lfItalic != 0);
    font.setUnderline(lf.lfUnderline != 0);
    font.setStrikeOut(lf.lfStrikeOut != 0);
    return font;
}
