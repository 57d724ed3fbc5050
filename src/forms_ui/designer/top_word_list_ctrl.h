/*
 * Declares the heading word list, whose overrides supply the rows, clipboard text and dialog for
 * the element list it derives from.
 */
#pragma once

#include "forms_ui/designer/element_list_ctrl.h"

// The list of the column heading page: one row per heading word.
class CTopWordListCtrl : public CElementListCtrl
{
    Q_OBJECT
public:
    CTopWordListCtrl(CKvDoc* doc, CFormTemplate* layout, QWidget* parent = nullptr);

    void RestoreDefaults() override;
    Qt::Alignment GetColumnFormat(int column) override;
    void OnNew() override;
    // Acts only when exactly one row is selected.
    void OnDelete() override;

protected:
    int ElementCount() const override;
    QStringList RowTexts(int index) const override;
    QString ClipText(const QList<int>& positions) const override;
    int Paste(const QString& text, QStringList* refused) override;
    // When isNew is set, OnNew passes -1 as the index, as no element exists yet.
    void RunDialog(bool isNew, int index) override;
};
