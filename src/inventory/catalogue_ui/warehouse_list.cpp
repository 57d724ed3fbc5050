/*
 * Lists the warehouses and turns the list commands into calls of WarehouseEdit and the edit
 * dialog. Each command handler first asks IsCommandEnabled, does its database work inside
 * KvRunReportingDbErrors and then reloads through Refresh, naming the codes to select. Rows are
 * added in the order of m_warehouses, and a selected row is used as an index into it, so the two
 * must stay in step.
 */
#include "inventory/catalogue_ui/warehouse_list.h"

#include "core/app/db_error_report.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/session/command_ids.h"
#include "core/session/right_code.h"
#include "core/text/number_text.h"
#include "inventory/catalogue/ch_data_type.h"
#include "inventory/catalogue/warehouse_edit.h"
#include "inventory/catalogue_ui/warehouse_edit_dlg.h"
#include "ui/list/clip_source_check.h"
#include "ui/list/list_grid_lines.h"

#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>

namespace {
// Right "0701": keeping the warehouses.
bool MayMaintain()
{
    return HasRight(CChDataType::kModuleId, QStringLiteral("01"));
}
} // namespace

CWarehouseList::CWarehouseList(CDaoDatabase* db, bool picking, QWidget* parent)
    : CKvPickingList(picking, parent)
    , m_runEditor([](CWarehouseEditDlg& dlg) { return dlg.exec(); })
    , m_pDb(db)
{
    KvShowGridLines(this);
    Init();
    QStringList titles{QStringLiteral("代码"), QStringLiteral("名称")};
    QList<int> widths{50, 200};
    for (const QString& caption : CWarehouse::NoteCaptions(db)) {
        titles << caption;
        widths << 100;
    }
    AddColumns(titles, widths);
}

void CWarehouseList::Refresh(const QStringList& select)
{
    DeleteAllItems();
    // Errors are not caught here; the callers wrap Refresh in KvRunReportingDbErrors, and a new
    // caller has to do the same.
    CWarehouse::ReadAll(m_warehouses, m_pDb);
    for (const CWarehouse& w : m_warehouses)
        AddRow(QStringList{w.m_sCode, w.m_sName} + w.m_aNotes, 0);
    ClearSelection();
    SelectItems(select);
}

QString CWarehouseList::SelectedCode() const
{
    const int row = GetFirstSelected();
    // Relies on row i showing m_warehouses[i]; an index outside the list would give an empty code.
    return row < 0 ? QString() : m_warehouses.value(row).m_sCode;
}

bool CWarehouseList::IsCommandAllowed(int command)
{
    switch (command) {
    case CommandId::New:
    case CommandId::Delete:
    case CommandId::EditCut:
    case CommandId::EditPaste:
        return MayMaintain();
    case CommandId::Open:
        // While picking, opening only chooses a warehouse and needs no right; otherwise it leads
        // to editing and does.
        return SelectedCount() == 1 && (IsPicking() || MayMaintain());
    case CommandId::Modify:
        return SelectedCount() == 1 && MayMaintain();
    default:
        return true;
    }
}

QString CWarehouseList::GetDatabaseName()
{
    return m_pDb ? m_pDb->GetName() : QString();
}

QList<QIcon> CWarehouseList::GetIcons()
{
    return {style()->standardIcon(QStyle::SP_DirHomeIcon)};
}

bool CWarehouseList::IsClipboardItemValid(const QString& item)
{
    return item.size() == CWarehouse::kCodeWidth && IsAllDigits(item);
}

void CWarehouseList::RunEditor(bool isNew, const CWarehouse& warehouse)
{
    CWarehouseEditDlg dlg(m_pDb, isNew, warehouse, this);
    // A cancelled dialog leaves list and selection as they are. After OK the stored code is
    // selected, which for a changed code is the new one.
    if (m_runEditor(dlg) == QDialog::Accepted)
        KvRunReportingDbErrors([&] { Refresh({dlg.Code()}); });
}

void CWarehouseList::OnNew()
{
    if (!IsCommandEnabled(CommandId::New))
        return;
    CWarehouse w;
    // The new warehouse starts with a proposed code and empty texts; without a code, no dialog
    // opens.
    if (!KvRunReportingDbErrors([&] { w.m_sCode = CWarehouse::NextCode(m_pDb); }))
        return;
    RunEditor(true, w);
}

void CWarehouseList::OnModify()
{
    if (!IsCommandEnabled(CommandId::Modify))
        return;
    // The warehouse as stored now.
    CWarehouse w;
    // The row may be out of date: if the warehouse is no longer in the database, nothing opens.
    // The flag is tested after the read has run.
    bool found = false;
    if (!KvRunReportingDbErrors([&] { found = CWarehouse::Read(SelectedCode(), w, m_pDb); }) || !found)
        return;
    RunEditor(false, w);
}

void CWarehouseList::OnDelete()
{
    if (!IsCommandEnabled(CommandId::Delete))
        return;
    QStringList codes;
    GetSelectedTexts(codes);
    KvRunReportingDbErrors([&] {
        // Delete returns a list; when it is empty the rows are not reloaded, so the selection
        // stays.
        if (!WarehouseEdit::Delete(codes, m_pDb).isEmpty())
            Refresh();
    });
}

void CWarehouseList::OnPaste()
{
    if (!IsCommandEnabled(CommandId::EditPaste))
        return;
    QStringList codes;
    bool cut = false;
    if (GetClipboardItems(codes, cut) == 0) {
        // A text naming a file that is not a year file pastes nothing.
        const QString source = ClipboardSource();
        if (!source.isEmpty() && !IsAcceptedClipSource(source, DatabaseName()))
            KvMessageBox(WarehouseEdit::SourceRefusedMessage(source), MsgIcon::Warning);
        return;
    }
    // Paste and reload share one guard, so an error while pasting skips the reload. Otherwise the
    // codes returned by Paste end up selected.
    KvRunReportingDbErrors([&] {
        const QStringList pasted = WarehouseEdit::Paste(codes, cut, ClipboardSource(), m_pDb);
        Refresh(pasted);
    });
}
