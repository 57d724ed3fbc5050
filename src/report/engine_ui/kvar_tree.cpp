/*
 * Shows the report catalogue as a tree and runs its commands. Fill reads the nodes from the
 * database, ShowNodes rebuilds all items, and RestoreSelection finds the remembered path again, so
 * a command that changes the catalogue sets the path first and fills afterwards. Items hold
 * nothing but text and icon; GetItemPath and SelectedKey turn the texts back into a report number
 * and sub-number. Commands enter through RunCommand, IsCommandAllowed decides which are on offer,
 * and documents are opened through the CBbDataType, which may be null.
 */
#include "report/engine_ui/kvar_tree.h"

#include "core/app/kv_app.h"
#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/session/command_ids.h"
#include "core/session/operator.h"
#include "report/engine/bb_data_type.h"
#include "report/engine/bb_save_form.h"
#include "report/engine/kvar_data.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/report_tree_model.h"
#include "report/engine/report_ui_services.h"
#include "ui/dialog/command_menu.h"
#include "ui/sys/clipboard_text.h"
#include "ui/frame/kv_main_frm.h"
#include "ui/frame/kv_template_box.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>

namespace {

// Positions in the list that GetIcons builds; both must keep the same order.
constexpr int kRootIcon = 0, kClosedIcon = 1, kOpenIcon = 2, kSubTableIcon = 3;

const KvMenuEntry kMenu[] = {
    {"新增(&N)...\tCtrl+N", CommandId::New},
    {"打开(&O)...\tCtrl+O", CommandId::Open},
    {"修改(&S)...\tCtrl+M", CommandId::Modify},
    {"删除(&R)\tDelete", CommandId::Delete},
    {nullptr, 0},
    {"产生当前报表的月子表", CommandId::ReportMonthSubTables},
    {"产生当前报表的季子表", CommandId::ReportQuarterSubTables},
    {"产生当前报表的单位子表", CommandId::ReportUnitSubTables},
    {nullptr, 0},
    {"修改模块标签标题 ...", CommandId::RenameModule},
    {nullptr, 0},
    {"用文件对话框打开 ...", CommandId::ReportOpenFiles},
    {nullptr, 0},
    {"用报表(文件)组打开 ...", CommandId::ReportOpenByGroup},
    {"报表(文件)组 ...", CommandId::ReportGroups},
    {"报表(文件)组格式 ...", CommandId::ReportGroupFormats},
    {nullptr, 0},
    {"关闭文档模板框(&X)", CommandId::TemplateBox},
    {nullptr, 0},
    {"复制(&C)\tCtrl+C", CommandId::EditCopy},
    {"粘贴子表结构 ...", CommandId::ReportPasteStructure},
    {"粘贴(&P)\tCtrl+V", CommandId::EditPaste},
    {nullptr, 0},
    {"刷新", CommandId::Refresh},
    {nullptr, 0},
    {"导出报表 ...", CommandId::ReportExport},
    {"载入报表 ...", CommandId::ReportLoad},
    {nullptr, 0},
    {"计算器(&B)\tF12", CommandId::Calculator},
};

// Only the outermost call passes reports as true. The recursion passes false, so every level below
// a report gets the sub-table icon.
void AddNodes(QTreeWidgetItem* parent, const QList<ReportTree::Node>& nodes, CKvarTree& tree, bool reports)
{
    for (const ReportTree::Node& node : nodes) {
        auto* item = new QTreeWidgetItem(parent, {node.text});
        item->setIcon(0, tree.ItemIcon(reports ? kClosedIcon : kSubTableIcon));
        AddNodes(item, node.children, tree, false);
    }
}

} // namespace

CKvarTree::CKvarTree(CBbDataType* type, QWidget* parent) : CKvTreeCtrl(parent), m_pType(type)
{
    setObjectName(QStringLiteral("2003"));
    setRootIsDecorated(true);
    setMouseTracking(true); // hot tracking
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) { OnItemExpanded(item, true); });
    connect(this, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* item) { OnItemExpanded(item, false); });
    Init();
    if (m_pType)
        m_pType->SetTreeWindow(this);
}

