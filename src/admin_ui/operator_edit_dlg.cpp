/*
 * Asks for the code and name of a new or an existing operator. The values before the change are
 * kept in m_sOldCode and m_sOldName, and CheckInput passes them with the typed ones to
 * COperatorAdmin::Save. The result decides which field gets the focus and whether the input is
 * accepted.
 */
#include "admin_ui/operator_edit_dlg.h"

#include "admin/operator_admin.h"
#include "admin_ui/admin_step.h"
#include "core/session/operator.h"
#include "ui/dialog/ok_cancel_layout.h"
#include "ui/edit/mask_edit.h"

#include <QFormLayout>
#include <QPushButton>

namespace {
constexpr int kNameWidth = 8; // OPR.NA
} // namespace

COperatorEditDlg::COperatorEditDlg(COperatorAdmin& admin, const QString& code, const QString& name, bool isNew,
                                   QWidget* parent)
    : CPlacedDlg(kDialogId, parent)
    , m_admin(admin)
    , m_bNew(isNew)
    , m_sOldCode(code)
    , m_sOldName(name)
    , m_pCode(new CMaskEdit(this))
    , m_pName(new CMaskEdit(this))
{
    setWindowTitle(isNew ? QStringLiteral("增加操作员...") : QStringLiteral("修改操作员..."));
    m_pCode->setObjectName(QStringLiteral("1042"));
    m_pCode->SetMask(QStringLiteral("STRING DIGIT"), 3);
    m_pName->setObjectName(QStringLiteral("1043"));
    m_pName->SetMask(QStringLiteral("STRING NOT |[]'\""));
    m_pName->setMaxLength(kNameWidth);
    m_pCode->setText(code);
    m_pName->setText(name);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("&N.代码："), m_pCode);
    fields->addRow(QStringLiteral("&M.姓名："), m_pName);
    KvLayOutWithOkCancel(this, fields);
    OkButton()->setText(QStringLiteral("&S.保存"));
}

QString COperatorEditDlg::Code() const
{
    return m_pCode->text();
}

QString COperatorEditDlg::Name() const
{
    return m_pName->text();
}

void COperatorEditDlg::SetCode(const QString& code)
{
    // The old code moves along with the field, so Save sees no change of code. SetName leaves
    // m_sOldName alone, so a name set there does differ from the old one.
    m_sOldCode = code;
    m_pCode->setText(code);
}

void COperatorEditDlg::SetName(const QString& name)
{
    m_pName->setText(name);
}

void COperatorEditDlg::OnInitDialog()
{
    CPlacedDlg::OnInitDialog();
    // The administrator's code is locked for a change, but not for a new entry. The focus moves to
    // the name because a disabled field cannot take it.
    if (!m_bNew && m_sOldCode == COperator::kAdministrator) {
        m_pCode->setEnabled(false);
        m_pName->setFocus();
    }
}

bool COperatorEditDlg::CheckInput()
{
    COperatorAdmin::SaveResult result;
    // If the step fails, result may never have been filled, so it is not looked at and the input
    // is refused.
    if (!RunAdminStep([&] { result = m_admin.Save(m_bNew, m_sOldCode, m_sOldName, Code(), Name()); }))
        return false;
    if (result.focus == COperatorAdmin::Field::Code)
        m_pCode->setFocus();
    else if (result.focus == COperatorAdmin::Field::Name)
        m_pName->setFocus();
    return result.saved;
}
