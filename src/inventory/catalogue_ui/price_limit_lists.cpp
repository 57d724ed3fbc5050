/*
 * Fills and drives two lists: one walks the inventory catalogue a level at a time, the other shows
 * and edits the dated settings of one item. The catalogue list keeps the code of the open class
 * and reloads its children on each move down or up, then emits levelChanged. The settings list
 * works on the item given by SetItem, which loads nothing itself, so Refresh must follow. New,
 * modify and delete each go to the database first and then read the list again.
 */
#include "inventory/catalogue_ui/price_limit_lists.h"

#include "core/app/db_error_report.h"
#include "core/db/dao_database.h"
#include "core/session/command_ids.h"
#include "core/text/number_format.h"
#include "core/text/number_text.h"
#include "inventory/catalogue/ch_subt.h"
#include "inventory/catalogue/goods_catalogue.h"
#include "inventory/catalogue/price_limit_edit.h"
#include "inventory/catalogue_ui/price_limit_edit_dlg.h"
#include "ui/dialog/command_menu.h"
#include "ui/list/list_grid_lines.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDate>
#include <QMenu>
#include <QStandardItemModel>
#include <QStyle>

// --- Catalogue list ------------------------------------------------------------------------

CPriceCatalogList::CPriceCatalogList(CDaoDatabase* db, QWidget* parent) : CKvListCtrl(parent), m_pDb(db)
{
    setObjectName(QStringLiteral("1028"));
    KvShowGridLines(this);
    Init();
    // The captions fix both the extra columns made here and the extra texts LoadLevel adds to each
    // row, so they are read before AddColumns.
    KvRunReportingDbErrors([&] { m_noteCaptions = GoodsCatalogue::ItemNoteCaptions(db); });
    QStringList titles{QStringLiteral("代码"), QStringLiteral("名称"), QStringLiteral("属性")};
    QList<int> widths{100, 200, 50};
    for (const QString& c : m_noteCaptions) {
        titles << c;
        widths << 100;
    }
    AddColumns(titles, widths);
}

// Counts the parts between dashes: an empty code gives 0, "01" gives 1 and "01-02" gives 2. The
// result indexes m_rows.
int CPriceCatalogList::Depth(const QString& code)
{
    return code.isEmpty() ? 0 : int(code.count(u'-')) + 1;
}

void CPriceCatalogList::LoadLevel()
{
    DeleteAllItems();
    CKvDataArray nodes;
    KvRunReportingDbErrors([&] { GoodsCatalogue::ReadRows(m_sClass, QString(), &nodes, m_pDb); });
    for (const CKvData& node : nodes) {
        const bool item = node.Text(CChSubt::kIsGoods) == QLatin1String("1");
        // The third text is more than display: IsItemRow compares it to tell items from classes,
        // so both places must use the same word.
        QStringList texts{node.Text(CChSubt::kCode), node.Text(CChSubt::kName),
                          item ? QStringLiteral("存货") : QStringLiteral("类组")};
        for (int i = 0; i < m_noteCaptions.size(); ++i)
            texts << node.Text(CChSubt::kFirstNote + i);
        AddRow(texts, item ? 1 : 0);
    }
    // The action exists only once CustomizeContextMenu has run; before that there is no caption to
    // change.
    if (m_pBack)
        m_pBack->setText(m_sClass.isEmpty() ? QStringLiteral("关闭(&X)") : QStringLiteral("后退(&X)"));
}

QString CPriceCatalogList::SelectedCode() const
{
    const int row = GetFirstSelected();
    return row < 0 ? QString() : ItemText(row, 0);
}

bool CPriceCatalogList::IsItemRow(int row) const
{
    return ItemText(row, 2) == QStringLiteral("存货");
}

// Stricter than SelectedCode, which takes the first of several rows: here a multiple selection or
// a class row gives an empty code.
QString CPriceCatalogList::SelectedItem() const
{
    if (SelectedCount() != 1)
        return {};
    const int row = GetFirstSelected();
    return IsItemRow(row) ? ItemText(row, 0) : QString();
}

// A row out of range just leaves nothing selected. This covers row 0 of an empty class and a
// remembered row beyond the end of a level that has become shorter.
void CPriceCatalogList::SelectOnly(int row)
{
    ClearSelection();
    if (row < 0 || row >= ItemCount())
        return;
    CurrentView()->scrollTo(Model()->index(row, 0));
    SelectRow(row);
}

