/*
 * Runs the catalogue dialog: the list shows the children of the level in m_sLevel, and moving
 * about means changing that code and calling Refill, which has FillList read the level again. The
 * commands first ask the list whether they are enabled, then let the virtual operations do the
 * catalogue's work, and refill with the codes to select. Decisions on where to start, what opening
 * means, where pasted entries go and what follows a delete come from CatalogueBrowse. Database
 * work mostly runs inside KvRunReportingDbErrors, so code after it must cope with work done in
 * part.
 */
#include "ui/list/catalogue_browse_dlg.h"

#include "core/app/db_error_report.h"
#include "core/app/message_sink.h"
#include "core/coded/catalogue_browse.h"
#include "core/coded/kv_data.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/session/command_ids.h"
#include "ui/frame/progress_dlg.h"
#include "ui/frame/wait_popup.h"
#include "ui/list/catalogue_browse_list.h"
#include "ui/list/list_grid_lines.h"


using namespace CatalogueBrowse;

CCatalogBrowseDlg::CCatalogBrowseDlg(int dialogId, CDaoDatabase* db, int mode, QWidget* parent)
    : CKvDlg(dialogId, parent), m_pDb(db), m_nMode(mode), m_pList(new CCatalogBrowseList(this))
{
}

CCatalogBrowseDlg::~CCatalogBrowseDlg() = default;

QString CCatalogBrowseDlg::DatabaseName() const
{
    return m_pDb ? m_pDb->GetName() : QString();
}

// --- Defaults -----------------------------------------------------------------------

bool CCatalogBrowseDlg::FilterCommand(int)
{
    return true;
}

void CCatalogBrowseDlg::InitColumns() {}
void CCatalogBrowseDlg::FillList() {}
void CCatalogBrowseDlg::CustomizeListMenu(QMenu*) {}

bool CCatalogBrowseDlg::IsListCommandAllowed(int)
{
    return true;
}

QList<QIcon> CCatalogBrowseDlg::GetIcons()
{
    return {};
}

Qt::Alignment CCatalogBrowseDlg::GetColumnFormat(int)
{
    return Qt::AlignLeft;
}

unsigned CCatalogBrowseDlg::GetClipboardFormat()
{
    return 512;
}

void CCatalogBrowseDlg::OnAccept()
{
    EndOK();
}

bool CCatalogBrowseDlg::CodeExists(const QString&)
{
    return true;
}

// As IsLeafEntry also answers true by default, a dialog overriding neither refuses pasting at any
// level but the top.
bool CCatalogBrowseDlg::IsReferenced(const QString&)
{
    return true;
}

bool CCatalogBrowseDlg::IsLeafEntry(const QString&)
{
    return true;
}

bool CCatalogBrowseDlg::CanEnter(const QString&)
{
    return true;
}

bool CCatalogBrowseDlg::EditEntry(QString&, bool)
{
    return false;
}

bool CCatalogBrowseDlg::CanDelete(const QString&)
{
    return false;
}

void CCatalogBrowseDlg::DeleteEntry(const QString&) {}

bool CCatalogBrowseDlg::PasteEntry(CDaoDatabase*, const QString&, QString&, bool)
{
    return false;
}

bool CCatalogBrowseDlg::CanMove()
{
    return true;
}

bool CCatalogBrowseDlg::IsSourceUsable(CDaoDatabase*)
{
    return true;
}

void CCatalogBrowseDlg::CopyToClipboard(bool cut)
{
    // The qualified name calls CKvListCtrl's version even where the list's own class has one.
    m_pList->CKvListCtrl::CopyToClipboard(cut);
}

int CCatalogBrowseDlg::GetClipboardItems(QStringList& items, bool& cut)
{
    return m_pList->CKvListCtrl::GetClipboardItems(items, cut);
}

void CCatalogBrowseDlg::InitFilters() {}
void CCatalogBrowseDlg::AfterInit() {}

// --- Initialisation -------------------------------------------------------------------

