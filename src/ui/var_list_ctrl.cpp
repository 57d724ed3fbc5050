/*
 * Shows a set of formula variables as rows of four columns and lets the user add, change, remove,
 * copy, paste and reset them. The data is held in m_edit, and the rows are a copy of it in the
 * same order, so a row number is also the index into m_vars. An operation that alters the set
 * reads the selection, changes m_edit and then has Refill rebuild the rows. Editing goes through
 * m_runEditDialog, a replaceable function that runs the dialog.
 */
#include "ui/var_list_ctrl.h"

#include "core/app/message_sink.h"
#include "ui/var_edit_dlg.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QMimeData>

#include <algorithm>

CVarListCtrl::CVarListCtrl(const CFormulaVarSet& vars, QWidget* parent)
    : QTreeWidget(parent)
    , m_runEditDialog([](CVarEditDlg& dlg) { return dlg.exec(); })
    , m_edit(vars)
{
    setObjectName(QStringLiteral("varList"));
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setHeaderLabels({QStringLiteral("变量名"), QStringLiteral("公式"), QStringLiteral("类型"), QStringLiteral("说明")});
    const int widths[] = {65, 400, 50, 160};
    for (int i = 0; i < 4; ++i)
        header()->resizeSection(i, widths[i]);
    Refill();
}

QString CVarListCtrl::ClipFormat()
{
    return QStringLiteral("application/x-kvon-clip-523");
}

void CVarListCtrl::Refill(int select)
{
    // This deletes the items and the selection with them, so callers read SelectedRows before they
    // refill.
    clear();
    const CFormulaVarArray& vars = m_edit.m_set.m_vars;
    for (int i = 0; i < vars.GetSize(); ++i) {
        auto* item = new QTreeWidgetItem(this);
        item->setText(0, vars[i].m_sName);
        item->setText(1, vars[i].m_sExpression);
        item->setText(2, CVarTableEdit::TypeText(vars[i].m_nType));
        item->setText(3, vars[i].m_sNote);
    }
    // With three rows, 0 to 2 select a row and bring it into view; -1 or 3 leaves none selected.
    if (select >= 0 && select < topLevelItemCount()) {
        QTreeWidgetItem* item = topLevelItem(select);
        setCurrentItem(item);
        item->setSelected(true);
        scrollToItem(item);
    }
}

QList<int> CVarListCtrl::SelectedRows() const
{
    QList<int> rows;
    for (QTreeWidgetItem* item : selectedItems())
        rows.append(indexOfTopLevelItem(item));
    // Qt promises no order for selectedItems; sorted, the first entry is the topmost selected row.
    std::sort(rows.begin(), rows.end());
    return rows;
}

bool CVarListCtrl::CanPaste() const
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasFormat(ClipFormat());
}

void CVarListCtrl::AddVariable()
{
    CVarEditDlg dlg(QStringLiteral("新增变量"), QString(), &m_edit, this);
    // The name starts as a bare # even when a row is selected; only the other three fields are
    // taken over.
    dlg.m_sName = QStringLiteral("#");
    const QList<int> rows = SelectedRows();
    if (!rows.isEmpty()) {
        // A selected row offers its expression, type and note.
        const CFormulaVar& from = m_edit.m_set.m_vars[rows.first()];
        dlg.m_sExpression = from.m_sExpression;
        dlg.m_nType = from.m_nType;
        dlg.m_sNote = from.m_sNote;
    }
    // The dialog works on its own fields, so leaving it any other way than by accepting adds
    // nothing.
    if (m_runEditDialog(dlg) != QDialog::Accepted)
        return;
    Refill(m_edit.Add(CFormulaVar(dlg.m_sName, dlg.m_sExpression, dlg.m_nType, dlg.m_sNote)));
}

void CVarListCtrl::ChangeVariable()
{
    const QList<int> rows = SelectedRows();
    // The dialog holds a single variable, so no selection or several rows end here.
    if (rows.size() != 1)
        return;
    const int row = rows.first();
    const CFormulaVar var = m_edit.m_set.m_vars[row];
    // The present name is passed along here, where AddVariable passes an empty one.
    CVarEditDlg dlg(QStringLiteral("修改变量"), var.m_sName, &m_edit, this);
    dlg.m_sName = var.m_sName;
    dlg.m_sExpression = var.m_sExpression;
    dlg.m_nType = var.m_nType;
    dlg.m_sNote = var.m_sNote;
    if (m_runEditDialog(dlg) != QDialog::Accepted)
        return;
    m_edit.Change(row, CFormulaVar(dlg.m_sName, dlg.m_sExpression, dlg.m_nType, dlg.m_sNote));
    // The variable is shown at the same index, so its row is selected again.
    Refill(row);
}

void CVarListCtrl::RemoveVariables()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    Refill(m_edit.Remove(rows));
}

void CVarListCtrl::CopyVariables()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    auto* data = new QMimeData;
    // Only the private format is set, so programs that look for plain text find none. The
    // clipboard becomes the owner of data, which must not be deleted here.
    data->setData(ClipFormat(), m_edit.CopyText(rows).toUtf8());
    QApplication::clipboard()->setMimeData(data);
}

void CVarListCtrl::PasteVariables()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(ClipFormat()))
        return;
    const QString text = QString::fromUtf8(data->data(ClipFormat()));
    // The callback answers for one name at a time; anything but Yes counts as a refusal.
    const int last = m_edit.Paste(text, [](const QString& name) {
        return KvMessageBox(CVarTableEdit::OverwriteQuestion(name), MsgIcon::Warning, MsgButtons::YesNo)
               == MsgAnswer::Yes;
    });
    Refill(last);
}

void CVarListCtrl::ResetToDefaults()
{
    const bool done = m_edit.ResetToDefaults([] {
        return KvMessageBox(CVarTableEdit::DefaultsQuestion(), MsgIcon::Question, MsgButtons::YesNo)
               == MsgAnswer::Yes;
    });
    // When nothing was reset the rows stay untouched, and so does the user's selection.
    if (done)
        Refill();
}

void CVarListCtrl::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu lives on the stack, which works because exec returns only once it has closed. The
    // entries are enabled from the selection and clipboard as they are at this moment.
    QMenu menu(this);
    QAction* change = menu.addAction(QStringLiteral("修改"), this, &CVarListCtrl::ChangeVariable);
    change->setEnabled(CanOpenOrChange());
    menu.addAction(QStringLiteral("新增"), this, &CVarListCtrl::AddVariable);
    QAction* remove = menu.addAction(QStringLiteral("删除"), this, &CVarListCtrl::RemoveVariables);
    remove->setEnabled(CanRemoveOrCopy());
    menu.addSeparator();
    menu.addAction(QStringLiteral("取默认值"), this, &CVarListCtrl::ResetToDefaults);
    menu.addSeparator();
    QAction* copy = menu.addAction(QStringLiteral("复制"), this, &CVarListCtrl::CopyVariables);
    copy->setEnabled(CanRemoveOrCopy());
    QAction* paste = menu.addAction(QStringLiteral("粘贴"), this, &CVarListCtrl::PasteVariables);
    paste->setEnabled(CanPaste());
    menu.exec(event->globalPos());
}
