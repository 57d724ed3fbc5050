/*
 * Runs the data checks for a chosen month and shows their outcome in a topic list. The dialog
 * holds the CDataCheck object, and the list works on that same object through a pointer. The check
 * button and the list's open command both end in RunCheck, which leaves the dialog open. Variables
 * are loaded, edited in a second dialog and saved along with the set they started from.
 */
#include "formula_ui/data_check_dlg.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "formula_ui/data_check_topic_list.h"
#include "formula_ui/var_table_dlg.h"
#include "ui/frame/wait_popup.h"

#include <QComboBox>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CDataCheckDlg::CDataCheckDlg(const CKvSession& session, CDataCheck::RightCheck hasRight, QWidget* parent)
    : CKvDlg(797, parent), m_runVariableDialog([](CVarTableDlg& dlg) { return dlg.exec(); }),
      m_check(session, std::move(hasRight))
{
    setWindowTitle(QStringLiteral("数据关系检测..."));
    CDaoDatabase* db = session.Database();
    m_pList = new CDataCheckTopicList(&m_check, db ? db->GetName() : QString(), this);
    m_pList->Init();
    m_pList->AddTopicColumns();
    m_pList->m_onCheck = [this] { RunCheck(); };
    m_pMonth = new QComboBox(this);
    m_pMonth->setObjectName(QStringLiteral("month"));
    m_pMonth->setEditable(true);
    // Left-aligned to three places: 1 gives "1  月" and 12 gives "12 月". RunCheck relies on the
    // entries standing in month order.
    for (int m = 1; m <= 12; ++m)
        m_pMonth->addItem(QStringLiteral("%1月").arg(m, -3));
    auto* monthLabel = new QLabel(QStringLiteral("月份："), this);
    monthLabel->setBuddy(m_pMonth);
    m_pVariables = new QPushButton(QStringLiteral("&V.变量表"), this);
    m_pVariables->setObjectName(QStringLiteral("variables"));
    m_pRun = new QPushButton(QStringLiteral("&S.检测"), this);
    m_pRun->setObjectName(QStringLiteral("check"));
    m_pRun->setDefault(true);
    SetOkButton(m_pRun);
    m_pCancel = new QPushButton(QStringLiteral("&X.取消"), this);
    m_pCancel->setObjectName(QStringLiteral("cancel"));
    m_pVariables->setAutoDefault(false);
    m_pCancel->setAutoDefault(false);

    auto* row = new QHBoxLayout;
    row->addWidget(monthLabel);
    row->addWidget(m_pMonth);
    row->addStretch(1);
    row->addWidget(m_pVariables);
    row->addWidget(m_pRun);
    row->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList, 1);
    layout->addLayout(row);

    connect(m_pRun, &QPushButton::clicked, this, &CDataCheckDlg::accept);
    connect(m_pVariables, &QPushButton::clicked, this, &CDataCheckDlg::EditVariables);
    connect(m_pCancel, &QPushButton::clicked, this, &CDataCheckDlg::reject);
    resize(760, 460);

    // Opened before the first Refill, which reads the topics from the check.
    m_check.Open();
    m_pList->Refill(false);
    // Months count from 1, the entries of the box from 0.
    m_pMonth->setCurrentIndex(QDate::currentDate().month() - 1);
}

void CDataCheckDlg::SetControlsEnabled(bool enabled)
{
    // The element type is spelled out because the pointers differ in type, so it could not be
    // deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{m_pList, m_pMonth, m_pVariables, m_pRun, m_pCancel})
        w->setEnabled(enabled);
}

void CDataCheckDlg::RunCheck()
{
    if (!m_check.CanCheck())
        return;
    // The box is editable, so its text is looked up among the entries. "3  月" at index 2 gives
    // month 3; a text that is no entry gives -1 + 1 = 0 and is refused below.
    const int month = m_pMonth->findText(m_pMonth->currentText()) + 1;
    if (month < 1) {
        KvMessageBox(QStringLiteral("未选择月份！"), MsgIcon::Error);
        m_pMonth->setFocus();
        return;
    }
    SetControlsEnabled(false);
    {
        // The controls come back however the check ends.
        struct Restore
        {
            CDataCheckDlg* dlg;
            ~Restore() { dlg->SetControlsEnabled(true); }
        } restore{this};
        // Declared after the guard and so destroyed before it: the popup is gone by the time the
        // controls are enabled again.
        CWaitPopup wait;
        try {
            m_check.Check(month, m_pList->GetSelectedIndexes());
        } catch (const CDaoException& e) {
            // Taken down first, so that the popup does not stay up behind the message.
            wait.Hide();
            KvMessageBox(e.message(), MsgIcon::Error);
        }
    }
    // Reached after a failed check as well; the selected topics stay selected.
    m_pList->Refill(true);
}

bool CDataCheckDlg::CheckInput()
{
    RunCheck();
    return false;
}

void CDataCheckDlg::EditVariables()
{
    try {
        // Kept unchanged beside the edited set, because saving takes both.
        const CFormulaVarSet loaded = m_check.LoadCommonVariables();
        CVarTableDlg dlg(loaded, m_check.Session().Database(), this);
        if (m_runVariableDialog(dlg) != QDialog::Accepted)
            return;
        m_check.SaveCommonVariables(dlg.Result(), loaded);
    } catch (const CDaoException& e) {
        KvMessageBox(e.message(), MsgIcon::Error);
    }
}
