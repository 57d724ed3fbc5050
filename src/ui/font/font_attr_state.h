#pragma once

#include "core/sys/color_ref.h"
#include "core/sys/log_font.h"

#include <QString>

// The choices of the font dialog and the FontAttrString it reports.
//
// A FontAttrString is a run of two-byte codes, ESC (27) and one letter:
// O face, P size, Q colour, G/H bold on/off, A/B italic on/off, C/D
// underline on/off, E/F strike-out on/off; the values travel beside it in a
// LogFont and a colour. As input it names the attributes that start as
// "keep as is" (a selection whose objects differ there); as output it names
// the attributes the user set, in the order O, P, Q, G/H, A/B, C/D, E/F.
class CFontAttrState
{
public:
    enum Switch { Bold = 0, Italic = 1, Underline = 2, StrikeOut = 3 };
    enum SwitchState { Yes, No, Keep };

    CFontAttrState(const LogFont& font, ColorRef colour, const QString& attrIn);

    // ESC followed by the letter.
    static QString Code(char letter);

    const LogFont& Font() const { return m_font; }
    ColorRef GivenColour() const { return m_colour; }
    const QString& AttrIn() const { return m_sAttrIn; }
    bool InputHas(char letter) const;

    SwitchState State(int sw) const { return m_switch[sw]; }
    void SetState(int sw, SwitchState state) { m_switch[sw] = state; }

    // The colour: set (a colour) or keep as is; chosen once the picker gave one.
    bool IsColourSet() const { return m_bColourSet; }
    bool IsColourChosen() const { return m_bColourChosen; }
    ColorRef ChosenColour() const { return m_chosenColour; }
    // The picker's answer: a colour (picked) or "保持原状".
    void ApplyPicker(bool picked, ColorRef colour);
    // The colour the swatch and the preview show.
    ColorRef ShownColour() const { return m_bColourChosen ? m_chosenColour : m_colour; }

    // The OK step: the face and size texts picked from the lists (empty when
    // none was picked).
    void SetOkTexts(const QString& face, const QString& size);

    // Writes the set attributes into font and colour (attributes not named
    // stay as they are) and returns the FontAttrString.
    QString Result(LogFont& font, ColorRef& colour) const;

private:
    LogFont m_font;
    ColorRef m_colour;
    ColorRef m_chosenColour;
    QString m_sAttrIn;
    bool m_bColourSet;
    bool m_bColourChosen = false;
    QString m_sFace;
    QString m_sSize;
    SwitchState m_switch[4];
};
