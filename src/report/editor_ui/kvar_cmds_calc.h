#pragma once

class CKvarChildFrm;

// The report window's calculation (F5) and audit (F7) commands.
void KvarAddCalcCommands(CKvarChildFrm& frame);
