/*
 * Edits one column by passing its values between the controls and m_edit, which keeps the values,
 * their ranges and the rules. ToControls shows the state of m_edit and FromControls reads the
 * controls back into it. A rule applied while the dialog is open runs between these two calls, so
 * input not yet stored is kept and the controls then show the result. On OK, CheckInput reads the
 * controls a last time and lets m_edit check them against the layout.
 */
#include "forms_ui/designer/column_prop_dlg.h"

#include "forms/designer/column_texts.h"
#include "forms_ui/designer/designer_widgets.h"
#include "ui/edit/mask_edit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QScreen>
#include <QSpinBox>

CColumnPropDlg::CColumnPropDlg(CKvDoc* doc, CFormTemplate* layout, bool isNew, int position, QWidget* parent)
    : CKvDlg(854, parent), m_pLayout(layout)
{
    setWindowTitle(QStringLiteral("栏属性修改"));
    // This has to come before the ToControls call at the end, which takes its ranges, kind names
    // and values from m_edit.
    m_edit.Init(doc, *layout, isNew, position);

    m_pPosition = DesignerWidgets::Spin(this);
    m_pKind = new QComboBox(this);
    m_pName = new CMaskEdit(this);
    m_pName->SetMask(QStringLiteral("MDBSTRING"), -1, 50);
    m_pName->setMaxLength(50);
    m_pFormula = new CMaskEdit(this);
    m_pFormula->SetMask(QStringLiteral("MDBSTRING"), -1, 180);
    m_pFormula->setMaxLength(180);
    m_pNumber = new QRadioButton(QStringLiteral("数值"), this);
    m_pText = new QRadioButton(QStringLiteral("文字"), this);
    m_pAlign = new QButtonGroup(this);
    const char* const aligns[] = {"居左", "居中", "居右"};
    auto* alignBox = new QGroupBox(QStringLiteral("对齐方式"), this);
    auto* alignRow = new QHBoxLayout(alignBox);
    for (int i = 0; i < 3; ++i) {
        auto* r = new QRadioButton(QString::fromUtf8(aligns[i]), alignBox);
        // The button ids 0, 1 and 2 are the values of m_nAlign, so the order of the captions must
        // not change by itself.
        m_pAlign->addButton(r, i);
        alignRow->addWidget(r);
    }
    auto* typeBox = new QGroupBox(QStringLiteral("栏值类型"), this);
    auto* typeRow = new QHBoxLayout(typeBox);
    // The layout makes the box the parent of both buttons, so they exclude each other apart from
    // the alignment buttons.
    typeRow->addWidget(m_pNumber);
    typeRow->addWidget(m_pText);
    m_pScale = new QComboBox(this);
    m_pScale->addItems(CColumnTexts::ScaleNames());
    m_pTotal = new QComboBox(this);
    m_pTotal->addItems(CColumnTexts::TotalNames());
    m_pDisplay = DesignerWidgets::Spin(this);
    m_pEditWidth = DesignerWidgets::Spin(this);
    m_pLess = DesignerWidgets::Spin(this);
    m_pMore = DesignerWidgets::Spin(this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("栏  序："), m_pPosition);
    form->addRow(QStringLiteral("栏类型："), m_pKind);
    form->addRow(QStringLiteral("栏名称："), m_pName);
    form->addRow(QStringLiteral("栏公式："), m_pFormula);
    form->addRow(typeBox);
    form->addRow(alignBox);
    form->addRow(QStringLiteral("数值放缩因子："), m_pScale);
    form->addRow(QStringLiteral("栏合计:"), m_pTotal);
    form->addRow(QStringLiteral("显示宽度"), m_pDisplay);
    form->addRow(QStringLiteral("编辑框宽度"), m_pEditWidth);
    form->addRow(QStringLiteral("至少保留(位小数)"), m_pLess);
    form->addRow(QStringLiteral("最多保留(位小数)"), m_pMore);
    DesignerWidgets::AddOkCancel(this, form);

    // clicked comes from the user and not from setChecked, so ToControls can set these buttons
    // without starting SetNumber again.
    connect(m_pNumber, &QRadioButton::clicked, this, [this] { SetNumber(true); });
    connect(m_pText, &QRadioButton::clicked, this, [this] { SetNumber(false); });
    // editingFinished comes on Enter or when the focus leaves, so the rule sees a finished entry
    // and not a half-typed number.
    connect(m_pLess, &QSpinBox::editingFinished, this, [this] {
        FromControls();
        m_edit.LeaveLess();
        ToControls();
    });
    connect(m_pMore, &QSpinBox::editingFinished, this, [this] {
        FromControls();
        m_edit.LeaveMore();
        ToControls();
    });
    ToControls();
}

