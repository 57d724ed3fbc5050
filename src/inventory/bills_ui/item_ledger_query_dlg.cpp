/*
 * Asks for a period, a warehouse and an item, and hands them back as a ledger query. Run seeds the
 * dialog from the caller's query, and the constructor turns that into selections and text.
 * CheckInput validates the fields and writes them into m_Query, which Run copies out after the
 * dialog is accepted. The database is read twice: for the warehouse list, and to test the item
 * code.
 */
#include "inventory/bills_ui/item_ledger_query_dlg.h"

#include "core/app/db_error_report.h"
#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "inventory/catalogue/ch_subt.h"
#include "inventory/catalogue/warehouse.h"
#include "inventory/catalogue_ui/code_query_dlg.h"
#include "ui/dialog/ok_cancel_layout.h"
#include "ui/edit/mask_edit.h"
#include "ui/frame/main_window_ref.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CItemLedgerQueryDlg::CItemLedgerQueryDlg(CDaoDatabase* db, int year, const CKvonGoodsDoc::Query& query,
                                         QWidget* parent)
    : CKvDlg(0, parent)
    , m_pDb(db)
    , m_Query(query)
    , m_pStart(new QComboBox(this))
    , m_pEnd(new QComboBox(this))
    , m_pWarehouse(new QComboBox(this))
    , m_pItem(new CMaskEdit(this))
    , m_pBrowse(new QPushButton(QStringLiteral("浏览..."), this))
{
    setWindowTitle(QStringLiteral("存货明细账查询"));
    for (int m = 1; m <= 12; ++m) {
        const QString text = QStringLiteral("%1").arg(m, 2, 10, QLatin1Char('0'));
        m_pStart->addItem(text);
        m_pEnd->addItem(text);
    }
    // The clamp also covers empty or non-numeric text: toInt gives 0, which becomes month 1 and
    // index 0, while "07" gives index 6.
    m_pStart->setCurrentIndex(std::clamp(query.startMonth.toInt(), 1, 12) - 1);
    m_pEnd->setCurrentIndex(std::clamp(query.endMonth.toInt(), 1, 12) - 1);
    m_pWarehouse->addItem(QStringLiteral("全部"));
    QList<CWarehouse> warehouses;
    // A failed read is reported but does not stop the dialog, which then still offers "全部".
    KvRunReportingDbErrors([&] { CWarehouse::ReadAll(warehouses, db); });
    for (const CWarehouse& w : warehouses) {
        m_pWarehouse->addItem(w.m_sCode + QLatin1Char('_') + w.m_sName);
        if (w.m_sCode == query.warehouse)
            m_pWarehouse->setCurrentIndex(m_pWarehouse->count() - 1);
    }
    m_pItem->SetMask(QStringLiteral("CLASSNOSTRING"), -1, CChSubt::kMaxCodeLength);
    m_pItem->setText(query.item);
    m_pBrowse->setAutoDefault(false);
    // Without an installed picker the code can still be typed.
    m_pBrowse->setEnabled(bool(CCodeQueryDlg::GoodsPicker()));
    connect(m_pBrowse, &QPushButton::clicked, this, &CItemLedgerQueryDlg::OnBrowse);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("%1 年").arg(year, 4), this), 0, 0);
    fields->addWidget(m_pStart, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("月至"), this), 0, 2);
    fields->addWidget(m_pEnd, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("月"), this), 0, 4);
    fields->addWidget(new QLabel(QStringLiteral("仓库："), this), 1, 0);
    fields->addWidget(m_pWarehouse, 1, 1, 1, 4);
    fields->addWidget(new QLabel(QStringLiteral("存货代码："), this), 2, 0);
    fields->addWidget(m_pItem, 2, 1, 1, 3);
    fields->addWidget(m_pBrowse, 2, 4);
    KvLayOutWithOkCancel(this, fields);
}

void CItemLedgerQueryDlg::OnBrowse()
{
    const CCodeQueryDlg::Picker picker = CCodeQueryDlg::GoodsPicker();
    QString code = m_pItem->text();
    if (picker && picker(m_pDb, -1, code, this))
        m_pItem->setText(code);
}

bool CItemLedgerQueryDlg::CheckInput()
{
    // Equal indexes pass, so a single month is a valid period.
    if (m_pStart->currentIndex() > m_pEnd->currentIndex()) {
        KvMessageBox(QStringLiteral("终止月份不合理！"), MsgIcon::Warning);
        m_pEnd->setFocus();
        return false;
    }
    const QString item = m_pItem->text().trimmed();
    bool isItem = false;
    // A failed lookup has already been reported, so it must not also be announced as a wrong item
    // code.
    if (!KvRunReportingDbErrors([&] { isItem = CKvonGoodsDoc::IsItemCode(item, m_pDb); }))
        return false;
    if (!isItem) {
        KvMessageBox(QStringLiteral("“%1”不是存货代码！").arg(item), MsgIcon::Warning);
        m_pItem->setFocus();
        return false;
    }
    // m_Query changes after all the checks have passed, so a refused entry leaves the earlier
    // query whole.
    m_Query.startMonth = m_pStart->currentText();
    m_Query.endMonth = m_pEnd->currentText();
    // Entries read code, underscore, name, so "01_Main" gives "01"; this relies on two-character
    // warehouse codes. An empty string stands for all warehouses.
    m_Query.warehouse = m_pWarehouse->currentIndex() <= 0 ? QString() : m_pWarehouse->currentText().left(2);
    m_Query.item = item;
    return true;
}

bool CItemLedgerQueryDlg::Run(CKvonGoodsDoc& doc, CKvonGoodsDoc::Query& query)
{
    const int year = KvApp() ? KvApp()->GetEnv().GetYear() : 0;
    CItemLedgerQueryDlg dlg(doc.m_pDatabase, year, query, KvMainWindow());
    // On cancel the caller's query stays untouched.
    if (dlg.exec() != QDialog::Accepted)
        return false;
    query = dlg.Query();
    return true;
}
