/*
 * Edits one note field of the layout. The constructor loads m_edit and fills the controls from it
 * once, since no rule here changes values while the dialog is open. CheckInput copies the controls
 * back into m_edit, has it check them against the layout and reports the result on the control
 * concerned.
 */
#include "forms_ui/designer/head_note_dlg.h"

#include "forms_ui/designer/designer_widgets.h"
#include "ui/edit/mask_edit.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>

namespace {
// Puts two radio buttons side by side in a widget and a group of their own, so that choosing head
// or tail does not affect the choice between the other two. The group belongs to the new widget
// and goes with it.
QWidget* Pair(QWidget* parent, QRadioButton* a, QRadioButton* b)
{
    auto* w = new QWidget(parent);
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(a);
    row->addWidget(b);
    auto* group = new QButtonGroup(w);
    group->addButton(a);
    group->addButton(b);
    return w;
}
} // namespace

CHeadNoteDlg::CHeadNoteDlg(CKvDoc* doc, CFormTemplate* layout, bool isNew, int index, QWidget* parent)
    : CKvDlg(858, parent), m_pLayout(layout)
{
    setWindowTitle(QStringLiteral("表头表尾属性修改"));
    // The fields, limits and enabled states used further down come from m_edit, so it is loaded
    // before them.
    m_edit.Init(doc, *layout, isNew, index);

    m_pNote = new CMaskEdit(this);
    m_pWords = new CMaskEdit(this);
    for (CMaskEdit* e : {m_pNote, m_pWords}) {
        e->SetMask(QStringLiteral("STRING NOT |[]'"));
        e->setMaxLength(50);
    }
    m_pRow = DesignerWidgets::Spin(this);
    m_pHead = new QRadioButton(QStringLiteral("表头"), this);
    m_pTail = new QRadioButton(QStringLiteral("表尾"), this);
    m_pPosition = DesignerWidgets::Spin(this);
    m_pUse = new QRadioButton(QStringLiteral("套打"), this);
    m_pNoUse = new QRadioButton(QStringLiteral("不套打"), this);
    m_pLength = DesignerWidgets::Spin(this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("字域提示："), m_pNote);
    form->addRow(QStringLiteral("显示内容："), m_pWords);
    form->addRow(QStringLiteral("显  示  行  次(行)"), m_pRow);
    form->addRow(Pair(this, m_pHead, m_pTail));
    form->addRow(QStringLiteral("栏位置在表宽的(%处)"), m_pPosition);
    form->addRow(Pair(this, m_pUse, m_pNoUse));
    form->addRow(QStringLiteral("编辑框的长度为(个字符)"), m_pLength);
    DesignerWidgets::AddOkCancel(this, form);

    // From here on the loaded values go into the controls, after the masks and length limits have
    // been set.
    const CHeadNoteEdit& e = m_edit;
    m_pNote->setText(e.m_sNote);
    m_pWords->setText(e.m_sWords);
    m_pNote->setEnabled(e.TextsEnabled());
    m_pWords->setEnabled(e.TextsEnabled());
    DesignerWidgets::SetSpin(m_pRow, 1, CHeadNoteEdit::kRowMax, e.m_sRow);
    DesignerWidgets::SetSpin(m_pPosition, 0, CHeadNoteEdit::kPositionMax, e.m_sPosition);
    // The limits of the length come from m_edit, while row and position have fixed ones, from 1
    // and from 0.
    DesignerWidgets::SetSpin(m_pLength, e.m_lengthMin, e.m_lengthMax, e.m_sLength);
    m_pLength->setEnabled(e.LengthEnabled());
    (e.m_bTail ? m_pTail : m_pHead)->setChecked(true);
    (e.m_bUse ? m_pUse : m_pNoUse)->setChecked(true);
}

// Finds the widget for the control id of a failed check; an id without a widget gives null.
QWidget* CHeadNoteDlg::Control(int id) const
{
    switch (id) {
    case CHeadNoteEdit::IdRow: return m_pRow;
    // Both position ids lead to the same widget, because one spin box holds the edit and its
    // arrows.
    case CHeadNoteEdit::IdPosition:
    case CHeadNoteEdit::IdPositionSpin: return m_pPosition;
    case CHeadNoteEdit::IdLength: return m_pLength;
    case CHeadNoteEdit::IdNote: return m_pNote;
    case CHeadNoteEdit::IdWords: return m_pWords;
    default: return nullptr;
    }
}

bool CHeadNoteDlg::CheckInput()
{
    CHeadNoteEdit& e = m_edit;
    e.m_sNote = m_pNote->text();
    e.m_sWords = m_pWords->text();
    // Numbers are passed on as text, so an entry that is empty or out of range is judged by Check
    // and not altered on the way.
    e.m_sRow = m_pRow->text();
    e.m_sPosition = m_pPosition->text();
    e.m_sLength = m_pLength->text();
    // One button of each pair is enough, since the group keeps exactly one of the two checked.
    e.m_bTail = m_pTail->isChecked();
    e.m_bUse = m_pUse->isChecked();
    const CDesignerCheck r = e.Check(*m_pLayout);
    return DesignerWidgets::ReportCheck(r, Control(r.control));
}
