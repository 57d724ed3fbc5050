/*
 * Shows one level of the party tree for one party type and lets the user maintain it or pick from
 * it. The browse base holds the level and the list and calls the overrides here, which read and
 * write through PartyCatalogue and CFrd. The level doubles as the result: accepting moves it to
 * the picked code, and an empty level stands for the whole type. Changing the type also changes
 * the note captions, and with them the columns.
 */
#include "accounts_ui/customer_catalog_dlg.h"

#include "accounts/ch_m_data_type.h"
#include "accounts/frd.h"
#include "accounts/party_catalogue.h"
#include "accounts_ui/customer_edit_dlg.h"
#include "core/app/db_error_report.h"
#include "core/app/message_sink.h"
#include "core/db/kv_dbset.h"
#include "core/session/command_ids.h"
#include "core/session/right_code.h"
#include "ui/list/catalogue_browse_list.h"
#include "ui/list/clip_items_text.h"
#include "ui/sys/clipboard_text.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

// The type is clamped to 0 ... 3 because it indexes the remembered levels and, shifted by one, the
// editor positions.
CCustomerCatalogDlg::CCustomerCatalogDlg(CDaoDatabase* db, int mode, int type, const QString& code, int ledgerStyle,
                                         QWidget* parent)
    : CCatalogBrowseDlg(941, db, mode, parent)
    , m_runEditor([](CCustomerEditDlg& dlg) { return dlg.exec(); })
    , m_nType(qBound(0, type, 3))
    , m_nLedgerStyle(ledgerStyle)
    , m_pTypes(new QComboBox(this))
    , m_pLevelText(new QLabel(this))
    , m_pStyle1(new QRadioButton(QStringLiteral("逐单往来帐"), this))
    , m_pStyle2(new QRadioButton(QStringLiteral("序时往来帐"), this))
{
    setWindowTitle(QStringLiteral("往来客户目录..."));
    SetLevel(code);
    // The right is asked for once; buttons, list commands and the edit and delete paths all go by
    // this stored answer.
    m_bMaintain = HasRight(CChMDataType::kModuleId, QStringLiteral("01"));
    m_pTypes->setObjectName(QStringLiteral("1047"));
    m_pLevelText->setObjectName(QStringLiteral("1010"));
    m_pStyle1->setObjectName(QStringLiteral("1063"));
    m_pStyle2->setObjectName(QStringLiteral("1064"));

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("客户类型："), this));
    top->addWidget(m_pTypes);
    top->addWidget(new QLabel(QStringLiteral("父级组："), this));
    top->addWidget(m_pLevelText, 1);

    QVBoxLayout* buttons = MakeButtonColumn(
        1053, QStringLiteral("&O.打开"),
        {{1055, QStringLiteral("打开全部")}, {1054, QStringLiteral("&I.进子目")}, {1066, QStringLiteral("&X.关闭")},
         {1007, QStringLiteral("&Z.增类组")}, {1008, QStringLiteral("&N.增客户")}, {1009, QStringLiteral("&M.修改")},
         {1003, QStringLiteral("&D.删除")}});

    auto* middle = new QHBoxLayout;
    middle->addWidget(List(), 1);
    middle->addLayout(buttons);
    auto* styles = new QHBoxLayout;
    styles->addWidget(m_pStyle1);
    styles->addWidget(m_pStyle2);
    styles->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addLayout(styles);
    resize(720, 420);

    connect(Button(1055), &QPushButton::clicked, this, &CCustomerCatalogDlg::OpenAll);
    ConnectListButton(1054, CommandId::LevelDown, [this] { GoForward(); });
    connect(Button(1066), &QPushButton::clicked, this, &CCustomerCatalogDlg::CloseOrBack);
    connect(Button(1007), &QPushButton::clicked, this, [this] { Add(false); });
    connect(Button(1008), &QPushButton::clicked, this, [this] { Add(true); });
    ConnectListButton(1009, CommandId::Modify, [this] { ModifySelected(); });
    ConnectListButton(1003, CommandId::Delete, [this] { DeleteSelected(); });
    // activated fires only for a choice by the user, so setCurrentIndex in InitFilters does not
    // run OnTypeChosen.
    connect(m_pTypes, &QComboBox::activated, this, &CCustomerCatalogDlg::OnTypeChosen);
}

QRadioButton* CCustomerCatalogDlg::StyleRadio(int style) const
{
    return style == 1 ? m_pStyle1 : m_pStyle2;
}

int CCustomerCatalogDlg::LedgerStyle() const
{
    // Without a ledger style the radios are hidden and their state means nothing.
    if (m_nLedgerStyle == 0)
        return 0;
    return m_pStyle2->isChecked() ? 2 : 1;
}

void CCustomerCatalogDlg::Add(bool party)
{
    if (!MayMaintain())
        return;
    // EditEntry has no argument for the kind of a new entry, so it reads this flag. It is cleared
    // afterwards, so a new entry started by any other route is a party.
    m_bNewGroup = !party;
    NewEntries();
    m_bNewGroup = false;
}

