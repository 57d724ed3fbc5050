/*
 * Shows the results of the two stock queries and asks for the conditions of the second. Both views
 * decide cell by cell on the text colour and on drawing an item's name in its code cell, leaving
 * the shared cases to common helpers. The dialog keeps a Query of its own: TakeControls copies the
 * controls into it at every change, CheckInput has the document class judge it, and Run gives it
 * back to the caller only after the dialog was accepted.
 */
#include "inventory/bills_ui/stock_query_views.h"

#include "core/app/db_error_report.h"
#include "core/app/message_sink.h"
#include "forms_ui/code_cell_name.h"
#include "forms_ui/marked_cell_color.h"
#include "inventory/catalogue/ch_subt.h"
#include "inventory/catalogue_ui/code_query_dlg.h"
#include "ui/dialog/ok_cancel_layout.h"
#include "ui/edit/mask_edit.h"
#include "ui/frame/main_window_ref.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

// ---- Stock-level status -------------------------------------------------------

CKvonGdNumWaringView::CKvonGdNumWaringView(CKvonGdNumWaringDoc* doc, QWidget* parent) : CForthView(doc, parent) {}

// Colours a status cell by the mark stored for its row: '1' gives blue, '2' red. Other cells of
// the text area, and rows with another mark, take the area's colour; cells outside the text area
// go to MarkedCellTextColor.
ColorRef CKvonGdNumWaringView::GetCellTextColor(int column, int row, const QString& area)
{
    auto* doc = dynamic_cast<CKvonGdNumWaringDoc*>(GetDocument());
    if (doc && area == FormArea::kText) {
        // The column is compared by its shown position. The row must be tested against the number
        // of marks before the lines below index them, because a drawn row need not have a mark.
        if (column == doc->GetShownColumnIndex(CKvonGdNumWaringDoc::Status) && row >= 0
            && row < doc->StatusMarks().size()) {
            if (doc->StatusMarks()[row] == u'1')
                return KvRgb(0, 0, 255);
            if (doc->StatusMarks()[row] == u'2')
                return KvRgb(255, 0, 0);
        }
        return GetAreaTextColor(area);
    }
    return MarkedCellTextColor(*this, column, row, area);
}

// Takes the row before the column, the reverse of GetCellTextColor. Both are int, so the compiler
// does not notice a swap.
bool CKvonGdNumWaringView::DrawTextCell(QPainter* p, int row, int column, const QString& area)
{
    return DrawNameInCodeCell(*this, p, row, column, area, CKvonGdNumWaringDoc::Code, CKvonGdNumWaringDoc::Name);
}

// ---- Stock-limit and price query ------------------------------------------------

CKvonGdNumSerchView::CKvonGdNumSerchView(CKvonGdNumSerchDoc* doc, QWidget* parent) : CForthView(doc, parent) {}

void CKvonGdNumSerchView::InitLayout()
{
    // Cleared first, so that whatever the base InitLayout works out from the layout already sees
    // no totals row.
    Layout().totalsRows = 0;
    CForthView::InitLayout();
}

ColorRef CKvonGdNumSerchView::GetCellTextColor(int column, int row, const QString& area)
{
    return MarkedCellTextColor(*this, column, row, area);
}

bool CKvonGdNumSerchView::DrawTextCell(QPainter* p, int row, int column, const QString& area)
{
    return DrawNameInCodeCell(*this, p, row, column, area, CKvonGdNumSerchDoc::Code, CKvonGdNumSerchDoc::Name);
}

