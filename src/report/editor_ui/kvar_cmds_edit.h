#pragma once

class CKvarChildFrm;

// Copy, cut, paste, undo and redo of the report window, on the system
// clipboard (plain text) and the report module's copy buffer.
namespace KvarEditCmds {

void Register(CKvarChildFrm& frame);

} // namespace KvarEditCmds