void CCustomerCatalogDlg::OpenAll()
{
    // Checked here as well as on the button, because the list command OpenAll also arrives through
    // FilterCommand.
    if (Mode() < 2)
        return;
    SetLevel(QString());
    EndOK();
}

void CCustomerCatalogDlg::OnTypeChosen(int index)
{
    if (index < 0 || index == m_nType)
        return;
    // Each type remembers its own level: leaving type 0 at "01" and coming back later shows "01"
    // again. A type not yet visited starts at the top.
    m_levels[m_nType] = Level();
    m_nType = index;
    SetLevel(m_levels[m_nType]);
    // The captions must be read before InitColumns and Refill, since each caption becomes a column
    // and their count shapes the row texts.
    KvRunReportingDbErrors([&] { m_noteCaptions = PartyCatalogue::NoteCaptions(m_nType, Database()); });
    List()->DeleteAllItems();
    InitColumns();
    Refill({}, true);
}

// --- Filters and filling ----------------------------------------------------------

void CCustomerCatalogDlg::InitFilters()
{
    Button(1055)->setEnabled(Mode() >= 2);
    // The names offered depend on whether a ledger style is in use, so the list may be too short
    // for the requested type; it then falls back to type 0.
    m_pTypes->addItems(PartyCatalogue::TypeNames(m_nLedgerStyle != 0));
    if (m_nType >= m_pTypes->count())
        m_nType = 0;
    m_pTypes->setCurrentIndex(m_nType);
    // The type is fixed only for a plain pick: mode 1 with style 0 disables the combo, while mode
    // 0, or mode 1 with style 2, leaves it open.
    m_pTypes->setEnabled(!(Mode() > 0 && m_nLedgerStyle == 0));
    for (int id : {1007, 1008, 1009, 1003})
        Button(id)->setEnabled(MayMaintain());
    const bool styles = m_nLedgerStyle != 0;
    m_pStyle1->setVisible(styles);
    m_pStyle2->setVisible(styles);
    (m_nLedgerStyle == 2 ? m_pStyle2 : m_pStyle1)->setChecked(true);
    KvRunReportingDbErrors([&] { m_noteCaptions = PartyCatalogue::NoteCaptions(m_nType, Database()); });
    m_editorPositions.fill(std::nullopt);
}

void CCustomerCatalogDlg::InitColumns()
{
    QStringList titles{QStringLiteral("客户代码"), QStringLiteral("客户名称"), QStringLiteral("属性")};
    // Types 2 and 3 get a wider name column.
    QList<int> widths{100, m_nType >= 2 ? 330 : 200, 50};
    for (const QString& c : m_noteCaptions) {
        titles << c;
        widths << 100;
    }
    List()->AddColumns(titles, widths);
}

void CCustomerCatalogDlg::FillList()
{
    const QString level = Level();
    // The same button closes the dialog at the top level and goes back one level below it.
    Button(1066)->setText(level.isEmpty() ? QStringLiteral("&X.关闭") : QStringLiteral("&X.后退"));
    CKvDataArray nodes;
    // Read before the list is cleared, so if the read throws, the old rows are still there.
    PartyCatalogue::ReadChildren(m_nType, level, &nodes, Database());
    List()->DeleteAllItems();
    for (const CKvData& node : nodes)
        List()->AddRow(PartyCatalogue::RowTexts(node, int(m_noteCaptions.size())),
                       node.Text(CFrd::kIsParty) == QLatin1String("1") ? 0 : 1);
    QString text;
    CFrd current;
    if (!level.isEmpty() && PartyCatalogue::Read(m_nType, level, &current, Database()))
        text = level + QStringLiteral("：") + current.Name();
    m_pLevelText->setText(text);
    List()->setFocus();
}

// --- Commands ----------------------------------------------------------------------

bool CCustomerCatalogDlg::FilterCommand(int command)
{
    // False marks a command as dealt with, even when it was disabled and nothing happened; true
    // leaves it to the browser. New adds a group and AddLeafEntry a party.
    switch (command) {
    case CommandId::New:
        if (List()->IsCommandEnabled(CommandId::New))
            Add(false);
        return false;
    case CommandId::AddLeafEntry:
        if (List()->IsCommandEnabled(CommandId::AddLeafEntry))
            Add(true);
        return false;
    case CommandId::OpenAll:
        OpenAll();
        return false;
    default:
        return true;
    }
}

// Cut and paste count as changes and need the maintenance right; copy is not listed and stays
// allowed.
bool CCustomerCatalogDlg::IsListCommandAllowed(int command)
{
    switch (command) {
    case CommandId::New:
    case CommandId::Modify:
    case CommandId::Delete:
    case CommandId::AddLeafEntry:
    case CommandId::EditCut:
    case CommandId::EditPaste:
        return MayMaintain();
    case CommandId::Open:
        return List()->SelectedCount() == 1;
    case CommandId::OpenAll:
        return Mode() >= 2;
    default:
        return true;
    }
}

