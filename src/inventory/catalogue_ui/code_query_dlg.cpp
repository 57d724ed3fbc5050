/*
 * Asks for one catalogue code and accepts it only when CodeQuery finds something for it. The mode
 * picks the caption, the picker, the lookup and the refusal text; 0 to 3 go to the party picker,
 * other values to the goods picker. The code travels from the edit field, perhaps by way of the
 * picker, to m_sCode, which changes only on acceptance.
 */
#include "inventory/catalogue_ui/code_query_dlg.h"

#include "core/app/db_error_report.h"
#include "core/app/message_sink.h"
#include "inventory/catalogue/ch_subt.h"
#include "inventory/catalogue/code_query.h"
#include "inventory/catalogue_ui/catalogue_ui_services.h"
#include "ui/dialog/ok_cancel_layout.h"
#include "ui/edit/mask_edit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {
bool IsPartyMode(int mode)
{
    return mode >= 0 && mode <= 3;
}
} // namespace

CCodeQueryDlg::Picker CCodeQueryDlg::GoodsPicker()
{
    return CatalogueUi().GoodsPicker();
}

CCodeQueryDlg::Picker CCodeQueryDlg::PartyPicker()
{
    return CatalogueUi().PartyPicker();
}

CCodeQueryDlg::CCodeQueryDlg(CDaoDatabase* db, const QString& code, int mode, QWidget* parent)
    : CKvDlg(933, parent)
    , m_pDb(db)
    , m_nMode(mode)
    , m_sCode(code)
    , m_pCode(new CMaskEdit(this))
    , m_pBrowse(new QPushButton(QStringLiteral("浏览..."), this))
{
    setWindowTitle(CodeQuery::Caption(mode));
    m_pCode->setObjectName(QStringLiteral("1055"));
    m_pCode->SetMask(QStringLiteral("CLASSNOSTRING"), -1, CChSubt::kMaxCodeLength);
    m_pCode->setText(code);
    m_pBrowse->setObjectName(QStringLiteral("1056"));
    m_pBrowse->setAutoDefault(false);
    // An empty std::function converts to false, so the button is live only when there is a picker
    // for this mode.
    m_pBrowse->setEnabled(bool(CurrentPicker()));
    connect(m_pBrowse, &QPushButton::clicked, this, &CCodeQueryDlg::OnBrowse);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("录入代码："), this), 0, 0);
    fields->addWidget(m_pCode, 0, 1);
    fields->addWidget(m_pBrowse, 0, 2);
    fields->addWidget(new QLabel(QStringLiteral("（不录代码表示查询全部）"), this), 1, 1, 1, 2);
    KvLayOutWithOkCancel(this, fields);
}

CCodeQueryDlg::Picker CCodeQueryDlg::CurrentPicker() const
{
    return IsPartyMode(m_nMode) ? PartyPicker() : GoodsPicker();
}

void CCodeQueryDlg::OnBrowse()
{
    // The picker starts from a copy of the typed code; the field takes the copy over only on true,
    // so a cancelled pick leaves the text as it was.
    const Picker picker = CurrentPicker();
    QString code = m_pCode->text();
    if (picker && picker(m_pDb, m_nMode, code, this))
        m_pCode->setText(code);
}

bool CCodeQueryDlg::CheckInput()
{
    const QString code = m_pCode->text().trimmed();
    long count = 0;
    // A database error ends here; otherwise count would still be 0 and the refusal message would
    // be shown as well.
    if (!KvRunReportingDbErrors([&] { count = CodeQuery::CodeExists(m_nMode, code, m_pDb); }))
        return false;
    if (count <= 0) {
        KvMessageBox(CodeQuery::RefusalMessage(m_nMode), MsgIcon::Warning);
        m_pCode->setFocus();
        return false;
    }
    m_sCode = code;
    return true;
}