void CPriceCatalogList::CustomizeContextMenu(QMenu* menu)
{
    RemoveMenuCommands(menu, {CommandId::New, CommandId::Delete, CommandId::EditCopy, CommandId::EditCut,
                              CommandId::EditPaste});
    // actions() returns a list of its own, so the menu can be changed inside the loop. The loop
    // ends at Modify, so Open gets its new caption only if it stands before it.
    for (QAction* a : menu->actions()) {
        if (a->data().toInt() == CommandId::Open)
            a->setText(QStringLiteral("前进(&I)"));
        if (a->data().toInt() == CommandId::Modify) {
            m_pBack = new QAction(QStringLiteral("关闭(&X)"), menu);
            m_pBack->setData(CommandId::LevelUp);
            // The new action is inserted while the old one still marks the position; only then is
            // the old one removed and deleted.
            menu->insertAction(a, m_pBack);
            menu->removeAction(a);
            delete a;
            break;
        }
    }
}

bool CPriceCatalogList::IsCommandAllowed(int command)
{
    switch (command) {
    case CommandId::Open:
        // The count is checked first, so IsItemRow gets a real row. Items have no level below them
        // and can't be opened.
        return SelectedCount() == 1 && !IsItemRow(GetFirstSelected());
    case CommandId::New:
    case CommandId::Modify:
    case CommandId::Delete:
    case CommandId::EditCopy:
    case CommandId::EditCut:
    case CommandId::EditPaste:
        return false;
    default:
        return true;
    }
}

QString CPriceCatalogList::GetDatabaseName()
{
    return m_pDb ? m_pDb->GetName() : QString();
}

QList<QIcon> CPriceCatalogList::GetIcons()
{
    return {style()->standardIcon(QStyle::SP_DirIcon), style()->standardIcon(QStyle::SP_FileIcon)};
}

void CPriceCatalogList::OnOpen()
{
    if (!IsCommandEnabled(CommandId::Open))
        return;
    // The row is stored under the depth of the class being left, before m_sClass changes. Opening
    // row 3 at the top level sets m_rows[0] = 3, and OnLevelUp selects that row again.
    const int depth = Depth(m_sClass);
    while (m_rows.size() <= depth)
        m_rows << 0;
    m_rows[depth] = GetFirstSelected();
    // Must be read before LoadLevel, which empties the list and with it the selection.
    m_sClass = SelectedCode();
    LoadLevel();
    SelectOnly(0);
    Q_EMIT levelChanged();
}

void CPriceCatalogList::OnLevelUp()
{
    if (m_sClass.isEmpty())
        return;
    // Cuts the last part off: "01-02" becomes "01", and "01", having no dash, becomes the empty
    // top level.
    const qsizetype at = m_sClass.lastIndexOf(u'-');
    m_sClass = at < 0 ? QString() : m_sClass.left(at);
    LoadLevel();
    // The depth is taken from the shortened code, so this is the row left on the level now shown;
    // without a stored row it is 0.
    SelectOnly(m_rows.value(Depth(m_sClass)));
    Q_EMIT levelChanged();
}

// --- Settings list ---------------------------------------------------------------------------

CPriceSettingList::CPriceSettingList(CDaoDatabase* db, int kind, QWidget* parent)
    : CKvListCtrl(parent), m_runEditor([](CPriceLimitEditDlg& dlg) { return dlg.exec(); }), m_pDb(db), m_nKind(kind)
{
    setObjectName(QStringLiteral("1016"));
    KvShowGridLines(this);
    Init();
    // The number of titles sets how many value columns there are; Refresh, GetColumnFormat and
    // OnModify all count by it.
    KvRunReportingDbErrors([&] { m_titles = PriceLimitEdit::ValueTitles(kind, db); });
    QStringList titles{QStringLiteral("存货代码"), QStringLiteral("设置时间")};
    QList<int> widths{100, 90};
    for (const QString& t : m_titles) {
        titles << t;
        widths << 90;
    }
    titles << QStringLiteral("属性");
    widths << 90;
    AddColumns(titles, widths);
}

// Rows and settings are cleared first, so nothing of a previous item remains when there is no item
// or reading fails. The signal is sent in those cases too.
void CPriceSettingList::Refresh()
{
    DeleteAllItems();
    m_settings.clear();
    if (!m_sItem.isEmpty())
        KvRunReportingDbErrors([&] { CPriceLimit::ReadItemSettings(m_nKind, m_sItem, &m_settings, m_pDb); });
    const int minDecimals = m_nKind == kStockLimits ? 0 : 2;
    for (const CPriceLimit& s : m_settings) {
        // A setting without a code of its own is shown under the current item.
        QStringList texts{s.m_sKNo.isEmpty() ? m_sItem : s.m_sKNo, s.m_sT};
        for (int i = 0; i < m_titles.size(); ++i)
            texts << FormatPlainNumber(s.m_dValues.value(i), minDecimals, 4);
        texts << (s.m_nIsUsing ? QStringLiteral("在使用") : QStringLiteral("未使用"));
        AddRow(texts, 0);
    }
    Q_EMIT refreshed();
}

