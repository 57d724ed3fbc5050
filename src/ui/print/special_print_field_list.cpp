/*
 * Connects the field list to its dialog: permission checks and commands are handed to the owner,
 * and the list itself changes no data. The context menu is rebuilt around the cut entry, which
 * marks where the new entries go.
 */
#include "ui/print/special_print_field_list.h"

#include "core/session/command_ids.h"
#include "ui/print/special_print_dlg.h"

#include <QAction>
#include <QMenu>

CSpecialPrintFieldList::CSpecialPrintFieldList(CSpecialPrintDlg* owner, QWidget* parent)
    : CKvListCtrl(parent), m_pOwner(owner)
{
}

void CSpecialPrintFieldList::CustomizeContextMenu(QMenu* menu)
{
    QAction* cut = nullptr;
    // This copy is taken before the new entries are added, so the removal loop below sees only the
    // original ones.
    const QList<QAction*> actions = menu->actions();
    for (QAction* a : actions) {
        const int id = a->data().toInt();
        if (id == CommandId::EditCut)
            cut = a;
    }
    auto add = [&](int id, const QString& text) {
        auto* a = new QAction(text, menu);
        a->setData(id);
        connect(a, &QAction::triggered, this, [this, id] { m_pOwner->RunCommand(id); });
        // Inserting before cut keeps the order of the calls; without a cut entry, Qt appends at
        // the end.
        menu->insertAction(cut, a);
    };
    add(CommandId::CoordinateChart, QStringLiteral("打印坐标图"));
    add(CommandId::RestoreDefaults, QStringLiteral("恢复默认值"));
    menu->insertSeparator(cut);
    // Removal comes last because cut is the insertion point until then.
    for (QAction* a : actions) {
        const int id = a->data().toInt();
        if (id == CommandId::EditCut || id == CommandId::EditCopy || id == CommandId::EditPaste) {
            menu->removeAction(a);
            a->deleteLater();
        }
    }
}

bool CSpecialPrintFieldList::IsCommandAllowed(int command)
{
    return m_pOwner->IsCommandAllowed(command);
}

void CSpecialPrintFieldList::OnNew()
{
    m_pOwner->RunCommand(CommandId::New);
}

void CSpecialPrintFieldList::OnOpen()
{
    m_pOwner->RunCommand(CommandId::Open);
}

void CSpecialPrintFieldList::OnModify()
{
    m_pOwner->RunCommand(CommandId::Modify);
}

void CSpecialPrintFieldList::OnDelete()
{
    m_pOwner->RunCommand(CommandId::Delete);
}
