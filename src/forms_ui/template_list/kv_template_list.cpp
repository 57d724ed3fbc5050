/*
 * Shows the forms of one form module as a checked list and turns the user's commands on them into
 * calls on the module's data type and on CFormListOps. Refill reads the entries from the data type
 * and rebuilds the rows together with two lists of template ids and form numbers, so that the row
 * number ties selection, clipboard items and entries together. Adding, deleting, pasting and
 * loading run their operation before the list is refilled from the result. The rights come from
 * the entries' bEnabled flag, which IsCommandAllowed, SelectionOpens and PasteOpens test.
 */
#include "forms_ui/template_list/kv_template_list.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/session/command_ids.h"
#include "core/session/command_rules.h"
#include "forms/form_data_type.h"
#include "forms/form_host.h"
#include "forms/form_list_ops.h"
#include "forms/form_services.h"
#include "ui/frame/kv_command_table.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/kv_template_box.h"
#include "ui/frame/main_window_ref.h"
#include "ui/frame/module_window_factory.h"
#include "ui/frame/wait_popup.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QMenu>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QStyle>

#include <memory>

namespace {
CKvTemplateList::FileDialog& FileDialogHook()
{
    // Built on first use and returned by reference, so RunFileDialog and SetFileDialog work on the
    // same object.
    static CKvTemplateList::FileDialog dialog;
    return dialog;
}

QString RunFileDialog(bool save, const QString& defaultPath, const QString& filter)
{
    if (FileDialogHook())
        return FileDialogHook()(save, defaultPath, filter);
    const QString caption = QStringLiteral("文档结构文件");
    // Saving builds a dialog object so that a default suffix can be set: a name typed without an
    // extension gets the structure file's one. Cancelling yields an empty string, which OnUnload
    // takes as a reason to stop.
    if (save) {
        QFileDialog dlg(KvMainWindow(), caption, defaultPath, filter);
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setDefaultSuffix(CFormListOps::StructureExtension());
        dlg.selectFile(defaultPath);
        return dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty() ? dlg.selectedFiles().first()
                                                                                 : QString();
    }
    return QFileDialog::getOpenFileName(KvMainWindow(), caption, defaultPath, filter);
}

QString StructureFilter()
{
    const QString ext = CFormListOps::StructureExtension();
    return QStringLiteral("文档结构文件(*.%1)").arg(ext);
}

} // namespace

CKvTemplateList::FileDialog CKvTemplateList::SetFileDialog(FileDialog dialog)
{
    // The old function is moved out before the new one takes its place, so the caller can put it
    // back with a second call.
    FileDialog previous = std::move(FileDialogHook());
    FileDialogHook() = std::move(dialog);
    return previous;
}

CKvTemplateList::CKvTemplateList(CFormDataType* type, QWidget* parent)
    : CKvListCtrl(parent)
    , m_pType(type)
{
}

void CKvTemplateList::Create(int groupId)
{
    m_nGroupId = groupId;
    // The name comes out as KvTemplateList1301 whatever the group id is.
    setObjectName(QStringLiteral("KvTemplateList%1").arg(int(ControlId)));
    hide();
    Init();
    SetViewMode(CommandId::ViewIcons);
    SetCheckBoxes(true);
    AddColumns({QStringLiteral("文档模板"), QStringLiteral("模板号"), QStringLiteral("序号"), QStringLiteral("功能说明")},
               {250, 60, 40, 600});
}

// --- CKvListCtrl ---------------------------------------------------------------------

int CKvTemplateList::GetSelectedTexts(QStringList& texts)
{
    texts.clear();
    // Each text is the template id, a space and the form number: template 3 with form 12 gives "3
    // 12", the shape that ParseClipItem takes apart on pasting. A row outside the id list is left
    // out.
    for (int row : GetSelectedIndexes())
        if (row >= 0 && row < m_aTemplateIds.size())
            texts.append(QStringLiteral("%1 %2").arg(m_aTemplateIds[row]).arg(m_aForms[row]));
    return int(texts.size());
}

