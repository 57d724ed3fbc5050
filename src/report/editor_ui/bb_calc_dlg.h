#pragma once

#include "report/editor_ui/kvar_step_dlg.h"

class QLabel;
class QLineEdit;

// The calculation dialog: steps through the cells of the chosen areas,
// showing each cell's fetch formula (editable), its result and a hint.
class CBbCalcDlg final : public CKvarStepDlg
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 834;

    CBbCalcDlg(CKvarDoc& doc, QWidget* parent = nullptr);

    QLineEdit* FormulaBox() const { return m_formula; }
    QString CellText() const;
    QString ResultText() const;
    QString HintText() const;
    QString AreaText() const;

protected:
    void ReadControls() override;
    void ShowState() override;

private:
    QLabel* m_cell;
    QLineEdit* m_formula;
    QLabel* m_result;
    QLabel* m_hint;
    QLabel* m_area;
};
