#pragma once

#include <QString>

class CKvDlg;
class QLayout;

// Lays out a dialog's fields above a right-aligned row of "&S.确认" (the
// default and OK button, object name "ok") and "&X.取消" ("cancel"), which
// run accept() and reject(); a dialog may give the two buttons texts of its
// own. Call it after the fields are created so the buttons come last in the
// tab order.
void KvLayOutWithOkCancel(CKvDlg* dlg, QLayout* fields, const QString& okText = QStringLiteral("&S.确认"),
                          const QString& cancelText = QStringLiteral("&X.取消"));
