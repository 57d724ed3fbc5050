/*
 * Holds the line styles and colours chosen for a selection's four edges and inner lines, plus the
 * background. The constructor maps the document's edges to dialog sides, the setters change single
 * choices, and Result maps them back onto a copy of the caller's values.
 */
#include "report/editor/bb_line_choice.h"

namespace {
constexpr int kEdgeOfSide[4] = {1, 3, 0, 2}; // top, bottom, left, right

// A style that is not given or lies outside 0..3 becomes kKeep, so Result will not write it.
int Choice(bool given, qint32 code)
{
    return given && code >= 0 && code <= 3 ? int(code) : CBbLineChoice::kKeep;
}
} // namespace

int CBbLineChoice::EdgeIndex(int side)
{
    return kEdgeOfSide[side];
}

CBbLineChoice::CBbLineChoice(const KvarSelectionLines& in)
{
    // Sides and edges are numbered differently: side 0 (top) reads edge 1, side 2 (left) reads
    // edge 0. Inner lines have fields of their own and follow the loop.
    for (int side = 0; side < kInner; ++side) {
        const size_t e = size_t(EdgeIndex(side));
        m_style[size_t(side)] = Choice(in.edgeStyleGiven[e], in.edgeStyle[e]);
        m_colourSet[size_t(side)] = in.edgeColorGiven[e];
        m_colour[size_t(side)] = in.edgeColor[e];
    }
    m_style[kInner] = Choice(in.innerStyleGiven, in.innerStyle);
    m_colourSet[kInner] = in.innerColorGiven;
    m_colour[kInner] = in.innerColor;
    m_backgroundSet = in.backgroundGiven;
    m_background = in.background;
}

bool CBbLineChoice::SetStyle(int side, int choice)
{
    if (m_style[size_t(side)] == choice)
        return false;
    m_style[size_t(side)] = choice;
    return true;
}

void CBbLineChoice::PickColour(int side, bool picked, qint32 colour)
{
    // Choosing keep clears only the flag; the last colour stays readable through Colour().
    m_colourSet[size_t(side)] = picked;
    if (picked)
        m_colour[size_t(side)] = colour;
}

void CBbLineChoice::PickBackground(bool picked, qint32 colour)
{
    m_backgroundSet = picked;
    if (picked)
        m_background = colour;
}

KvarSelectionLines CBbLineChoice::Result(KvarSelectionLines out) const
{
    for (int side = 0; side < kInner; ++side) {
        const size_t e = size_t(EdgeIndex(side));
        const size_t s = size_t(side);
        out.edgeStyleGiven[e] = m_style[s] != kKeep;
        if (out.edgeStyleGiven[e])
            out.edgeStyle[e] = m_style[s];
        out.edgeColorGiven[e] = m_colourSet[s];
        if (m_colourSet[s])
            out.edgeColor[e] = m_colour[s];
    }
    out.innerStyleGiven = m_style[kInner] != kKeep;
    if (out.innerStyleGiven)
        out.innerStyle = m_style[kInner];
    out.innerColorGiven = m_colourSet[kInner];
    if (m_colourSet[kInner])
        out.innerColor = m_colour[kInner];
    out.backgroundGiven = m_backgroundSet;
    if (m_backgroundSet)
        out.background = m_background;
    return out;
}
