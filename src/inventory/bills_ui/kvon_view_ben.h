#pragma once

#include "forms_ui/forth_view.h"

class CKvonDocBen;

// The grid of the cost computation sheet: a totals row under the body, rows
// never appended by the user, only the issue unit cost, issue amount and
// note cells editable; a changed issue cost or amount fills the other. The
// item of the current row is described in the information box.
class CKvonViewBen : public CForthView
{
    Q_OBJECT
public:
    explicit CKvonViewBen(CKvonDocBen* doc, QWidget* parent = nullptr);
    ~CKvonViewBen() override;

    void InitLayout() override;
    bool IsCellEditable(int row, int column, const QString& area) override;
    void OnCellChanged(const QString& text, int row, int column, const QString& area) override;
    void ShowCellInfo(int row, int column, const QString& area) override;
    bool CanAutoAppendRow() override { return false; }
    void FormatNoteField(CFormHeadNote& note) override;
    bool DrawTextCell(QPainter* p, int row, int column, const QString& area) override;

    // Writes the item's lines into the information box.
    void ShowItemInfo(int row, const QString& code);

private:
    CKvonDocBen* Doc() const;
};
