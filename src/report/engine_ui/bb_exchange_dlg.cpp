/*
 * Lets the user export chosen reports to an exchange file, or open such a file and load reports
 * from it. Tree, list and dialog share one CBbExchange: its rows are the data, and the list shows
 * them index by index, so both must change together. In export, opening a tree node adds it to the
 * rows; in load, the tree previews what the open file would bring. The dialog joins the two views
 * through nodeChosen and previewChanged, while m_bFilling and m_bSyncing keep the code's own
 * changes from being taken for the user's.
 */
#include "report/engine_ui/bb_exchange_dlg.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/session/command_ids.h"
#include "core/session/operator.h"
#include "report/engine_ui/kvar_file_dialog.h"
#include "ui/dialog/command_menu.h"
#include "ui/edit/mask_edit.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>

namespace {
// Positions in the list GetIcons returns, so the two must change together.
constexpr int kUsable = 0, kUnusable = 1;

const KvMenuEntry kExportMenu[] = {
    {"此表导出(&o)\tCtrl+O", CommandId::Open},  {nullptr, 0}, {"刷新", CommandId::Refresh}, {nullptr, 0},
    {"计算器(&B)\tF12", CommandId::Calculator},
};
const KvMenuEntry kLoadMenu[] = {
    {"刷新", CommandId::Refresh},
    {nullptr, 0},
    {"计算器(&B)\tF12", CommandId::Calculator},
};

QString Trimmed(const QString& text)
{
    return text.trimmed(); // blanks, line feeds, tabs and carriage returns
}

} // namespace

// ---------------------------------------------------------------- list

CBbExchangeList::CBbExchangeList(CBbExchange& exchange, QWidget* parent) : CKvListCtrl(parent), m_exchange(exchange)
{
    setObjectName(QStringLiteral("1095"));
    Init();
    AddColumns({QStringLiteral("上报表号"), QStringLiteral("原表号"), QStringLiteral("原表名")}, {100, 100, 160});
    SetSingleSelection(true);
    // A click on the label of the selected row edits it, as F2 does.
    DetailsView()->setEditTriggers(QAbstractItemView::SelectedClicked);
    connect(Model(), &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        // Filling sets texts, icons and flags, which raise itemChanged as well; only an edit of
        // the first column, the target, goes on.
        if (m_bFilling || item->column() != 0)
            return;
        // Taken once the editor has closed: a message or a new preview
        // while it is still open would close it a second time.
        QMetaObject::invokeMethod(
            this, [this, row = item->row(), text = item->text()] { EndEdit(row, text); }, Qt::QueuedConnection);
    });
    connect(DetailsView()->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        const int row = GetFirstSelected();
        // OnDelete takes the row out of the exchange before the view, so a selection change may
        // still come with a row past the end.
        if (m_bFilling || row < 0 || row >= m_exchange.rows.size() || !nodeChosen)
            return;
        const CBbExchange::Row& r = m_exchange.rows.at(row);
        // The key names a node of the tree: the source report in export, the target in load.
        // SelectNode searches by the same choice.
        nodeChosen(m_exchange.GetMode() == CBbExchange::Export ? r.source : r.target);
    });
}

bool CBbExchangeList::IsCommandAllowed(int command)
{
    using namespace CommandId;
    switch (command) {
    case Open:
    case Modify:
    case Delete: return SelectedCount() == 1;
    case New:
    case EditCopy:
    case EditCut:
    case EditPaste: return false;
    default: return true;
    }
}

QList<QIcon> CBbExchangeList::GetIcons()
{
    return {style()->standardIcon(QStyle::SP_FileIcon), style()->standardIcon(QStyle::SP_MessageBoxWarning)};
}

QString CBbExchangeList::GetDatabaseName()
{
    CDaoDatabase* db = m_exchange.YearDatabase();
    return db && db->IsOpen() ? db->GetName() : QString();
}