void CKvTemplateList::CustomizeContextMenu(QMenu* menu)
{
    QAction* cut = nullptr;
    // actions() returns a copy of the list, so removing Modify inside the loop does not disturb
    // the iteration. Cut is remembered as the anchor for the insertions below; a menu without it
    // gets none of the list's own items.
    for (QAction* a : menu->actions()) {
        if (a->isSeparator())
            continue;
        if (a->data().toInt() == CommandId::Modify)
            menu->removeAction(a);
        else if (a->data().toInt() == CommandId::EditCut)
            cut = a;
    }
    if (!cut)
        return;
    const struct { const char* text; int id; } items[] = {
        {"增加文档模板(&A)", CommandId::AddForm},
        {"文档属性 ...", CommandId::Properties},
        {"卸出文档结构 ...", CommandId::UnloadForms},
        {"载入文档结构 ...", CommandId::LoadForms},
        {nullptr, 0},
        {"修改模块标签标题 ...", CommandId::RenameModule},
        {"关闭文档模板框(&X)", CommandId::TemplateBox},
        {nullptr, 0},
    };
    // Each item goes directly before cut, and so after those inserted earlier, which keeps the
    // order of the table. A null text stands for a separator.
    for (const auto& item : items) {
        if (!item.text) {
            menu->insertSeparator(cut);
            continue;
        }
        auto* action = new QAction(QString::fromUtf8(item.text), menu);
        action->setData(item.id);
        // The lambda captures a copy of the number, because the items array is gone by the time
        // the action fires.
        const int id = item.id;
        // The base runs only its own commands; the list's own run from here.
        connect(action, &QAction::triggered, this, [this, id] { RunListCommand(id); });
        menu->insertAction(cut, action);
    }
    // Cut can leave the menu only now, since the insertions above needed it as their position.
    menu->removeAction(cut);
}

bool CKvTemplateList::IsCommandAllowed(int command)
{
    // The entry of the topmost selected row decides the commands that need a single form. With no
    // selection or no data type t stays null, and those commands are refused.
    const QList<int> selected = GetSelectedPositions();
    const int n = int(selected.size());
    int templateId = 0;
    CFormEntry e;
    CKvDocTemplate* t = n > 0 && m_pType ? m_pType->GetFormEntryAt(selected.first(), templateId, e) : nullptr;
    // A form's layouts are added, copied and deleted only by an operator
    // who may open the form.
    switch (command) {
    case CommandId::New: return n == 1 && t && e.bEnabled && !e.bOpenOnly;
    case CommandId::Open:
    case CommandId::Properties: return n == 1 && t && e.bEnabled;
    // A single row has to be a user form, while a selection of several may include built-in
    // entries. In both cases each selected entry must be enabled.
    case CommandId::Delete: return (n > 1 || (n == 1 && t && e.bUserForm)) && SelectionOpens();
    case CommandId::AddForm: return n == 1 && t && t->m_bUserForms && e.bEnabled;
    case CommandId::EditCut:
    case CommandId::EditCopy: return n > 0 && SelectionOpens();
    case CommandId::EditPaste: {
        QStringList items;
        bool cut = false;
        // Exactly one item is required, so paste is refused after several forms were copied.
        return GetClipboardItems(items, cut) == 1 && PasteOpens(items.first());
    }
    case CommandId::UnloadForms: return n > 0;
    default: return true;
    }
}

bool CKvTemplateList::SelectionOpens() const
{
    int templateId = 0;
    CFormEntry e;
    // One row that is unknown to the data type or not enabled refuses the whole selection. An
    // empty selection passes, which is why IsCommandAllowed tests the count as well.
    for (int row : GetSelectedPositions())
        if (!m_pType || !m_pType->GetFormEntryAt(row, templateId, e) || !e.bEnabled)
            return false;
    return true;
}

