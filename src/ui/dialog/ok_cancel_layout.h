#pragma once

class CKvDlg;
class QLayout;

// Lays out a dialog's fields above a right-aligned row of "&S.确认" (the
// default and OK button, object name "ok") and "&X.取消" ("cancel"), which
// run accept() and reject(). Call it after the fields are created so the
// buttons come last in the tab order.
void KvLayOutWithOkCancel(CKvDlg* dlg, QLayout* fields);
