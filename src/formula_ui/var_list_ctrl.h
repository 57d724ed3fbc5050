#pragma once

#include "formula/var_table_edit.h"
#include "ui/list/kv_list_ctrl.h"

#include <functional>

class CDaoDatabase;
class CVarEditDlg;

// The list of the variable dialog: one row per variable of the working copy
// (name, expression, type, note), with add, change, remove, copy, paste and
// the return to the defaults (43204, in place of "剪切" in the context
// menu). Copies go to the clipboard under the private format 523 as the
// variables' records, marked with the name of the year file given (null:
// none).
class CVarListCtrl : public CKvListCtrl
{
    Q_OBJECT

public:
    explicit CVarListCtrl(const CFormulaVarSet& vars, CDaoDatabase* yearFile = nullptr, QWidget* parent = nullptr);

    CVarTableEdit& Edit() { return m_edit; }
    const CFormulaVarSet& Set() const { return m_edit.m_set; }

    // The columns, once after Init().
    void AddVarColumns();
    // Refills the rows from the working copy and selects one row (-1: none).
    void Refill(int select = -1);

    void AddVariable();
    void ChangeVariable();
    void RemoveVariables();
    void CopyVariables();
    void PasteVariables();
    void ResetToDefaults();

    // --- The list base's operations -------------------------------------------
    unsigned GetClipboardFormat() override;   // 523
    QString GetDatabaseName() override;       // the given year file's
    void CustomizeContextMenu(QMenu* menu) override;
    bool IsCommandAllowed(int command) override;
    void CopyToClipboard(bool cut) override;
    void OnNew() override { AddVariable(); }
    void OnOpen() override { ChangeVariable(); }
    void OnModify() override { ChangeVariable(); }
    void OnDelete() override { RemoveVariables(); }
    void OnPaste() override { PasteVariables(); }

    // Runs the edit dialog; tests replace it.
    std::function<int(CVarEditDlg&)> m_runEditDialog;

private:
    CVarTableEdit m_edit;
    CDaoDatabase* m_yearFile;
};