bool CKvTemplateList::PasteOpens(const QString& item) const
{
    int templateId = 0;
    int form = 0;
    if (!m_pType || !CFormListOps::ParseClipItem(item, templateId, form))
        return false;
    CFormEntry e;
    // A form that is already present is judged by its own right.
    if (m_pType->FindFormEntry(e, templateId, form))
        return e.bEnabled;
    // A form new to this file becomes a user form of its kind, opened by
    // the right of the kind's last built-in entry; a kind this module does
    // not have is refused by the paste itself.
    const CKvDocTemplate* t = m_pType->FindFormEntry(e, templateId, 0);
    if (!t)
        return true;
    // The loop does not stop early, so the last built-in entry wins: with one enabled, then one
    // disabled, then a user form, the disabled one counts and the paste is refused. Without a
    // built-in entry, e stays as FindFormEntry filled it.
    for (const CFormEntry& entry : t->m_aEntries)
        if (!entry.bUserForm)
            e = entry;
    return e.bEnabled;
}

void CKvTemplateList::CopyToClipboard(bool cut)
{
    // A refused command does not reach the base, so the clipboard keeps what it held.
    if (IsCommandAllowed(cut ? CommandId::EditCut : CommandId::EditCopy))
        CKvListCtrl::CopyToClipboard(cut);
}

unsigned CKvTemplateList::GetClipboardFormat()
{
    return ClipboardFormat;
}

QString CKvTemplateList::GetDatabaseName()
{
    // The module's year file names the list's clipboard items; none is named
    // while no year file is open.
    CDaoDatabase* db = m_pType ? m_pType->Session().Database() : nullptr;
    if (!db || !db->IsOpen())
        return QString();
    return db->GetName();
}

QList<QIcon> CKvTemplateList::GetIcons()
{
    // Row i shows icon i: one icon per entry, in row order.
    // Rows are added only by Refill, which loads the icons first: the list
    // made at start-up, before any file is open, needs none yet.
    QList<QIcon> icons;
    if (!m_pType || !m_bFilled)
        return icons;
    if (m_entryIcon.isNull())
        m_entryIcon = style()->standardIcon(QStyle::SP_FileIcon);
    int templateId = 0;
    CFormEntry e;
    // The loop ends at the first position without an entry, the same end that Refill uses, so
    // icons and rows agree in number.
    for (int i = 0; m_pType->GetFormEntryAt(i, templateId, e); ++i)
        icons.append(m_entryIcon);
    return icons;
}

void CKvTemplateList::OnNew()
{
    if (m_pType)
        m_pType->NewForm();
}

void CKvTemplateList::OnOpen()
{
    if (m_pType)
        m_pType->OpenForm();
}

void CKvTemplateList::ShowError(const QString& message)
{
    KvMessageBox(message, MsgIcon::Error);
}

void CKvTemplateList::OnDelete()
{
    if (!m_pType || !IsCommandAllowed(CommandId::Delete))
        return;
    // Receives the rows to select afterwards. It stays empty when DeleteForms throws, so after the
    // message the list is refilled with nothing selected.
    QList<int> kept;
    bool cancelled = false;
    try {
        kept = CFormListOps(m_pType).DeleteForms(GetSelectedPositions(), &cancelled);
    } catch (const CDaoException& e) {
        ShowError(e.message());
    }
    // A cancelled delete leaves both the rows and the selection as they are.
    if (cancelled)
        return;
    // The refill has to come before the selection, because it replaces all rows.
    Refill();
    ClearSelection();
    for (int row : kept)
        SelectRow(row);
}

void CKvTemplateList::OnPaste()
{
    if (!m_pType)
        return;
    QStringList items;
    bool cut = false;
    // Only a single copied form can be pasted.
    if (GetClipboardItems(items, cut) != 1 || !PasteOpens(items.first()))
        return;
    try {
        const int row = CFormListOps(m_pType).Paste(items, ClipboardSource());
        // A negative row leaves the list and its selection unchanged.
        if (row >= 0) {
            Refill();
            SelectPosition(row);
        }
    } catch (const CDaoException& e) {
        ShowError(e.message());
        // The entries are read again after an error too, so the rows do not rest on the state from
        // before the failed paste.
        Refill();
    }
}

bool CKvTemplateList::IsClipboardItemValid(const QString& item)
{
    int templateId = 0;
    int form = 0;
    return CFormListOps::ParseClipItem(item, templateId, form);
}

