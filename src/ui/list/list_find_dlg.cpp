/*
 * Builds the find dialog around an editable combo filled from the owner's stored texts, and takes
 * the entered text over in CheckInput. The combo's items double as the list of known texts: only a
 * text missing there is passed to CListFindHistory.
 */
#include "ui/list/list_find_dlg.h"

#include "ui/list/list_find_history.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CListFindDlg::CListFindDlg(int column, const QString& ownerCaption, QWidget* parent)
    : CKvDlg(803, parent, 128), m_nColumn(column), m_sOwnerCaption(ownerCaption)
{
    setWindowTitle(QStringLiteral("在列表框中查找"));
    m_pCombo = new QComboBox(this);
    m_pCombo->setObjectName(QStringLiteral("findText"));
    m_pCombo->setEditable(true);
    // Enter must not add the text to the combo, or CheckInput would take it for a known one and
    // never store it.
    m_pCombo->setInsertPolicy(QComboBox::NoInsert);
    m_pCombo->addItems(CListFindHistory(m_sOwnerCaption).Load());
    // Adding items to an empty combo selects the first one; this clears it so that the dialog
    // opens without a text.
    m_pCombo->setCurrentIndex(-1);
    m_pCombo->setEditText(QString());
    m_pNote = new QLabel(QStringLiteral("注：在第 %1 栏中查找").arg(m_nColumn + 1), this);
    m_pNote->setObjectName(QStringLiteral("note"));

    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("ok"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    SetOkButton(ok);
    connect(ok, &QPushButton::clicked, this, &CListFindDlg::accept);
    connect(cancel, &QPushButton::clicked, this, &CListFindDlg::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pCombo);
    layout->addWidget(m_pNote);
    layout->addLayout(buttons);
    m_pCombo->setFocus();
}

bool CListFindDlg::CheckInput()
{
    m_sText = m_pCombo->currentText();
    if (m_sText.isEmpty())
        return false;
    // A text not yet in the combo (letter case ignored) is remembered.
    bool known = false;
    for (int i = 0; i < m_pCombo->count(); ++i) {
        if (m_pCombo->itemText(i).compare(m_sText, Qt::CaseInsensitive) == 0) {
            known = true;
            break;
        }
    }
    // The result is ignored on purpose of the search: with 50 texts stored or a failed registry
    // write the text is still used, just not remembered.
    if (!known)
        CListFindHistory(m_sOwnerCaption).AddIfNew(m_sText);
    return true;
}