void CBbExchangeList::ShowRow(int row)
{
    // Needs the same index in the model and the exchange, and m_bFilling set by the caller, as the
    // setters here can raise itemChanged. Only the first column is renewed; source and name stay
    // as AddRow put them.
    const CBbExchange::Row& r = m_exchange.rows.at(row);
    const bool usable =
        m_exchange.GetMode() == CBbExchange::Export || m_exchange.IsValidTarget(r.source, r.target);
    QStandardItem* item = Model()->item(row, 0);
    item->setText(r.target);
    item->setIcon(GetIcons().at(usable ? kUsable : kUnusable));
    item->setData(usable ? kUsable : kUnusable, Qt::UserRole);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
}

void CBbExchangeList::Fill()
{
    m_bFilling = true;
    DeleteAllItems();
    for (int i = 0; i < m_exchange.rows.size(); ++i) {
        const CBbExchange::Row& r = m_exchange.rows.at(i);
        AddRow({r.target, r.source, r.name}, kUsable);
        ShowRow(i);
    }
    m_bFilling = false;
}

void CBbExchangeList::AddReport(int nNo, const QString& sSubNo)
{
    const qsizetype before = m_exchange.rows.size();
    int row = -1;
    try {
        row = m_exchange.AddReport(nNo, sSubNo);
    } catch (const CDaoException& e) {
        KvMessageBox(e.message(), MsgIcon::Error);
    }
    if (row < 0)
        return;
    // An unchanged count means the exchange appended nothing, so the list must not grow either.
    if (m_exchange.rows.size() != before) {
        m_bFilling = true;
        const CBbExchange::Row& r = m_exchange.rows.at(row);
        AddRow({r.target, r.source, r.name}, kUsable);
        ShowRow(row);
        m_bFilling = false;
        // Done with m_bFilling off again, so that the selection reaches nodeChosen and the tree
        // follows.
        SelectRow(row);
        DetailsView()->scrollTo(Model()->index(row, 0));
    }
}

void CBbExchangeList::OnModify()
{
    const int row = GetFirstSelected();
    if (row < 0 || !IsCommandEnabled(CommandId::Modify))
        return;
    // The editor opens in the details view, so that view has to be the one shown.
    SetViewMode(CommandId::ViewDetails);
    const QModelIndex label = Model()->index(row, 0);
    // Already being edited: its editor keeps the keys.
    if (QWidget* open = DetailsView()->indexWidget(label)) {
        open->setFocus();
        return;
    }
    DetailsView()->edit(label);
}

bool CBbExchangeList::eventFilter(QObject* watched, QEvent* event)
{
    // F2 is handled here because the edit triggers are SelectedClicked alone; the edit() call in
    // OnModify works whatever they are. With a modifier held, the key goes to the base class.
    if (watched == DetailsView() && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F2 && key->modifiers() == Qt::NoModifier) {
            OnModify();
            return true;
        }
    }
    return CKvListCtrl::eventFilter(watched, event);
}

void CBbExchangeList::EndEdit(int row, const QString& text)
{
    // The call was queued, so the row may be gone by now.
    if (row < 0 || row >= m_exchange.rows.size())
        return;
    CBbExchange::Row& r = m_exchange.rows[row];
    // Blanks around the text do not count: " 12 " typed over "12" leaves the stored target alone,
    // and ShowRow below puts "12" back into the cell. A text with characters not allowed is undone
    // the same way.
    const QString typed = Trimmed(text);
    if (!CBbExchange::IsValidTargetText(typed)) {
        KvMessageBox(QStringLiteral("上报表号中有非法字符！"), MsgIcon::Error);
    } else if (typed != Trimmed(r.target)) {
        r.target = typed;
    }
    // The stored text, with its icon; when loading every row's icon, as a
    // report's target decides whether the sub-tables into it load.
    m_bFilling = true;
    for (int i = 0; i < m_exchange.rows.size(); ++i)
        if (i == row || m_exchange.GetMode() == CBbExchange::Load)
            ShowRow(i);
    m_bFilling = false;
    if (m_exchange.GetMode() == CBbExchange::Load && typed == r.target) {
        if (previewChanged)
            previewChanged();
        // The preview is renewed first, so that the node for a new target can be there to be
        // selected.
        if (m_exchange.IsValidTarget(r.source, r.target) && nodeChosen)
            nodeChosen(r.target);
    }
}

