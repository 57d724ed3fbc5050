/*
 * Builds the layout of a form view from its form template and routes key presses to commands.
 * InitLayout does nothing without a template; otherwise it stores the template first and then
 * derives the area counts and the note fields from the stored one.
 */
#include "forms_ui/third_view.h"

#include "forms/form_note_fields.h"
#include "forms/form_shortcut_keys.h"
#include "forms/kv_doc.h"

#include <QKeyEvent>

CThirdView::CThirdView(QWidget* parent) : CSecondView(parent) {}

void CThirdView::InitView()
{
    m_nOddEven = 0;
    CSecondView::InitView();
}

void CThirdView::InitLayout()
{
    const CFormTemplate* t = GetFormTemplate();
    if (!t)
        return;
    SetTemplateLayout(true);
    m_layout.linesFromHeadings = false;
    SetFormTemplate(*t);
    const CFormTemplate& formTemplate = FormTemplate();
    // A template without heading rows stops here, with the template stored but no areas set.
    if (formTemplate.nTopNum < 1)
        return;
    SetTemplateId(formTemplate.nFlag);
    SetFieldMode(QString::number(formTemplate.nForm));
    SetAreaCounts(m_layout.bodyRows, formTemplate.nTopNum, m_layout.totalsRows, formTemplate.GetNoteRowCount(0, true),
                  formTemplate.GetNoteRowCount(1, true));
    // Foot first, then head; a row without notes gets no fields.
    for (int side : {1, 0}) {
        const QString area = side ? FormArea::kFoot : FormArea::kHead;
        const int rows = side ? m_layout.footRows : m_layout.headRows;
        for (int k = 0; k < rows; ++k) {
            const CIntPairArray pairs = CFormNoteFields::RowFields(formTemplate.m_aHeadNotes, side == 1, k);
            if (!pairs.isEmpty())
                SetAreaFields(area, k, pairs);
        }
    }
}

void CThirdView::OutputCellText(int row, int column, QPainter* p, const QString& text, const QString& align,
                                const QString& area, int yOffset)
{
    DrawCellText(row, column, p, text, align, area, yOffset);
}

bool CThirdView::HandleShortcut(QKeyEvent* event)
{
    using Action = CFormShortcutKeys::Action;
    const Action action = CFormShortcutKeys::ForKey(event->key(), event->modifiers());
    // Enter counts as handled only when the cursor is editable and the view's OnEnterKey accepts
    // it.
    if (action.kind == Action::EnterKey)
        return Cursor().editable && OnEnterKey();
    if (action.kind == Action::Command)
        return RunCommand(action.command);
    if (action.kind != Action::MenuKey)
        return false;
    // The keys shown in the menu texts of the other commands.
    const int id = ShortcutCommand(event);
    // Id 0 means that no menu text shows the key, so the event is reported as not handled.
    return id != 0 && RunCommand(id);
}
