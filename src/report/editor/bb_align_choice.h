#pragma once

#include "report/engine/kvar_selection_alignment.h"

#include <array>

// The alignment dialog apart from its widgets: twelve buttons, eight
// horizontal (codes 0..7, four of them spanning columns) and four vertical
// (codes 0, 1, 2, 4; 4 spans rows), at most one on per group.
class CBbAlignChoice
{
public:
    static constexpr int kButtons = 12;
    static constexpr int kFirstVertical = 8;
    // Button ids 1041..1052 in button order.
    static constexpr int kFirstButtonId = 1041;

    explicit CBbAlignChoice(const KvarSelectionAlignment& current);

    // The code of a button (vertical buttons 0, 1, 2, 4).
    static int ButtonCode(int button);
    // Spanning buttons are disabled over several areas.
    bool ButtonEnabled(int button) const;
    bool ButtonOn(int button) const { return m_on[size_t(button)]; }
    // A click: the button on and every other of its group off.
    void Click(int button);

    // The OK result: the codes of the buttons on (a group with none keeps
    // its code), and the set flags (on once a group's code is valid).
    struct Result
    {
        int horizontal = -1;
        int vertical = -1;
        bool setHorizontal = false;
        bool setVertical = false;
    };
    Result GetResult() const;

private:
    std::array<bool, kButtons> m_on{};
    int m_horizontal;
    int m_vertical;
    bool m_horizontalUniform;
    bool m_verticalUniform;
    bool m_multiArea;
};
