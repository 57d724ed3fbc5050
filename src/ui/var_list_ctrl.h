#pragma once

#include "formula/var_table_edit.h"

#include <QList>
#include <QTreeWidget>

#include <functional>

class CVarEditDlg;

// The list of the variable dialog: one row per variable of the working copy
// (name, expression, type, note), with add, change, remove, copy, paste and
// the return to the defaults. Copies go to the clipboard under the private
// format 523.
class CVarListCtrl : public QTreeWidget
{
public:
    explicit CVarListCtrl(const CFormulaVarSet& vars, QWidget* parent = nullptr);

    static QString ClipFormat();

    CVarTableEdit& Edit() { return m_edit; }
    const CFormulaVarSet& Set() const { return m_edit.m_set; }

    // Refills the rows from the working copy and selects one row (-1: none).
    void Refill(int select = -1);
    QList<int> SelectedRows() const;

    // Command states.
    bool CanOpenOrChange() const { return SelectedRows().size() == 1; }
    bool CanRemoveOrCopy() const { return !SelectedRows().isEmpty(); }
    bool CanPaste() const;

    void AddVariable();
    void ChangeVariable();
    void RemoveVariables();
    void CopyVariables();
    void PasteVariables();
    void ResetToDefaults();

    // Runs the edit dialog; tests replace it.
    std::function<int(CVarEditDlg&)> m_runEditDialog;

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    CVarTableEdit m_edit;
};
