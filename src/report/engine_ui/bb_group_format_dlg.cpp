/*
 * Edits a hierarchy of three levels, formats, their keys and the keys' values, in three lists side
 * by side. The selections in the lists are the only record of the current format, key and value:
 * GetCurrentKeys reads them, and filling, saving and deleting take their numbers from there. A
 * changed selection refills the next list and selects its first row, which in turn refills the
 * list after that. The edit dialog asks the owning dialog for the same numbers when it saves.
 */
#include "report/engine_ui/bb_group_format_dlg.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "ui/dialog/ok_cancel_layout.h"
#include "ui/edit/mask_edit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QTreeView>
#include <QVBoxLayout>

// ---------------------------------------------------------------- lists

CBbGroupFormatList::CBbGroupFormatList(CBbGroupFormatDlg* dlg, ReportGroups::Level level, QWidget* parent)
    : CBbNumberedList(parent), m_pDlg(dlg), m_level(level)
{
    setObjectName(QString::number(1088 + level));
    Init();
    AddColumns({QStringLiteral("序号"), QStringLiteral("名称")}, {50, level == ReportGroups::Values ? 280 : 140});
}

CDaoDatabase* CBbGroupFormatList::Database() const
{
    return m_pDlg->Database();
}

// Formats hang on nothing, keys need a current format, values need both a format and a key. With
// current keys 3, -1, -1 the key list has its parent and the value list has not.
bool CBbGroupFormatList::HasParent() const
{
    int keys[3];
    m_pDlg->GetCurrentKeys(keys);
    return !(m_level >= ReportGroups::Keys && keys[0] < 0) && !(m_level == ReportGroups::Values && keys[1] < 0);
}

void CBbGroupFormatList::Fill()
{
    DeleteAllItems();
    m_items.clear();
    if (!HasParent())
        return;
    int keys[3];
    m_pDlg->GetCurrentKeys(keys);
    try {
        m_items = ReportGroups::ReadItems(m_pDlg->Database(), m_level, keys[0], keys[1]);
    } catch (const CDaoException& e) {
        KvMessageBox(e.message(), MsgIcon::Error);
    }
    for (const ReportGroups::Item& item : m_items)
        AddRow({QString::number(item.nNo), item.sNa}, 0);
}

QList<int> CBbGroupFormatList::Numbers() const
{
    QList<int> out;
    for (const ReportGroups::Item& item : m_items)
        out << item.nNo;
    return out;
}

// Zero is a valid number, so callers must test for less than zero to see that nothing is selected.
int CBbGroupFormatList::CurrentNumber() const
{
    const int row = GetFirstSelected();
    return row >= 0 && row < m_items.size() ? m_items.at(row).nNo : -1;
}

std::unique_ptr<QDialog> CBbGroupFormatList::MakeEditDialog(bool add, int row)
{
    return std::make_unique<CBbGroupFormatEditDlg>(m_pDlg, m_level, add, m_items, row, this);
}

int CBbGroupFormatList::SavedNumber(QDialog* dlg) const
{
    return static_cast<CBbGroupFormatEditDlg*>(dlg)->SavedNumber();
}

// Edit has selected the saved row by now, so the lists after this one are filled for that row.
void CBbGroupFormatList::Saved()
{
    m_pDlg->Refill(m_level);
}

void CBbGroupFormatList::OnDelete()
{
    const int row = GetFirstSelected();
    if (row < 0 || !HasParent())
        return;
    // Read before Fill() removes the rows, because only the selection holds these numbers;
    // keys[m_level] is the row to delete.
    int keys[3];
    m_pDlg->GetCurrentKeys(keys);
    try {
        if (ReportGroups::DeleteItem(m_pDlg->Database(), m_level, keys[0], keys[1], keys[2])
            == ReportGroups::DeleteResult::Referenced) {
            KvMessageBox(QStringLiteral("该报表组格式已被引用！"), MsgIcon::Warning);
            return;
        }
    } catch (const CDaoException& e) {
        KvMessageBox(e.message(), MsgIcon::Error);
    }
    Fill();
    SelectAfterDelete(row);
    m_pDlg->Refill(m_level);
}

// ---------------------------------------------------------------- 844

