/*
 * Lets the user choose at most one sale-price kind from a list with check boxes and stores the
 * choice. The dialog fills the list with the names and the current kind, and on OK passes
 * CheckedRow to BillPriceKind::Store, so a row number serves as the kind. The model reports the
 * list's own changes as well as the user's, and m_bFilling tells them apart.
 */
#include "inventory/catalogue_ui/bill_price_kind_dlg.h"

#include "core/app/db_error_report.h"
#include "core/session/command_ids.h"
#include "inventory/catalogue/bill_price_kind.h"
#include "ui/dialog/ok_cancel_layout.h"

#include <QAction>
#include <QMenu>
#include <QStandardItemModel>
#include <QVBoxLayout>

CPriceKindList::CPriceKindList(QWidget* parent) : CKvListCtrl(parent)
{
    setObjectName(QStringLiteral("1058"));
    Init();
    SetCheckBoxes(true);
    AddColumns({QStringLiteral("价种名称")}, {300});
    connect(Model(), &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) { OnItemChanged(item->row()); });
}

void CPriceKindList::Fill(const QStringList& names, int checked)
{
    m_bFilling = true;
    DeleteAllItems();
    for (const QString& name : names)
        AddRow({name});
    SetCheck(checked, true);
    m_bFilling = false;
}

int CPriceKindList::CheckedRow() const
{
    for (int row = 0; row < ItemCount(); ++row)
        if (GetCheck(row))
            return row;
    return -1;
}

// Only a row that is now checked matters: with row 0 checked, a check on row 2 clears row 0, while
// clearing row 2 afterwards leaves none, and CheckedRow gives -1.
void CPriceKindList::OnItemChanged(int row)
{
    if (m_bFilling || !GetCheck(row))
        return;
    // Checking one row unchecks the others.
    m_bFilling = true;
    for (int other = 0; other < ItemCount(); ++other)
        if (other != row)
            SetCheck(other, false);
    m_bFilling = false;
}

namespace {
// The commands the list does not offer.
bool IsRefused(int command)
{
    static const QList<int> refused{CommandId::New,      CommandId::Open,    CommandId::Modify,   CommandId::Delete,
                                    CommandId::EditCopy, CommandId::EditCut, CommandId::EditPaste};
    return refused.contains(command);
}
} // namespace

bool CPriceKindList::IsCommandAllowed(int command)
{
    return !IsRefused(command);
}

void CPriceKindList::CustomizeContextMenu(QMenu* menu)
{
    // The loop runs over a copy since actions are removed on the way, but first() asks the menu
    // anew: once the refused items ahead of a separator are gone, it is the first and goes too.
    const auto actions = menu->actions();
    for (QAction* a : actions) {
        // The refused items and the separators they leave at the top go.
        if (IsRefused(a->data().toInt()) || (a->isSeparator() && menu->actions().first() == a)) {
            menu->removeAction(a);
            delete a;
        }
    }
}

CBillPriceKindDlg::CBillPriceKindDlg(CDaoDatabase* db, QWidget* parent)
    : CKvDlg(930, parent), m_pDb(db), m_pList(new CPriceKindList(this))
{
    setWindowTitle(QStringLiteral("设置开单价种"));
    auto* fields = new QVBoxLayout;
    fields->addWidget(m_pList);
    KvLayOutWithOkCancel(this, fields);
    resize(360, 260);
    KvRunReportingDbErrors([&] { m_pList->Fill(BillPriceKind::Names(db), BillPriceKind::Current(db)); });
}

bool CBillPriceKindDlg::CheckInput()
{
    const int kind = m_pList->CheckedRow();
    return KvRunReportingDbErrors([&] { BillPriceKind::Store(kind, m_pDb); });
}
