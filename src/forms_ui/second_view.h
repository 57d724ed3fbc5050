#pragma once

#include "forms/form_template.h"
#include "forms_ui/kv_form_view.h"

// The second level of the view chain: lays the grid out from a form
// template and draws the title, the labels and the column-heading boxes.
class CSecondView : public CKvFormView
{
    Q_OBJECT
public:
    explicit CSecondView(QWidget* parent = nullptr);

    void InitLayout() override;
    void DrawNotes(QPainter* p) override;
    void DrawCellText(int row, int column, QPainter* p, const QString& text, const QString& align,
                      const QString& area, int yOffset) override;

    virtual void DrawTitleAndNotes(QPainter* p);
    // Fills a label's displayed text (sWords) from its name before drawing.
    virtual void FormatNoteField(CFormHeadNote& note) {}
    virtual void AfterInitialUpdate() {}
    virtual void AfterInitialUpdate2() {}

    // The column-heading boxes of the template.
    void DrawHeadingBoxes(QPainter* p);

    bool m_bTemplateLayout = false;
    CFormTemplate m_FormTemplate;
};