CKvarTree::~CKvarTree()
{
    // Another tree may have registered itself with the module since, and its entry must not be
    // cleared here.
    if (m_pType && m_pType->TreeWindow() == this)
        m_pType->SetTreeWindow(nullptr);
}

CDaoDatabase* CKvarTree::Database() const
{
    // A database set by SetDatabase goes before the session's.
    if (m_pDatabase)
        return m_pDatabase;
    return Session().Database();
}

CKvSession CKvarTree::Session() const
{
    return m_pType ? m_pType->Session() : CKvSession();
}

QString CKvarTree::GetDatabaseName()
{
    CDaoDatabase* db = Database();
    return db && db->IsOpen() ? db->GetName() : QString();
}

void CKvarTree::GetIcons(QList<QIcon>& normal, QList<QIcon>& selected)
{
    normal = {style()->standardIcon(QStyle::SP_DirHomeIcon), style()->standardIcon(QStyle::SP_DirClosedIcon),
              style()->standardIcon(QStyle::SP_DirOpenIcon), style()->standardIcon(QStyle::SP_FileIcon)};
    selected = normal;
}

void CKvarTree::CustomizeContextMenu(QMenu* menu)
{
    menu->clear();
    AddMenuEntries(menu, kMenu);
}

bool CKvarTree::IsCommandAllowed(int command)
{
    using namespace CommandId;
    // These two are allowed without a selection, a right or a particular operator. For the
    // operator numbered kAdministrator all other commands are refused next.
    if (command == Calculator || command == Refresh)
        return true;
    if (Session().OperatorNo() == COperator::kAdministrator)
        return false;
    QStringList path;
    // Depth is -1 without a selection, 0 on the root, 1 on a report and more on a sub-table. The
    // root therefore allows New but not Open, Delete or copying.
    const int depth = GetItemPath(path);
    switch (command) {
    case New: return depth >= 0;
    case Open:
    case Modify:
    case Delete:
    case EditCopy:
    case ReportMonthSubTables:
    case ReportQuarterSubTables: return depth >= 1;
    // Unit sub-tables also need the table PM in the open database.
    case ReportUnitSubTables: return depth >= 1 && DaoTableExists(Database(), QStringLiteral("PM"));
    case ReportPasteStructure: return depth >= 1 && ClipboardHasFormat(kClipboardFormat);
    case EditCut: return false;
    case ReportGroups: return KvApp() && KvApp()->HasRight(QStringLiteral("0301"));
    case ReportGroupFormats: return KvApp() && KvApp()->HasRight(QStringLiteral("0302"));
    case ReportExport: return KvApp() && KvApp()->HasRight(QStringLiteral("0303"));
    case ReportLoad: return KvApp() && KvApp()->HasRight(QStringLiteral("0304"));
    default: return true;
    }
}

bool CKvarTree::CanRun(int command)
{
    return IsCommandEnabled(command);
}

int CKvarTree::GetItemPath(QStringList& path, QTreeWidgetItem* item)
{
    QStringList texts;
    if (!item)
        item = SelectedItem();
    if (!item) {
        path.clear();
        return -1;
    }
    // The base class collects the item texts, and PathFromTexts reduces them to the path and its
    // depth. Changing how items are worded would break this step.
    CKvTreeCtrl::GetItemPath(texts, item);
    return ReportTree::PathFromTexts(texts, &path);
}

bool CKvarTree::SelectedKey(int* nNo, QString* sSubNo, int* depth)
{
    QStringList path;
    const int d = GetItemPath(path);
    if (depth)
        *depth = d;
    // The key and the depth are handed out even when the result is false; OnNew relies on that to
    // tell the root from a report.
    ReportTree::PathToKey(path, nNo, sSubNo);
    return d >= 1;
}

void CKvarTree::Fill()
{
    // Stays empty when no database is open or the read throws, so the tree then shows the root
    // alone instead of outdated reports.
    QList<ReportTree::Node> nodes;
    CDaoDatabase* db = Database();
    if (db && db->IsOpen()) {
        try {
            nodes = ReportTree::Build(db);
        } catch (const CDaoException& e) {
            KvMessageBox(e.message(), MsgIcon::Error);
        }
    }
    ShowNodes(nodes);
}