// --- IFormListWindow ---------------------------------------------------------------

QList<int> CKvTemplateList::GetSelectedPositions() const
{
    // Sorted upwards whatever order the base returns, so first() is the topmost selected row for
    // the callers.
    QList<int> rows = GetSelectedIndexes();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CKvTemplateList::Refill()
{
    m_bRefilling = 1;
    if (m_pType) {
        // A failed reload is reported, but the rows are still rebuilt from the entries the data
        // type holds.
        try {
            CFormListOps(m_pType).ReloadEntries();
        } catch (const CDaoException& e) {
            ShowError(e.message());
        }
    }
    // Has to be set before the icons are loaded, because GetIcons returns an empty list while it
    // is false.
    m_bFilled = true;
    LoadIcons();
    // The rows and both lists are emptied here and filled in the same loop, so index i means the
    // same entry in all three. GetSelectedTexts, TemplateIdAt and FormAt depend on this.
    DeleteAllItems();
    m_aTemplateIds.clear();
    m_aForms.clear();
    int templateId = 0;
    CFormEntry e;
    for (int i = 0; m_pType && m_pType->GetFormEntryAt(i, templateId, e); ++i) {
        AddRow({e.sName, QString::number(templateId), QString::number(e.nForm), e.sCaption}, i);
        m_aTemplateIds.append(templateId);
        m_aForms.append(e.nForm);
        SetCheck(i, e.bEnabled != 0);
        // The check box shows the right; the user cannot toggle it.
        if (QStandardItem* item = Model()->item(i, 0))
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
    }
    m_bRefilling = 0;
}

void CKvTemplateList::SelectPosition(int position)
{
    // A position out of range keeps the present selection.
    if (position < 0 || position >= ItemCount())
        return;
    ClearSelection();
    SelectRow(position);
}

int CKvTemplateList::GetViewStyle() const
{
    // These numbers are the indexes of the modes table in SetViewStyle, so the two have to change
    // together.
    switch (ViewMode()) {
    case CommandId::ViewIcons: return 0;
    case CommandId::ViewDetails: return 1;
    case CommandId::ViewSmallIcons: return 2;
    default: return 3;
    }
}

void CKvTemplateList::SetViewStyle(int style)
{
    static const int modes[] = {CommandId::ViewIcons, CommandId::ViewDetails, CommandId::ViewSmallIcons, CommandId::ViewList};
    // The mask brings any number into the range 0 to 3: 6 becomes 2, the small icons, and -1
    // becomes 3, the list.
    SetViewMode(modes[style & 3]);
}

// --- Commands of the list ----------------------------------------------------------

void CKvTemplateList::RunListCommand(int command)
{
    switch (command) {
    case CommandId::AddForm: OnAddForm(); break;
    case CommandId::Properties:
        if (m_pType)
            m_pType->ShowFormProperties();
        break;
    case CommandId::UnloadForms: OnUnload(); break;
    case CommandId::LoadForms: OnLoad(); break;
    case CommandId::RenameModule:
        if (auto* frame = qobject_cast<CKvMainFrm*>(KvMainWindow()))
            if (frame->TemplateBox())
                frame->TemplateBox()->OnRenameModule();
        break;
    case CommandId::TemplateBox:
        // The list is on the template box, so the box is showing: hide it.
        if (IFormHost* host = FormServices::Host())
            host->ShowTemplateBar(false);
        break;
    default: RunCommand(command); break;
    }
}

void CKvTemplateList::OnAddForm()
{
    const QList<int> selected = GetSelectedPositions();
    if (!m_pType || selected.isEmpty() || !IsCommandAllowed(CommandId::AddForm))
        return;
    try {
        // IsCommandAllowed has made sure that exactly one row is selected, so first() is that row
        // and its entry belongs to a template that takes user forms.
        const int row = CFormListOps(m_pType).AddForm(selected.first());
        if (row >= 0) {
            Refill();
            SelectPosition(row);
        }
    } catch (const CDaoException& e) {
        ShowError(e.message());
        Refill();
    }
}

// Runs an unload or load with the please-wait popup shown while it works;
// a database failure ends it with a message.
void CKvTemplateList::RunStructureOperation(const std::function<void(CFormListOps&)>& run)
{
    // Declared before ops, whose callback refers to it, so that it outlives ops. The popup is made
    // only when the operation first asks for it.
    std::unique_ptr<CWaitPopup> wait;
    CFormListOps ops(m_pType);
    ops.SetWaitPopup([&wait](bool show) {
        if (show && !wait)
            wait = std::make_unique<CWaitPopup>();
        else if (!show && wait)
            wait->Hide();
    });
    try {
        run(ops);
    } catch (const CDaoException& e) {
        // The popup goes away before the message, which would otherwise wait for an answer while
        // the popup is still up.
        if (wait)
            wait->Hide();
        ShowError(e.message());
    }
}

void CKvTemplateList::OnUnload()
{
    if (!m_pType)
        return;
    // The folder of the last unload is proposed again, but the file name is made anew: a last path
    // of D:/out/a.x gives the folder D:/out.
    const QString last = CFormListOps::LastUnloadPath();
    const QString folder = last.isEmpty() ? QStringLiteral("A:") : QFileInfo(last).absolutePath();
    const QString path = RunFileDialog(true, CFormListOps::DefaultStructurePath(folder, m_pType->Session().UnitName()),
                                       StructureFilter());
    if (path.isEmpty())
        return;
    const QList<int> positions = GetSelectedPositions();
    // The lambda refers to local variables, which works because RunStructureOperation calls it
    // before returning.
    RunStructureOperation([&](CFormListOps& ops) { ops.Unload(positions, path); });
}

void CKvTemplateList::OnLoad()
{
    if (!m_pType)
        return;
    // Unlike unloading, loading starts from the whole last path, file name included, and builds a
    // default only when there is none.
    QString start = CFormListOps::LastLoadPath();
    if (start.isEmpty())
        start = CFormListOps::DefaultStructurePath(QStringLiteral("A:"), m_pType->Session().UnitName());
    const QString path = RunFileDialog(false, start, StructureFilter());
    if (path.isEmpty())
        return;
    RunStructureOperation([&](CFormListOps& ops) { ops.Load(path); });
    // Runs after a failed load as well, since RunStructureOperation catches the database error
    // itself.
    Refill();
}

namespace {
// The settings menu of a form module from the main window's command table.
// A command the table does not hold yet joins it with its menu text and the
// application's rule; it stays disabled until its handler is installed.
QMenu* MakeSettingsMenu(const CFormDataType& type, QWidget* parent)
{
    const QList<int>& commands = type.SettingsCommands();
    auto* frame = qobject_cast<CKvMainFrm*>(parent->window());
    if (commands.isEmpty() || !frame)
        return nullptr;
    CKvCommandTable& table = frame->Commands();
    // Id 0 is not entered in the table but stays in the list handed to FillMenu. A command already
    // in the table is left alone and so keeps its handler and rule.
    for (int id : commands)
        if (id != 0 && !table.Contains(id))
            table.Add(id, CommandRules::Text(id));
    auto* menu = new QMenu(frame);
    table.FillMenu(menu, commands);
    return menu;
}
} // namespace

void InstallTemplateListMaker()
{
    KvModuleWindowFactory().SetDefaultMaker([](CKvDataType& type, QWidget* parent, KvModuleWindow& out) {
        // For a data type that is not a form module, out stays untouched.
        auto* forms = dynamic_cast<CFormDataType*>(&type);
        if (!forms)
            return true;
        // The stored function keeps a plain pointer to the data type, which therefore has to
        // outlive it. The list is handed over after Create, so the data type receives one whose
        // columns are already set up.
        out.make = [forms](QWidget* page) {
            auto* list = new CKvTemplateList(forms, page);
            list->Create(forms->m_nModuleId);
            forms->SetFormList(list);
            return list;
        };
        out.settingsMenu = MakeSettingsMenu(*forms, parent);
        return true;
    });
}
