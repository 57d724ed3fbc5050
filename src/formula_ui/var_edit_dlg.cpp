/*
 * Edits one formula variable held in the dialog's public members. The caller fills them first,
 * OnInitDialog copies them into the controls through UpdateControls, and the signal connections
 * write each later change straight back. CheckInput therefore judges the members and reads no
 * control. Because cancelling does not undo those writes, the caller takes the members over only
 * after the dialog was accepted.
 */
#include "formula_ui/var_edit_dlg.h"

#include "core/app/message_sink.h"
#include "formula/calc_types.h"
#include "formula/var_table_edit.h"
#include "ui/dialog/ok_cancel_layout.h"
#include "ui/edit/mask_edit.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

CVarEditDlg::CVarEditDlg(const QString& caption, const QString& originalName, const CVarTableEdit* owner,
                         QWidget* parent)
    : CKvDlg(822, parent)
    , m_nType(CALC_TYPE_AUTO)
    , m_pOwner(owner)
    , m_sOriginalName(originalName)
    , m_bNew(originalName.isEmpty())
{
    setWindowTitle(caption);
    m_pName = new CMaskEdit(this);
    m_pName->setObjectName(QStringLiteral("name"));
    m_pName->SetMask(QStringLiteral("STRING 0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ#abcdefghijklmnopqrstuvwxyz"));
    m_pExpression = new QPlainTextEdit(this);
    m_pExpression->setObjectName(QStringLiteral("expression"));
    // Without this, Tab would insert a tab character into the formula instead of moving to the
    // next control.
    m_pExpression->setTabChangesFocus(true);
    m_pString = new QRadioButton(QStringLiteral("字符"), this);
    m_pString->setObjectName(QStringLiteral("typeString"));
    m_pNumber = new QRadioButton(QStringLiteral("数值"), this);
    m_pNumber->setObjectName(QStringLiteral("typeNumber"));
    m_pAuto = new QRadioButton(QStringLiteral("自动"), this);
    m_pAuto->setObjectName(QStringLiteral("typeAuto"));
    // The button ids are the type constants themselves, so idClicked delivers a value that goes
    // into m_nType unconverted.
    auto* types = new QButtonGroup(this);
    types->addButton(m_pString, CALC_TYPE_STRING);
    types->addButton(m_pNumber, CALC_TYPE_NUMBER);
    types->addButton(m_pAuto, CALC_TYPE_AUTO);
    m_pNote = new QLineEdit(this);
    m_pNote->setObjectName(QStringLiteral("note"));

    auto* typeRow = new QHBoxLayout;
    typeRow->addWidget(m_pString);
    typeRow->addWidget(m_pNumber);
    typeRow->addWidget(m_pAuto);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("变量名："), m_pName);
    form->addRow(QStringLiteral("公式："), m_pExpression);
    form->addRow(QStringLiteral("类型："), typeRow);
    form->addRow(QStringLiteral("说明："), m_pNote);
    KvLayOutWithOkCancel(this, form);

    // Every change is taken into the members at once.
    connect(m_pName, &QLineEdit::textChanged, this, [this](const QString& t) { m_sName = t; });
    connect(m_pExpression, &QPlainTextEdit::textChanged, this,
            [this] { m_sExpression = m_pExpression->toPlainText(); });
    connect(m_pNote, &QLineEdit::textChanged, this, [this](const QString& t) { m_sNote = t; });
    // idClicked comes from a user's click; the setChecked() in UpdateControls does not pass
    // through here.
    connect(types, &QButtonGroup::idClicked, this, [this](int id) { m_nType = id; });
}

void CVarEditDlg::OnInitDialog()
{
    CKvDlg::OnInitDialog();
    UpdateControls();
}

void CVarEditDlg::UpdateControls()
{
    m_pName->setText(m_sName);
    m_pExpression->setPlainText(m_sExpression);
    m_pNote->setText(m_sNote);
    (m_nType == CALC_TYPE_STRING ? m_pString : m_nType == CALC_TYPE_NUMBER ? m_pNumber : m_pAuto)->setChecked(true);
    // Checking a button in code leaves m_nType alone, so an unlisted type is normalised here: 7,
    // for example, checks m_pAuto and becomes CALC_TYPE_AUTO.
    if (m_nType != CALC_TYPE_STRING && m_nType != CALC_TYPE_NUMBER)
        m_nType = CALC_TYPE_AUTO;
}

bool CVarEditDlg::CheckInput()
{
    // Used when there is no owner. Both operands of the choice below are const objects of one
    // type, so it refers to one of them and copies no table.
    const CVarTableEdit none;
    const QString message = (m_pOwner ? *m_pOwner : none).CheckName(m_sName, m_sOriginalName);
    if (message.isEmpty())
        return true;
    KvMessageBox(message, MsgIcon::Error);
    m_pName->setFocus();
    return false;
}
