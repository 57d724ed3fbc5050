#pragma once

#include "forms_ui/designer/element_list_ctrl.h"

// The list of the head and tail field page: one row per note field.
class CHeadNoteListCtrl : public CElementListCtrl
{
    Q_OBJECT
public:
    CHeadNoteListCtrl(CKvDoc* doc, CFormTemplate* layout, QWidget* parent = nullptr);

    void RestoreDefaults() override;
    bool IsCommandAllowed(int command) override;
    Qt::Alignment GetColumnFormat(int column) override;
    void OnNew() override;
    void OnDelete() override;

protected:
    int ElementCount() const override;
    QStringList RowTexts(int index) const override;
    QString ClipText(const QList<int>& positions) const override;
    int Paste(const QString& text, QStringList* refused) override;
    void RunDialog(bool isNew, int index) override;
};