void CCatalogBrowseDlg::OnInitDialog()
{
    CKvDlg::OnInitDialog();
    CWaitPopup wait;
    InitFilters();
    m_pList->Init();
    KvShowGridLines(m_pList);
    InitColumns();
    QString selected;
    KvRunReportingDbErrors([&] {
        const QString code = m_sLevel;
        const bool exists = !code.isEmpty() && CodeExists(code);
        // IsLeafEntry is asked only for a code that exists. The level has to be settled here,
        // before Refill, as it decides which children are listed.
        const Start start = StartAt(code, m_nMode, exists, exists && IsLeafEntry(code));
        m_sLevel = start.level;
        selected = start.selected;
    });
    Refill(selected.isEmpty() ? QStringList() : QStringList{selected}, true);
    AfterInit();
    m_pList->setFocus();
}

void CCatalogBrowseDlg::Refill(const QStringList& select, bool firstWhenNone)
{
    KvRunReportingDbErrors([&] { FillList(); });
    // Runs even when filling failed. Clearing first leaves just the wanted codes selected, and
    // when none of them is found the first row can stand in.
    m_pList->ClearSelection();
    if (m_pList->SelectItems(select) == 0 && firstWhenNone)
        m_pList->SelectOnly(0);
}

// --- Commands -----------------------------------------------------------------------------

bool CCatalogBrowseDlg::CheckInput()
{
    if (FilterCommand(CommandId::Open))
        OpenSelected();
    // False keeps OK from closing the dialog by itself; a pick closes it through OpenSelected and
    // OnAccept.
    return false;
}

bool CCatalogBrowseDlg::PassesDeleteCheck(CKvData& node)
{
    QString message;
    // A result of 0 is a refusal; it stays silent when no message came with it.
    if (node.CheckDelete(m_pDb, &message) != 0)
        return true;
    if (!message.isEmpty())
        KvMessageBox(message, MsgIcon::Warning);
    return false;
}

void CCatalogBrowseDlg::EnterGroup(const QString& code)
{
    m_sLevel = code;
    Refill({}, true);
}

void CCatalogBrowseDlg::OpenSelected()
{
    if (m_pList->SelectedCount() != 1 || !m_pList->IsCommandEnabled(CommandId::Open))
        return;
    const QString code = m_pList->SelectedCode();
    // Stays Nothing when a database error interrupts the questions, so the dialog neither closes
    // nor changes level.
    OpenAction action = OpenAction::Nothing;
    KvRunReportingDbErrors([&] { action = OpenEntry(m_nMode, IsLeafEntry(code), CanEnter(code)); });
    switch (action) {
    case OpenAction::Accept:
        // Set before OnAccept, because the caller reads the picked code from Level().
        m_sLevel = code;
        OnAccept();
        break;
    case OpenAction::Enter:
        EnterGroup(code);
        break;
    case OpenAction::Nothing:
        break;
    }
}

void CCatalogBrowseDlg::GoBack()
{
    if (!m_pList->IsCommandEnabled(CommandId::LevelUp))
        return;
    // The group being left is selected in its parent's list, so the user lands on the row he came
    // from. At the top the parent equals the level and nothing happens.
    const QString left = m_sLevel;
    const QString parent = ParentCode(left);
    if (parent == left)
        return;
    m_sLevel = parent;
    Refill({left}, true);
}

void CCatalogBrowseDlg::GoForward()
{
    if (!m_pList->IsCommandEnabled(CommandId::LevelDown))
        return;
    EnterGroup(m_pList->SelectedCode());
}

void CCatalogBrowseDlg::CloseOrBack()
{
    if (m_sLevel.isEmpty())
        reject();
    else
        GoBack();
}

void CCatalogBrowseDlg::NewEntries()
{
    if (!m_pList->IsCommandEnabled(CommandId::New))
        return;
    QString code = m_pList->SelectedCode();
    // Adding repeats until EditEntry returns false. It hands the stored code back in code, which
    // is selected and is also the starting point of the next entry.
    while (EditEntry(code, true))
        Refill({code});
}

void CCatalogBrowseDlg::ModifySelected()
{
    if (!m_pList->IsCommandEnabled(CommandId::Modify))
        return;
    QString code = m_pList->SelectedCode();
    if (EditEntry(code, false))
        Refill({code});
}

