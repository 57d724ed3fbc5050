/*
 * Shows the accounting settings of a year file and writes the options back on OK. The constructor
 * loads m_method and makes one check box per option; CheckInput copies the boxes into m_method,
 * stores them and writes a log line. Array position ties this together: entry i of kTexts, box i
 * of m_aBoxes and Option(i) are the same setting.
 */
#include "inventory/catalogue_ui/accounting_method_dlg.h"

#include "core/app/app_services.h"
#include "core/app/db_error_report.h"
#include "core/app/message_sink.h"
#include "inventory/catalogue/ch_data_type.h"
#include "ui/dialog/ok_cancel_layout.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
// Operation "核算方法" of the module's log.
constexpr int kLogOperation = 7;

// The order must follow CAccountingMethod::Option; a moved line would put its caption on another
// option's box.
constexpr const char* kTexts[CAccountingMethod::kOptionCount] = {
    "&2.成本核算要在仓管员办理\n过收发手续后进行吗?",
    "&3.采用顺价销售吗?",
    "&4.存货成本含税吗?",
    "&5.存货销售含税吗?",
    "&6.逐单计算进项税吗?",
    "&7.逐单计算销项税吗?",
    "&8.应付账款含税吗?",
    "&9.应收账款含税吗?",
    "&A.开单时进行储量监控吗?",
    "&0.分库计算出库货物成本吗",
};
} // namespace

CAccountingMethodDlg::CAccountingMethodDlg(CDaoDatabase* db, QWidget* parent)
    : CKvDlg(923, parent), m_pDb(db), m_pBook(new QLineEdit(this))
{
    setWindowTitle(QStringLiteral("设置核算方法"));
    KvRunReportingDbErrors([&] { m_method.Load(db); });
    m_pBook->setObjectName(QStringLiteral("1026"));
    m_pBook->setReadOnly(true);
    m_pBook->setText(m_method.BookPath().isEmpty() ? CAccountingMethod::DefaultBookPattern() : m_method.BookPath());

    auto* fields = new QVBoxLayout;
    fields->addWidget(new QLabel(QStringLiteral("1.对应会计帐簿文件名："), this));
    fields->addWidget(m_pBook);
    for (int i = 0; i < CAccountingMethod::kOptionCount; ++i) {
        auto* box = new QCheckBox(QString::fromUtf8(kTexts[i]), this);
        box->setObjectName(QString::number(1008 + i));
        box->setChecked(m_method.IsOn(CAccountingMethod::Option(i)));
        m_aBoxes << box;
        fields->addWidget(box);
    }
    // The stock watch on bills is kept but not offered.
    m_aBoxes[CAccountingMethod::StockWatchOnBills]->setEnabled(false);
    // The hidden box still carries the loaded value, and CheckInput reads it like the others, so
    // OK stores that option unchanged.
    m_aBoxes[CAccountingMethod::StockWatchOnBills]->setVisible(false);
    KvLayOutWithOkCancel(this, fields);
}

bool CAccountingMethodDlg::CheckInput()
{
    const QString shown = m_pBook->text();
    return KvRunReportingDbErrors([&] {
        if (!shown.isEmpty()) {
            // A separate object does the search, so m_method keeps its own book path. A book that
            // is not found only brings the warning; the options are stored all the same.
            CAccountingMethod probe;
            probe.SetBookPath(shown);
            if (!probe.FindLinkedBook(m_pDb))
                KvMessageBox(QStringLiteral("“%1”\n\n上述路径或账簿文件不存在，请打开会计账簿文件检查！").arg(shown),
                             MsgIcon::Warning);
        }
        for (int i = 0; i < CAccountingMethod::kOptionCount; ++i)
            m_method.SetOption(CAccountingMethod::Option(i), m_aBoxes[i]->isChecked());
        m_method.StoreOptions(m_pDb);
        AppServices::WriteLog(CChDataType::kModuleId, kLogOperation, QStringLiteral("设置、修改核算方法"));
    });
}
