/*
 * Sends an enabled open either to the owner as a signal or to OnModify, depending on the picking
 * mode.
 */
#include "ui/list/picking_list.h"

#include "core/session/command_ids.h"

CKvPickingList::CKvPickingList(bool picking, QWidget* parent) : CKvListCtrl(parent), m_bPicking(picking)
{
}

void CKvPickingList::OnOpen()
{
    if (!IsCommandEnabled(CommandId::Open))
        return;
    if (m_bPicking)
        Q_EMIT openRequested();
    else
        OnModify();
}
