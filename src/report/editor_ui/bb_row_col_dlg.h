#pragma once

#include "report/editor/bb_row_col_choice.h"
#include "ui/dialog/kv_dlg.h"

class QLineEdit;

// "行、栏操作": where and how many rows and columns to insert or delete.
// The rules are CBbRowColChoice; after OK its results hold the answer.
class CBbRowColDlg final : public CKvDlg
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 825;

    CBbRowColDlg(bool insert, int rowCount, int columnCount, int currentRow, int currentColumn,
                 QWidget* parent = nullptr);

    const CBbRowColChoice& Choice() const { return m_choice; }
    QLineEdit* Edit(CBbRowColChoice::Field field) const { return m_edits[field]; }
    bool CheckInput() override;

private:
    void Step(CBbRowColChoice::Field field, bool up);

    CBbRowColChoice m_choice;
    QLineEdit* m_edits[4] = {};
};