CBbGroupFormatDlg::CBbGroupFormatDlg(CDaoDatabase* db, QWidget* parent) : CKvDlg(844, parent), m_pDatabase(db)
{
    setWindowTitle(QStringLiteral("报表组格式"));
    auto* lists = new QHBoxLayout;
    for (int level = 0; level < 3; ++level) {
        m_lists[level] = new CBbGroupFormatList(this, ReportGroups::Level(level), this);
        lists->addWidget(m_lists[level], level == ReportGroups::Values ? 2 : 1);
    }
    KvLayOutWithClose(this, lists);
    resize(720, 360);
    // A loop of its own, since a handler leads to reading the selections of all three lists, which
    // must exist by then.
    for (int level = 0; level < 3; ++level) {
        // A row selected or deselected in a list fills the lists after it.
        connect(m_lists[level]->DetailsView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, level] {
                    // Refill selects a row in the next list, whose own handler runs inside this
                    // call and takes the focus. The handlers finish from the inside out, so a
                    // click among the formats ends with the focus back on the formats.
                    Refill(level);
                    m_lists[level]->setFocus();
                });
    }
    m_lists[0]->Fill();
    if (m_lists[0]->ItemCount() > 0)
        m_lists[0]->SelectRow(0);
    else
        Refill(0);
}

void CBbGroupFormatDlg::GetCurrentKeys(int keys[3]) const
{
    for (int level = 0; level < 3; ++level)
        keys[level] = m_lists[level]->CurrentNumber();
}

// An empty list has no row to select and so gives no signal to pass on; the direct call takes its
// place. For a format without keys the key list comes up empty, and Refill(1) then fills the value
// list, which finds no parent and stays empty.
void CBbGroupFormatDlg::Refill(int level)
{
    // The values have no list after them; going on would read past the end of m_lists.
    if (level >= ReportGroups::Values)
        return;
    CBbGroupFormatList* next = m_lists[level + 1];
    next->Fill();
    if (next->ItemCount() > 0)
        next->SelectRow(0); // fills the list after it
    else
        Refill(level + 1);
}

// ---------------------------------------------------------------- 845

CBbGroupFormatEditDlg::CBbGroupFormatEditDlg(CBbGroupFormatDlg* owner, ReportGroups::Level level, bool add,
                                             const QList<ReportGroups::Item>& rows, int row, QWidget* parent)
    : CKvDlg(845, parent)
    , m_pOwner(owner)
    , m_level(level)
    , m_bAdd(add)
    , m_pNumber(new CMaskEdit(this))
    , m_pName(new CMaskEdit(this))
{
    setWindowTitle(add ? QStringLiteral("增加") : QStringLiteral("修改"));
    m_pNumber->setObjectName(QStringLiteral("1045"));
    m_pName->setObjectName(QStringLiteral("1046"));
    m_pNumber->SetMask(QStringLiteral("STRING DIGIT"), 3);
    m_pNumber->setMaxLength(3);
    m_pName->SetMask(QStringLiteral("MDBSTRING"), 100);
    m_pName->setMaxLength(100);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("&N.序号："), m_pNumber);
    fields->addRow(QStringLiteral("&M.名称："), m_pName);
    KvLayOutWithOkCancel(this, fields);
    if (row >= 0 && row < rows.size()) {
        m_pName->setText(rows.at(row).sNa);
        m_pNumber->setText(QString::number(add ? rows.last().nNo + 1 : rows.at(row).nNo));
    }
    m_pNumber->setFocus();
}

bool CBbGroupFormatEditDlg::CheckInput()
{
    const int number = m_pNumber->text().trimmed().toInt(); // empty: 0
    const QString name = m_pName->text().trimmed();
    if (number < 0) {
        KvMessageBox(QStringLiteral("报表序号应不小于零！"), MsgIcon::Warning);
        m_pNumber->setFocus();
        return false;
    }
    if (name.isEmpty()) {
        KvMessageBox(QStringLiteral("未入名称！"), MsgIcon::Warning);
        m_pName->setFocus();
        return false;
    }
    int keys[3];
    m_pOwner->GetCurrentKeys(keys);
    // Nothing is written in this case and m_nSaved stays -1, so Edit selects no row afterwards.
    if ((m_level >= ReportGroups::Keys && keys[0] < 0) || (m_level == ReportGroups::Values && keys[1] < 0))
        return true; // nothing to hang the row on
    try {
        // When changing a row, keys[m_level] is the number it had before typing: modify opens on
        // the first selected row, the same one GetCurrentKeys reports.
        if (ReportGroups::SaveItem(m_pOwner->Database(), m_level, m_bAdd, keys[0], keys[1], keys[2], number, name)
            == ReportGroups::SaveResult::Saved) {
            m_nSaved = number;
            return true;
        }
        KvMessageBox(QStringLiteral("序号重复！"), MsgIcon::Warning);
        m_pNumber->setFocus();
    } catch (const CDaoException& e) {
        KvMessageBox(e.message(), MsgIcon::Error);
    }
    return false;
}
