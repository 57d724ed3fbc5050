/*
 * Asks for the conditions of a balance-and-turnover table and hands them back as a
 * CChReportDoc::Query. The constructor fills the controls from the query it is given, CheckInput
 * turns them back into m_Query, and Run copies m_Query to the caller only after the dialog is
 * accepted. The business type decides whether the party field and its browse button can be used;
 * UpdatePartyState sets this at the start and after every change of type. The browse buttons work
 * through pickers that CCodeQueryDlg supplies and that may be absent.
 */
#include "inventory/bills_ui/ch_report_query_dlg.h"

#include "core/app/db_error_report.h"
#include "core/app/message_sink.h"
#include "core/calendar/business_months.h"
#include "inventory/catalogue/ch_subt.h"
#include "inventory/catalogue/warehouse.h"
#include "inventory/catalogue_ui/code_query_dlg.h"
#include "ui/dialog/ok_cancel_layout.h"
#include "ui/edit/mask_edit.h"
#include "ui/frame/main_window_ref.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace {
// Start year, month, day, then end year, month, day: the same order as m_pDate and kDateWidths.
// CheckInput looks up the number CheckReportDates returns here, so a changed id must match there
// too.
constexpr int kDateIds[6] = {1076, 1077, 1078, 1079, 1080, 1081};
constexpr int kDateWidths[6] = {4, 2, 2, 4, 2, 2};
// A position in this list is the query's type plus one: type -1 is "全部" at 0, type 5 is "损溢" at 6.
// Reordering the entries would change what a type means.
const char* const kTypes[] = {"全部", "购货业务", "销货业务", "内部调拨", "货物领用业务", "移库业务", "损溢"};
} // namespace

