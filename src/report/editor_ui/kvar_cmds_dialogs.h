#pragma once

class CKvarChildFrm;

// The report window's dialog commands: page set-up, lines, alignment,
// inserting and deleting rows and columns, sizes, number formats and
// passwords. Each checks its enable rule, opens its dialog, applies the
// answer through KvarDialogCommands and repaints the panes.
void RegisterDialogCommands(CKvarChildFrm& frame);
