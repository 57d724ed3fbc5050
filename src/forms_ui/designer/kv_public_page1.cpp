/*
 * Shows the general settings of the layout held by the model. The constructor copies them into the
 * controls, OnSetActive adjusts the lower limit of the heading rows, and TakeOver writes the
 * controls back.
 */
#include "forms_ui/designer/kv_public_page1.h"

#include "forms/designer/form_props_model.h"
#include "forms/kv_doc.h"
#include "forms_ui/designer/designer_widgets.h"
#include "ui/edit/mask_edit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

CKvPublicPage1::CKvPublicPage1(CFormPropsModel* model, QWidget* parent) : QWidget(parent), m_pModel(model)
{
    m_pName = new CMaskEdit(this);
    m_pName->SetMask(QStringLiteral("STRING NOT |[]'/\"\\"));
    m_pName->setMaxLength(200);
    m_pNumber = new QLineEdit(this);
    // The validator still lets the field be empty, which TakeOver handles.
    m_pNumber->setValidator(new QIntValidator(0, 99999, m_pNumber));
    m_pTopRows = DesignerWidgets::Spin(this);
    m_pPageSum = new QCheckBox(QStringLiteral("打印输出时单页求和"), this);

    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("标题名称："), m_pName);
    form->addRow(QStringLiteral("模 板 号："), new QLabel(QString::number(model->Document()->TemplateId()), this));
    form->addRow(QStringLiteral("序    号："), m_pNumber);
    form->addRow(QStringLiteral("栏头行数："), m_pTopRows);
    form->addRow(m_pPageSum);

    const CFormTemplate& t = model->m_Layout;
    m_pName->setText(t.sFna);
    m_pNumber->setText(QString::number(model->m_nNewForm));
    m_pNumber->setEnabled(model->CanRenumber());
    DesignerWidgets::SetSpin(m_pTopRows, 1, CFormPropsModel::kTopRowMaximum, QString::number(t.nTopNum));
    m_pPageSum->setChecked(t.m_bPageSum != 0);
}

void CKvPublicPage1::OnSetActive()
{
    // The text is read first because changing the range can alter it. SetSpin then puts it back,
    // so a typed 2 stays visible even when the minimum has become 3.
    const QString text = m_pTopRows->text();
    DesignerWidgets::SetSpin(m_pTopRows, m_pModel->TopRowMinimum(), CFormPropsModel::kTopRowMaximum, text);
}

QString CKvPublicPage1::TakeOver()
{
    CFormTemplate& t = m_pModel->m_Layout;
    t.sFna = m_pName->text();
    t.m_bPageSum = m_pPageSum->isChecked() ? 1 : 0;
    bool ok = false;
    const int form = m_pNumber->text().trimmed().toInt(&ok);
    // An empty or unreadable number leaves the model's form number as it was.
    if (ok)
        m_pModel->m_nNewForm = form;
    const QString rows = m_pTopRows->text();
    bool rowsOk = false;
    const int top = rows.trimmed().toInt(&rowsOk);
    // A row count outside the current range does not reach the layout; the raw text is returned
    // either way, so the caller can judge it.
    if (rowsOk && top >= m_pTopRows->minimum() && top <= m_pTopRows->maximum())
        t.nTopNum = top;
    return rows;
}
