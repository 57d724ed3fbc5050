#pragma once

#include "ui/list/kv_list_ctrl.h"

class CCatalogBrowseDlg;

// The list of a catalogue browser: one level of the catalogue, column 0
// the entry's code. It holds no rules of its own beyond the level
// commands: every operation asks the dialog that owns it.
class CCatalogBrowseList : public CKvListCtrl
{
    Q_OBJECT

public:
    explicit CCatalogBrowseList(CCatalogBrowseDlg* dlg);

    void CopyToClipboard(bool cut) override;
    int GetClipboardItems(QStringList& items, bool& cut) override;
    // Back and forward before cut, then the dialog's own items.
    void CustomizeContextMenu(QMenu* menu) override;
    // Open and delete need a selection, modify and forward exactly one
    // selected row (forward into an entry the dialog can enter), back a
    // level below the top; then the dialog decides.
    bool IsCommandAllowed(int command) override;
    unsigned GetClipboardFormat() override;
    QString GetDatabaseName() override;
    Qt::Alignment GetColumnFormat(int column) override;
    QList<QIcon> GetIcons() override;
    void OnNew() override;
    void OnOpen() override;
    void OnModify() override;
    void OnDelete() override;
    void Cut() override;
    void Copy() override;
    void OnPaste() override;
    void OnLevelUp() override;
    void OnLevelDown() override;
    void OnOwnCommand(int command) override;

    // The first selected row's code; empty without a selection.
    QString SelectedCode() const;
    QStringList SelectedCodes();
    // Selects only the row of the code, focused and shown; false when absent.
    bool SelectCode(const QString& code);
    // Selects, focuses and shows only that row.
    void SelectOnly(int row);

private:
    CCatalogBrowseDlg* m_pDlg;
};
