/*
 * Serves both finding and replacing with one dialog; the mode given at construction picks the
 * title, the histories and whether the replacement row shows. The constructor fills the combo
 * boxes from histories read through the database. CheckInput copies the entries into the members
 * behind the getters and adds them to the histories, so the getters give the user's input only
 * after it has succeeded.
 */
#include "forms_ui/find/form_find_dlg.h"

#include "forms/form_find_history.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CFormFindDlg::CFormFindDlg(CDaoDatabase* db, int mode, const QString& offered, QWidget* parent)
    : CPlacedDlg(851, parent), m_db(db), m_nMode(mode)
{
    SetStoreOnCancel(false);
    setWindowTitle(IsFindMode() ? QStringLiteral("查找") : QStringLiteral("替换"));
    // The offered text starts the find field, and in replace mode the replacement field as well.
    m_sFind = offered;
    if (!IsFindMode())
        m_sReplace = offered;

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("查找目标"), this), 0, 0);
    m_pFind = new QComboBox(this);
    m_pFind->setEditable(true);
    // Pressing Enter adds nothing to the drop-down list; new entries go to the history through
    // CheckInput.
    m_pFind->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(m_pFind, 0, 1);
    m_pReplaceLabel = new QLabel(QStringLiteral("替 换 成"), this);
    grid->addWidget(m_pReplaceLabel, 1, 0);
    m_pReplace = new QComboBox(this);
    m_pReplace->setEditable(true);
    m_pReplace->setInsertPolicy(QComboBox::NoInsert);
    grid->addWidget(m_pReplace, 1, 1);
    m_pWhole = new QCheckBox(QStringLiteral("全部匹配"), this);
    grid->addWidget(m_pWhole, 2, 1);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("确认(&S)"), this);
    auto* cancel = new QPushButton(QStringLiteral("取消(&X)"), this);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 3, 0, 1, 2);
    SetOkButton(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    const CFormFindHistory history(m_db);
    if (IsFindMode()) {
        FillCombo(m_pFind, CFormFindHistory::kFindGroup, m_sFind);
        // The replacement widgets are made in both modes and only hidden here, so ReplaceCombo()
        // is valid in find mode too.
        m_pReplace->hide();
        m_pReplaceLabel->hide();
    } else {
        // Replace mode has a find history of its own, apart from the one of find mode.
        FillCombo(m_pFind, CFormFindHistory::kReplaceFindGroup, m_sFind);
        FillCombo(m_pReplace, CFormFindHistory::kReplaceWithGroup, m_sReplace);
    }
    // Only the box is set; WholeMatch() stays false until CheckInput reads the box.
    m_pWhole->setChecked(history.WholeMatch());
}

void CFormFindDlg::FillCombo(QComboBox* combo, long group, const QString& text)
{
    combo->addItems(CFormFindHistory(m_db).Load(group));
    combo->lineEdit()->setMaxLength(CFormFindHistory::kMaxTextLength);
    // An offered text wins over the history. Without one the first history entry is shown, and
    // with an empty history too the field is left empty.
    if (text.isEmpty() && combo->count() > 0)
        combo->setCurrentIndex(0);
    else
        combo->setEditText(text.left(CFormFindHistory::kMaxTextLength));
}

bool CFormFindDlg::CheckInput()
{
    const QString find = m_pFind->currentText();
    // An empty find text is refused before any member or history changes. Blanks are not trimmed,
    // so a single space is accepted.
    if (find.isEmpty())
        return false;
    const CFormFindHistory history(m_db);
    m_sFind = find;
    if (IsFindMode()) {
        history.Add(CFormFindHistory::kFindGroup, find);
    } else {
        // The replacement may be empty, unlike the find text, and is passed to the history as it
        // is.
        m_sReplace = m_pReplace->currentText();
        history.Add(CFormFindHistory::kReplaceFindGroup, find);
        history.Add(CFormFindHistory::kReplaceWithGroup, m_sReplace);
    }
    m_bWholeMatch = m_pWhole->isChecked();
    history.StoreWholeMatch(m_bWholeMatch);
    return true;
}