CChReportQueryDlg::CChReportQueryDlg(CDaoDatabase* db, const CChReportDoc::Query& query, bool classified,
                                     QWidget* parent)
    : CKvDlg(914, parent)
    , m_pDb(db)
    , m_Query(query)
    , m_pItem(new CMaskEdit(this))
    , m_pParty(new CMaskEdit(this))
    , m_pBrowseGoods(new QPushButton(QStringLiteral("浏览存货"), this))
    , m_pBrowseParty(new QPushButton(QStringLiteral("浏览客户"), this))
    , m_pWarehouse(new QComboBox(this))
    , m_pType(new QComboBox(this))
    , m_pRemoveEmpty(new QCheckBox(QStringLiteral("去掉空行： "), this))
    , m_pGoodsMode(new QRadioButton(classified ? QStringLiteral("货物") : QStringLiteral("逐日"), this))
    , m_pLowerMode(new QRadioButton(classified ? QStringLiteral("下级") : QStringLiteral("逐月"), this))
{
    setWindowTitle(classified ? QStringLiteral("打开分类报表") : QStringLiteral("打开序时报表"));
    // The query's dates are text as YYYYMMDD: "20240131" fills the fields with 2024, 01 and 31.
    // mid() past the end gives an empty string, so an empty date leaves its three fields blank.
    const QString dates[6] = {query.start.mid(0, 4), query.start.mid(4, 2), query.start.mid(6, 2),
                              query.end.mid(0, 4),   query.end.mid(4, 2),   query.end.mid(6, 2)};
    for (int i = 0; i < 6; ++i) {
        auto* e = new CMaskEdit(this);
        e->SetMask(QStringLiteral("NUMBER"), kDateWidths[i], 0);
        e->setMaxLength(kDateWidths[i]);
        e->setObjectName(QString::number(kDateIds[i]));
        e->setText(dates[i]);
        m_pDate[i] = e;
    }
    m_pItem->setObjectName(QStringLiteral("1091"));
    m_pItem->SetMask(QStringLiteral("CLASSNOSTRING"), -1, CChSubt::kMaxCodeLength);
    m_pItem->setText(query.item);
    m_pParty->setObjectName(QStringLiteral("1092"));
    m_pParty->SetMask(QStringLiteral("CLASSNOSTRING"), -1, CChSubt::kMaxCodeLength);
    m_pParty->setText(query.party);
    m_pBrowseGoods->setObjectName(QStringLiteral("1085"));
    m_pBrowseParty->setObjectName(QStringLiteral("1087"));
    // In a dialog Enter may press an auto-default button, so this is turned off for both browse
    // buttons.
    m_pBrowseGoods->setAutoDefault(false);
    m_pBrowseParty->setAutoDefault(false);
    m_pBrowseGoods->setEnabled(bool(CCodeQueryDlg::GoodsPicker()));
    connect(m_pBrowseGoods, &QPushButton::clicked, this, &CChReportQueryDlg::OnBrowseGoods);
    connect(m_pBrowseParty, &QPushButton::clicked, this, &CChReportQueryDlg::OnBrowseParty);

    m_pWarehouse->setObjectName(QStringLiteral("1082"));
    m_pWarehouse->addItem(QStringLiteral("全部"));
    QList<CWarehouse> warehouses;
    // The result is ignored: after a failed read the dialog still opens, with "全部" at the head of
    // the list.
    KvRunReportingDbErrors([&] { CWarehouse::ReadAll(warehouses, db); });
    for (const CWarehouse& w : warehouses) {
        m_pWarehouse->addItem(w.m_sCode + QLatin1Char('_') + w.m_sName);
        // Picks the first warehouse whose code starts with the query's; the test for index 0 keeps
        // later matches from replacing it. An empty code has to be excluded because every string
        // starts with it.
        if (!query.warehouse.isEmpty() && m_pWarehouse->currentIndex() == 0 && w.m_sCode.startsWith(query.warehouse))
            m_pWarehouse->setCurrentIndex(m_pWarehouse->count() - 1);
    }
    m_pType->setObjectName(QStringLiteral("1083"));
    for (const char* t : kTypes)
        m_pType->addItem(QString::fromUtf8(t));
    // The clamp keeps a type outside -1 to 5 within the list. The signal is connected only
    // afterwards, so the constructor calls UpdatePartyState itself at the end.
    m_pType->setCurrentIndex(std::clamp(query.type + 1, 0, 6));
    connect(m_pType, qOverload<int>(&QComboBox::currentIndexChanged), this, &CChReportQueryDlg::UpdatePartyState);
    m_pRemoveEmpty->setObjectName(QStringLiteral("1088"));
    m_pRemoveEmpty->setChecked(query.removeEmpty != 0);
    m_pGoodsMode->setObjectName(QStringLiteral("1089"));
    m_pLowerMode->setObjectName(QStringLiteral("1090"));
    (query.mode ? m_pGoodsMode : m_pLowerMode)->setChecked(true);

    auto* fields = new QGridLayout;
    auto dateRow = [this, fields](int row, const QString& label, int first) {
        fields->addWidget(new QLabel(label, this), row, 0);
        auto* line = new QHBoxLayout;
        const char* const units[] = {"年", "月", "日"};
        for (int i = 0; i < 3; ++i) {
            line->addWidget(m_pDate[first + i]);
            line->addWidget(new QLabel(QString::fromUtf8(units[i]), this));
        }
        fields->addLayout(line, row, 1, 1, 2);
    };
    dateRow(0, QStringLiteral("起始时间："), 0);
    dateRow(1, QStringLiteral("终止时间："), 3);
    fields->addWidget(new QLabel(QStringLiteral("存货代码："), this), 2, 0);
    fields->addWidget(m_pItem, 2, 1);
    fields->addWidget(m_pBrowseGoods, 2, 2);
    fields->addWidget(new QLabel(QStringLiteral("仓库："), this), 3, 0);
    fields->addWidget(m_pWarehouse, 3, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("业务类别："), this), 4, 0);
    fields->addWidget(m_pType, 4, 1, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("客户代码："), this), 5, 0);
    fields->addWidget(m_pParty, 5, 1);
    fields->addWidget(m_pBrowseParty, 5, 2);
    fields->addWidget(m_pRemoveEmpty, 6, 0);
    fields->addWidget(m_pGoodsMode, 6, 1);
    fields->addWidget(m_pLowerMode, 6, 2);
    KvLayOutWithOkCancel(this, fields, QStringLiteral("&O.打开"), QStringLiteral("&X.取消"));
    UpdatePartyState();
}

