/*
 * Turns the alignments shared by a selection into button states, and the buttons back into codes
 * to apply. The constructor lights the matching buttons, Click moves the lit button within its
 * group, and GetResult reads m_on over the codes kept from the start.
 */
#include "report/editor/bb_align_choice.h"

namespace {
constexpr int kVerticalCodes[4] = {0, 1, 2, 4};

bool ValidHorizontal(int code)
{
    return code >= 0 && code <= 7;
}
bool ValidVertical(int code)
{
    return code == 0 || code == 1 || code == 2 || code == 4;
}
} // namespace

CBbAlignChoice::CBbAlignChoice(const KvarSelectionAlignment& in)
    : m_horizontal(in.horizontalUniform ? in.codes.first : -1), m_vertical(in.verticalUniform ? in.codes.second : -1),
      m_horizontalUniform(in.horizontalUniform), m_verticalUniform(in.verticalUniform), m_multiArea(in.multiArea)
{
    // A stored code that is not valid shows no button of its group.
    if (m_horizontalUniform && ValidHorizontal(m_horizontal))
        m_on[size_t(m_horizontal)] = true;
    // Vertical codes have a gap, so the button is found by search: code 4 lights button 11, and
    // code 3 lights none.
    if (m_verticalUniform && ValidVertical(m_vertical))
        for (int i = 0; i < 4; ++i)
            if (kVerticalCodes[i] == m_vertical)
                m_on[size_t(kFirstVertical + i)] = true;
}

int CBbAlignChoice::ButtonCode(int button)
{
    return button < kFirstVertical ? button : kVerticalCodes[button - kFirstVertical];
}

bool CBbAlignChoice::ButtonEnabled(int button) const
{
    const bool spanning = (button >= 4 && button < kFirstVertical) || button == kButtons - 1;
    return !(spanning && m_multiArea);
}

void CBbAlignChoice::Click(int button)
{
    // Only the clicked group is rewritten, so the other keeps its button. Clicking a lit button
    // leaves it on.
    const bool vertical = button >= kFirstVertical;
    for (int i = vertical ? kFirstVertical : 0; i < (vertical ? kButtons : kFirstVertical); ++i)
        m_on[size_t(i)] = i == button;
}

CBbAlignChoice::Result CBbAlignChoice::GetResult() const
{
    Result r;
    r.horizontal = m_horizontal;
    r.vertical = m_vertical;
    for (int i = 0; i < kButtons; ++i) {
        if (!m_on[size_t(i)])
            continue;
        if (i < kFirstVertical)
            r.horizontal = ButtonCode(i);
        else
            r.vertical = ButtonCode(i);
    }
    // A mixed group starts at -1 and is flagged only after a click gives it a code.
    r.setHorizontal = m_horizontalUniform || ValidHorizontal(r.horizontal);
    r.setVertical = m_verticalUniform || ValidVertical(r.vertical);
    return r;
}
