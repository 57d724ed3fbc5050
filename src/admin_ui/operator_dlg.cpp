/*
 * Shows the operators beside the rights of one of them, split into groups by tabs. Both lists work
 * with the same m_admin. A new operator or tab is first set on m_pRights and then shown by
 * Refresh; neither setter is used without that second step. OnInitDialog makes the first choice,
 * and after that the signals of the operator list and the tab bar drive the rights list.
 */
#include "admin_ui/operator_dlg.h"

#include "admin_ui/operator_lists.h"
#include "core/session/operator.h"

#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTreeView>

COperatorDlg::COperatorDlg(CKvApp& app, QWidget* parent)
    : CKvDlg(kDialogId, parent)
    , m_admin(app)
    , m_pOperators(new COperatorList(m_admin, this))
    , m_pRights(new CRightsList(m_admin, this))
    , m_pTabs(new QTabBar(this))
    , m_pCaption(new QLabel(this))
{
    setWindowTitle(QStringLiteral("操作员及其操作权限表"));
    m_pOperators->Init();
    m_pOperators->SetSingleSelection(true);
    m_pOperators->AddColumns({QStringLiteral("代码"), QStringLiteral("姓  名")}, {60, 100});
    m_pRights->Init();
    m_pRights->SetCheckBoxes(true);
    m_pRights->AddColumns({QStringLiteral("操作权限")}, {240});
    m_pCaption->setObjectName(QStringLiteral("1047"));
    m_pTabs->setObjectName(QStringLiteral("1045"));
    m_pTabs->setShape(QTabBar::RoundedSouth);
    // The tabs are added before currentChanged is connected; the first one becomes current at once
    // and would otherwise start OnTabChanged.
    for (const QString& label : m_admin.TabLabels())
        m_pTabs->addTab(label);

    auto* close = new QPushButton(QStringLiteral("&X.关闭"), this);
    close->setObjectName(QStringLiteral("1063"));
    close->setAutoDefault(false);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("操作员："), this), 0, 0);
    grid->addWidget(m_pCaption, 0, 1);
    grid->addWidget(m_pOperators, 1, 0, 2, 1);
    grid->addWidget(m_pRights, 1, 1);
    grid->addWidget(m_pTabs, 2, 1);
    grid->addWidget(close, 3, 1, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &COperatorDlg::reject);
    connect(m_pTabs, &QTabBar::currentChanged, this, &COperatorDlg::OnTabChanged);
    connect(m_pOperators->DetailsView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &COperatorDlg::OnOperatorChanged);
}

int COperatorDlg::exec()
{
    // Checked ahead of the base call, so a user who is not allowed sees no window and the caller
    // gets Rejected.
    if (!m_admin.IsAllowed())
        return Rejected;
    return CKvDlg::exec();
}

void COperatorDlg::OnInitDialog()
{
    CKvDlg::OnInitDialog();
    // The rights list has its operator and tab before the operators are loaded. If selecting row 0
    // then reports this same code, OnOperatorChanged skips its own refresh.
    m_pRights->SetOperator(COperator::kAdministrator);
    m_pRights->SetTab(0);
    m_pOperators->Reload();
    m_pOperators->ShowRow(0);
    m_pRights->Refresh();
    // first() must not be called on an empty list.
    if (m_pOperators->ItemCount() > 0) {
        const COperator& first = m_pOperators->Operators().first();
        m_pCaption->setText(first.m_sNumber + QLatin1Char(' ') + first.m_sName + QStringLiteral("的操作权限："));
    }
}

bool COperatorDlg::CheckInput()
{
    m_pOperators->OnModify();
    return false;
}

void COperatorDlg::OnTabChanged(int tab)
{
    m_pRights->SetTab(tab);
    m_pRights->Refresh();
}

void COperatorDlg::OnOperatorChanged()
{
    const int row = m_pOperators->GetFirstSelected();
    // Without a selection, the caption and the rights of the last operator stay.
    if (row < 0)
        return;
    const COperator op = m_pOperators->Operators().value(row);
    // A renamed operator keeps the code: the caption follows the name.
    m_pCaption->setText(QStringLiteral("“") + op.m_sNumber + op.m_sName + QStringLiteral("”的操作权限："));
    // The same code means that its rights are on display already, so they are not read again.
    if (op.m_sNumber == m_pRights->Operator())
        return;
    m_pRights->SetOperator(op.m_sNumber);
    m_pRights->Refresh();
}