void CBbExchangeList::OnDelete()
{
    const int row = GetFirstSelected();
    if (row < 0)
        return;
    m_exchange.rows.removeAt(row);
    DeleteItem(row);
    if (m_exchange.GetMode() == CBbExchange::Load) {
        m_bFilling = true;
        // The removed row may have been what made a sub-table's target valid, so the icon of each
        // remaining row is worked out again.
        for (int i = 0; i < m_exchange.rows.size(); ++i)
            ShowRow(i);
        m_bFilling = false;
        if (previewChanged)
            previewChanged();
    }
    // Selects the row that moved up, or the new last one: deleting row 2 of rows 0 to 2 leaves
    // two, and qMin(2, 1) gives row 1.
    if (ItemCount() > 0)
        SelectRow(qMin(row, ItemCount() - 1));
}

void CBbExchangeList::SelectNode(const QString& key)
{
    const int column = m_exchange.GetMode() == CBbExchange::Export ? 1 : 0;
    for (int i = 0; i < ItemCount(); ++i) {
        if (ItemText(i, column) != key)
            continue;
        if (GetFirstSelected() != i) {
            // The flag keeps this selection from going back to the tree through nodeChosen.
            m_bFilling = true;
            SelectRow(i);
            DetailsView()->scrollTo(Model()->index(i, 0));
            m_bFilling = false;
        }
        return;
    }
}

// ---------------------------------------------------------------- tree

CBbExchangeTree::CBbExchangeTree(CBbExchange& exchange, const CKvSession& session, CBbExchangeList* list,
                                 QWidget* parent)
    : CKvarTree(nullptr, parent), m_exchange(exchange), m_session(session), m_pList(list)
{
    setObjectName(QStringLiteral("1094"));
    SetDatabase(exchange.YearDatabase());
}

void CBbExchangeTree::CustomizeContextMenu(QMenu* menu)
{
    menu->clear();
    if (m_exchange.GetMode() == CBbExchange::Export)
        AddMenuEntries(menu, kExportMenu);
    else
        AddMenuEntries(menu, kLoadMenu);
}

bool CBbExchangeTree::IsCommandAllowed(int command)
{
    using namespace CommandId;
    // These two stay open to the administrator, who is refused everything below.
    if (command == Calculator || command == Refresh)
        return true;
    if (Session().OperatorNo() == COperator::kAdministrator)
        return false;
    switch (command) {
    case New:
    case Delete:
    case EditCopy:
    case EditCut:
    case EditPaste: return false;
    case Open:
    case Modify: return m_exchange.GetMode() == CBbExchange::Export && !SelectedNode().isEmpty();
    default: return true;
    }
}

QString CBbExchangeTree::SelectedNode()
{
    // Parts 12 and 01 give 12\01, the form ParsePath takes apart again; with no item selected the
    // key is empty.
    QStringList path;
    if (GetItemPath(path) < 1)
        return QString();
    return path.join(u'\\');
}

void CBbExchangeTree::OnOpen()
{
    if (!IsCommandEnabled(CommandId::Open))
        return;
    int nNo = -1;
    QString sub;
    CBbCatalogEntry::ParsePath(SelectedNode(), &nNo, &sub);
    // Opening a node here takes it into the list of reports to export; the list, not the tree,
    // changes the exchange.
    m_pList->AddReport(nNo, sub);
}

void CBbExchangeTree::Fill()
{
    if (m_exchange.GetMode() == CBbExchange::Export) {
        CKvarTree::Fill();
        return;
    }
    // Stays empty with no file open and after a failed query; ShowNodes runs with it in both
    // cases.
    QList<ReportTree::Node> nodes;
    try {
        if (m_exchange.IsFileOpen())
            nodes = m_exchange.PreviewNodes();
    } catch (const CDaoException& e) {
        KvMessageBox(e.message(), MsgIcon::Error);
    }
    ShowNodes(nodes);
    expandAll();
}

