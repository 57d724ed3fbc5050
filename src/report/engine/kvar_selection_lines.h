#pragma once

#include <QtGlobal>

#include <array>

// The lines and background of a selection, for the line dialog: the four
// edges in the order left, top, right, bottom, the inner lines and the
// cells' background. Read, a flag tells that its value holds over the whole
// selection; written, that its value is to be applied.
struct KvarSelectionLines
{
    std::array<qint32, 4> edgeStyle{};
    std::array<bool, 4> edgeStyleGiven{};
    std::array<qint32, 4> edgeColor{};
    std::array<bool, 4> edgeColorGiven{};
    qint32 innerStyle = 0;
    bool innerStyleGiven = false;
    qint32 innerColor = 0;
    bool innerColorGiven = false;
    qint32 background = 0xFFFFFF;
    bool backgroundGiven = false;
};
