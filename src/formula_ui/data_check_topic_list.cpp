/*
 * Shows the check topics as rows and carries out the list's commands on them. Row i stands for
 * entry i of CDataCheck's topics, so adding, changing, removing and pasting end in Refill, which
 * reads the topics again and rebuilds the rows. Across a refill topics are recognised by number,
 * because their rows may move. The methods that add, change or remove test the edit right
 * themselves, besides the test in IsCommandAllowed.
 */
#include "formula_ui/data_check_topic_list.h"

#include "core/app/message_sink.h"
#include "core/session/command_ids.h"
#include "formula/data_check.h"
#include "formula_ui/data_check_topic_dlg.h"
#include "ui/sys/clipboard_text.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QStandardItemModel>

#include <algorithm>

namespace {

// A dot 10 pixels wide in a 12-pixel transparent square, which leaves a margin of one pixel for
// the smoothed edge.
QIcon StateIcon(const QColor& colour)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(1, 1, 10, 10);
    return QIcon(pixmap);
}

} // namespace

CDataCheckTopicList::CDataCheckTopicList(CDataCheck* check, const QString& databaseName, QWidget* parent)
    : CKvListCtrl(parent)
    , m_runTopicDialog([](CDataCheckTopicDlg& dlg) { return dlg.exec(); })
    , m_pCheck(check)
    , m_sYearFile(databaseName)
{
    setObjectName(QStringLiteral("topicList"));
}

unsigned CDataCheckTopicList::GetClipboardFormat()
{
    return 537;
}

QString CDataCheckTopicList::GetDatabaseName()
{
    return m_sYearFile;
}

QList<QIcon> CDataCheckTopicList::GetIcons()
{
    // Refill passes a topic's state to AddRow to pick the icon, so the order here must follow the
    // state values, starting with grey for 0.
    return {StateIcon(Qt::lightGray), StateIcon(Qt::red), StateIcon(Qt::darkGreen), StateIcon(QColor(230, 160, 0))};
}

void CDataCheckTopicList::CustomizeContextMenu(QMenu* menu)
{
    // A copy of the list, so that removing an action does not disturb the loop.
    const auto actions = menu->actions();
    for (QAction* a : actions) {
        if (a->data().toInt() == CommandId::Open) {
            a->setText(QStringLiteral("检测"));
        } else if (a->data().toInt() == CommandId::EditCut) {
            menu->removeAction(a);
            // Taking an action out of the menu does not free it.
            delete a;
        }
    }
}

bool CDataCheckTopicList::IsCommandAllowed(int command)
{
    switch (command) {
    case CommandId::New:
        return m_pCheck->CanEdit();
    case CommandId::Open:
        return m_pCheck->CanCheck();
    // Both act on a single topic, and their methods refuse any other number of selected rows too.
    case CommandId::Modify:
    case CommandId::Delete:
        return SelectedCount() == 1 && m_pCheck->CanEdit();
    case CommandId::EditCut:
        return false;
    default:
        return true;
    }
}

void CDataCheckTopicList::AddTopicColumns()
{
    AddColumns({QStringLiteral("序号"), QStringLiteral("主题"), QStringLiteral("公式")}, {60, 250, 400});
}

void CDataCheckTopicList::Refill(bool keepSelection, const QList<int>& select)
{
    // The selected rows are turned into numbers before the check reloads its topics, since
    // afterwards a row may stand for another one. Numbers given in select take precedence over the
    // present selection.
    QList<int> numbers = select;
    if (numbers.isEmpty() && keepSelection)
        for (int row : GetSelectedIndexes())
            numbers.append(m_pCheck->Topics().value(row).number);
    m_pCheck->Refill();
    DeleteAllItems();
    const QList<CDataCheckTopic>& topics = m_pCheck->Topics();
    int current = -1;
    for (int i = 0; i < topics.size(); ++i) {
        const int state = m_pCheck->State(i);
        AddRow({QString::number(topics[i].number), topics[i].topic, topics[i].formula}, state);
        Model()->item(i, 0)->setData(state, Qt::UserRole);
        if (numbers.contains(topics[i].number)) {
            SelectRow(i);
            // With several matches the last one is scrolled into view.
            current = i;
        }
    }
    if (current >= 0)
        CurrentView()->scrollTo(Model()->index(current, 0));
}

void CDataCheckTopicList::OnOpen()
{
    // The callback is optional; the check dialog sets it to its RunCheck.
    if (m_onCheck)
        m_onCheck();
}

void CDataCheckTopicList::AddTopics()
{
    if (!m_pCheck->CanEdit())
        return;
    // Again and again until the dialog is cancelled.
    for (;;) {
        // Built anew for each round, so that its constructor asks the store for the next number
        // after the topic just added.
        CDataCheckTopicDlg dlg(m_pCheck, true, 0, this);
        if (m_runTopicDialog(dlg) != QDialog::Accepted)
            return;
        ClearSelection();
        Refill(false, {dlg.Number()});
    }
}

void CDataCheckTopicList::ChangeTopic()
{
    const QList<int> rows = GetSelectedIndexes();
    if (rows.size() != 1 || !m_pCheck->CanEdit())
        return;
    CDataCheckTopicDlg dlg(m_pCheck, false, m_pCheck->Topics().value(rows.first()).number, this);
    if (m_runTopicDialog(dlg) != QDialog::Accepted)
        return;
    ClearSelection();
    // By the dialog's number and not the old one, as the change may have renumbered the topic.
    Refill(false, {dlg.Number()});
}

void CDataCheckTopicList::RemoveTopic()
{
    const QList<int> rows = GetSelectedIndexes();
    if (rows.size() != 1 || !m_pCheck->CanEdit())
        return;
    if (KvMessageBox(QStringLiteral("真的以删除此主题吗？"), MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    const int row = rows.first();
    m_pCheck->RemoveTopic(m_pCheck->Topics().value(row).number);
    ClearSelection();
    Refill(false);
    // Selects the row now at the removed one's place, or the last: removing row 4 of five leaves
    // four, and min(4, 3) gives row 3. An emptied list gives -1 and no selection.
    const int select = std::min(row, ItemCount() - 1);
    if (select >= 0)
        SelectRow(select);
}

void CDataCheckTopicList::CopyToClipboard(bool)
{
    // The topics' own records, not the base's item text: never cut.
    const QList<int> rows = GetSelectedIndexes();
    // Without a selection the clipboard keeps what it held.
    if (rows.isEmpty())
        return;
    CopyTextToClipboard(m_pCheck->CopyText(rows), ClipboardFormat());
}

void CDataCheckTopicList::CopyTopics()
{
    CopyToClipboard(false);
}

void CDataCheckTopicList::PasteTopics()
{
    QString text;
    if (!PasteTextFromClipboard(&text, ClipboardFormat()))
        return;
    // The returned numbers serve to select the pasted topics after the refill; when there are
    // none, the list and its selection stay as they are.
    const QList<int> numbers = m_pCheck->Paste(text);
    if (numbers.isEmpty())
        return;
    ClearSelection();
    Refill(false, numbers);
}
