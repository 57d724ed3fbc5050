/*
 * Shows the business-month entries in a list and changes the date of one entry at a time in the
 * edit row below it. The calendar itself is held by m_edit; the list is a copy that OnInitDialog
 * fills and OnConfirm patches. Selecting a row copies it into the edit row and remembers it in
 * m_nChosen, the list's ModifyRequested signal unlocks the date, and the confirm button passes the
 * date to m_edit before the fields are locked again.
 */
#include "admin_ui/business_month_dlg.h"

#include "admin_ui/admin_step.h"
#include "admin_ui/business_month_list.h"
#include "core/app/message_sink.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {
constexpr int kDateColumn = 1;
} // namespace

CBusinessMonthDlg::CBusinessMonthDlg(CKvApp& app, CDaoDatabase* db, int year, QWidget* parent)
    : CKvDlg(kDialogId, parent)
    , m_edit(app, db, year)
    , m_pList(new CBusinessMonthList(db, this))
    , m_pName(new QLabel(this))
    , m_pDate(new QLineEdit(this))
    , m_pConfirm(new QPushButton(QStringLiteral("&S.确认"), this))
{
    setWindowTitle(QStringLiteral("设置") + QStringLiteral("业务") + QStringLiteral("月"));
    SetEnterMovesFocus(false);
    m_pName->setObjectName(QStringLiteral("1013"));
    m_pDate->setObjectName(QStringLiteral("1012"));
    m_pDate->setMaxLength(8);
    // An incomplete date such as 2024 also passes this check, so SetMonthStart has the last word.
    m_pDate->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), m_pDate));
    m_pConfirm->setObjectName(QStringLiteral("1015"));
    m_pConfirm->setAutoDefault(false);

    auto* editRow = new QHBoxLayout;
    editRow->addWidget(m_pName);
    editRow->addWidget(m_pDate);
    editRow->addWidget(m_pConfirm);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList, 1);
    layout->addLayout(editRow);
    resize(320, 420);
    DisableEditing();

    connect(m_pList->CurrentView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &CBusinessMonthDlg::OnChoose);
    connect(m_pList, &CBusinessMonthList::ModifyRequested, this, &CBusinessMonthDlg::OnStartChange);
    // textEdited is sent for typing but not for setText, so filling the field from a row leaves
    // the confirm button disabled.
    connect(m_pDate, &QLineEdit::textEdited, this, [this] { m_pConfirm->setEnabled(true); });
    connect(m_pConfirm, &QPushButton::clicked, this, &CBusinessMonthDlg::OnConfirm);
}

void CBusinessMonthDlg::OnInitDialog()
{
    CKvDlg::OnInitDialog();
    RunAdminStep([this] {
        const CBusinessMonthEdit::LoadState state = m_edit.Reload();
        // An empty calendar is reset without a question, a damaged one only after Yes. After No,
        // m_edit stays as Reload left it.
        if (state == CBusinessMonthEdit::Empty
            || (state == CBusinessMonthEdit::Damaged
                && KvMessageBox(QStringLiteral("警告：\n\n\t月份参数已被破坏，是否恢复默认值?"),
                                MsgIcon::Information, MsgButtons::YesNo)
                       == MsgAnswer::Yes))
            m_edit.Reset();
    });
    m_pList->Fill(m_edit.Months());
    if (m_pList->ItemCount() > 0) {
        m_pList->SelectRow(0);
        m_pList->CurrentView()->scrollTo(m_pList->Model()->index(0, 0));
    }
}

void CBusinessMonthDlg::DisableEditing()
{
    m_pDate->setEnabled(false);
    m_pConfirm->setEnabled(false);
}

void CBusinessMonthDlg::OnChoose()
{
    const int row = m_pList->GetFirstSelected();
    if (row >= 0) {
        m_pName->setText(m_pList->ItemText(row, 0));
        m_pDate->setText(m_pList->ItemText(row, kDateColumn));
        m_nChosen = row;
    }
    // Choosing another row ends a change in progress: the typed text has been overwritten above
    // and both fields are locked.
    if (m_pDate->isEnabled())
        DisableEditing();
}

void CBusinessMonthDlg::OnStartChange()
{
    if (m_nChosen < 0)
        return;
    m_pDate->setEnabled(true);
    m_pDate->setFocus();
    // Marks the two digits from offset 6, the day: in 20240126 that is 26, so typing replaces the
    // day and leaves year and month alone.
    m_pDate->setSelection(6, 2);
}

void CBusinessMonthDlg::OnConfirm()
{
    const QString date = m_pDate->text();
    // When the date is refused, the fields stay unlocked and keep the typed text, so the user can
    // correct it.
    if (!m_edit.SetMonthStart(m_nChosen, date))
        return;
    m_pList->SetItemText(m_nChosen, kDateColumn, date);
    DisableEditing();
}
