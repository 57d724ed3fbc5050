#pragma once

class CKvarChildFrm;

// The report window's print and print preview commands.
void KvarAddPrintCommands(CKvarChildFrm& frame);