QLineEdit* CChReportQueryDlg::PartyEdit() const
{
    return m_pParty;
}

// Works on list positions, so 1 to 4 here are the types 0 to 3; the button also needs a party
// picker.
void CChReportQueryDlg::UpdatePartyState()
{
    const int position = m_pType->currentIndex();
    const bool party = position >= 1 && position <= 4;
    m_pParty->setEnabled(party);
    m_pBrowseParty->setEnabled(party && bool(CCodeQueryDlg::PartyPicker()));
}

void CChReportQueryDlg::OnBrowseGoods()
{
    const CCodeQueryDlg::Picker picker = CCodeQueryDlg::GoodsPicker();
    QString code = m_pItem->text();
    if (picker && picker(m_pDb, -1, code, this))
        m_pItem->setText(code);
}

void CChReportQueryDlg::OnBrowseParty()
{
    const int position = m_pType->currentIndex();
    const CCodeQueryDlg::Picker picker = CCodeQueryDlg::PartyPicker();
    if (!picker || position < 1 || position > 4)
        return;
    // The picker is given the part before the last dash: "01-02-003" gives "01-02", and a code
    // without a dash gives an empty one.
    const QString current = m_pParty->text();
    const int dash = int(current.lastIndexOf(QLatin1Char('-')));
    QString code = dash < 0 ? QString() : current.left(dash);
    if (picker(m_pDb, position - 1, code, this))
        m_pParty->setText(code);
}

// Writes m_Query only after the checks have passed, so a refused input leaves the earlier
// conditions whole. Blank or non-numeric date text becomes 0 and is left to CheckReportDates to
// judge.
bool CChReportQueryDlg::CheckInput()
{
    int v[6];
    for (int i = 0; i < 6; ++i)
        v[i] = m_pDate[i]->text().trimmed().toInt();
    QString yearStart, yearEnd;
    if (!KvRunReportingDbErrors([&] {
            yearStart = GetDateText(m_pDb, 1, false);
            yearEnd = GetDateText(m_pDb, 12, true);
        }))
        return false;
    QString start, end, message;
    // The return value is 0 for accepted dates, else the id of the field at fault, which gets the
    // focus after the message.
    const int failed = CheckReportDates(v[0], v[1], v[2], v[3], v[4], v[5], yearStart, yearEnd, &start, &end, &message);
    if (failed) {
        KvMessageBox(message, MsgIcon::Warning);
        for (int i = 0; i < 6; ++i)
            if (kDateIds[i] == failed)
                m_pDate[i]->setFocus();
        return false;
    }
    m_Query.start = start;
    m_Query.end = end;
    m_Query.type = m_pType->currentIndex() - 1;
    // The entry reads code_name, so its first two characters are taken as the code: "01_A" gives
    // "01". Index 0 is "全部" and becomes an empty code.
    m_Query.warehouse = m_pWarehouse->currentIndex() <= 0 ? QString() : m_pWarehouse->currentText().left(2);
    m_Query.item = m_pItem->text().trimmed();
    m_Query.party = m_pParty->text().trimmed();
    m_Query.removeEmpty = m_pRemoveEmpty->isChecked() ? 1 : 0;
    m_Query.mode = m_pGoodsMode->isChecked() ? 1 : 0;
    return true;
}

bool CChReportQueryDlg::Run(CChReportDoc& doc, CChReportDoc::Query& query)
{
    CChReportQueryDlg dlg(doc.Database(), query, doc.IsClassified(), KvMainWindow());
    if (dlg.exec() != QDialog::Accepted)
        return false;
    query = dlg.Query();
    return true;
}
