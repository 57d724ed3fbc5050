/*
 * Lets the user choose a party of one type, and optionally the kind of ledger to show for it. The
 * type box drives the list, which Fill reloads from the database for the current type and group.
 * The choice is copied into the members only in CheckInput, when the dialog is confirmed, although
 * a change of type updates m_nType and m_sGroup at once.
 */
#include "accounts_ui/party_pick_dlg.h"

#include "accounts/frd.h"
#include "ui/dialog/ok_cancel_layout.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// The position in this table is the party type itself, since the combo index is used as m_nType:
// index 2 stands for "零售点". Reordering the names would change which parties are loaded.
const char* const kTypeNames[] = {"购货客户", "销货客户", "零售点", "存货领用单位"};
}

CPartyPickDlg::CPartyPickDlg(CDaoDatabase* db, int type, const QString& group, const QString& code, bool withKinds,
                             int kind, bool fixedType, QWidget* parent)
    : CKvDlg(941, parent)
    , m_pDb(db)
    , m_nType(type)
    , m_sGroup(group)
    , m_sCode(code)
    , m_nKind(kind)
    , m_pType(new QComboBox(this))
    , m_pList(new QListWidget(this))
{
    setWindowTitle(QStringLiteral("往来客户目录"));
    for (const char* name : kTypeNames)
        m_pType->addItem(QString::fromUtf8(name));
    // The index is set before the handler is connected; the other way round, a starting type other
    // than 0 would clear m_sGroup before the first Fill.
    m_pType->setCurrentIndex(type);
    m_pType->setEnabled(!fixedType);
    connect(m_pType, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_nType = index;
        m_sGroup.clear();
        Fill(QString());
    });
    connect(m_pList, &QListWidget::itemDoubleClicked, this, [this] { accept(); });

    auto* fields = new QVBoxLayout;
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("类别："), this));
    top->addWidget(m_pType, 1);
    fields->addLayout(top);
    fields->addWidget(m_pList, 1);
    if (withKinds) {
        auto* box = new QGroupBox(this);
        auto* row = new QHBoxLayout(box);
        m_pByBill = new QRadioButton(QStringLiteral("逐单往来帐"), box);
        m_pByDate = new QRadioButton(QStringLiteral("序时往来帐"), box);
        row->addWidget(m_pByBill);
        row->addWidget(m_pByDate);
        (kind == 0 ? m_pByBill : m_pByDate)->setChecked(true);
        fields->addWidget(box);
    }
    KvLayOutWithOkCancel(this, fields);
    resize(420, 380);
    Fill(code);
}

void CPartyPickDlg::Fill(const QString& code)
{
    m_pList->clear();
    // Without a database the list stays empty, and CheckInput then refuses for want of a current
    // item.
    if (!m_pDb)
        return;
    CKvDataArray parties;
    CFrd(m_nType, m_sGroup).LoadSubtree(m_pDb, &parties);
    CFrd p;
    for (const CKvData& row : parties) {
        p.CopyValues(row);
        auto* item = new QListWidgetItem(p.Code().trimmed() + QLatin1Char(' ') + p.Name(), m_pList);
        // The trimmed code is kept apart from the display text, so CheckInput need not cut it out
        // of the label.
        item->setData(Qt::UserRole, p.Code().trimmed());
        if (p.Code().trimmed() == code)
            m_pList->setCurrentItem(item);
    }
    // An absent or empty code falls back to the first row.
    if (!m_pList->currentItem() && m_pList->count() > 0)
        m_pList->setCurrentRow(0);
}

bool CPartyPickDlg::CheckInput()
{
    const QListWidgetItem* item = m_pList->currentItem();
    if (!item)
        return false;
    m_sCode = item->data(Qt::UserRole).toString();
    m_nType = m_pType->currentIndex();
    // Without the ledger buttons m_nKind keeps the caller's value; with them it becomes 0 by bill
    // or 1 by date.
    if (m_pByDate)
        m_nKind = m_pByDate->isChecked() ? 1 : 0;
    return true;
}
