/*
 * Wraps the warehouse list in a dialog that either picks one warehouse or maintains them all,
 * depending on the mode.
 */
#include "inventory/catalogue_ui/warehouse_list_dlg.h"

#include "core/app/db_error_report.h"
#include "inventory/catalogue_ui/warehouse_list.h"

#include <QVBoxLayout>

CWarehouseListDlg::CWarehouseListDlg(CDaoDatabase* db, const QString& code, Mode mode, QWidget* parent)
    : CKvDlg(916, parent)
    , m_sCode(code)
    , m_mode(mode)
    , m_pList(new CWarehouseList(db, mode == Pick, this))
{
    setWindowTitle(QStringLiteral("存货存放仓库目录"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList);
    resize(520, 320);
    connect(m_pList, &CWarehouseList::openRequested, this, &CWarehouseListDlg::accept);
    KvRunReportingDbErrors([&] { m_pList->Refresh(); });
    // The row can be found only after Refresh has filled the list.
    if (!code.isEmpty())
        m_pList->FindItem(code, false);
    m_pList->setFocus();
}

bool CWarehouseListDlg::CheckInput()
{
    // When maintaining, OK opens the selected warehouse and leaves the dialog standing.
    if (m_mode == Maintain) {
        m_pList->OnOpen();
        return false;
    }
    const QString code = m_pList->SelectedCode();
    // Picking needs exactly one row; otherwise the dialog stays open and m_sCode keeps its earlier
    // value.
    if (code.isEmpty() || m_pList->SelectedCount() != 1)
        return false;
    m_sCode = code;
    return true;
}
