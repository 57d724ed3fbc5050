/*
 * Browses the goods catalogue level by level and, depending on how it is opened, also asks for a
 * month range and a warehouse or shows the opening balances of one warehouse. InitFilters reads
 * the note captions that InitColumns and FillList need, so it has to come first. Level, name
 * filter, warehouse and the two mode flags decide what FillList shows and which commands
 * FilterCommand and IsListCommandAllowed let through. New and changed entries go through EditEntry
 * to CGoodsEditDlg.
 */
#include "inventory/catalogue_ui/goods_catalog_dlg.h"

#include "core/app/db_error_report.h"
#include "core/app/message_sink.h"
#include "core/db/kv_dbset.h"
#include "core/session/command_ids.h"
#include "core/session/right_code.h"
#include "inventory/catalogue/ch_data_type.h"
#include "inventory/catalogue/ch_subt.h"
#include "inventory/catalogue/goods_catalogue.h"
#include "inventory/catalogue/opening_balance.h"
#include "inventory/catalogue/warehouse.h"
#include "inventory/catalogue_ui/goods_edit_dlg.h"
#include "ui/list/catalogue_browse_list.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {
// Id 0 leaves the label unnamed; InitFilters finds labels 1055 and 1056 again by the names set
// here.
QLabel* MakeLabel(QWidget* parent, int id, const QString& text = {})
{
    auto* l = new QLabel(text, parent);
    if (id)
        l->setObjectName(QString::number(id));
    return l;
}

// The commands that change the catalogue. Copy is not among them, as it needs no edit right;
// FilterCommand names it separately.
bool IsEditCommand(int command)
{
    switch (command) {
    case CommandId::New:
    case CommandId::Modify:
    case CommandId::Delete:
    case CommandId::AddLeafEntry:
    case CommandId::EditCut:
    case CommandId::EditPaste:
        return true;
    default:
        return false;
    }
}
} // namespace

