/*
 * Shows the topics held by CDataCheck as rows and runs the commands on them. Row i of the widget
 * is entry i of Topics(), so a selected row index serves directly to look up, copy or remove a
 * topic. Commands that change topics go through CDataCheck and then call Refill(), which rebuilds
 * the rows and selects by topic number, since positions may have shifted. Adding, changing and
 * removing test the edit right themselves and do not rely on the menu's enabled state.
 */
#include "ui/data_check_topic_list.h"

#include "core/app/message_sink.h"
#include "formula/data_check.h"
#include "ui/data_check_topic_dlg.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

// The state icons: not run, failed, balanced, not balanced.
QIcon StateIcon(int state)
{
    static const QColor colours[] = {Qt::lightGray, Qt::red, Qt::darkGreen, QColor(230, 160, 0)};
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // qBound keeps an unexpected state within the four colours: -1 is drawn as state 0 and 7 as
    // state 3.
    painter.setBrush(colours[qBound(0, state, 3)]);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(1, 1, 10, 10);
    return QIcon(pixmap);
}

} // namespace

CDataCheckTopicList::CDataCheckTopicList(CDataCheck* check, QWidget* parent)
    : QTreeWidget(parent)
    , m_runTopicDialog([](CDataCheckTopicDlg& dlg) { return dlg.exec(); })
    , m_pCheck(check)
{
    setObjectName(QStringLiteral("topicList"));
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHeaderLabels({QStringLiteral("序号"), QStringLiteral("主题"), QStringLiteral("公式")});
    const int widths[] = {60, 250, 400};
    for (int i = 0; i < 3; ++i)
        header()->resizeSection(i, widths[i]);
}

QString CDataCheckTopicList::ClipFormat()
{
    return QStringLiteral("application/x-kvon-clip-537");
}

void CDataCheckTopicList::Refill(bool keepSelection, const QList<int>& select)
{
    // The numbers have to be collected before the check is refilled and the rows are cleared,
    // while the selected rows still match Topics().
    QList<int> numbers = select;
    if (numbers.isEmpty() && keepSelection)
        for (int row : SelectedRows())
            numbers.append(m_pCheck->Topics().value(row).number);
    m_pCheck->Refill();
    clear();
    const QList<CDataCheckTopic>& topics = m_pCheck->Topics();
    QTreeWidgetItem* current = nullptr;
    for (int i = 0; i < topics.size(); ++i) {
        auto* item = new QTreeWidgetItem(this);
        item->setText(0, QString::number(topics[i].number));
        item->setText(1, topics[i].topic);
        item->setText(2, topics[i].formula);
        item->setIcon(0, StateIcon(m_pCheck->State(i)));
        item->setData(0, Qt::UserRole, m_pCheck->State(i));
        if (numbers.contains(topics[i].number)) {
            item->setSelected(true);
            // With several matches the last one in list order is the one scrolled to.
            current = item;
        }
    }
    if (current)
        scrollToItem(current);
}

