/*
 * Edits one opening-balance entry that belongs to the caller and is held here by reference.
 * TakeFields copies the edits into the entry and ShowFields writes them back, so code that changes
 * the entry takes the fields first and shows them afterwards. CheckInput saves through the entry
 * and decides by its add flag whether the dialog closes or starts the next entry. The list passed
 * in is refilled here only when adding.
 */
#include "accounts_ui/account_opening_edit_dlg.h"

#include "accounts/account_opening.h"
#include "accounts_ui/account_opening_list.h"
#include "accounts_ui/party_picker.h"
#include "core/app/message_sink.h"
#include "ui/dialog/ok_cancel_layout.h"
#include "ui/edit/mask_edit.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

CAccountOpeningEditDlg::CAccountOpeningEditDlg(CAccountOpeningEntry& entry, CAccountOpeningList* list,
                                               QWidget* parent)
    : CPlacedDlg(939, parent)
    , m_entry(entry)
    , m_pList(list)
    , m_pYear(new CMaskEdit(this))
    , m_pMonth(new CMaskEdit(this))
    , m_pDay(new CMaskEdit(this))
    , m_pNumber(new CMaskEdit(this))
    , m_pParty(new CMaskEdit(this))
    , m_pBrowse(new QPushButton(QStringLiteral("浏览"), this))
    , m_pPartyName(new QLabel(this))
    , m_pAmount(new CMaskEdit(this))
{
    setWindowTitle(entry.m_bAdd ? QStringLiteral("增加") : QStringLiteral("修改"));
    const struct
    {
        CMaskEdit* edit;
        const char* id;
        const char* mask;
        int limit;
        int limit2;
    } fields[] = {
        {m_pYear, "1040", "NUMBER 1990 9999", 4, -1},  {m_pMonth, "1035", "NUMBER 1 12", 2, -1},
        {m_pDay, "1037", "NUMBER 1 31", 2, -1},        {m_pNumber, "1038", "STRING DIGIT", 6, -1},
        {m_pParty, "1039", "CLASSNOSTRING", 14, -1},   {m_pAmount, "1036", "NUMBER", 10, 2},
    };
    for (const auto& f : fields) {
        f.edit->setObjectName(QString::fromLatin1(f.id));
        f.edit->SetMask(QString::fromLatin1(f.mask), f.limit, f.limit2);
    }
    m_pParty->setMaxLength(14);
    m_pBrowse->setObjectName(QStringLiteral("1059"));
    m_pBrowse->setAutoDefault(false);
    m_pPartyName->setObjectName(QStringLiteral("1003"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("时  间："), this), 0, 0);
    grid->addWidget(m_pYear, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("年"), this), 0, 2);
    grid->addWidget(m_pMonth, 0, 3);
    grid->addWidget(new QLabel(QStringLiteral("月"), this), 0, 4);
    grid->addWidget(m_pDay, 0, 5);
    grid->addWidget(new QLabel(QStringLiteral("日"), this), 0, 6);
    grid->addWidget(new QLabel(QStringLiteral("货单号："), this), 1, 0);
    grid->addWidget(m_pNumber, 1, 1, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("客  户："), this), 2, 0);
    grid->addWidget(m_pParty, 2, 1, 1, 3);
    grid->addWidget(m_pBrowse, 2, 4, 1, 3);
    grid->addWidget(m_pPartyName, 3, 1, 1, 6);
    grid->addWidget(new QLabel(QStringLiteral("金  额："), this), 4, 0);
    grid->addWidget(m_pAmount, 4, 1, 1, 3);
    KvLayOutWithOkCancel(this, grid);
    ShowFields();
    // Qt emits textEdited for typing but not for setText, so ShowFields can write this field
    // without coming back through OnPartyChanged.
    connect(m_pParty, &QLineEdit::textEdited, this, &CAccountOpeningEditDlg::OnPartyChanged);
    connect(m_pParty, &QLineEdit::editingFinished, this, &CAccountOpeningEditDlg::OnPartyChanged);
    connect(m_pBrowse, &QPushButton::clicked, this, &CAccountOpeningEditDlg::OnBrowseParty);
}

void CAccountOpeningEditDlg::TakeFields()
{
    m_entry.m_sYear = m_pYear->text();
    m_entry.m_sMonth = m_pMonth->text();
    m_entry.m_sDay = m_pDay->text();
    m_entry.m_sNumber = m_pNumber->text();
    m_entry.m_sParty = m_pParty->text();
    m_entry.m_sAmount = m_pAmount->text();
}

void CAccountOpeningEditDlg::ShowFields()
{
    m_pYear->setText(m_entry.m_sYear);
    m_pMonth->setText(m_entry.m_sMonth);
    m_pDay->setText(m_entry.m_sDay);
    m_pNumber->setText(m_entry.m_sNumber);
    // In Qt, setText moves the cursor to the end and clears the selection and undo history, so an
    // unchanged code is left alone.
    if (m_pParty->text() != m_entry.m_sParty)
        m_pParty->setText(m_entry.m_sParty);
    m_pAmount->setText(m_entry.m_sAmount);
    m_pPartyName->setText(m_entry.PartyName(m_entry.m_sParty));
}

// Updates only the party and its name, and runs on each keystroke, so a half-typed code is looked
// up too. The other fields stay out of the entry until TakeFields.
void CAccountOpeningEditDlg::OnPartyChanged()
{
    m_entry.m_sParty = m_pParty->text();
    m_pPartyName->setText(m_entry.PartyName(m_entry.m_sParty));
}

void CAccountOpeningEditDlg::OnBrowseParty()
{
    // ShowFields below rewrites every field from the entry, so whatever was typed before browsing
    // would be lost if it were not taken first.
    TakeFields();
    // The picker works on a copy, and the entry's party changes only when Pick returns true.
    QString code = m_entry.m_sParty;
    if (PartyPicker::Pick(m_entry.m_pDb, this, PartyPicker::kParty, m_entry.m_nKind, code))
        m_entry.m_sParty = code;
    ShowFields();
}

bool CAccountOpeningEditDlg::CheckInput()
{
    TakeFields();
    const CAccountOpeningEntry::Result r = m_entry.Save();
    if (!r.stored) {
        KvMessageBox(r.message, MsgIcon::Warning);
        using F = CAccountOpeningEntry::Field;
        // A field value without its own branch here puts the cursor in the party edit.
        CMaskEdit* focus = r.focus == F::Year     ? m_pYear
                           : r.focus == F::Month  ? m_pMonth
                           : r.focus == F::Day    ? m_pDay
                           : r.focus == F::Number ? m_pNumber
                                                  : m_pParty;
        focus->setFocus();
        focus->selectAll();
        return false;
    }
    // In modify mode the list is not touched here; its OnOpen refills and selects once the dialog
    // is accepted.
    if (!m_entry.m_bAdd)
        return true;
    // Shows the stored entry in the list behind the dialog. This has to come before the entry is
    // replaced, because the year and number to select are read from its stored line.
    if (m_pList) {
        m_pList->Fill();
        m_pList->SelectEntry(m_entry.m_Line.m_sPy, m_entry.m_Line.m_sGNo);
    }
    // The next entry keeps the date and the amount.
    m_entry = CAccountOpeningEntry(m_entry.m_nKind, m_entry.m_nDataYear, m_entry.m_pDb);
    // The assignment through the reference has overwritten the caller's entry with a fresh one, so
    // the texts still in the edits are taken again; ClearForNext then drops those that must not
    // carry over, and ShowFields displays the result.
    TakeFields();
    m_entry.ClearForNext();
    ShowFields();
    m_pNumber->setFocus();
    return false;
}
