/*
 * Gives lists of numbered rows their shared handling of add and modify, and gives the dialogs
 * around them a close button. Derived classes supply the rows, the numbers and the edit dialog.
 * Edit runs that dialog, has the list filled again and finds the saved row by its number.
 */
#include "report/engine_ui/bb_numbered_list.h"

#include "core/db/dao_database.h"
#include "core/session/command_ids.h"
#include "ui/dialog/kv_dlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

void KvLayOutWithClose(CKvDlg* dlg, QLayout* lists)
{
    auto* close = new QPushButton(QStringLiteral("&X.关闭"), dlg);
    close->setObjectName(QStringLiteral("cancel"));
    // Goes straight to reject, so a dialog whose CheckInput returns false can still be closed.
    QObject::connect(close, &QPushButton::clicked, dlg, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(dlg);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
}

bool CBbNumberedList::IsCommandAllowed(int command)
{
    using namespace CommandId;
    switch (command) {
    case Modify: return SelectedCount() < 2;
    case Open:
    case EditCopy:
    case EditCut:
    case EditPaste: return false;
    default: return true;
    }
}

QString CBbNumberedList::GetDatabaseName()
{
    CDaoDatabase* db = Database();
    return db && db->IsOpen() ? db->GetName() : QString();
}

QList<QIcon> CBbNumberedList::GetIcons()
{
    return {style()->standardIcon(QStyle::SP_FileIcon)};
}

bool CBbNumberedList::Edit(bool add, int row)
{
    std::unique_ptr<QDialog> dlg = MakeEditDialog(add, row);
    if (!dlg)
        return false;
    if (m_editRect.isValid())
        dlg->setGeometry(m_editRect);
    if (dlg->exec() != QDialog::Accepted)
        return false;
    m_editRect = dlg->geometry();
    Fill();
    ClearSelection();
    // Looked up after Fill(), since a new number may land between others: 3 added to 1, 2 and 5
    // becomes row 2.
    const int saved = Numbers().indexOf(SavedNumber(dlg.get()));
    if (saved >= 0)
        SelectRow(saved);
    Saved();
    return true;
}

void CBbNumberedList::OnNew()
{
    const int last = ItemCount() - 1;
    // One dialog follows another until one is cancelled.
    while (Edit(true, last)) {
    }
}

void CBbNumberedList::OnModify()
{
    const int row = GetFirstSelected();
    if (row >= 0)
        Edit(false, row);
}

void CBbNumberedList::SelectAfterDelete(int row)
{
    // Needs the list already refilled: after deleting row 4, the last of five, four rows remain
    // and row 3 is selected.
    if (ItemCount() > 0)
        SelectRow(qMin(row, ItemCount() - 1));
}
