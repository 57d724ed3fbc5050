/*
 * Builds a dialog around one opening-balance list and two radio buttons that choose which kind of
 * entry the list loads. Switching a button sets the list's kind and refills it. OK is passed on as
 * the list's open command, so editing and its rights check stay in the list.
 */
#include "accounts_ui/account_opening_dlg.h"

#include "accounts_ui/account_opening_list.h"
#include "core/session/command_ids.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

CAccountOpeningDlg::CAccountOpeningDlg(CDaoDatabase* db, int dataYear, QWidget* parent)
    : CKvDlg(938, parent)
    , m_pList(new CAccountOpeningList(db, dataYear, this))
    , m_pPayable(new QRadioButton(QStringLiteral("应付帐款"), this))
    , m_pReceivable(new QRadioButton(QStringLiteral("应收帐款"), this))
{
    setWindowTitle(QStringLiteral("录入或调整往来帐年初余额"));
    m_pPayable->setObjectName(QStringLiteral("1031"));
    m_pReceivable->setObjectName(QStringLiteral("1032"));
    auto* close = new QPushButton(QStringLiteral("关闭(&X)"), this);
    close->setObjectName(QStringLiteral("cancel"));
    close->setAutoDefault(false);
    auto* kinds = new QHBoxLayout;
    kinds->addWidget(m_pPayable);
    kinds->addWidget(m_pReceivable);
    kinds->addStretch();
    kinds->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList);
    layout->addLayout(kinds);
    resize(560, 360);
    m_pPayable->setChecked(true);
    // Connected after setChecked, so the first check does not run the slot and the Fill below is
    // the first load. The two buttons exclude each other, so each switch toggles this one once and
    // one connection covers both directions.
    connect(m_pPayable, &QRadioButton::toggled, this, &CAccountOpeningDlg::OnKindChanged);
    connect(close, &QPushButton::clicked, this, &CAccountOpeningDlg::reject);
    m_pList->Fill();
    m_pList->setFocus();
}

void CAccountOpeningDlg::OnKindChanged()
{
    m_pList->SetKind(m_pReceivable->isChecked() ? 1 : 0);
    m_pList->Fill();
}

bool CAccountOpeningDlg::CheckInput()
{
    m_pList->RunCommand(CommandId::Open);
    return false;
}