void CPriceSettingList::SelectDate(const QString& date)
{
    ClearSelection();
    // Starts from the last row as the fallback; an empty list gives -1 and selects nothing. If a
    // date occurs twice, the lower row wins.
    int found = ItemCount() - 1;
    for (int row = 0; row < ItemCount(); ++row)
        if (ItemText(row, 1) == date)
            found = row;
    if (found < 0)
        return;
    CurrentView()->scrollTo(Model()->index(found, 0));
    SelectRow(found);
}

void CPriceSettingList::CustomizeContextMenu(QMenu* menu)
{
    RemoveMenuCommands(menu, {CommandId::EditCopy, CommandId::EditCut, CommandId::EditPaste, CommandId::Open});
}

bool CPriceSettingList::IsCommandAllowed(int command)
{
    switch (command) {
    case CommandId::New:
        return !m_sItem.isEmpty();
    case CommandId::Modify:
        return SelectedCount() == 1;
    default:
        return true;
    }
}

QString CPriceSettingList::GetDatabaseName()
{
    return m_pDb ? m_pDb->GetName() : QString();
}

Qt::Alignment CPriceSettingList::GetColumnFormat(int column)
{
    // Only the value columns are right-aligned. With three titles these are columns 2 to 4, while
    // column 5, the state, stays left-aligned.
    return column >= 2 && column < 2 + m_titles.size() ? Qt::AlignRight : Qt::AlignLeft;
}

QList<QIcon> CPriceSettingList::GetIcons()
{
    return {style()->standardIcon(m_nKind == kStockLimits ? QStyle::SP_FileDialogDetailedView
                                                          : QStyle::SP_FileDialogInfoView)};
}

void CPriceSettingList::OnNew()
{
    if (!IsCommandEnabled(CommandId::New))
        return;
    const QDate today = QDate::currentDate();
    QString year = QString::number(today.year());
    QString month = QString::number(today.month());
    QString day = QString::number(today.day());
    // Each stored setting is followed by a fresh dialog with empty values, so several can be
    // entered in a row; cancelling ends the loop.
    for (;;) {
        CPriceLimitEditDlg dlg(m_pDb, m_nKind, m_sItem, m_titles, QString(), year, month, day, {}, this);
        if (m_runEditor(dlg) != QDialog::Accepted)
            return;
        // The list must be read again before SelectDate can find the new row.
        Refresh();
        SelectDate(dlg.Date());
        // The next dialog starts from the date just stored: "20240305" gives "2024", "03" and
        // "05".
        year = dlg.Date().left(4);
        month = dlg.Date().mid(4, 2);
        day = dlg.Date().mid(6, 2);
    }
}

void CPriceSettingList::OnModify()
{
    if (!IsCommandEnabled(CommandId::Modify))
        return;
    const int row = GetFirstSelected();
    const QString date = ItemText(row, 1);
    CPriceLimit setting;
    // The values are read from the database, not from the row, whose texts are formatted for
    // display. If reading fails, no dialog opens.
    if (!KvRunReportingDbErrors([&] { CPriceLimit::ReadSetting(m_nKind, m_sItem, date, &setting, m_pDb); }))
        return;
    QStringList values;
    for (int i = 0; i < m_titles.size(); ++i) {
        const double v = setting.m_dValues.value(i);
        // A value smaller than 0.000001 in size counts as zero and leaves its field empty.
        values << (AbsDouble(v) < 1e-6 ? QString() : NumberToShortText(v, 0, false));
    }
    CPriceLimitEditDlg dlg(m_pDb, m_nKind, m_sItem, m_titles, date, date.left(4), date.mid(4, 2), date.mid(6, 2),
                           values, this);
    if (m_runEditor(dlg) != QDialog::Accepted)
        return;
    Refresh();
    // The date may have been changed in the dialog, so the row is looked up by the new one.
    SelectDate(dlg.Date());
}

void CPriceSettingList::OnDelete()
{
    if (!IsCommandEnabled(CommandId::Delete))
        return;
    QList<PriceLimitEdit::Listed> settings;
    for (int row : GetSelectedIndexes())
        settings.append({row, ItemText(row, 0), ItemText(row, 1)});
    KvRunReportingDbErrors([&] { PriceLimitEdit::Delete(m_nKind, m_sItem, settings, m_pDb); });
    // Runs after a failed delete too, so the list shows what is stored.
    Refresh();
}
