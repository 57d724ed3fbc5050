#include "forms_ui/third_view.h"

#include "forms/kv_doc.h"
#include "forms_ui/form_view_commands.h"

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
    m_bTemplateLayout = true;
    m_layout.linesFromHeadings = false;
    m_FormTemplate = *t;
    if (m_FormTemplate.nTopNum < 1)
        return;
    m_nTemplateId = m_FormTemplate.nFlag;
    m_strFieldMode = QString::number(m_FormTemplate.nForm);
    SetAreaCounts(m_layout.bodyRows, m_FormTemplate.nTopNum, m_layout.totalsRows,
                  m_FormTemplate.GetNoteRowCount(0, true), m_FormTemplate.GetNoteRowCount(1, true));
    for (int side : {1, 0}) {
        const QString area = side ? FormArea::kFoot : FormArea::kHead;
        const int rows = side ? m_layout.footRows : m_layout.headRows;
        for (int k = 0; k < rows; ++k) {
            CIntPairArray pairs;
            for (const CFormHeadNote& note : m_FormTemplate.m_aHeadNotes)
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
    // Keys of commands that need an editable view reach their rules, which
    // refuse them there; copy, select all, find and the calculator also
    // work in read-only views.
    const Qt::KeyboardModifiers mods =
        event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const bool plain = mods == Qt::NoModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    const bool shift = mods == Qt::ShiftModifier;
    int id = 0;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (plain)
            return m_bEditable && OnEnterKey();
        id = shift ? CommandId::InsertRowAt : ctrl ? CommandId::InsertRowAfter : 0;
        break;
    case Qt::Key_B:
        id = ctrl ? CommandId::PasteMany : 0;
        break;
    case Qt::Key_L:
        id = ctrl ? CommandId::FillColumn : 0;
        break;
    case Qt::Key_F12:
        id = plain ? CommandId::Calculator : 0;
        break;
    case Qt::Key_Delete:
        id = plain ? CommandId::Delete : shift ? CommandId::EditCut : 0;
        break;
    case Qt::Key_F3:
        id = plain ? CommandId::EditFindNext : 0;
        break;
    case Qt::Key_Insert:
        id = shift ? CommandId::EditPaste : ctrl ? CommandId::EditCopy : 0;
        break;
    case Qt::Key_C:
        id = ctrl ? CommandId::EditCopy : 0;
        break;
    case Qt::Key_A:
        id = ctrl ? CommandId::EditSelectAll : 0;
        break;
    case Qt::Key_F:
        id = ctrl ? CommandId::EditFind : 0;
        break;
    case Qt::Key_H:
        id = ctrl ? CommandId::EditReplace : 0;
        break;
    case Qt::Key_V:
        id = ctrl ? CommandId::EditPaste : 0;
        break;
    case Qt::Key_X:
        id = ctrl ? CommandId::EditCut : 0;
        break;
    case Qt::Key_Y:
        id = ctrl ? CommandId::EditRedo : 0;
        break;
    case Qt::Key_Z:
        id = ctrl ? CommandId::EditUndo : 0;
        break;
    default:
        // The keys shown in the menu texts of the other commands.
        id = ShortcutCommand(event);
        break;
    }
    return id != 0 && RunCommand(id);
}
