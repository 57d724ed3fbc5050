#pragma once

// The state test of a tree command: open, modify, delete, copy and cut need
// a selected item; paste needs data of the tree's clipboard format; other
// commands have no state test.
bool TreeCommandStatePasses(int command, bool hasSelection, bool clipboardHasData);