void CCustomerCatalogDlg::CustomizeListMenu(QMenu* menu)
{
    InsertAddLeafAction(menu, QStringLiteral("增客户(&N)\tCtrl+N"));
    // A copy of the action list, so inserting into the menu does not disturb the loop.
    const auto actions = menu->actions();
    for (QAction* a : actions) {
        if (a->data().toInt() != CommandId::Open)
            continue;
        auto* all = new QAction(QStringLiteral("打开全部"), menu);
        all->setData(CommandId::OpenAll);
        menu->insertAction(a, all);
    }
}

QList<QIcon> CCustomerCatalogDlg::GetIcons()
{
    // The order matters: FillList gives parties icon 0 and groups icon 1.
    return {style()->standardIcon(QStyle::SP_FileIcon), style()->standardIcon(QStyle::SP_DirIcon)};
}

void CCustomerCatalogDlg::OnAccept()
{
    // The first selected code becomes the result. With nothing selected the level stays, so the
    // group being shown is itself the pick.
    const QStringList codes = List()->SelectedCodes();
    if (!codes.isEmpty())
        SetLevel(codes.first());
    EndOK();
}

bool CCustomerCatalogDlg::CodeExists(const QString& code)
{
    CFrd node;
    return PartyCatalogue::Read(m_nType, code, &node, Database());
}

bool CCustomerCatalogDlg::IsReferenced(const QString& code)
{
    return CFrd(m_nType, code).IsReferenced(Database());
}

bool CCustomerCatalogDlg::IsLeafEntry(const QString& code)
{
    return PartyCatalogue::IsLeaf(m_nType, code, Database());
}

bool CCustomerCatalogDlg::CanEnter(const QString& code)
{
    // Stays false when the read fails, so a database error keeps the user on the current level.
    bool can = false;
    KvRunReportingDbErrors([&] { can = PartyCatalogue::IsGroup(m_nType, code, Database()); });
    return can;
}

bool CCustomerCatalogDlg::EditEntry(QString& code, bool isNew)
{
    // The flag decides only for a new entry; for an existing one the stored record says whether it
    // is a party.
    bool party = !m_bNewGroup;
    if (!isNew) {
        CFrd node;
        bool found = false;
        if (!KvRunReportingDbErrors([&] { found = PartyCatalogue::Read(m_nType, code, &node, Database()); }) || !found)
            return false;
        party = node.IsParty();
    }
    if (!MayMaintain())
        return false;
    CCustomerEditDlg dlg(Database(), m_nType, Level(), code, isNew, party, party ? m_noteCaptions : QStringList(),
                         this);
    // Slot 0 is shared by the groups of all types, and parties use 1 + type, so a party of type 2
    // uses slot 3.
    std::optional<QPoint>& position = m_editorPositions[party ? 1 + m_nType : 0];
    dlg.SetPosition(position);
    if (m_runEditor(dlg) != QDialog::Accepted)
        return false;
    // The client area's corner: the frame is the window manager's.
    position = dlg.geometry().topLeft();
    // The code may have been edited, so the caller gets the one that was stored.
    code = dlg.Code();
    return true;
}

bool CCustomerCatalogDlg::CanDelete(const QString& code)
{
    if (!MayMaintain())
        return false;
    CFrd node;
    if (!PartyCatalogue::Read(m_nType, code, &node, Database()))
        return false;
    return PassesDeleteCheck(node);
}

void CCustomerCatalogDlg::DeleteEntry(const QString& code)
{
    PartyCatalogue::Delete(m_nType, code, Database());
}

bool CCustomerCatalogDlg::PasteEntry(CDaoDatabase* source, const QString& code, QString& target, bool cut)
{
    // m_nSourceType comes from the last GetClipboardItems call, which therefore has to run before
    // this.
    return PartyCatalogue::Paste(source, m_nSourceType, code, m_nType, &target, cut, Database());
}

bool CCustomerCatalogDlg::IsSourceUsable(CDaoDatabase* source)
{
    return DaoTableExists(source, QStringLiteral("FRD"));
}

void CCustomerCatalogDlg::CopyToClipboard(bool cut)
{
    const QStringList codes = List()->SelectedCodes();
    if (codes.isEmpty())
        return;
    // The party type travels with the codes; GetClipboardItems separates it again on paste.
    CopyTextToClipboard(ClipItemsText::Build(cut, DatabaseName(), PartyCatalogue::ClipItems(codes, m_nType)),
                        GetClipboardFormat());
}

int CCustomerCatalogDlg::GetClipboardItems(QStringList& items, bool& cut)
{
    // Reset first, so that a clipboard without usable items leaves -1. That matches no party type,
    // and CanMove then answers false.
    m_nSourceType = -1;
    if (CCatalogBrowseDlg::GetClipboardItems(items, cut) <= 0)
        return 0;
    int type = -1;
    if (!PartyCatalogue::SplitClipItems(&items, &type))
        return 0;
    m_nSourceType = type;
    return int(items.size());
}
