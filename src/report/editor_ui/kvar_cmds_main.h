#pragma once

class CKvarChildFrm;

// The report window's tool-bar buttons that belong to the main window (new,
// open): they run the main window's commands under its rules, their states
// brought up to date with the main window's.
void KvarRegisterMainCommands(CKvarChildFrm& frame);
