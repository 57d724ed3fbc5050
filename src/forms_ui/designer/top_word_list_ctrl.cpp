/*
 * Shows the heading words of a layout as list rows and edits them in place. Row i stands for
 * element i of m_aTopWords, and texts, copying, editing and deleting all rely on that match.
 * Changes go straight into the layout passed in; the document is used here only to restore the
 * default words.
 */
#include "forms_ui/designer/top_word_list_ctrl.h"

#include "forms/designer/designer_clip.h"
#include "forms/form_template.h"
#include "forms/kv_doc.h"
#include "forms_ui/designer/top_word_dlg.h"

CTopWordListCtrl::CTopWordListCtrl(CKvDoc* doc, CFormTemplate* layout, QWidget* parent)
    : CElementListCtrl(doc, layout, CDesignerClip::kTopWordFormat, parent)
{
    Init();
    AddColumns({QStringLiteral("栏名"), QStringLiteral("左上角(栏,行)"), QStringLiteral("右下角(栏,行)")},
               {250, 100, 100});
    // Virtual calls made from here reach this class's overrides; from the base constructor they
    // would not.
    Refill();
}

int CTopWordListCtrl::ElementCount() const
{
    return int(m_pLayout->m_aTopWords.size());
}

QStringList CTopWordListCtrl::RowTexts(int i) const
{
    const CFormTopWord& w = m_pLayout->m_aTopWords[i];
    // A word over columns 2 to 4 of row 1 reads "(2,1)" and "(4,1)", column first as in the
    // headings.
    return {w.sWords, QStringLiteral("(%1,%2)").arg(w.nCol1).arg(w.nRow1),
            QStringLiteral("(%1,%2)").arg(w.nCol2).arg(w.nRow2)};
}

Qt::Alignment CTopWordListCtrl::GetColumnFormat(int column)
{
    return column == 0 ? Qt::AlignLeft : Qt::AlignHCenter;
}

QString CTopWordListCtrl::ClipText(const QList<int>& positions) const
{
    QList<CFormTopWord> words;
    for (int p : positions)
        words.append(m_pLayout->m_aTopWords[p]);
    return CDesignerClip::TopWordsText(words);
}

int CTopWordListCtrl::Paste(const QString& text, QStringList* refused)
{
    return CDesignerClip::PasteTopWords(*m_pLayout, text, refused);
}

void CTopWordListCtrl::RunDialog(bool isNew, int index)
{
    CTopWordDlg dlg(m_pLayout, isNew, index, this);
    if (!dlg.Ready() || m_runDialog(dlg) != QDialog::Accepted)
        return;
    // A new word is expected at the end of the array: with 5 words after the addition, row 4 is
    // passed. An edited word keeps its index.
    Refill({isNew ? ElementCount() - 1 : index});
}

void CTopWordListCtrl::OnNew()
{
    RunDialog(true, -1);
}

void CTopWordListCtrl::OnDelete()
{
    const int row = GetFirstSelected();
    // With no row or several rows selected, nothing is deleted.
    if (SelectedCount() != 1 || row < 0 || row >= ElementCount())
        return;
    m_pLayout->m_aTopWords.removeAt(row);
    // Array and list drop the same index, so the rows below still match their elements without a
    // refill.
    DeleteItem(row);
}

void CTopWordListCtrl::RestoreDefaults()
{
    m_pDoc->SetDefaultTopWords(*m_pLayout);
    Refill();
}