QList<int> CDataCheckTopicList::SelectedRows() const
{
    QList<int> rows;
    for (QTreeWidgetItem* item : selectedItems())
        rows.append(indexOfTopLevelItem(item));
    // selectedItems() promises no order; sorting makes a copy follow the rows from top to bottom
    // and not the order of the clicks.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool CDataCheckTopicList::CanAdd() const
{
    return m_pCheck->CanEdit();
}

bool CDataCheckTopicList::CanCheck() const
{
    return m_pCheck->CanCheck();
}

bool CDataCheckTopicList::CanChangeOrRemove() const
{
    // The list allows a multiple selection, but changing and removing work on exactly one topic.
    return SelectedRows().size() == 1 && m_pCheck->CanEdit();
}

void CDataCheckTopicList::AddTopics()
{
    if (!m_pCheck->CanEdit())
        return;
    // Again and again until the dialog is cancelled.
    for (;;) {
        // A new dialog each round asks the store again for the next number. Cancelling ends the
        // loop but keeps the topics stored in earlier rounds.
        CDataCheckTopicDlg dlg(m_pCheck, true, 0, this);
        if (m_runTopicDialog(dlg) != QDialog::Accepted)
            return;
        clearSelection();
        Refill(false, {dlg.Number()});
    }
}

void CDataCheckTopicList::ChangeTopic()
{
    const QList<int> rows = SelectedRows();
    if (rows.size() != 1 || !m_pCheck->CanEdit())
        return;
    // The topic is handed over by number; the dialog reads its current text from the store in
    // Load().
    CDataCheckTopicDlg dlg(m_pCheck, false, m_pCheck->Topics().value(rows.first()).number, this);
    if (m_runTopicDialog(dlg) != QDialog::Accepted)
        return;
    clearSelection();
    // The dialog's number is used and not the old one, because the change may have renumbered the
    // topic.
    Refill(false, {dlg.Number()});
}

void CDataCheckTopicList::RemoveTopic()
{
    const QList<int> rows = SelectedRows();
    if (rows.size() != 1 || !m_pCheck->CanEdit())
        return;
    if (KvMessageBox(QStringLiteral("真的以删除此主题吗？"), MsgIcon::Question, MsgButtons::YesNo) != MsgAnswer::Yes)
        return;
    const int row = rows.first();
    m_pCheck->RemoveTopic(m_pCheck->Topics().value(row).number);
    clearSelection();
    Refill(false);
    // Selects the topic that moved up into the removed row, or the last one if the end was
    // removed: row 4 of 5 gives min(4, 3) = 3. An emptied list gives -1 and selects nothing.
    const int select = std::min(row, topLevelItemCount() - 1);
    if (select >= 0)
        topLevelItem(select)->setSelected(true);
}

void CDataCheckTopicList::CopyTopics()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    // The clipboard takes ownership of this object in setMimeData(), so it is not deleted here.
    // Only the private format is set, so programs that look for plain text find none.
    auto* data = new QMimeData;
    data->setData(ClipFormat(), m_pCheck->CopyText(rows).toUtf8());
    QApplication::clipboard()->setMimeData(data);
}

void CDataCheckTopicList::PasteTopics()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    // Clipboard content from elsewhere lacks the private format and is ignored without a message.
    if (!data || !data->hasFormat(ClipFormat()))
        return;
    // The returned numbers select the pasted topics after the refill; an empty list means there is
    // nothing new to show, and the rows stay as they are.
    const QList<int> numbers = m_pCheck->Paste(QString::fromUtf8(data->data(ClipFormat())));
    if (numbers.isEmpty())
        return;
    clearSelection();
    Refill(false, numbers);
}

void CDataCheckTopicList::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    // The callback is optional, and calling an empty std::function would throw, hence the test.
    QAction* check = menu.addAction(QStringLiteral("检测"), this, [this] {
        if (m_onCheck)
            m_onCheck();
    });
    check->setEnabled(CanCheck());
    menu.addAction(QStringLiteral("新增"), this, &CDataCheckTopicList::AddTopics)->setEnabled(CanAdd());
    menu.addAction(QStringLiteral("修改"), this, &CDataCheckTopicList::ChangeTopic)->setEnabled(CanChangeOrRemove());
    menu.addAction(QStringLiteral("删除"), this, &CDataCheckTopicList::RemoveTopic)->setEnabled(CanChangeOrRemove());
    menu.addSeparator();
    menu.addAction(QStringLiteral("复制"), this, &CDataCheckTopicList::CopyTopics)->setEnabled(!SelectedRows().isEmpty());
    // Stays enabled whatever the clipboard holds, since PasteTopics() tests the format itself.
    menu.addAction(QStringLiteral("粘贴"), this, &CDataCheckTopicList::PasteTopics);
    menu.exec(event->globalPos());
}
