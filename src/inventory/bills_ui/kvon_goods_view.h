#pragma once

#include "forms_ui/forth_view.h"

class CKvonGoodsDoc;

// The view of the item detail ledger: the item's fields and the period in
// the head, the opening and total lines in the marked colour, no totals
// row.
class CKvonGoodsView : public CForthView
{
    Q_OBJECT
public:
    explicit CKvonGoodsView(CKvonGoodsDoc* doc, QWidget* parent = nullptr);

    void FormatNoteField(CFormHeadNote& note) override;
    ColorRef GetCellTextColor(int column, int row, const QString& area) override;
};
