/*
 * Edits the six fields of a caller's CBbSaveForm in two groups, three for the report and three for
 * its sub-table. The constructor fills the edits from the form; CheckInput writes them back and
 * lets the form judge them. The form is held by reference, so it must outlive the dialog.
 */
#include "report/engine_ui/bb_save_dlg.h"

#include "report/engine/bb_save_form.h"
#include "ui/dialog/ok_cancel_layout.h"
#include "ui/edit/mask_edit.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {
constexpr int kFirstControl = CBbSaveForm::MotherNo;

struct Field
{
    const char* label;
    const char* mask;
    int limit;
};

const Field kFields[6] = {
    {"&1.表    号：", "STRING DIGIT", 4},          {"&2.表    名：", "MDBSTRING", 60},
    {"&3.上报表号：", "MDBSTRING", 20},            {"&A.表    号：", "STRING 0123456789\\", 15},
    {"&B.表    名：", "MDBSTRING", 60},            {"&C.上报表号：", "STRING 0123456789\\", 15},
};

} // namespace

CBbSaveDlg::CBbSaveDlg(CBbSaveForm& form, QWidget* parent)
    : CKvDlg(kDialogId, parent)
    , m_form(form)
    , m_pMother(new QGroupBox(QStringLiteral("母表"), this))
    , m_pSub(new QGroupBox(QStringLiteral("子表"), this))
{
    setWindowTitle(form.Caption());
    // Same order as kFields and the array in CheckInput: 0 to 2 belong to the report, 3 to 5 to
    // the sub-table. Changing one array alone would put a value under another field's label.
    QString* values[6] = {&form.motherNo, &form.motherName, &form.motherReportNo,
                          &form.subNo,    &form.subName,    &form.subReportNo};
    auto* motherRows = new QFormLayout(m_pMother);
    auto* subRows = new QFormLayout(m_pSub);
    for (int i = 0; i < 6; ++i) {
        auto* edit = new CMaskEdit(this);
        edit->setObjectName(QString::number(kFirstControl + i));
        edit->SetMask(QString::fromUtf8(kFields[i].mask), kFields[i].limit);
        edit->setMaxLength(kFields[i].limit);
        edit->setText(*values[i]);
        auto* label = new QLabel(QString::fromUtf8(kFields[i].label), this);
        label->setBuddy(edit);
        (i < 3 ? motherRows : subRows)->addRow(label, edit);
        m_pEdits[i] = edit;
    }
    m_pMother->setEnabled(form.MotherEnabled());
    m_pSub->setEnabled(form.SubEnabled());
    auto* fields = new QVBoxLayout;
    fields->addWidget(m_pMother);
    fields->addWidget(m_pSub);
    KvLayOutWithOkCancel(this, fields);
    (form.MotherEnabled() ? m_pEdits[0] : m_pEdits[3])->setFocus();
}

CMaskEdit* CBbSaveDlg::Edit(int control) const
{
    const int i = control - kFirstControl;
    return i >= 0 && i < 6 ? m_pEdits[i] : nullptr;
}

bool CBbSaveDlg::CheckInput()
{
    QString* values[6] = {&m_form.motherNo, &m_form.motherName, &m_form.motherReportNo,
                          &m_form.subNo,    &m_form.subName,    &m_form.subReportNo};
    // The form is overwritten before it is checked, so after a refused OK it already holds the
    // typed texts, even if the user then cancels.
    for (int i = 0; i < 6; ++i)
        *values[i] = m_pEdits[i]->text();
    int focus = 0;
    if (m_form.Check(&focus))
        return true;
    // A focus left at 0 lies below the first control number, so Edit gives null and the focus
    // stays where it is.
    if (CMaskEdit* edit = Edit(focus))
        edit->setFocus();
    return false;
}
