/*
 * Shows an audit run as a list with one line per audited cell, above the audited area and the
 * buttons. The run itself belongs to the CKvarStepDlg base; this class builds the widgets and, in
 * ShowState, copies the run's rows into the list. Row r of the run is always item r of the list,
 * so nothing else may add, remove or sort items.
 */
#include "report/editor_ui/bb_audit_dlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

CBbAuditDlg::CBbAuditDlg(CKvarDoc& doc, QWidget* parent)
    : CKvarStepDlg(kDialogId, doc, CKvarStepRun::Audit, parent), m_list(new QTreeWidget(this)), m_area(new QLabel(this))
{
    setWindowTitle(QStringLiteral("报表审核：") + StepRun().Reference());
    m_list->setObjectName(QStringLiteral("1058"));
    m_list->setRootIsDecorated(false);
    m_list->setColumnCount(4);
    m_list->setHeaderLabels({QStringLiteral("单元格"), QStringLiteral("说明"), QStringLiteral("结果"),
                             QStringLiteral("审核公式")});
    // The columns add up to 520, which fits the minimum list width of 540 with 20 left over.
    const int widths[] = {50, 200, 70, 200};
    for (int i = 0; i < 4; ++i)
        m_list->setColumnWidth(i, widths[i]);
    m_list->setMinimumSize(540, 240);
    m_area->setObjectName(QStringLiteral("1059"));
    m_area->setText(StepRun().AreaText());
    // Comes before the buttons are named and laid out below, which need them to exist.
    MakeButtons(QStringLiteral("&E.在公式错误处暂停"));
    PauseButton()->setObjectName(QStringLiteral("1060"));
    MainButton()->setObjectName(QStringLiteral("1063"));
    NextButton()->setObjectName(QStringLiteral("1062"));

    auto* area = new QHBoxLayout;
    area->addWidget(new QLabel(QStringLiteral("审核区域："), this));
    area->addWidget(m_area, 1);
    auto* all = new QVBoxLayout(this);
    all->addWidget(m_list);
    all->addLayout(area);
    all->addLayout(ButtonRow());
    UpdateButtons();
}

QString CBbAuditDlg::AreaText() const
{
    return m_area->text();
}

void CBbAuditDlg::ShowState()
{
    // The list follows the run's rows: new ones appended, audited ones again
    // replaced in place.
    const QList<CKvarStepRun::AuditRow>& rows = StepRun().Rows();
    for (int r = 0; r < rows.size(); ++r) {
        const CKvarStepRun::AuditRow& row = rows.at(r);
        // The order must match the header labels set in the constructor.
        const QStringList texts{row.cell, row.note, row.result, row.formula};
        QTreeWidgetItem* item = m_list->topLevelItem(r);
        // Null means the run has grown past the list: with 3 items, r = 3 finds none, and an item
        // created with the list as parent is appended at exactly that index.
        if (!item)
            item = new QTreeWidgetItem(m_list);
        for (int c = 0; c < 4; ++c)
            item->setText(c, texts.at(c));
    }
    // LastRow() is -1 before any row is listed; topLevelItem then returns null and the current
    // item stays. Otherwise the row changed last is selected and scrolled into view, even when it
    // was replaced in the middle of the list.
    if (QTreeWidgetItem* last = m_list->topLevelItem(StepRun().LastRow())) {
        m_list->setCurrentItem(last);
        m_list->scrollToItem(last);
    }
}
