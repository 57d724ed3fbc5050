#pragma once

// The character formats and alignment codes of a report window's selection,
// as its bars and menus show them (-1: the cells differ).
struct KvarFormatState
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int hAlign = 0;
    int vAlign = 0;
};
