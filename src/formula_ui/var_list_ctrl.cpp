/*
 * Shows the variables of the working copy m_edit as rows and turns the user's commands into
 * changes of that copy. Row i always stands for m_vars[i], so selected row numbers serve directly
 * as variable indexes. To keep that true, a command that changes m_edit ends in Refill, which
 * rebuilds the rows and selects the one the change points to. Adding and changing go through
 * m_runEditDialog and touch m_edit only when it returns Accepted.
 */
#include "formula_ui/var_list_ctrl.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/session/command_ids.h"
#include "formula_ui/var_edit_dlg.h"
#include "ui/sys/clipboard_text.h"

#include <QAbstractItemView>
#include <QAction>
#include <QMenu>
#include <QStandardItemModel>

// The year file is kept as a plain pointer and asked for its name on each GetDatabaseName call, so
// it must outlive the list.
CVarListCtrl::CVarListCtrl(const CFormulaVarSet& vars, CDaoDatabase* yearFile, QWidget* parent)
    : CKvListCtrl(parent), m_runEditDialog([](CVarEditDlg& dlg) { return dlg.exec(); }), m_edit(vars),
      m_yearFile(yearFile)
{
    setObjectName(QStringLiteral("varList"));
}

unsigned CVarListCtrl::GetClipboardFormat()
{
    return 523;
}

QString CVarListCtrl::GetDatabaseName()
{
    return m_yearFile ? m_yearFile->GetName() : QString();
}

void CVarListCtrl::CustomizeContextMenu(QMenu* menu)
{
    // "剪切" gives way to "取默认值" and a separator.
    const auto actions = menu->actions();
    // Works on the list fetched above, not on the menu's live one. The new entries are placed
    // relative to the cut action, so they go in before it is removed; removeAction() only detaches
    // it, hence the delete.
    for (QAction* cut : actions) {
        if (cut->data().toInt() != CommandId::EditCut)
            continue;
        auto* defaults = new QAction(QStringLiteral("取默认值"), menu);
        defaults->setData(CommandId::VariableDefaults);
        connect(defaults, &QAction::triggered, this, &CVarListCtrl::ResetToDefaults);
        menu->insertAction(cut, defaults);
        menu->insertSeparator(cut);
        menu->removeAction(cut);
        delete cut;
        break;
    }
}

// Open and modify both lead to ChangeVariable, which handles exactly one row. Cut is refused
// because CopyToClipboard ignores its flag and would leave the rows in place. Delete passes even
// without a selection, since RemoveVariables checks that itself.
bool CVarListCtrl::IsCommandAllowed(int command)
{
    switch (command) {
    case CommandId::Open:
    case CommandId::Modify:
        return SelectedCount() == 1;
    case CommandId::EditCut:
        return false;
    default:
        return true;
    }
}

void CVarListCtrl::AddVarColumns()
{
    // Titles and widths pair up by position, and Refill supplies its cell texts in this same
    // order.
    AddColumns({QStringLiteral("变量名"), QStringLiteral("公式"), QStringLiteral("类型"), QStringLiteral("说明")},
               {65, 400, 50, 160});
}

void CVarListCtrl::Refill(int select)
{
    DeleteAllItems();
    const CFormulaVarArray& vars = m_edit.m_set.m_vars;
    for (int i = 0; i < vars.GetSize(); ++i) {
        AddRow({vars[i].m_sName, vars[i].m_sExpression, CVarTableEdit::TypeText(vars[i].m_nType), vars[i].m_sNote});
    }
    // Rebuilding the rows drops the old selection. An index outside the list, such as the default
    // -1, leaves no row selected.
    if (select >= 0 && select < ItemCount()) {
        SelectRow(select);
        CurrentView()->scrollTo(Model()->index(select, 0));
    }
}

void CVarListCtrl::AddVariable()
{
    // The empty original name makes the dialog treat the variable as new. With no row selected,
    // the type stays at the dialog's own CALC_TYPE_AUTO.
    CVarEditDlg dlg(QStringLiteral("新增变量"), QString(), &m_edit, this);
    dlg.m_sName = QStringLiteral("#");
    const QList<int> rows = GetSelectedIndexes();
    if (!rows.isEmpty()) {
        // A selected row offers its expression, type and note.
        const CFormulaVar& from = m_edit.m_set.m_vars[rows.first()];
        dlg.m_sExpression = from.m_sExpression;
        dlg.m_nType = from.m_nType;
        dlg.m_sNote = from.m_sNote;
    }
    if (m_runEditDialog(dlg) != QDialog::Accepted)
        return;
    Refill(m_edit.Add(CFormulaVar(dlg.m_sName, dlg.m_sExpression, dlg.m_nType, dlg.m_sNote)));
}

void CVarListCtrl::ChangeVariable()
{
    const QList<int> rows = GetSelectedIndexes();
    if (rows.size() != 1)
        return;
    const int row = rows.first();
    const CFormulaVar var = m_edit.m_set.m_vars[row];
    // The old name goes along so that the name check receives both it and the name typed.
    CVarEditDlg dlg(QStringLiteral("修改变量"), var.m_sName, &m_edit, this);
    dlg.m_sName = var.m_sName;
    dlg.m_sExpression = var.m_sExpression;
    dlg.m_nType = var.m_nType;
    dlg.m_sNote = var.m_sNote;
    if (m_runEditDialog(dlg) != QDialog::Accepted)
        return;
    m_edit.Change(row, CFormulaVar(dlg.m_sName, dlg.m_sExpression, dlg.m_nType, dlg.m_sNote));
    Refill(row);
}

void CVarListCtrl::RemoveVariables()
{
    const QList<int> rows = GetSelectedIndexes();
    if (rows.isEmpty())
        return;
    Refill(m_edit.Remove(rows));
}

void CVarListCtrl::CopyToClipboard(bool)
{
    // The variables' own records, not the base's item text: never cut.
    const QList<int> rows = GetSelectedIndexes();
    if (rows.isEmpty())
        return;
    CopyTextToClipboard(m_edit.CopyText(rows), ClipboardFormat());
}

void CVarListCtrl::CopyVariables()
{
    CopyToClipboard(false);
}

void CVarListCtrl::PasteVariables()
{
    QString text;
    if (!PasteTextFromClipboard(&text, ClipboardFormat()))
        return;
    // The callback decides per name: Yes returns true, any other answer false. The index Paste
    // returns is the row selected afterwards.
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
    // A refused question leaves rows and selection as they are; after a reset no row is selected.
    if (done)
        Refill();
}
