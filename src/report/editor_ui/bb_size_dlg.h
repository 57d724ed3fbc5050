#pragma once

#include "report/editor/bb_size_choice.h"
#include "ui/dialog/kv_dlg.h"

class QCheckBox;
class QLineEdit;

// "行高列宽设置": the row height and column width of a range of rows and a
// range of columns, in millimetres. The rules are CBbSizeChoice; after OK
// its result and set flags hold the answer.
class CBbSizeDlg final : public CKvDlg
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 829;

    CBbSizeDlg(const KvarSelectionSizes& current, const QList<qint32>& heights, const QList<qint32>& widths,
               int rowCount, int columnCount, QWidget* parent = nullptr);

    const CBbSizeChoice& Choice() const { return m_choice; }
    QLineEdit* Edit(CBbSizeChoice::Field field) const { return m_edits[field]; }
    QCheckBox* KeepRows() const { return m_keepRows; }
    QCheckBox* KeepColumns() const { return m_keepColumns; }
    bool CheckInput() override;

private:
    void ReadEdits();
    void ShowPart(bool rows);
    void Step(CBbSizeChoice::Field field, bool up);

    CBbSizeChoice m_choice;
    QLineEdit* m_edits[CBbSizeChoice::FieldCount] = {};
    QCheckBox* m_keepRows;
    QCheckBox* m_keepColumns;
};