void CKvarTree::ShowNodes(const QList<ReportTree::Node>& reports)
{
    // Disabling the tree passes its focus on; it comes back only when the
    // user had it here, so a refill after a report's save leaves the keys
    // in the report window.
    const bool hadFocus = window()->focusWidget() == this;
    setEnabled(false);
    clear();
    Init(); // the database name that heads the clipboard text, the icons
    auto* root = new QTreeWidgetItem(this, {QStringLiteral("我的报表")});
    root->setIcon(0, ItemIcon(kRootIcon));
    AddNodes(root, reports, *this, true);
    RestoreSelection(false);
    setEnabled(true);
    if (hadFocus)
        FocusIfShown();
}

void CKvarTree::FocusIfShown()
{
    if (isVisible())
        setFocus();
}

void CKvarTree::keyPressEvent(QKeyEvent* event)
{
    // Keys meant for a report window must never reach a hidden tree.
    if (!isVisible()) {
        // An ignored key event goes on to the parent widget.
        event->ignore();
        return;
    }
    CKvTreeCtrl::keyPressEvent(event);
}

void CKvarTree::SetPath(int nNo, const QString& sSubNo)
{
    // Only remembers the node; the selection itself moves at the next Fill or RestoreSelection.
    m_path = ReportTree::KeyToPath(nNo, sSubNo);
}

void CKvarTree::RestoreSelection(bool exact)
{
    QTreeWidgetItem* root = Root();
    if (!root)
        return;
    root->setExpanded(true);
    // With no reports there is nothing to search, and the root is selected so that New still
    // works.
    if (root->childCount() == 0) {
        setCurrentItem(root);
        return;
    }
    // The tree's nodes again, as the selection rule reads them.
    std::function<QList<ReportTree::Node>(QTreeWidgetItem*)> nodes = [&](QTreeWidgetItem* parent) {
        // The lambda calls itself through the std::function captured by reference, which is why it
        // cannot be declared auto.
        QList<ReportTree::Node> out;
        for (int i = 0; i < parent->childCount(); ++i)
            out.append({0, QString(), parent->child(i)->text(0), nodes(parent->child(i))});
        return out;
    };
    QTreeWidgetItem* item = root;
    // One child index per level: 2, 0 opens the root, goes to its third report, opens that and
    // ends on its first sub-table. The item reached is selected but not expanded; an empty result
    // selects the root.
    for (int index : ReportTree::SelectionFor(nodes(root), m_path, exact)) {
        item->setExpanded(true);
        item = item->child(index);
    }
    setCurrentItem(item);
    scrollToItem(item);
}

void CKvarTree::OnItemExpanded(QTreeWidgetItem* item, bool expanded)
{
    // Only a report, a direct child of the root, changes its icon. The text must begin with "(",
    // as a numbered node does.
    if (item->parent() && !item->parent()->parent() && item->text(0).startsWith(u'('))
        item->setIcon(0, ItemIcon(expanded ? kOpenIcon : kClosedIcon));
}

void CKvarTree::OnOpen()
{
    int nNo = -1;
    QString sub;
    // SelectedKey comes last because it fills the key, and it is false on the root, which has no
    // document to open.
    if (!m_pType || !IsCommandEnabled(CommandId::Open) || !SelectedKey(&nNo, &sub))
        return;
    m_pType->OpenReportDocument(QString(), true, nNo, sub, false);
}

void CKvarTree::OnNew()
{
    int nNo = -1, depth = -1;
    QString sub;
    if (!m_pType || !IsCommandEnabled(CommandId::New))
        return;
    SelectedKey(&nNo, &sub, &depth);
    // On the root a new report is opened at once with number -1 and no catalogue dialog; on a
    // report or sub-table the dialog first asks for the new sub-table's entry.
    if (depth == 0) {
        m_pType->OpenReportDocument(QString(), true, -1, QString(), false);
        return;
    }
    CBbSaveForm form(CBbSaveForm::NewSubTable, nNo, sub, Database());
    form.Init();
    if (!ReportUi().EditCatalogEntry(form)) {
        FocusIfShown();
        return;
    }
    const CBbCatalogRow entry = form.SubEntry();
    // The title and submission number typed in the dialog are copied into the opened document
    // before SetPathName is called. When no document opens, they are dropped with the form.
    if (CKvarDoc* doc = m_pType->OpenReportDocument(QString(), true, entry.nNo, entry.sSubNo, false)) {
        doc->EditSheet().sTitle = entry.sNa;
        doc->EditSheet().srptNo = entry.srptNo;
        doc->SetPathName();
    }
}

