#pragma once

// What the enable rules of a list's commands look at.
struct KvListState
{
    int itemCount = 0;
    int selectedCount = 0;
    bool multiSelect = true;        // the list allows more than one selection
    bool canPrint = false;          // the list has a print key
    bool clipboardHasData = false;  // the clipboard holds the list's private format
    bool findTextEmpty = true;
};

// The state test of a list command: open, modify, delete, copy and cut need
// a selection; level down exactly one selected item; select-all and invert
// items and multiple selection; print and page set-up a print key; paste
// data of the list's format; find next a find text and items; find items.
// Other commands have no state test.
bool ListCommandStatePasses(int command, const KvListState& state);