// Turns the control id of a failed check into the widget that ReportCheck is given. The type and
// alignment buttons have no id here and an unknown id gives null.
QWidget* CColumnPropDlg::Control(int id) const
{
    switch (id) {
    case CColumnEdit::IdPosition: return m_pPosition;
    case CColumnEdit::IdName: return m_pName;
    case CColumnEdit::IdFormula: return m_pFormula;
    case CColumnEdit::IdKind: return m_pKind;
    case CColumnEdit::IdDisplay: return m_pDisplay;
    case CColumnEdit::IdEdit: return m_pEditWidth;
    case CColumnEdit::IdLess: return m_pLess;
    case CColumnEdit::IdMore: return m_pMore;
    case CColumnEdit::IdScale: return m_pScale;
    case CColumnEdit::IdTotal: return m_pTotal;
    default: return nullptr;
    }
}

void CColumnPropDlg::OnInitDialog()
{
    // The bottom-right corner meets the main window's (here: the screen's
    // available area when there is no parent window).
    QRect area = parentWidget() ? parentWidget()->window()->frameGeometry()
                                : (screen() ? screen()->availableGeometry() : QRect());
    // right() and bottom() name the last pixel inside the rectangle, hence the + 1. A window at x
    // 100 and 800 wide has right() 899; a dialog 300 wide then moves to x 600 and also ends at
    // 899.
    if (area.isValid())
        move(area.right() - frameGeometry().width() + 1, area.bottom() - frameGeometry().height() + 1);
}

void CColumnPropDlg::SetNumber(bool number)
{
    // The other controls are read first, because ToControls below overwrites them from m_edit and
    // would lose what was just typed.
    FromControls();
    m_edit.SetNumber(number);
    ToControls();
}

void CColumnPropDlg::ToControls()
{
    const CColumnEdit& e = m_edit;
    DesignerWidgets::SetSpin(m_pPosition, e.m_posMin, e.m_posMax, e.m_sPosition);
    // The kind names come from m_edit and are filled in anew each time. Clearing drops the current
    // index, so it is set after the items are in.
    m_pKind->clear();
    m_pKind->addItems(e.m_kindItems);
    m_pKind->setCurrentIndex(e.m_nKind);
    m_pName->setText(e.m_sName);
    m_pFormula->setText(e.m_sFormula);
    m_pNumber->setChecked(e.m_bNumber);
    m_pText->setChecked(!e.m_bNumber);
    // An alignment without a button, outside 0 to 2, leaves the buttons as they are.
    if (QAbstractButton* b = m_pAlign->button(e.m_nAlign))
        b->setChecked(true);
    m_pScale->setCurrentIndex(e.m_nScale);
    m_pTotal->setCurrentIndex(e.m_nTotal);
    DesignerWidgets::SetSpin(m_pDisplay, 1, e.m_displayMax, e.m_sDisplay);
    DesignerWidgets::SetSpin(m_pEditWidth, 1, e.m_editMax, e.m_sEdit);
    DesignerWidgets::SetSpin(m_pLess, e.m_lessMin, e.m_lessMax, e.m_sLess);
    DesignerWidgets::SetSpin(m_pMore, e.m_moreMin, e.m_moreMax, e.m_sMore);
    UpdateEnabled();
}

void CColumnPropDlg::FromControls()
{
    CColumnEdit& e = m_edit;
    // The spin boxes are read as text and not as value(), so that an empty or out-of-range entry
    // reaches the check as typed.
    e.m_sPosition = m_pPosition->text();
    e.m_nKind = m_pKind->currentIndex();
    e.m_sName = m_pName->text();
    e.m_sFormula = m_pFormula->text();
    e.m_bNumber = m_pNumber->isChecked();
    // checkedId() is -1 when no button is checked; that becomes 0, the left alignment.
    e.m_nAlign = qMax(0, m_pAlign->checkedId());
    e.m_nScale = m_pScale->currentIndex();
    e.m_nTotal = m_pTotal->currentIndex();
    e.m_sDisplay = m_pDisplay->text();
    e.m_sEdit = m_pEditWidth->text();
    e.m_sLess = m_pLess->text();
    e.m_sMore = m_pMore->text();
}

void CColumnPropDlg::UpdateEnabled()
{
    const bool changeable = !m_edit.IsFixed();
    m_pFormula->setEnabled(changeable);
    m_pKind->setEnabled(changeable);
    m_pNumber->setEnabled(changeable);
    m_pText->setEnabled(changeable);
    // Decimals, scale and total follow DecimalsEnabled alone, so they can stay open for a column
    // whose formula and type are fixed.
    const bool number = m_edit.DecimalsEnabled();
    for (QWidget* w : {static_cast<QWidget*>(m_pLess), static_cast<QWidget*>(m_pMore),
                       static_cast<QWidget*>(m_pScale), static_cast<QWidget*>(m_pTotal)})
        w->setEnabled(number);
}

bool CColumnPropDlg::CheckInput()
{
    FromControls();
    const CDesignerCheck r = m_edit.Check(*m_pLayout);
    return DesignerWidgets::ReportCheck(r, Control(r.control));
}
