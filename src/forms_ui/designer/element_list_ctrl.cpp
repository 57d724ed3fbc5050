/*
 * Carries the behaviour shared by the lists of layout elements, while the derived class supplies
 * the count, row texts, clipboard text and dialog. Row i stands for element i, and Refill restores
 * that match after the layout has changed. The constructor leaves the list empty, because filling
 * it needs the virtual methods of the derived class, which therefore calls Refill itself.
 */
#include "forms_ui/designer/element_list_ctrl.h"

#include "core/app/message_sink.h"
#include "core/session/command_ids.h"
#include "ui/sys/clipboard_text.h"

#include <QDialog>

#include <QAction>
#include <QMenu>

CElementListCtrl::CElementListCtrl(CKvDoc* doc, CFormTemplate* layout, unsigned format, QWidget* parent)
    : CKvListCtrl(parent), m_pDoc(doc), m_pLayout(layout), m_nFormat(format)
{
    m_runDialog = [](QDialog& d) { return d.exec(); };
}

void CElementListCtrl::Refill(const QList<int>& select)
{
    DeleteAllItems();
    for (int i = 0; i < ElementCount(); ++i)
        AddRow(RowTexts(i));
    // The old selection goes first, and positions outside the list are then skipped.
    ClearSelection();
    for (int row : select)
        if (row >= 0 && row < ItemCount())
            SelectRow(row);
}

void CElementListCtrl::CustomizeContextMenu(QMenu* menu)
{
    for (QAction* a : menu->actions()) {
        const int id = a->data().toInt();
        if (id == CommandId::Open || id == CommandId::EditCut)
            menu->removeAction(a);
    }
    auto* defaults = new QAction(QStringLiteral("取默认值(De&f)"), menu);
    defaults->setData(CommandId::DesignerDefaults);
    connect(defaults, &QAction::triggered, this, [this] { RestoreDefaults(); });
    const QList<QAction*> actions = menu->actions();
    menu->insertAction(actions.size() > 1 ? actions[1] : nullptr, defaults);
}

bool CElementListCtrl::IsCommandAllowed(int command)
{
    switch (command) {
    case CommandId::Open:
    case CommandId::Modify:
    case CommandId::Delete:
        return SelectedCount() == 1;
    case CommandId::EditCut:
        return false;
    default:
        return true;
    }
}

void CElementListCtrl::CopyToClipboard(bool)
{
    const QList<int> rows = GetSelectedIndexes();
    // With nothing selected the clipboard keeps its content. The cut flag is ignored, as cutting
    // is not allowed here.
    if (!rows.isEmpty())
        CopyTextToClipboard(ClipText(rows), m_nFormat);
}

// The whole clipboard text counts as one item, however many elements it holds, so the answer is 0
// or 1.
int CElementListCtrl::GetClipboardItems(QStringList& items, bool& cut)
{
    cut = false;
    items.clear();
    QString text;
    if (!PasteTextFromClipboard(&text, m_nFormat))
        return 0;
    items.append(text);
    return 1;
}

void CElementListCtrl::OnOpen()
{
    if (SelectedCount() == 1)
        RunDialog(false, GetFirstSelected());
}

void CElementListCtrl::OnModify()
{
    OnOpen();
}

void CElementListCtrl::OnPaste()
{
    QStringList items;
    bool cut = false;
    if (!GetClipboardItems(items, cut))
        return;
    // Pasted elements are appended, so the old count is the first new row: with 4 elements and 2
    // added, rows 4 and 5 get selected.
    const int before = ElementCount();
    QStringList refused;
    const int added = Paste(items.first(), &refused);
    QList<int> rows;
    for (int i = before; i < before + added; ++i)
        rows.append(i);
    Refill(rows);
    // The refusals are shown after the refill, when the accepted elements are already in the list.
    if (!refused.isEmpty())
        KvMessageBox(refused.join(QLatin1Char('\n')), MsgIcon::Warning);
}