bool CKvarTree::CheckModifyPassword(int nNo, bool* hasHeader)
{
    CKvarData header;
    // False has two meanings, told apart by hasHeader: no header row was found, or the password
    // dialog was not passed. An empty password gives true without asking.
    const bool found = header.LoadInfo(nNo, Database());
    if (hasHeader)
        *hasHeader = found;
    if (!found)
        return false;
    if (header.sWritePsd.isEmpty() || ReportUi().CheckPassword(header.sNa, header.sWritePsd))
        return true;
    FocusIfShown();
    return false;
}

void CKvarTree::GenerateSubTables(int command)
{
    int nNo = -1;
    QString sub;
    if (!IsCommandEnabled(command) || !SelectedKey(&nNo, &sub))
        return;
    bool hasHeader = false;
    // A missing header row does not stop the generation, as there is no password to ask for; only
    // a password that was not given does.
    if (!CheckModifyPassword(nNo, &hasHeader) && hasHeader)
        return;
    // Whatever is neither the month nor the quarter command counts as units, so callers must pass
    // one of the three commands.
    const ReportTree::Kind kind = command == CommandId::ReportMonthSubTables     ? ReportTree::Kind::Months
                                  : command == CommandId::ReportQuarterSubTables ? ReportTree::Kind::Quarters
                                                                                 : ReportTree::Kind::Units;
    int skipped = 0;
    if (!ReportTree::Generate(Database(), kind, nNo, sub, &skipped))
        return;
    // Reported only after a successful run: units whose number is 0 or repeated got no sub-table,
    // while the others did.
    if (skipped > 0)
        KvMessageBox(QStringLiteral("有 %1 个单位的编号为 0 或重复，未产生子表。").arg(skipped), MsgIcon::Information);
    // Fill destroys the old items, so the parent node is remembered by its key first and is
    // selected again in the new tree.
    SetPath(nNo, sub);
    Fill();
    if (QTreeWidgetItem* item = SelectedItem())
        item->setExpanded(true); // the new sub-tables in view
}

void CKvarTree::OnRefresh()
{
    // Taken from the items before Fill deletes them. Without a selection the remembered path
    // becomes empty.
    QStringList path;
    GetItemPath(path);
    m_path = path;
    Fill();
}

void CKvarTree::OnToggleTemplateBox()
{
    // Does nothing when the tree's top-level window is not a CKvMainFrm.
    if (auto* frame = qobject_cast<CKvMainFrm*>(window()))
        frame->ShowTemplateBar(!frame->IsTemplateBarVisible());
}

void CKvarTree::OnRenameTab()
{
    // Climbs to the nearest enclosing template box, however many widgets lie between, and does
    // nothing if there is none.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* box = qobject_cast<CKvTemplateBox*>(w)) {
            box->OnRenameModule();
            return;
        }
}

void CKvarTree::RunCommand(int command)
{
    using namespace CommandId;
    // Commands of this tree are handled here and the rest go to the base class. EditCut has an
    // empty case of its own so that it never gets there.
    switch (command) {
    case ReportMonthSubTables:
    case ReportQuarterSubTables:
    case ReportUnitSubTables: GenerateSubTables(command); break;
    case ReportOpenFiles:
        if (m_pType)
            m_pType->OnOpenReportFile();
        break;
    case ReportPasteStructure: PasteFromClipboard(true); break;
    case ReportOpenByGroup:
    case ReportGroups:
    case ReportGroupFormats:
    case ReportExport:
    case ReportLoad: RunGroupOrExchange(command); break;
    case Refresh: OnRefresh(); break;
    case TemplateBox: OnToggleTemplateBox(); break;
    case RenameModule: OnRenameTab(); break;
    case EditCut: break;
    default: CKvTreeCtrl::RunCommand(command); break;
    }
}

void CKvarTree::OnPaste()
{
    // The same path as the structure command in RunCommand, which passes true to paste the
    // structure only.
    PasteFromClipboard(false);
}
