/*
 * Puts buttons around a CVarListCtrl and hands over its edited set on confirmation. All edits go
 * into the list's working copy, and m_result stays default-constructed until OnOK copies that set,
 * so a cancelled dialog yields none of the changes. The buttons are enabled by the number of
 * selected rows, which UpdateButtons reads again after each button operation and on the list's
 * selection and row signals.
 */
#include "formula_ui/var_table_dlg.h"

#include "formula_ui/var_list_ctrl.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTreeView>
#include <QVBoxLayout>

CVarTableDlg::CVarTableDlg(const CFormulaVarSet& vars, CDaoDatabase* yearFile, QWidget* parent) : CKvDlg(820, parent)
{
    setWindowTitle(QStringLiteral("变量的增加、修改及删除"));
    m_pList = new CVarListCtrl(vars, yearFile, this);
    m_pList->Init();
    m_pList->AddVarColumns();
    m_pAdd = new QPushButton(QStringLiteral("&A.新增"), this);
    m_pAdd->setObjectName(QStringLiteral("add"));
    m_pChange = new QPushButton(QStringLiteral("&M.修改"), this);
    m_pChange->setObjectName(QStringLiteral("change"));
    m_pRemove = new QPushButton(QStringLiteral("&D.删除"), this);
    m_pRemove->setObjectName(QStringLiteral("remove"));
    auto* ok = new QPushButton(QStringLiteral("&S.确认"), this);
    ok->setObjectName(QStringLiteral("ok"));
    SetOkButton(ok);
    auto* cancel = new QPushButton(QStringLiteral("&X. 取消"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    // Push buttons in a QDialog are auto-default, so Enter could click one of them; this turns
    // that off.
    for (QPushButton* b : {m_pAdd, m_pChange, m_pRemove, ok, cancel})
        b->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_pAdd, m_pChange, m_pRemove})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList, 1);
    layout->addLayout(buttons);

    // Wraps a list operation into a slot that runs it and then refreshes the buttons. The inner
    // lambda captures op by value because it outlives this call.
    auto after = [this](void (CVarListCtrl::*op)()) {
        return [this, op] {
            (m_pList->*op)();
            UpdateButtons();
        };
    };
    connect(m_pAdd, &QPushButton::clicked, this, after(&CVarListCtrl::AddVariable));
    connect(m_pChange, &QPushButton::clicked, this, after(&CVarListCtrl::ChangeVariable));
    connect(m_pRemove, &QPushButton::clicked, this, after(&CVarListCtrl::RemoveVariables));
    // The list's own commands (menu, keys, double click) change the
    // selection or the rows.
    connect(m_pList->DetailsView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CVarTableDlg::UpdateButtons);
    connect(m_pList->Model(), &QAbstractItemModel::rowsRemoved, this, &CVarTableDlg::UpdateButtons);
    connect(m_pList->Model(), &QAbstractItemModel::rowsInserted, this, &CVarTableDlg::UpdateButtons);
    connect(ok, &QPushButton::clicked, this, &CVarTableDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CVarTableDlg::reject);
    resize(720, 420);

    // Filled after the connections are made. An empty set inserts no rows and so sends no
    // insertion signal, which is why the first button state is set by a direct call.
    m_pList->Refill();
    UpdateButtons();
}

void CVarTableDlg::OnOK()
{
    // Copied before the base's OnOK, so the result is complete when that handles the confirmation.
    m_result = m_pList->Set();
    CKvDlg::OnOK();
}

void CVarTableDlg::UpdateButtons()
{
    // No row disables both buttons, one row enables both, and three rows leave only removal, in
    // line with the list's IsCommandAllowed for the modify command.
    const int selected = m_pList->SelectedCount();
    m_pChange->setEnabled(selected == 1);
    m_pRemove->setEnabled(selected > 0);
}