void CBbExchangeTree::SelectNode(const QString& key)
{
    int nNo = -1;
    QString sub;
    CBbCatalogEntry::ParsePath(key, &nNo, &sub);
    // A key that gives no report number is ignored, and the node already selected is not selected
    // again.
    if (nNo < 0 || key == SelectedNode())
        return;
    SetPath(nNo, sub);
    RestoreSelection(true);
}

// ---------------------------------------------------------------- dialog

CBbExchangeDlg::CBbExchangeDlg(CBbExchange::Mode mode, const CKvSession& session, QWidget* parent)
    : CKvDlg(kDialogId, parent)
    , m_exchange(mode, session.Database())
    , m_pPath(new QLineEdit(this))
    , m_pUnit(new CMaskEdit(this))
    , m_pList(new CBbExchangeList(m_exchange, this))
    , m_pTree(new CBbExchangeTree(m_exchange, session, m_pList, this))
{
    // Members are built in the order the class declares them: m_exchange has to stand before the
    // list and the tree, which keep references to it, and m_pList before m_pTree, which is given
    // its pointer.
    const bool load = mode == CBbExchange::Load;
    setWindowTitle(load ? QStringLiteral("载入报表") : QStringLiteral("导出报表"));
    m_pPath->setObjectName(QStringLiteral("1045"));
    m_pPath->setReadOnly(true);
    m_pUnit->setObjectName(QStringLiteral("1046"));
    m_pUnit->SetMask(QStringLiteral("MDBSTRING"), 40);
    m_pUnit->setMaxLength(40);
    auto* browse = new QPushButton(QStringLiteral("&B"), this);
    browse->setObjectName(QStringLiteral("1096"));
    // Push buttons in a Qt dialog are auto-default; with this off here and for close, Enter does
    // not pick either of them from another field.
    browse->setAutoDefault(false);
    auto* ok = new QPushButton(load ? QStringLiteral("&S.载入") : QStringLiteral("&S.导出"), this);
    ok->setObjectName(QStringLiteral("ok"));
    auto* close = new QPushButton(QStringLiteral("&X.关闭"), this);
    close->setObjectName(QStringLiteral("cancel"));
    close->setAutoDefault(false);
    SetOkButton(ok);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, &CBbExchangeDlg::OnBrowse);

    auto* pathLabel = new QLabel(QStringLiteral("&K.备份件："), this);
    pathLabel->setBuddy(m_pPath);
    auto* unitLabel = new QLabel(QStringLiteral("&R.上报单位："), this);
    unitLabel->setBuddy(m_pUnit);
    auto* grid = new QGridLayout(this);
    grid->addWidget(pathLabel, 0, 0);
    grid->addWidget(m_pPath, 0, 1, 1, 2);
    grid->addWidget(browse, 0, 3);
    grid->addWidget(m_pTree, 1, 0, 1, 2);
    grid->addWidget(m_pList, 1, 2, 1, 2);
    grid->addWidget(unitLabel, 2, 0);
    grid->addWidget(m_pUnit, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(close);
    grid->addLayout(buttons, 2, 2, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(1, 1);
    resize(640, 420);

    if (!load)
        m_exchange.unit = CBbExchange::InitialUnit(session.UnitName());
    // Set before the connect below, so the first text does not run the handler.
    m_pUnit->setText(m_exchange.unit);
    connect(m_pUnit, &QLineEdit::textChanged, this, [this] {
        const QString before = m_exchange.unit;
        ReadUnit();
        if (m_exchange.GetMode() == CBbExchange::Load && m_exchange.unit != before)
            m_pTree->Fill(); // new sub-tables are named after the unit
    });
    m_pList->previewChanged = [this] { m_pTree->Fill(); };
    m_pList->nodeChosen = [this](const QString& key) {
        // Selecting a node changes the tree's current item, whose handler would select in the list
        // again; the flag breaks this circle from both sides.
        if (m_bSyncing)
            return;
        m_bSyncing = true;
        m_pTree->SelectNode(key);
        m_bSyncing = false;
    };
    connect(m_pTree, &QTreeWidget::currentItemChanged, this, [this] {
        if (m_bSyncing)
            return;
        m_bSyncing = true;
        const QString key = m_pTree->SelectedNode();
        // A tree without a selected node leaves the list's selection alone.
        if (!key.isEmpty())
            m_pList->SelectNode(key);
        m_bSyncing = false;
    });
    m_pTree->Fill();
}

void CBbExchangeDlg::ReadUnit()
{
    m_exchange.unit = m_pUnit->text();
    // After ChooseFile the path comes back as the field shows it, with native separators.
    m_exchange.path = m_pPath->text();
}

void CBbExchangeDlg::OnBrowse()
{
    // Run first, so that ProposedPath works from what the fields hold now.
    ReadUnit();
    const bool load = m_exchange.GetMode() == CBbExchange::Load;
    const QString proposed = m_exchange.ProposedPath();
    const QString ext = CBbExchange::kExtension;
    CKvarFileDialog files(load ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave,
                          QStringLiteral("报表数据文件(*.%1)|*.%1||").arg(ext), this);
    if (auto* readOnly = files.findChild<QCheckBox*>(QStringLiteral("1089")))
        readOnly->hide();
    files.setDefaultSuffix(ext);
    files.setDirectory(QFileInfo(proposed).absolutePath());
    files.selectFile(QFileInfo(proposed).fileName());
    // An export may name a file that does not exist yet, so only loading asks for an existing one.
    if (load)
        files.setFileMode(QFileDialog::ExistingFile);
    if (files.exec() != QDialog::Accepted || files.selectedFiles().isEmpty())
        return;
    ChooseFile(files.selectedFiles().constFirst());
}

void CBbExchangeDlg::ChooseFile(const QString& file)
{
    // ReadUnit takes over the path field too, so it must run before the new path is stored. The
    // field has to show the new path before m_pUnit changes below, as that runs ReadUnit again and
    // would otherwise bring the old path back.
    ReadUnit();
    m_exchange.path = file;
    m_pPath->setText(QDir::toNativeSeparators(file));
    if (m_exchange.GetMode() == CBbExchange::Load) {
        // Comes before the fills, as the rows, the unit and the preview are read from the exchange
        // afterwards.
        m_exchange.OpenFile(file);
        m_pList->Fill();
        m_bSyncing = true;
        m_pUnit->setText(m_exchange.unit);
        m_bSyncing = false;
        // Setting the unit the exchange already holds is no change to the textChanged handler, so
        // the tree is filled here.
        m_pTree->Fill();
    }
    try {
        m_exchange.RememberPath();
    } catch (const CDaoException&) {
        // the settings file is busy: the next dialog proposes the old file
    }
}

bool CBbExchangeDlg::CheckInput()
{
    // Does the export or load itself and gives false in every case, success too, so the result
    // says nothing about the outcome. When loading, a path alone is not enough: the file must be
    // open.
    ReadUnit();
    if (m_exchange.path.isEmpty()) {
        KvMessageBox(QStringLiteral("未指定备份件！"), MsgIcon::Error);
    } else if (m_exchange.GetMode() == CBbExchange::Export) {
        m_exchange.ExportTo(m_exchange.path);
        m_pTree->OnRefresh(); // the submission numbers taken over
    } else if (m_exchange.IsFileOpen()) {
        m_exchange.LoadReports();
        m_pTree->Fill();
    } else {
        KvMessageBox(QStringLiteral("未未打开指定备份件！"), MsgIcon::Error);
    }
    return false;
}

void CBbExchangeDlg::reject()
{
    // The close button and, in a Qt dialog, Esc come here, so both delete the exchange database
    // before the base class closes the dialog.
    m_exchange.DeleteExchangeDatabase();
    CKvDlg::reject();
}
