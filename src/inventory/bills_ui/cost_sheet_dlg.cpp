/*
 * Wraps a CCostSheetList in an open/close dialog and, when exactly one row is selected, takes that
 * row's month as the result.
 */
#include "inventory/bills_ui/cost_sheet_dlg.h"

#include "inventory/bills_ui/cost_sheet_list.h"
#include "ui/dialog/ok_cancel_layout.h"

#include <QVBoxLayout>

CCostSheetDlg::CCostSheetDlg(int month, const QString& caption, int iconId, const CKvSession& session,
                             QWidget* parent)
    : CKvDlg(932, parent, iconId)
    , m_nMonth(month)
    , m_pList(new CCostSheetList(session, this))
{
    setWindowTitle(caption);
    auto* fields = new QVBoxLayout;
    fields->addWidget(m_pList);
    KvLayOutWithOkCancel(this, fields, QStringLiteral("打开(&S)"), QStringLiteral("关闭(&X)"));
    resize(820, 320);
    m_pList->Fill(month);
    m_pList->setFocus();
}

// m_nMonth changes only here, on success; until then Month() gives the month passed to the
// constructor.
bool CCostSheetDlg::CheckInput()
{
    if (m_pList->SelectedCount() != 1)
        return false;
    m_nMonth = m_pList->MonthAt(m_pList->GetFirstSelected());
    return true;
}
