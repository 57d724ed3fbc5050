#pragma once

#include "inventory/catalogue/warehouse.h"
#include "ui/list/picking_list.h"

#include <QList>

#include <functional>

class CDaoDatabase;
class CWarehouseEditDlg;

// The warehouses of a year file, one row each: code, name and the notes in
// use (private clipboard format 516). New, modify, delete, cut and paste
// need the right "0701"; open picks the warehouse while picking and
// modifies it (with the same right) otherwise. Copy and cut put the codes
// on the clipboard with the year file as source; paste copies them from
// there (see WarehouseEdit::Paste).
class CWarehouseList : public CKvPickingList
{
    Q_OBJECT

public:
    static constexpr unsigned kClipboardFormat = 516;

    CWarehouseList(CDaoDatabase* db, bool picking, QWidget* parent = nullptr);

    // Reloads every warehouse and selects the rows of the codes.
    void Refresh(const QStringList& select = {});
    const QList<CWarehouse>& Warehouses() const { return m_warehouses; }
    // The code of the first selected row; empty without a selection.
    QString SelectedCode() const;

    // --- The list base's operations -----------------------------------------
    bool IsCommandAllowed(int command) override;
    unsigned GetClipboardFormat() override { return kClipboardFormat; }
    QString GetDatabaseName() override;
    QList<QIcon> GetIcons() override;
    void OnNew() override;
    void OnModify() override;
    void OnDelete() override;
    void OnPaste() override;
    // A warehouse code: two digits.
    bool IsClipboardItemValid(const QString& item) override;

    // Runs the editor modally; tests replace it.
    std::function<int(CWarehouseEditDlg&)> m_runEditor;

private:
    void RunEditor(bool isNew, const CWarehouse& warehouse);

    CDaoDatabase* m_pDb;
    QList<CWarehouse> m_warehouses;
};