void CCatalogBrowseDlg::DeleteSelected()
{
    if (!m_pList->IsCommandEnabled(CommandId::Delete))
        return;
    QStringList codes = m_pList->SelectedCodes();
    // Taken before the rows go: FollowDelete needs the old position to choose the row to select
    // afterwards.
    const int firstIndex = m_pList->GetFirstSelected();
    if (KvMessageBox(QStringLiteral("真的要删除吗？"), MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    int deleted = 0;
    KvRunReportingDbErrors([&] {
        // Goes backwards so that removeAt does not shift the codes still to come. With A, B, C
        // chosen and B refused, C and A are deleted and {B} remains, to be selected again after
        // the refill.
        for (qsizetype i = codes.size() - 1; i >= 0; --i) {
            if (!CanDelete(codes[i]))
                continue;
            DeleteEntry(codes[i]);
            codes.removeAt(i);
            ++deleted;
        }
    });
    // Judged by the count and not by whether an error occurred: entries deleted before an error
    // still require a refill.
    if (deleted == 0)
        return;
    Refill(codes);
    // May ask to go up a level, for which GoBack refills again, or give a row to select; a
    // negative row leaves the selection alone.
    const AfterDelete after = FollowDelete(firstIndex, m_pList->ItemCount(), codes.isEmpty(), m_sLevel);
    if (after.levelUp)
        GoBack();
    else if (after.selectRow >= 0)
        m_pList->SelectOnly(after.selectRow);
}

void CCatalogBrowseDlg::PasteClipboard()
{
    if (!m_pList->IsCommandEnabled(CommandId::EditPaste))
        return;
    QStringList codes;
    bool cut = false;
    if (GetClipboardItems(codes, cut) <= 0)
        return;
    const QString sourceName = m_pList->ClipboardSource();
    const bool sameFile = sourceName == DatabaseName();
    bool refusedHere = false;
    // A leaf that is already referenced must not become a group by getting children. The top level
    // has no entry to ask about, and a database error during the questions ends the paste.
    if (!KvRunReportingDbErrors([&] { refusedHere = !m_sLevel.isEmpty() && IsLeafEntry(m_sLevel) && IsReferenced(m_sLevel); }))
        return;
    if (refusedHere) {
        KvMessageBox(QStringLiteral("该项为最低级且已被引用，不能在此粘贴！"), MsgIcon::Warning);
        return;
    }
    // Another year file is only read: its entries are copied, never moved.
    CDaoDatabase other;
    CDaoDatabase* source = m_pDb;
    if (!sameFile) {
        bool usable = false;
        // Caught here and not by the reporting wrapper, so a file that cannot be opened and one
        // without this catalogue give the same message.
        try {
            other.Open(sourceName, DaoOpenMode::ReadOnly);
            usable = IsSourceUsable(&other);
        } catch (const CDaoException&) {
            usable = false;
        }
        if (!usable) {
            KvMessageBox(QStringLiteral("打开源数据库：") + sourceName + QStringLiteral(" 失败！"), MsgIcon::Warning);
            return;
        }
        source = &other;
    }
    // The plan fixes source, target and refusal for each step beforehand; plan.cut, not the
    // clipboard's cut, tells PasteEntry whether to move.
    const PastePlan plan = PlanPaste(codes, cut, sameFile, CanMove(), m_sLevel);
    QStringList pasted;
    CProgressDlg progress(this);
    progress.Create(int(plan.steps.size()), this);
    progress.Begin();
    KvRunReportingDbErrors([&] {
        for (const PasteStep& step : plan.steps) {
            // Called before the work and for refused steps too: with 4 steps the bar shows 25%
            // while the first is being pasted.
            progress.StepIt();
            if (step.refused) {
                KvMessageBox(QStringLiteral("不能剪切：") + step.source, MsgIcon::Warning);
                continue;
            }
            // A copy, as PasteEntry may change the target; the code it ends up with is the one
            // selected later.
            QString target = step.target;
            if (PasteEntry(source, step.source, target, plan.cut))
                pasted << target;
        }
    });
    progress.End();
    // Closed only after the loop, since source may point to this database.
    if (other.IsOpen())
        other.Close();
    // When nothing was pasted the list and its selection stay as they are. After an error midway,
    // the entries pasted before it are still shown and selected.
    if (!pasted.isEmpty())
        Refill(pasted);
}
