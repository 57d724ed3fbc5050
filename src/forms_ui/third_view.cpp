#include "forms_ui/third_view.h"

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
    if (formTemplate.nTopNum < 1)
        return;
    SetTemplateId(formTemplate.nFlag);
    SetFieldMode(QString::number(formTemplate.nForm));
    SetAreaCounts(m_layout.bodyRows, formTemplate.nTopNum, m_layout.totalsRows, formTemplate.GetNoteRowCount(0, true),
                  formTemplate.GetNoteRowCount(1, true));
    for (int side : {1, 0}) {
        const QString area = side ? FormArea::kFoot : FormArea::kHead;
        const int rows = side ? m_layout.footRows : m_layout.headRows;
        for (int k = 0; k < rows; ++k) {
            CIntPairArray pairs;
            for (const CFormHeadNote& note : formTemplate.m_aHeadNotes)
                if ((note.bIsTail != 0) == (side == 1) && note.nRow == k && note.bIsSystem != 0)
                    pairs.append({(note.nColPecent % 100) * 10, note.nColPecent / 100});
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
    const CFormShortcutKeys::Action action = CFormShortcutKeys::ForKey(event->key(), event->modifiers());
    switch (action.kind) {
    case CFormShortcutKeys::Action::EnterKey: return m_bEditable && OnEnterKey();
    case CFormShortcutKeys::Action::Command: return RunCommand(action.command);
    case CFormShortcutKeys::Action::MenuKey: {
        // The keys shown in the menu texts of the other commands.
        const int id = ShortcutCommand(event);
        return id != 0 && RunCommand(id);
    }
    case CFormShortcutKeys::Action::None: break;
    }
    return false;
}