// A request for both modes ends as period mode, so the constructor does not set m_bPeriod and
// m_bOpening together.
CGoodsCatalogDlg::CGoodsCatalogDlg(CDaoDatabase* db, int mode, const QString& code, const QString& warehouse,
                                   bool period, bool opening, QWidget* parent)
    : CCatalogBrowseDlg(917, db, mode, parent)
    , m_runEditor([](CGoodsEditDlg& dlg) { return dlg.exec(); })
    , m_sWarehouse(warehouse)
    , m_bPeriod(period)
    , m_bOpening(opening && !period)
    , m_pFilter(new QLineEdit(this))
    , m_pLevelText(MakeLabel(this, 1010))
    , m_pTotal(MakeLabel(this, 1065))
    , m_pTime(MakeLabel(this, 1044, QStringLiteral("时间：")))
    , m_pWarehouses(new QComboBox(this))
    , m_pFrom(new QLineEdit(this))
    , m_pTo(new QLineEdit(this))
    , m_pBottom(new QWidget(this))
{
    setWindowTitle(QStringLiteral("存货目录..."));
    // A hyphen at the end is not part of the level: "01-" opens level "01".
    QString initial = code;
    if (initial.endsWith(u'-'))
        initial.chop(1);
    SetLevel(initial);
    // Right 02 adds 1 and right 05 adds 2, so both together give 3; with 0 EditEntry opens no
    // editor.
    m_nRights = (HasRight(CChDataType::kModuleId, QStringLiteral("02")) ? 1 : 0)
                | (HasRight(CChDataType::kModuleId, QStringLiteral("05")) ? 2 : 0);

    m_pFilter->setObjectName(QStringLiteral("1096"));
    m_pWarehouses->setObjectName(QStringLiteral("1047"));
    m_pFrom->setObjectName(QStringLiteral("1045"));
    m_pTo->setObjectName(QStringLiteral("1046"));
    m_pFrom->setMaxLength(2);
    m_pTo->setMaxLength(2);

    auto* top = new QHBoxLayout;
    top->addWidget(MakeLabel(this, 0, QStringLiteral("父类组：")));
    top->addWidget(m_pLevelText, 1);
    top->addWidget(MakeLabel(this, 0, QStringLiteral("名称中包含：")));
    top->addWidget(m_pFilter);

    QVBoxLayout* buttons = MakeButtonColumn(
        1005, QStringLiteral("&O.打开"),
        {{1011, QStringLiteral("&I.进下级")}, {1006, QStringLiteral("&X.关闭")}, {1007, QStringLiteral("&Z.增类组")},
         {1008, QStringLiteral("&N.增存货")}, {1009, QStringLiteral("&M.修改")}, {1003, QStringLiteral("&D.删除")}});

    auto* middle = new QHBoxLayout;
    middle->addWidget(List(), 1);
    middle->addLayout(buttons);

    auto* bottom = new QHBoxLayout(m_pBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(m_pTime);
    bottom->addWidget(m_pFrom);
    bottom->addWidget(MakeLabel(this, 1055, QStringLiteral("月至")));
    bottom->addWidget(m_pTo);
    bottom->addWidget(MakeLabel(this, 1056, QStringLiteral("月 仓库：")));
    bottom->addWidget(m_pWarehouses, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(m_pBottom);
    layout->addWidget(m_pTotal);
    m_pTotal->setAlignment(Qt::AlignRight);
    resize(720, 420);

    ConnectListButton(1011, CommandId::LevelDown, [this] { GoForward(); });
    connect(Button(1006), &QPushButton::clicked, this, &CGoodsCatalogDlg::CloseOrBack);
    // Under a name filter the rows are not read for the current level, so no group is added then.
    connect(Button(1007), &QPushButton::clicked, this, [this] {
        if (m_sNameFilter.isEmpty())
            Add(false);
    });
    ConnectListButton(1008, CommandId::AddLeafEntry, [this] { Add(true); });
    ConnectListButton(1009, CommandId::Modify, [this] { ModifySelected(); });
    ConnectListButton(1003, CommandId::Delete, [this] { DeleteSelected(); });
    connect(m_pFilter, &QLineEdit::textChanged, this, [this](const QString& text) {
        m_sNameFilter = text;
        Refill({}, true);
    });
    // The activated signal comes only from the user, so filling the box and setCurrentIndex in
    // InitFilters do not reach OnWarehouseChosen.
    connect(m_pWarehouses, &QComboBox::activated, this, &CGoodsCatalogDlg::OnWarehouseChosen);
}

// EditEntry takes the kind of a new entry from m_nNewKind, so it is set around NewEntries and then
// put back to 1, a goods item.
void CGoodsCatalogDlg::Add(bool item)
{
    m_nNewKind = item ? 1 : 0;
    NewEntries();
    m_nNewKind = 1;
}

// --- Filters and filling --------------------------------------------------------------

void CGoodsCatalogDlg::InitFilters()
{
    m_pFilter->setEnabled(!m_bOpening);
    KvRunReportingDbErrors([&] {
        m_sBookStart = GoodsCatalogue::BookStartDate(Database());
        m_noteCaptions = GoodsCatalogue::ItemNoteCaptions(Database());
    });
    m_pTotal->setVisible(m_bOpening);
    if (m_bPeriod) {
        // m_sPeriod holds a year and two months: "20240312" gives the year 2024 and the months 03
        // to 12.
        const QString year = m_sPeriod.left(4);
        m_sFromMonth = m_sPeriod.mid(4, 2);
        m_sToMonth = m_sPeriod.mid(6, 2);
        m_pTime->setText(QStringLiteral("时间：") + year + QStringLiteral(" 年"));
        m_pFrom->setText(m_sFromMonth);
        m_pTo->setText(m_sToMonth);
    }
    for (int id : {1007, 1008, 1009, 1003})
        Button(id)->setEnabled(MayEditCatalogue());
    // The plain catalogue uses neither months nor a warehouse, so the bottom row is hidden and the
    // warehouses are not read.
    if (!m_bPeriod && !m_bOpening) {
        m_pFrom->setEnabled(false);
        m_pTo->setEnabled(false);
        m_pBottom->hide();
        return;
    }
    if (m_bPeriod) {
        // Entry 0 stands for all warehouses in period mode only; OnWarehouseChosen and OnAccept
        // turn it into an empty m_sWarehouse.
        m_pWarehouses->addItem(QStringLiteral("全部"));
    } else {
        for (QWidget* w : {static_cast<QWidget*>(m_pTime), static_cast<QWidget*>(m_pFrom), static_cast<QWidget*>(m_pTo),
                           static_cast<QWidget*>(findChild<QLabel*>(QStringLiteral("1055")))}) {
            w->setEnabled(false);
            w->hide();
        }
        findChild<QLabel*>(QStringLiteral("1056"))->setText(QStringLiteral("  仓库："));
    }
    QList<CWarehouse> warehouses;
    KvRunReportingDbErrors([&] { CWarehouse::ReadAll(warehouses, Database()); });
    for (const CWarehouse& w : warehouses)
        m_pWarehouses->addItem(w.m_sCode + u'_' + w.m_sName);
    // Entries read like "01_仓库一", so the code is matched as a prefix; no code or no match leaves
    // entry 0 chosen.
    int chosen = 0;
    if (!m_sWarehouse.isEmpty())
        for (int i = 0; i < m_pWarehouses->count(); ++i)
            if (m_pWarehouses->itemText(i).startsWith(m_sWarehouse)) {
                chosen = i;
                break;
            }
    m_pWarehouses->setCurrentIndex(chosen);
    // Opening balances are entered for one warehouse, so the first is taken when none was given.
    // With no warehouses the code stays empty, and FilterCommand then refuses to open an item.
    if (m_bOpening && m_sWarehouse.isEmpty() && m_pWarehouses->count() > 0)
        m_sWarehouse = m_pWarehouses->itemText(0).section(u'_', 0, 0);
}

// In opening mode the amounts in the list depend on the warehouse, so a different one refills it
// and the same one does nothing. In period mode the code is only kept, since the rows shown do not
// depend on it.
void CGoodsCatalogDlg::OnWarehouseChosen(int index)
{
    const QString code = m_pWarehouses->itemText(index).section(u'_', 0, 0);
    if (m_bOpening) {
        if (code != m_sWarehouse) {
            m_sWarehouse = code;
            Refill({}, true);
        }
        return;
    }
    m_sWarehouse = index <= 0 ? QString() : code;
}

void CGoodsCatalogDlg::InitColumns()
{
    if (m_bOpening) {
        List()->AddColumns({QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("数  量"),
                            QStringLiteral("单  价"), QStringLiteral("余  额")},
                           {100, 180, 90, 90, 120});
        return;
    }
    // Five fixed columns, then one for each note caption: three captions make eight columns.
    // FillList passes the same caption count to RowTexts, which keeps cells and titles in step.
    QStringList titles{QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("属性"), QStringLiteral("参考成本"),
                       QStringLiteral("税率％")};
    QList<int> widths{90, 180, 50, 90, 70};
    for (const QString& caption : m_noteCaptions) {
        titles << caption;
        widths << 90;
    }
    List()->AddColumns(titles, widths);
}

void CGoodsCatalogDlg::FillList()
{
    const QString level = Level();
    QString levelText;
    if (m_sNameFilter.isEmpty() && !level.isEmpty()) {
        CChSubt node(level);
        if (node.Select(Database(), kvWhereSelf, false) > 0)
            levelText = level + QStringLiteral("  ") + node.Name();
    }
    m_pLevelText->setText(levelText);
    Button(1006)->setText(level.isEmpty() ? QStringLiteral("&X.关闭") : QStringLiteral("&X.后退"));

    CKvDataArray nodes;
    // A name filter takes the place of the level: the level passed is then empty.
    GoodsCatalogue::ReadRows(m_sNameFilter.isEmpty() ? level : QString(), m_sNameFilter, &nodes, Database());
    QList<CStockValue> balances;
    if (m_bOpening)
        SumOpeningBalances(m_sWarehouse, level, nodes, &balances, Database());
    List()->DeleteAllItems();
    double total = 0;
    for (qsizetype i = 0; i < nodes.size(); ++i) {
        const CKvData& node = nodes[i];
        // The image is an index into GetIcons: 1 is the file icon for goods, 0 the folder icon for
        // a group.
        const int image = node.Text(CChSubt::kIsGoods) == QLatin1String("1") ? 1 : 0;
        if (m_bOpening) {
            // The balances go by the same index as nodes; value() gives a default-constructed
            // entry where the list has none at i.
            const CStockValue value = balances.value(i);
            List()->AddRow(GoodsCatalogue::OpeningRowTexts(node, value.m_dQuantity, value.m_dAmount), image);
            total += value.m_dAmount;
        } else {
            List()->AddRow(GoodsCatalogue::RowTexts(node, int(m_noteCaptions.size())), image);
        }
    }
    if (m_bOpening)
        m_pTotal->setText(GoodsCatalogue::TotalText(total));
    // While a filter is being typed the focus has to stay in its field, since each change of the
    // text refills the list.
    if (m_sNameFilter.isEmpty())
        List()->setFocus();
}

// --- Commands ---------------------------------------------------------------------------

bool CGoodsCatalogDlg::FilterCommand(int command)
{
    // False ends the command here, refused or already carried out; true lets it go on. Under a
    // name filter, changes and copy are dropped before anything else is looked at.
    if (!m_sNameFilter.isEmpty() && (IsEditCommand(command) || command == CommandId::EditCopy))
        return false;
    if (command == CommandId::AddLeafEntry) {
        if (List()->IsCommandEnabled(CommandId::AddLeafEntry))
            Add(true);
        return false;
    }
    if (command == CommandId::New) {
        if (List()->IsCommandEnabled(CommandId::New))
            Add(false);
        return false;
    }
    // In opening mode a group is entered, while an item opens the editor for its balance in
    // m_sWarehouse. After an accepted edit the list is refilled with the code the editor gave
    // back, which may differ from the selected one.
    if (command == CommandId::Open && m_bOpening && List()->SelectedCount() == 1) {
        const QString code = List()->SelectedCode();
        bool item = false;
        KvRunReportingDbErrors([&] { item = IsLeafEntry(code); });
        if (!item) {
            if (CanEnter(code))
                EnterGroup(code);
        } else if (m_sWarehouse.isEmpty()) {
            KvMessageBox(QStringLiteral("尚未设置仓库，不能录入年初余额！"), MsgIcon::Warning);
        } else {
            QString edited = code;
            if (EditEntry(edited, false))
                Refill({edited});
        }
        return false;
    }
    return true;
}

// Open stays allowed under a name filter, with exactly one row selected. Moving between levels and
// copying need the filter empty, and changes need the edit right as well; other commands are
// allowed.
bool CGoodsCatalogDlg::IsListCommandAllowed(int command)
{
    const bool filtered = !m_sNameFilter.isEmpty();
    switch (command) {
    case CommandId::LevelUp:
    case CommandId::LevelDown:
    case CommandId::EditCopy:
        return !filtered;
    case CommandId::Open:
        return List()->SelectedCount() == 1;
    case CommandId::Modify:
        return !filtered && MayEditCatalogue() && List()->SelectedCount() == 1;
    default:
        return IsEditCommand(command) ? !filtered && MayEditCatalogue() : true;
    }
}

void CGoodsCatalogDlg::CustomizeListMenu(QMenu* menu)
{
    InsertAddLeafAction(menu, QStringLiteral("增存货(&N)\tCtrl+N"));
}

QList<QIcon> CGoodsCatalogDlg::GetIcons()
{
    return {style()->standardIcon(QStyle::SP_DirIcon), style()->standardIcon(QStyle::SP_FileIcon)};
}

// Figures stand on the right: quantity, price and balance (columns 2 to 4) in opening mode,
// otherwise only the reference cost in column 3.
Qt::Alignment CGoodsCatalogDlg::GetColumnFormat(int column)
{
    const bool right = m_bOpening ? column >= 2 : column == 3;
    return right ? Qt::AlignRight : Qt::AlignLeft;
}

void CGoodsCatalogDlg::OnAccept()
{
    if (m_bPeriod) {
        QString from = m_pFrom->text();
        QString to = m_pTo->text();
        // 0 means both months are good, 1 puts the focus on the first field and any other value on
        // the second. The months go in by pointer, and what CheckMonths leaves in them is kept and
        // shown.
        const int bad = GoodsCatalogue::CheckMonths(&from, &to);
        if (bad) {
            KvMessageBox(QStringLiteral("无效月份！重输。"), MsgIcon::Warning);
            (bad == 1 ? m_pFrom : m_pTo)->setFocus();
            return;
        }
        m_sFromMonth = from;
        m_sToMonth = to;
        m_pFrom->setText(from);
        m_pTo->setText(to);
        const int index = m_pWarehouses->currentIndex();
        // After entry 0 the texts begin with the two-digit code, so their first two characters are
        // enough.
        m_sWarehouse = index <= 0 ? QString() : m_pWarehouses->currentText().left(2);
    }
    EndOK();
}

bool CGoodsCatalogDlg::CodeExists(const QString& code)
{
    return GoodsCatalogue::Exists(code, Database());
}

bool CGoodsCatalogDlg::IsReferenced(const QString& code)
{
    return CChSubt(code).IsReferenced(Database());
}

bool CGoodsCatalogDlg::IsLeafEntry(const QString& code)
{
    return GoodsCatalogue::IsItem(code, Database());
}

bool CGoodsCatalogDlg::CanEnter(const QString& code)
{
    // A database error leaves this false, so the group is not entered.
    bool can = false;
    KvRunReportingDbErrors([&] { can = GoodsCatalogue::CanEnterClass(code, Database()); });
    return can;
}

// Fills the setup, runs the editor through m_runEditor and puts the resulting code into the
// argument. When it returns false, for missing rights, an unreadable entry or a cancelled editor,
// the caller's code is as it came.
bool CGoodsCatalogDlg::EditEntry(QString& code, bool isNew)
{
    if (m_nRights == 0)
        return false;
    CGoodsEditSetup setup;
    setup.rights = m_nRights;
    setup.level = Level();
    setup.code = code;
    setup.isNew = isNew;
    setup.noteCaptions = m_noteCaptions;
    setup.opening = m_bOpening;
    setup.warehouse = m_sWarehouse;
    setup.bookStart = m_sBookStart;
    setup.operatorNo = m_operatorNo;
    if (isNew) {
        setup.isItem = m_nNewKind == 1;
    } else {
        // The kind of an existing entry comes from its stored record, not from m_nNewKind; an
        // entry that is gone or cannot be read opens no editor.
        CChSubt node(code);
        bool found = false;
        if (!KvRunReportingDbErrors([&] { found = node.Select(Database(), kvWhereSelf, false) > 0; }) || !found)
            return false;
        setup.isItem = node.IsGoods();
    }
    CGoodsEditDlg dlg(Database(), setup, this);
    if (m_runEditor(dlg) != QDialog::Accepted) {
        m_nNewKind = 1;
        return false;
    }
    code = dlg.Code();
    return true;
}

bool CGoodsCatalogDlg::CanDelete(const QString& code)
{
    if (!MayEditCatalogue())
        return false;
    // The entry is read first because PassesDeleteCheck is given the loaded node; one that is no
    // longer stored cannot be deleted.
    CChSubt node(code);
    if (node.Select(Database(), kvWhereSelf, false) == 0)
        return false;
    return PassesDeleteCheck(node);
}

void CGoodsCatalogDlg::DeleteEntry(const QString& code)
{
    GoodsCatalogue::Delete(code, Database());
}

bool CGoodsCatalogDlg::PasteEntry(CDaoDatabase* source, const QString& code, QString& target, bool cut)
{
    return GoodsCatalogue::Paste(source, code, &target, cut, Database());
}

// Only a source file with the table CH can be pasted from.
bool CGoodsCatalogDlg::IsSourceUsable(CDaoDatabase* source)
{
    return DaoTableExists(source, QStringLiteral("CH"));
}
