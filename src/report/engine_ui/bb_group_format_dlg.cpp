#include "report/engine_ui/bb_group_format_dlg.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/session/command_ids.h"
#include "report/engine_ui/bb_group_dlg.h"
#include "ui/dialog/ok_cancel_layout.h"
#include "ui/edit/mask_edit.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStyle>
#include <QTreeView>
#include <QVBoxLayout>

// ---------------------------------------------------------------- lists

CBbGroupFormatList::CBbGroupFormatList(CBbGroupFormatDlg* dlg, ReportGroups::Level level, QWidget* parent)
    : CKvListCtrl(parent), m_pDlg(dlg), m_level(level)
{
    setObjectName(QString::number(1088 + level));
    Init();
    AddColumns({QStringLiteral("序号"), QStringLiteral("名称")}, {50, level == ReportGroups::Values ? 280 : 140});
}

bool CBbGroupFormatList::IsCommandAllowed(int command)
{
    using namespace CommandId;
    switch (command) {
    case Modify: return SelectedCount() < 2;
    case Open:
    case EditCopy:
    case EditCut:
    case EditPaste: return false;
    default: return true;
    }
}

QString CBbGroupFormatList::GetDatabaseName()
{
    CDaoDatabase* db = m_pDlg->Database();
    return db && db->IsOpen() ? db->GetName() : QString();
}

QList<QIcon> CBbGroupFormatList::GetIcons()
{
    return {style()->standardIcon(QStyle::SP_FileIcon)};
}

void CBbGroupFormatList::Fill()
{
    DeleteAllItems();
    m_items.clear();
    int keys[3];
    m_pDlg->GetCurrentKeys(keys);
    if ((m_level >= ReportGroups::Keys && keys[0] < 0) || (m_level == ReportGroups::Values && keys[1] < 0))
        return;
    try {
        m_items = ReportGroups::ReadItems(m_pDlg->Database(), m_level, keys[0], keys[1]);
    } catch (const CDaoException& e) {
        KvMessageBox(e.message(), MsgIcon::Error);
    }
    for (const ReportGroups::Item& item : m_items)
        AddRow({QString::number(item.nNo), item.sNa}, 0);
}

int CBbGroupFormatList::CurrentNumber() const
{
    const int row = GetFirstSelected();
    return row >= 0 && row < m_items.size() ? m_items.at(row).nNo : -1;
}

void CBbGroupFormatList::SelectNumber(int number)
{
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items.at(i).nNo == number) {
            SelectRow(i);
            return;
        }
}

bool CBbGroupFormatList::Edit(bool add, int row)
{
    CBbGroupFormatEditDlg dlg(m_pDlg, m_level, add, m_items, row, this);
    KvPlaceEditDialog(&dlg, m_editRect);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    m_editRect = dlg.geometry();
    Fill();
    SelectNumber(dlg.SavedNumber());
    m_pDlg->Refill(m_level);
    return true;
}

void CBbGroupFormatList::OnNew()
{
    const int last = ItemCount() - 1;
    while (Edit(true, last)) {
    }
}

void CBbGroupFormatList::OnModify()
{
    const int row = GetFirstSelected();
    if (row >= 0)
        Edit(false, row);
}

void CBbGroupFormatList::OnDelete()
{
    const int row = GetFirstSelected();
    int keys[3];
    m_pDlg->GetCurrentKeys(keys);
    if (row < 0 || (m_level >= ReportGroups::Keys && keys[0] < 0) || (m_level == ReportGroups::Values && keys[1] < 0))
        return;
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
    if (ItemCount() > 0)
        SelectRow(qMin(row, ItemCount() - 1));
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
    auto* close = new QPushButton(QStringLiteral("&X.关闭"), this);
    close->setObjectName(QStringLiteral("cancel"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists, 1);
    layout->addLayout(buttons);
    resize(720, 360);
    for (int level = 0; level < 3; ++level) {
        // A row selected or deselected in a list fills the lists after it.
        connect(m_lists[level]->DetailsView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                [this, level] {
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

void CBbGroupFormatDlg::Refill(int level)
{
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
    if ((m_level >= ReportGroups::Keys && keys[0] < 0) || (m_level == ReportGroups::Values && keys[1] < 0))
        return true; // nothing to hang the row on
    try {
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
