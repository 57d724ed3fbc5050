/*
 * Edits the text and cell block of one heading word through a CTopWordEdit, which holds the values
 * as strings. The constructor loads it from the layout and copies the strings into the controls;
 * CheckInput copies them back and has Check judge them against the same layout. The check result
 * names a control by id, which Control turns into the widget handed to ReportCheck.
 */
#include "forms_ui/designer/top_word_dlg.h"

#include "forms_ui/designer/designer_widgets.h"
#include "ui/edit/mask_edit.h"

#include <QFormLayout>
#include <QSpinBox>

CTopWordDlg::CTopWordDlg(CFormTemplate* layout, bool isNew, int index, QWidget* parent)
    : CKvDlg(856, parent), m_pLayout(layout)
{
    setWindowTitle(QStringLiteral("修改栏名、栏头单元块坐标"));
    // Init must come before the controls are filled, since the texts, the limits and RowsEnabled
    // are read from m_edit below. A false result does not stop the construction; it is only kept
    // for Ready().
    m_bReady = m_edit.Init(*layout, isNew, index);

    m_pWords = new CMaskEdit(this);
    m_pWords->SetMask(QStringLiteral("STRING NOT |[]'\""));
    m_pWords->setMaxLength(50);
    m_pCol1 = DesignerWidgets::Spin(this);
    m_pRow1 = DesignerWidgets::Spin(this);
    m_pCol2 = DesignerWidgets::Spin(this);
    m_pRow2 = DesignerWidgets::Spin(this);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("栏名称："), m_pWords);
    form->addRow(QStringLiteral("左上角栏："), m_pCol1);
    form->addRow(QStringLiteral("左上角行："), m_pRow1);
    form->addRow(QStringLiteral("右下角栏："), m_pCol2);
    form->addRow(QStringLiteral("右下角行："), m_pRow2);
    DesignerWidgets::AddOkCancel(this, form);

    m_pWords->setText(m_edit.m_sWords);
    // Columns and rows count from 1; the upper limits are the ones m_edit holds after Init.
    DesignerWidgets::SetSpin(m_pCol1, 1, m_edit.m_colMax, m_edit.m_sCol1);
    DesignerWidgets::SetSpin(m_pRow1, 1, m_edit.m_rowMax, m_edit.m_sRow1);
    DesignerWidgets::SetSpin(m_pCol2, 1, m_edit.m_colMax, m_edit.m_sCol2);
    DesignerWidgets::SetSpin(m_pRow2, 1, m_edit.m_rowMax, m_edit.m_sRow2);
    // Both row fields are locked or open together. CheckInput reads their text in either case.
    m_pRow1->setEnabled(m_edit.RowsEnabled());
    m_pRow2->setEnabled(m_edit.RowsEnabled());
}

QWidget* CTopWordDlg::Control(int id) const
{
    switch (id) {
    case CTopWordEdit::IdWords: return m_pWords;
    case CTopWordEdit::IdCol1: return m_pCol1;
    case CTopWordEdit::IdRow1: return m_pRow1;
    case CTopWordEdit::IdCol2: return m_pCol2;
    case CTopWordEdit::IdRow2: return m_pRow2;
    // An id outside the five fields gives null, so ReportCheck can be called without a widget.
    default: return nullptr;
    }
}

bool CTopWordDlg::CheckInput()
{
    m_edit.m_sWords = m_pWords->text();
    m_edit.m_sCol1 = m_pCol1->text();
    m_edit.m_sRow1 = m_pRow1->text();
    m_edit.m_sCol2 = m_pCol2->text();
    m_edit.m_sRow2 = m_pRow2->text();
    const CDesignerCheck r = m_edit.Check(*m_pLayout);
    return DesignerWidgets::ReportCheck(r, Control(r.control));
}
