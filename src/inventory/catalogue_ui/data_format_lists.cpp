/*
 * Holds the two lists of the data-format dialog, which share the commands they refuse. Each keeps
 * the records it shows in a QList whose index is the row number, so rows must stay in the order
 * Fill gave them. CFormatParamList only signals a modify request and leaves the edit to its owner,
 * while CFormatItemList edits in place: OnModify makes the cell editable, and OnEdited stores the
 * text or puts the old one back.
 */
#include "inventory/catalogue_ui/data_format_lists.h"

#include "core/app/db_error_report.h"
#include "core/session/command_ids.h"
#include "ui/list/list_grid_lines.h"

#include <QStandardItemModel>
#include <QTreeView>

CFormatListBase::CFormatListBase(QWidget* parent) : CKvListCtrl(parent)
{
    KvShowGridLines(this);
    SetSingleSelection(true);
}

bool CFormatListBase::IsCommandAllowed(int command)
{
    switch (command) {
    case CommandId::New:
    case CommandId::Open:
    case CommandId::Delete:
    case CommandId::EditCopy:
    case CommandId::EditCut:
    case CommandId::EditPaste:
        return false;
    case CommandId::Modify:
        return SelectedCount() == 1;
    default:
        return true;
    }
}

// --- The counts ---------------------------------------------------------------

CFormatParamList::CFormatParamList(QWidget* parent) : CFormatListBase(parent)
{
    setObjectName(QStringLiteral("1006"));
    Init();
    AddColumns({QStringLiteral("参数名称"), QStringLiteral("参数项数")}, {180, 80});
}

void CFormatParamList::Fill(const QList<DataFormat::Count>& counts)
{
    m_counts = counts;
    DeleteAllItems();
    for (const DataFormat::Count& c : counts)
        AddRow({c.caption, QString::number(c.count)});
}

// Points into m_counts, so the result is good only until the next Fill.
const DataFormat::Count* CFormatParamList::Selected() const
{
    const int row = GetFirstSelected();
    return row < 0 ? nullptr : &m_counts[row];
}

void CFormatParamList::SetSelectedCount(int count)
{
    const int row = GetFirstSelected();
    if (row < 0)
        return;
    m_counts[row].count = count;
    SetItemText(row, 1, QString::number(count));
}

void CFormatParamList::OnModify()
{
    if (IsCommandEnabled(CommandId::Modify))
        Q_EMIT modifyRequested();
}

// --- The captions -------------------------------------------------------------

CFormatItemList::CFormatItemList(CDaoDatabase* db, QWidget* parent) : CFormatListBase(parent), m_pDb(db)
{
    setObjectName(QStringLiteral("1007"));
    Init();
    AddColumns({QStringLiteral("参数值")}, {120});
    connect(Model(), &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) { OnEdited(item->row()); });
}

void CFormatItemList::Fill(long group)
{
    m_bFilling = true;
    m_nGroup = group;
    DeleteAllItems();
    m_captions = DataFormat::Captions(group, m_pDb);
    for (const DataFormat::Caption& c : m_captions)
        AddRow({c.text});
    m_bFilling = false;
}

void CFormatItemList::OnModify()
{
    if (!IsCommandEnabled(CommandId::Modify))
        return;
    QStandardItem* item = Model()->item(GetFirstSelected(), 0);
    // setFlags raises itemChanged too. Without m_bFilling, OnEdited would run at once, find the
    // text unchanged and take the editable flag away again before the editor opens.
    m_bFilling = true;
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    m_bFilling = false;
    DetailsView()->edit(item->index());
}

void CFormatItemList::OnEdited(int row)
{
    if (m_bFilling || row < 0 || row >= m_captions.size())
        return;
    QStandardItem* item = Model()->item(row, 0);
    const QString text = item->text();
    DataFormat::Caption& caption = m_captions[row];
    // Stays false for an unchanged text, a refusal by SetCaption and a database error alike, and
    // each of these puts the caption's old text back in the cell.
    bool stored = false;
    if (text != caption.text)
        KvRunReportingDbErrors(
            [&] { stored = DataFormat::SetCaption(m_nGroup, caption.item, caption.text, text, m_pDb); });
    m_bFilling = true;
    if (stored)
        caption.text = text;
    else
        item->setText(caption.text);
    // The cell is editable for one edit only; the next one has to come through OnModify again.
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    m_bFilling = false;
}
