#pragma once

#include "report/engine/kvar_selection_lines.h"

#include <array>

// The line dialog apart from its widgets: for each of its five sides (0 top
// edge, 1 bottom edge, 2 left edge, 3 right edge, 4 inner lines) a style
// choice (a line-style code 0..3, or Keep) and a colour that is set or
// kept, and the background colour set or kept.
class CBbLineChoice
{
public:
    static constexpr int kSides = 5;
    static constexpr int kInner = 4;
    static constexpr int kKeep = 4; // the style choice "保持原状"

    // The document's edge index (left, top, right, bottom) of a dialog side.
    static int EdgeIndex(int side);

    explicit CBbLineChoice(const KvarSelectionLines& current);

    int Style(int side) const { return m_style[size_t(side)]; }
    // Sets the style choice (0..3 or kKeep) of a side; false when it was so.
    bool SetStyle(int side, int choice);
    bool ColourSet(int side) const { return m_colourSet[size_t(side)]; }
    qint32 Colour(int side) const { return m_colour[size_t(side)]; }
    // A pick of the colour popup: a colour, or keep (picked false).
    void PickColour(int side, bool picked, qint32 colour);
    bool BackgroundSet() const { return m_backgroundSet; }
    qint32 Background() const { return m_background; }
    void PickBackground(bool picked, qint32 colour);

    // The current side, 0 at start.
    int Side() const { return m_side; }
    void SetSide(int side) { m_side = side; }

    // The values to apply: styles of sides not at keep and colours set,
    // each with its flag; values not set stay as given in `base`.
    KvarSelectionLines Result(KvarSelectionLines base) const;

private:
    std::array<int, kSides> m_style{};
    std::array<bool, kSides> m_colourSet{};
    std::array<qint32, kSides> m_colour{};
    bool m_backgroundSet = false;
    qint32 m_background = 0xFFFFFF;
    int m_side = 0;
};
