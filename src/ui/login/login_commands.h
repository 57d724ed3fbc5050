#pragma once

class CKvApp;
class CKvMainFrm;

// Installs the login on the application and the main window: the login
// windows (owned by the frame) and the commands 43100 "操作环境注册"
// (re-login) and 43107 "建立新年度数据文件" (administrator only; the one
// place where a year file may be deleted, never the open one).
void KvInstallLogin(CKvApp& app, CKvMainFrm& frame);

// A new login over the running session. When it fails the program ends
// with the code the application asks for, and the result is false.
bool KvRelogin(CKvApp& app);

// The command handlers, for the command table and for tests.
void KvOnLogin(CKvApp& app, CKvMainFrm& frame);
void KvOnNewYearFile(CKvApp& app, CKvMainFrm& frame);
