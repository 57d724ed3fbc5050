/*
 * Builds the OK and Cancel buttons, registers OK with the dialog and installs a layout with the
 * fields above the button row. The dialog must have no layout yet, since Qt refuses a second one.
 */
#include "ui/dialog/ok_cancel_layout.h"

#include "ui/dialog/kv_dlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

void KvLayOutWithOkCancel(CKvDlg* dlg, QLayout* fields, const QString& okText, const QString& cancelText)
{
    auto* ok = new QPushButton(okText, dlg);
    ok->setObjectName(QStringLiteral("ok"));
    ok->setDefault(true);
    dlg->SetOkButton(ok);
    auto* cancel = new QPushButton(cancelText, dlg);
    cancel->setObjectName(QStringLiteral("cancel"));
    // Keeps a focused Cancel from becoming the default button, so Enter goes to the dialog's own
    // key handling instead.
    cancel->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(dlg);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, dlg, &CKvDlg::accept);
    QObject::connect(cancel, &QPushButton::clicked, dlg, &CKvDlg::reject);
}
