#pragma once

class CKvarChildFrm;

// Hangs the format commands on a report window: the face, size and zoom
// boxes, bold, italic and underline, the font dialog, the nine frame-line
// presets and the alignment buttons.
void KvarRegisterFormatCommands(CKvarChildFrm& frame);
