#pragma once

class CKvApp;
class CKvMainFrm;

// The handlers of the system commands that open the administration dialogs
// (operators and rights, the operator's password, year-file information,
// year-end carry-forward, business months, backup, restore, SQL
// maintenance), installed into the main window's command table. Each
// handler checks its command's rule again before it opens its dialog.
void InstallAdminDialogCommands(CKvApp& app, CKvMainFrm& frame);
