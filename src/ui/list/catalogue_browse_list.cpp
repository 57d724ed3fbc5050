/*
 * Turns the generic list control into the face of a dialog: the dialog keeps the level, the
 * entries and the clipboard work, and the list forwards to it. A command can meet two gates:
 * IsCommandAllowed decides whether a menu entry or shortcut is enabled, and the handlers ask
 * FilterCommand just before they act. The selection helpers at the end read and set the selection
 * by the code in column 0 or by row number.
 */
#include "ui/list/catalogue_browse_list.h"

#include "core/session/command_ids.h"
#include "ui/list/catalogue_browse_dlg.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QStandardItemModel>

CCatalogBrowseList::CCatalogBrowseList(CCatalogBrowseDlg* dlg) : CKvListCtrl(dlg), m_pDlg(dlg)
{
    setObjectName(QStringLiteral("1000"));
}

void CCatalogBrowseList::CopyToClipboard(bool cut)
{
    m_pDlg->CopyToClipboard(cut);
}

int CCatalogBrowseList::GetClipboardItems(QStringList& items, bool& cut)
{
    return m_pDlg->GetClipboardItems(items, cut);
}

void CCatalogBrowseList::CustomizeContextMenu(QMenu* menu)
{
    // Stays null when the menu has no cut entry; insertAction and insertSeparator then append at
    // the end.
    QAction* before = nullptr;
    for (QAction* a : menu->actions())
        if (a->data().toInt() == CommandId::EditCut)
            before = a;
    // Each insertion goes directly before the same cut action, so the calls below appear in the
    // menu in the order they are made.
    auto add = [&](const QString& text, int command) {
        auto* a = new QAction(text, menu);
        a->setData(command);
        menu->insertAction(before, a);
    };
    add(QStringLiteral("后退(&X)\t←"), CommandId::LevelUp);
    add(QStringLiteral("前进(&I)\t→"), CommandId::LevelDown);
    menu->insertSeparator(before);
    m_pDlg->CustomizeListMenu(menu);
}

bool CCatalogBrowseList::IsCommandAllowed(int command)
{
    const int selected = SelectedCount();
    switch (command) {
    case CommandId::Open:
    case CommandId::Delete:
        if (selected < 1)
            return false;
        break;
    case CommandId::Modify:
        if (selected != 1)
            return false;
        break;
    // An empty level is the top of the catalogue, from which there is no way back.
    case CommandId::LevelUp:
        if (m_pDlg->Level().isEmpty())
            return false;
        break;
    case CommandId::LevelDown:
        // The count is tested first, so SelectedCode is asked only when the first selected row is
        // the sole one.
        if (selected != 1 || !m_pDlg->CanEnter(SelectedCode()))
            return false;
        break;
    default:
        break;
    }
    // Reached also by commands without a case above, so the dialog has the last word on them too.
    return m_pDlg->IsListCommandAllowed(command);
}

unsigned CCatalogBrowseList::GetClipboardFormat()
{
    return m_pDlg->GetClipboardFormat();
}

QString CCatalogBrowseList::GetDatabaseName()
{
    return m_pDlg->DatabaseName();
}

Qt::Alignment CCatalogBrowseList::GetColumnFormat(int column)
{
    return m_pDlg->GetColumnFormat(column);
}

QList<QIcon> CCatalogBrowseList::GetIcons()
{
    return m_pDlg->GetIcons();
}

void CCatalogBrowseList::OnNew()
{
    if (m_pDlg->FilterCommand(CommandId::New))
        m_pDlg->NewEntries();
}

// Enter and double click call this without IsCommandEnabled; on those paths FilterCommand is the
// one test before the dialog opens the selection.
void CCatalogBrowseList::OnOpen()
{
    if (m_pDlg->FilterCommand(CommandId::Open))
        m_pDlg->OpenSelected();
}

void CCatalogBrowseList::OnModify()
{
    if (m_pDlg->FilterCommand(CommandId::Modify))
        m_pDlg->ModifySelected();
}

void CCatalogBrowseList::OnDelete()
{
    if (m_pDlg->FilterCommand(CommandId::Delete))
        m_pDlg->DeleteSelected();
}

// FilterCommand comes first, so a refusal there skips the enable test. The test is repeated here
// for callers that do not come through the menu or a shortcut.
void CCatalogBrowseList::Cut()
{
    if (m_pDlg->FilterCommand(CommandId::EditCut) && IsCommandEnabled(CommandId::EditCut))
        m_pDlg->CopyToClipboard(true);
}

void CCatalogBrowseList::Copy()
{
    if (m_pDlg->FilterCommand(CommandId::EditCopy) && IsCommandEnabled(CommandId::EditCopy))
        m_pDlg->CopyToClipboard(false);
}

void CCatalogBrowseList::OnPaste()
{
    if (m_pDlg->FilterCommand(CommandId::EditPaste))
        m_pDlg->PasteClipboard();
}

void CCatalogBrowseList::OnLevelUp()
{
    if (m_pDlg->FilterCommand(CommandId::LevelUp))
        m_pDlg->GoBack();
}

void CCatalogBrowseList::OnLevelDown()
{
    if (m_pDlg->FilterCommand(CommandId::LevelDown))
        m_pDlg->GoForward();
}

void CCatalogBrowseList::OnOwnCommand(int command)
{
    // The call is the whole handling: the dialog acts inside FilterCommand, and its result has no
    // further use here.
    m_pDlg->FilterCommand(command);
}

QString CCatalogBrowseList::SelectedCode() const
{
    const int row = GetFirstSelected();
    return row < 0 ? QString() : ItemText(row, 0);
}

QStringList CCatalogBrowseList::SelectedCodes()
{
    QStringList codes;
    GetSelectedTexts(codes);
    return codes;
}

bool CCatalogBrowseList::SelectCode(const QString& code)
{
    // FindItem adds to the selection, so the old one must go first. It is therefore gone even when
    // the code is absent.
    ClearSelection();
    return FindItem(code, false) >= 0;
}

void CCatalogBrowseList::SelectOnly(int row)
{
    ClearSelection();
    // Tested after clearing: a row out of range leaves nothing selected.
    if (row < 0 || row >= ItemCount())
        return;
    CurrentView()->scrollTo(Model()->index(row, 0));
    SelectRow(row);
}
