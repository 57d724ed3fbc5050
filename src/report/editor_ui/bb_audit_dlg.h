#pragma once

#include "report/editor_ui/kvar_step_dlg.h"

class QLabel;
class QTreeWidget;

// The audit dialog: lists, cell by cell, whether each audit formula of the
// chosen areas holds.
class CBbAuditDlg final : public CKvarStepDlg
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 838;

    CBbAuditDlg(CKvarDoc& doc, QWidget* parent = nullptr);

    QTreeWidget* List() const { return m_list; }
    QString AreaText() const;

protected:
    void ShowState() override;

private:
    QTreeWidget* m_list;
    QLabel* m_area;
};