CGdNumSerchDlg::CGdNumSerchDlg(CDaoDatabase* db, int kind, const CKvonGdNumSerchDoc::Query& query, QWidget* parent)
    : CKvDlg(934, parent)
    , m_pDb(db)
    , m_nKind(kind)
    , m_Query(query)
    , m_pCode(new CMaskEdit(this))
    , m_pInUse(new QRadioButton(QStringLiteral("仅查询“在使用”的设置"), this))
    , m_pAll(new QRadioButton(QStringLiteral("查询所有设置"), this))
{
    // Any kind other than Limits gets the price query's title.
    setWindowTitle(kind == CKvonGdNumSerchDoc::Limits ? QStringLiteral("存货储量查询") : QStringLiteral("存货价格查询"));
    m_pCode->setObjectName(QStringLiteral("1044"));
    m_pCode->SetMask(QStringLiteral("CLASSNOSTRING"), -1, CChSubt::kMaxCodeLength);
    m_pCode->setText(query.code);
    m_pInUse->setObjectName(QStringLiteral("1045"));
    m_pAll->setObjectName(QStringLiteral("1046"));
    (query.allSettings ? m_pAll : m_pInUse)->setChecked(true);
    auto* browse = new QPushButton(QStringLiteral("浏览..."), this);
    browse->setObjectName(QStringLiteral("1047"));
    // Inside a QDialog a push button is auto-default, so without this Enter could open the picker
    // instead of confirming the dialog.
    browse->setAutoDefault(false);
    browse->setEnabled(bool(CCodeQueryDlg::GoodsPicker()));
    connect(browse, &QPushButton::clicked, this, [this] {
        // The picker is fetched again at each click, because the button's enabled state only tells
        // whether one was installed when the dialog was built. The edit changes only when the
        // picker returns true.
        const CCodeQueryDlg::Picker picker = CCodeQueryDlg::GoodsPicker();
        QString code = m_pCode->text();
        if (picker && picker(m_pDb, -1, code, this))
            m_pCode->setText(code);
    });
    // Connected only after the controls show the caller's query, so that a half-filled dialog is
    // never copied into m_Query. The TakeControls call at the end of the constructor makes the
    // first full copy.
    connect(m_pInUse, &QRadioButton::clicked, this, &CGdNumSerchDlg::TakeControls);
    connect(m_pAll, &QRadioButton::clicked, this, &CGdNumSerchDlg::TakeControls);
    connect(m_pCode, &QLineEdit::textChanged, this, &CGdNumSerchDlg::TakeControls);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("存货代码："), this), 0, 0);
    fields->addWidget(m_pCode, 0, 1);
    fields->addWidget(browse, 0, 2);
    fields->addWidget(m_pInUse, 1, 0, 1, 3);
    fields->addWidget(m_pAll, 2, 0, 1, 3);
    KvLayOutWithOkCancel(this, fields);
    TakeControls();
}

void CGdNumSerchDlg::TakeControls()
{
    // The query gets the code without surrounding blanks, while the edit keeps what was typed.
    m_Query.code = m_pCode->text().trimmed();
    m_Query.inUse = m_pInUse->isChecked() ? 1 : 0;
    m_Query.allSettings = m_pAll->isChecked() ? 1 : 0;
}

bool CGdNumSerchDlg::CheckInput()
{
    TakeControls();
    QString refusal;
    // There are two ways to fail: a database error, which the helper reports and which ends the
    // check here, and a refusal text from CheckQuery, shown below. An empty text means the query
    // is accepted.
    if (!KvRunReportingDbErrors([&] { refusal = CKvonGdNumSerchDoc::CheckQuery(m_nKind, m_Query, m_pDb); }))
        return false;
    if (!refusal.isEmpty()) {
        KvMessageBox(refusal, MsgIcon::Warning);
        m_pCode->setFocus();
        return false;
    }
    return true;
}

bool CGdNumSerchDlg::Run(CKvonGdNumSerchDoc& doc, CKvonGdNumSerchDoc::Query& query)
{
    // The caller's query fills the dialog and is overwritten only on acceptance, so a cancelled
    // dialog leaves it as it was.
    CGdNumSerchDlg dlg(doc.Database(), doc.QueryKind(), query, KvMainWindow());
    if (dlg.exec() != QDialog::Accepted)
        return false;
    query = dlg.Query();
    return true;
}
