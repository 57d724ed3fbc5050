/*
 * Holds the font choices and turns them into codes. The constructor takes each switch from the
 * font unless the input names it, later calls change the choices, and Result() writes them out;
 * SetOkTexts() must come before it for a face or size to be reported.
 */
#include "ui/font/font_attr_state.h"

namespace {
constexpr char16_t kEsc = 27;
// The on and off letters of the four switches.
constexpr char kOn[4] = {'G', 'A', 'C', 'E'};
// Both tables are indexed by Switch, so their order must follow that enum: kOff[2] is 'D',
// underline off.
constexpr char kOff[4] = {'H', 'B', 'D', 'F'};
} // namespace

QString CFontAttrState::Code(char letter)
{
    return QString(QChar(kEsc)) + QLatin1Char(letter);
}

CFontAttrState::CFontAttrState(const LogFont& font, ColorRef colour, const QString& attrIn)
    : m_font(font), m_colour(colour), m_chosenColour(colour), m_sAttrIn(attrIn)
{
    m_bColourSet = !InputHas('Q');
    const bool on[4] = {font.lfWeight == 700, font.lfItalic != 0, font.lfUnderline != 0, font.lfStrikeOut != 0};
    for (int sw = 0; sw < 4; ++sw) {
        if (InputHas(kOn[sw]) || InputHas(kOff[sw]))
            m_switch[sw] = Keep;
        else
            m_switch[sw] = on[sw] ? Yes : No;
    }
}

bool CFontAttrState::InputHas(char letter) const
{
    return m_sAttrIn.contains(Code(letter));
}

void CFontAttrState::ApplyPicker(bool picked, ColorRef colour)
{
    m_bColourSet = picked;
    if (picked) {
        m_chosenColour = colour;
        m_bColourChosen = true;
    }
}

void CFontAttrState::SetOkTexts(const QString& face, const QString& size)
{
    m_sFace = face;
    m_sSize = size;
}

QString CFontAttrState::Result(LogFont& font, ColorRef& colour) const
{
    QString out;
    if (!m_sFace.isEmpty()) {
        font.lfFaceName = m_sFace;
        out += Code('O');
    }
    if (!m_sSize.isEmpty()) {
        font.lfHeight = m_sSize.trimmed().toInt();
        out += Code('P');
    }
    // Both flags are needed: a colour that was given but not picked, or picked and then set back
    // to keep, is left out.
    if (m_bColourChosen && m_bColourSet) {
        colour = m_chosenColour;
        out += Code('Q');
    }
    for (int sw = 0; sw < 4; ++sw) {
        // Yes and No are written whether they came from the font or the user; Keep alone skips the
        // attribute.
        if (m_switch[sw] == Keep)
            continue;
        const bool yes = m_switch[sw] == Yes;
        switch (sw) {
        case Bold: font.lfWeight = yes ? 700 : 400; break;
        case Italic: font.lfItalic = yes ? 1 : 0; break;
        case Underline: font.lfUnderline = yes ? 1 : 0; break;
        case StrikeOut: font.lfStrikeOut = yes ? 1 : 0; break;
        default: break;
        }
        out += Code(yes ? kOn[sw] : kOff[sw]);
    }
    return out;
}
