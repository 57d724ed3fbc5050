#pragma once

#include "forms_ui/second_view.h"

// The third level of the view chain: the layout every concrete view runs
// through (from the form template of its document) and the shortcut keys.
// Printing builds on this level.
class CThirdView : public CSecondView
{
    Q_OBJECT
public:
    explicit CThirdView(QWidget* parent = nullptr);

    void InitLayout() override;
    void InitView() override;
    bool HandleShortcut(QKeyEvent* event) override;

    // The template the layout is built from, or null.
    virtual const CFormTemplate* GetFormTemplate() { return nullptr; }
    // Enter in an editable view; true when handled.
    virtual bool OnEnterKey() { return false; }
    // The text of one cell or field as the level draws it.
    virtual void OutputCellText(int row, int column, QPainter* p, const QString& text, const QString& align,
                                const QString& area, int yOffset);

    int m_nOddEven = 0;
};
