#pragma once

class CKvarChildFrm;

// The report window's consolidation command (F8): the dialog, then the
// result written into the open sub-table as one undo record.
void KvarRegisterSumCommands(CKvarChildFrm& frame);
