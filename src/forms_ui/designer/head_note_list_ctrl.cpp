/*
 * Shows the head and tail note fields of the layout and supplies what the shared element list
 * needs for them. Row numbers are indexes into m_aHeadNotes, so each change to that array is
 * followed by a Refill or by removing the same row. Copying and pasting pass through
 * CDesignerClip, and editing goes through CHeadNoteDlg.
 */
#include "forms_ui/designer/head_note_list_ctrl.h"

#include "core/session/command_ids.h"
#include "forms/designer/designer_clip.h"
#include "forms/form_template.h"
#include "forms/kv_doc.h"
#include "forms_ui/designer/head_note_dlg.h"

CHeadNoteListCtrl::CHeadNoteListCtrl(CKvDoc* doc, CFormTemplate* layout, QWidget* parent)
    : CElementListCtrl(doc, layout, CDesignerClip::kHeadNoteFormat, parent)
{
    Init();
    AddColumns({QStringLiteral("字域提示"), QStringLiteral("显示内容"), QStringLiteral("头或尾"), QStringLiteral("行次"),
                QStringLiteral("栏位置"), QStringLiteral("编辑框长度"), QStringLiteral("套打吗")},
               {100, 75, 50, 40, 50, 75, 50});
    // The base constructor could not do this, as the methods overridden here are not yet in force
    // while it runs.
    Refill();
}

int CHeadNoteListCtrl::ElementCount() const
{
    return int(m_pLayout->m_aHeadNotes.size());
}

QStringList CHeadNoteListCtrl::RowTexts(int i) const
{
    const CFormHeadNote& n = m_pLayout->m_aHeadNotes[i];
    // Rows are stored from 0 and shown from 1, so nRow 0 appears as 1.
    return {n.sNote,
            n.sWords,
            n.bIsTail ? QStringLiteral("表尾") : QStringLiteral("表头"),
            QString::number(n.nRow + 1),
            QStringLiteral("%1％").arg(n.Position()),
            QString::number(n.EditLength()),
            n.bIsUse ? QStringLiteral("套打") : QStringLiteral("不套打")};
}

bool CHeadNoteListCtrl::IsCommandAllowed(int command)
{
    // System notes cannot be deleted. The range test comes before the array access, because the
    // selected row can be -1.
    if (command == CommandId::Delete) {
        const int row = GetFirstSelected();
        return SelectedCount() == 1 && row >= 0 && row < ElementCount()
               && m_pLayout->m_aHeadNotes[row].bIsSystem == 0;
    }
    return CElementListCtrl::IsCommandAllowed(command);
}

Qt::Alignment CHeadNoteListCtrl::GetColumnFormat(int column)
{
    // Columns 3 to 5 hold the numbers: row, position and edit length.
    return column >= 3 && column <= 5 ? Qt::AlignRight : Qt::AlignLeft;
}

QString CHeadNoteListCtrl::ClipText(const QList<int>& positions) const
{
    QList<CFormHeadNote> notes;
    for (int p : positions)
        notes.append(m_pLayout->m_aHeadNotes[p]);
    return CDesignerClip::HeadNotesText(notes);
}

int CHeadNoteListCtrl::Paste(const QString& text, QStringList* refused)
{
    return CDesignerClip::PasteHeadNotes(*m_pLayout, text, refused);
}

void CHeadNoteListCtrl::RunDialog(bool isNew, int index)
{
    CHeadNoteDlg dlg(m_pDoc, m_pLayout, isNew, index, this);
    if (m_runDialog(dlg) != QDialog::Accepted)
        return;
    // A new note is expected at the end, and the count is taken after the dialog: with 5 notes
    // now, row 4 is selected.
    Refill({isNew ? ElementCount() - 1 : index});
}

void CHeadNoteListCtrl::OnNew()
{
    RunDialog(true, -1);
}

void CHeadNoteListCtrl::OnDelete()
{
    const int row = GetFirstSelected();
    // The check is repeated for calls that do not come from the menu, and it also proves the row
    // valid for the removal.
    if (!IsCommandAllowed(CommandId::Delete))
        return;
    m_pLayout->m_aHeadNotes.removeAt(row);
    // Taking out the same row keeps the later rows matched to their notes without a refill.
    DeleteItem(row);
}

void CHeadNoteListCtrl::RestoreDefaults()
{
    // The old notes are cleared first, so none of them remain beside the defaults.
    m_pLayout->m_aHeadNotes.clear();
    m_pDoc->SetDefaultHeadNotes(*m_pLayout);
    Refill();
}
