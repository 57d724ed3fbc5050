/*
 * Edits one party or group and stores it on OK. The constructor reads the entry and works out the
 * code segment the user may change; the parent's part of the code is only shown as a label.
 * CheckInput joins the two again and hands the result to PartyCatalogue::Store, and Code() is
 * empty until that succeeds.
 */
#include "accounts_ui/customer_edit_dlg.h"

#include "accounts/party_catalogue.h"
#include "core/app/db_error_report.h"
#include "core/coded/catalogue_browse.h"
#include "ui/dialog/ok_cancel_layout.h"
#include "ui/edit/mask_edit.h"
#include "ui/frame/window_placement.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>

namespace {
const QString kTextMask = QStringLiteral("STRING NOT |[]'");

CMaskEdit* TextEdit(QWidget* parent, int id, const QString& text)
{
    auto* e = new CMaskEdit(parent);
    e->setObjectName(QString::number(id));
    e->SetMask(kTextMask, 50);
    e->setMaxLength(50);
    e->setText(text);
    return e;
}
} // namespace

CCustomerEditDlg::CCustomerEditDlg(CDaoDatabase* db, int type, const QString& level, const QString& code, bool isNew,
                                   bool isParty, const QStringList& noteCaptions, QWidget* parent)
    : CPlacedDlg(920, parent), m_pDb(db), m_bNew(isNew), m_entry(type, QString())
{
    // Level "01" gives the prefix "01-"; at the top level there is none and the segment is the
    // whole code.
    m_sPrefix = level.isEmpty() ? QString() : level + u'-';
    QString segment;
    KvRunReportingDbErrors([&] {
        CFrd read;
        // For a new entry this is the selected one, whose name and notes serve as proposals; type,
        // code and party flag are replaced below. If nothing is found, the blank entry remains.
        if (PartyCatalogue::Read(type, code, &read, db))
            m_entry = read;
        if (isNew) {
            QString next;
            CFrd(type, level).GetNextChildCode(&next, db);
            m_nSegmentLength = CatalogueBrowse::SegmentLength(true, m_sPrefix, QString(), 0);
            segment = next.mid(m_sPrefix.size());
            // Keeps the last characters when the proposal is too long: "003" with a length of 2
            // becomes "03".
            if (segment.size() > m_nSegmentLength)
                segment = segment.right(m_nSegmentLength);
            m_entry.SetType(type);
            m_entry.SetCode(m_sPrefix + segment);
            m_entry.SetParty(isParty);
        } else {
            // The entry as read, passed to Store beside the changed one; it stays blank for a new
            // entry.
            m_old = m_entry;
            segment = m_entry.Code().mid(m_sPrefix.size());
            m_nSegmentLength = CatalogueBrowse::SegmentLength(false, m_sPrefix, segment, m_entry.GetMaxCodeLength(db));
        }
    });
    auto* codeEdit = new CMaskEdit(this);
    codeEdit->setObjectName(QStringLiteral("1001"));
    codeEdit->SetMask(QStringLiteral("STRING DIGIT"), m_nSegmentLength);
    codeEdit->setMaxLength(m_nSegmentLength);
    codeEdit->setText(segment);
    auto* codeRow = new QHBoxLayout;
    auto* prefix = new QLabel(m_sPrefix, this);
    prefix->setObjectName(QStringLiteral("1052"));
    codeRow->addWidget(prefix);
    codeRow->addWidget(codeEdit, 1);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("客户代码:"), codeRow);
    form->addRow(QStringLiteral("客户名称:"), TextEdit(this, 1003, m_entry.Name()));
    const QStringList captions = isParty ? noteCaptions : QStringList();
    // Groups have no note edits, and captions beyond kNoteCount are ignored.
    for (int i = 0; i < captions.size() && i < CFrd::kNoteCount; ++i) {
        m_notes << TextEdit(this, 1004 + i, m_entry.Note(i));
        form->addRow(captions[i], m_notes.last());
    }
    KvLayOutWithOkCancel(this, form);
    setWindowTitle(isNew ? (isParty ? QStringLiteral("新增客户...") : QStringLiteral("新增类组..."))
                         : (isParty ? QStringLiteral("修改客户...") : QStringLiteral("修改类组...")));
}

CMaskEdit* CCustomerEditDlg::Edit(int id) const
{
    // Null when the dialog has no such edit, for instance 1004 on a group.
    return findChild<CMaskEdit*>(QString::number(id));
}

bool CCustomerEditDlg::CheckInput()
{
    const QString segment = CatalogueBrowse::NormalizeSegment(Edit(1001)->text());
    // Written back so the user sees the segment in the form that is stored.
    Edit(1001)->setText(segment);
    // Changes go into a copy, so after a failed store the next OK starts again from the entry as
    // it was loaded.
    CFrd entry = m_entry;
    entry.SetCode(m_sPrefix + segment);
    entry.SetName(Edit(1003)->text());
    for (int i = 0; i < m_notes.size(); ++i)
        entry.SetNote(i, m_notes[i]->text());
    // Stays false when a database error interrupts the store, which keeps the dialog open with the
    // input intact.
    bool stored = false;
    KvRunReportingDbErrors([&] { stored = PartyCatalogue::Store(entry, m_old, m_bNew, m_pDb); });
    if (!stored)
        return false;
    m_sCode = entry.Code();
    return true;
}

void CCustomerEditDlg::OnInitDialog()
{
    CPlacedDlg::OnInitDialog();
    // Otherwise it stays where it opened: over its parent (the dialog base
    // keeps it whole on the screen).
    if (m_position)
        KvWindowPlacement::MoveClientTo(this, *m_position);
}
