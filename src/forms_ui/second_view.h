#pragma once

#include "forms/form_find_replace.h"
#include "forms/form_search_range.h"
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
    // align "LEFT", "MID" or "RIGHT" draws into a cell in the colour of
    // GetCellTextColor; "FIELD" draws a head or foot note field, column being
    // its position in its note row, in the colour GetCellTextColor gives that
    // position; "PERCENT" draws a label at the horizontal position column
    // (in tenths of a percent of the usable width) in the area's colour.
    void DrawCellText(int row, int column, QPainter* p, const QString& text, const QString& align,
                      const QString& area, int yOffset) override;

    virtual void DrawTitleAndNotes(QPainter* p);
    // Fills a label's displayed text (sWords) from its name before drawing.
    virtual void FormatNoteField(CFormHeadNote& note) {}
    virtual void AfterInitialUpdate() {}
    virtual void AfterInitialUpdate2() {}

    // The column-heading boxes of the template.
    void DrawHeadingBoxes(QPainter* p);

    // ---- Editing commands ------------------------------------------------
    void AddCommands(CKvCommandTable& table) override;
    // Paste into several cells (43401): one clipboard cell into every cell
    // of the selection.
    void PasteIntoCells();
    // Fill the column with this cell (43402), skipping empty rows.
    void FillColumn();
    // A blank body row at the current row (43403) or after it (43404).
    void InsertBlankRow(bool after);
    void SelectAll();
    void Find();
    void FindNext();
    void Replace();
    // Asks for the texts of find (replace false) or replace with the find
    // dialog and stores them into FindReplace(); false when cancelled.
    virtual bool AskFindTexts(bool replace);
    // The selection when it is several body cells, else every body cell.
    CFormSearchRange SearchRange() const;
    // The find and replace texts and the range "find next" goes on in.
    CFormFindReplace& FindReplace() { return m_findReplace; }
    const CFormFindReplace& FindReplace() const { return m_findReplace; }

    // Whether the grid is laid out from a form template (title, labels and
    // heading boxes drawn from it).
    bool IsTemplateLayout() const { return m_bTemplateLayout; }
    void SetTemplateLayout(bool on) { m_bTemplateLayout = on; }
    // The template the layout was made from.
    const CFormTemplate& FormTemplate() const { return m_FormTemplate; }
    void SetFormTemplate(const CFormTemplate& formTemplate) { m_FormTemplate = formTemplate; }

private:
    // The body cells of one area as the editing rules reach them.
    class CAreaCells;
    // Selection is several body cells (anchor and current cell differ).
    bool IsSeveralBodyCells() const;

    CFormFindReplace m_findReplace;
    bool m_bTemplateLayout = false;
    CFormTemplate m_FormTemplate;
};
