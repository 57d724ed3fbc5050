/*
 * Maintains the report groups of a database: one dialog shows the list of groups, and a second one
 * adds or changes a single group. The list reads its rows again after an edit or a delete, so rows
 * and m_groups match index for index. The edit dialog writes to the database itself while checking
 * its input and then hands out the saved number, by which the list finds the row to select.
 * Database errors end here in a message box.
 */
#include "report/engine_ui/bb_group_dlg.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "ui/dialog/browse_folder_dlg.h"
#include "ui/dialog/ok_cancel_layout.h"
#include "ui/edit/mask_edit.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Any character but * ? " ' | (a path format may separate with "/").
const QString kPathMask = QStringLiteral("STRING NOT *?\"'|");

} // namespace

// ---------------------------------------------------------------- 842

CBbGroupList::CBbGroupList(CDaoDatabase* db, QWidget* parent) : CBbNumberedList(parent), m_pDatabase(db)
{
    setObjectName(QStringLiteral("1086"));
    Init();
    AddColumns({QStringLiteral("序号"), QStringLiteral("表名"), QStringLiteral("组格式"), QStringLiteral("路径格式")},
               {50, 200, 80, 300});
}

void CBbGroupList::Fill()
{
    DeleteAllItems();
    try {
        m_groups = ReportGroups::ReadGroups(m_pDatabase, true);
    } catch (const CDaoException& e) {
        // The rows are gone already, so old groups must not stay behind in m_groups, where
        // Numbers() and the edit dialog would still see them.
        m_groups.clear();
        KvMessageBox(e.message(), MsgIcon::Error);
    }
    for (const ReportGroups::Group& g : m_groups)
        AddRow({QString::number(g.nNo), g.sNa, g.sFormatName, g.sPth}, 0);
    setFocus();
}

// In row order: Edit uses the position of a number in this list as the row to select.
QList<int> CBbGroupList::Numbers() const
{
    QList<int> out;
    for (const ReportGroups::Group& g : m_groups)
        out << g.nNo;
    return out;
}

std::unique_ptr<QDialog> CBbGroupList::MakeEditDialog(bool add, int row)
{
    return std::make_unique<CBbGroupEditDlg>(m_pDatabase, add, m_groups, row, this);
}

int CBbGroupList::SavedNumber(QDialog* dlg) const
{
    return static_cast<CBbGroupEditDlg*>(dlg)->SavedNumber();
}

void CBbGroupList::OnDelete()
{
    const int row = GetFirstSelected();
    if (row < 0)
        return;
    try {
        ReportGroups::DeleteGroup(m_pDatabase, m_groups.at(row).nNo);
    } catch (const CDaoException& e) {
        KvMessageBox(e.message(), MsgIcon::Error);
    }
    // Read again even after a failed delete, so that the list shows what the database holds now.
    Fill();
    SelectAfterDelete(row);
}

CBbGroupDlg::CBbGroupDlg(CDaoDatabase* db, QWidget* parent) : CKvDlg(842, parent), m_pList(new CBbGroupList(db, this))
{
    setWindowTitle(QStringLiteral("报表组"));
    auto* lists = new QVBoxLayout;
    lists->addWidget(m_pList);
    KvLayOutWithClose(this, lists);
    resize(680, 360);
    m_pList->Fill();
}

// ---------------------------------------------------------------- 843

CBbGroupEditDlg::CBbGroupEditDlg(CDaoDatabase* db, bool add, const QList<ReportGroups::Group>& rows, int row,
                                 QWidget* parent)
    : CKvDlg(843, parent)
    , m_pDatabase(db)
    , m_bAdd(add)
    , m_pPath(new CMaskEdit(this))
    , m_pNumber(new CMaskEdit(this))
    , m_pName(new CMaskEdit(this))
    , m_pFormats(new QComboBox(this))
{
    setWindowTitle(add ? QStringLiteral("增加格式组报表") : QStringLiteral("修改格式组报表"));
    m_pPath->setObjectName(QStringLiteral("1047"));
    m_pNumber->setObjectName(QStringLiteral("1045"));
    m_pName->setObjectName(QStringLiteral("1046"));
    m_pFormats->setObjectName(QStringLiteral("1087"));
    m_pPath->SetMask(kPathMask, 250);
    m_pPath->setMaxLength(250);
    m_pNumber->SetMask(QStringLiteral("STRING DIGIT"), 3);
    m_pNumber->setMaxLength(3);
    m_pName->SetMask(QStringLiteral("MDBSTRING"), 250);
    m_pName->setMaxLength(250);
    auto* browse = new QPushButton(QStringLiteral("浏览路径..."), this);
    browse->setObjectName(QStringLiteral("1091"));
    connect(browse, &QPushButton::clicked, this, &CBbGroupEditDlg::BrowseFolder);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_pPath, 1);
    pathRow->addWidget(browse);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("&N.报表序号："), m_pNumber);
    fields->addRow(QStringLiteral("&M.报表名称："), m_pName);
    fields->addRow(QStringLiteral("&F.组格式："), m_pFormats);
    auto* pathLabel = new QLabel(QStringLiteral("&P.路径格式："), this);
    pathLabel->setBuddy(m_pPath);
    fields->addRow(pathLabel, pathRow);
    KvLayOutWithOkCancel(this, fields);
    setMinimumWidth(520);

    // Read before the group's fields are set, since its format is looked up among these. After an
    // error m_formats stays empty and exec() refuses to show the dialog.
    try {
        m_formats = ReportGroups::ReadItems(db, ReportGroups::Formats);
    } catch (const CDaoException& e) {
        KvMessageBox(e.message(), MsgIcon::Error);
    }
    // Added in the order of m_formats, so that the combo box index is also the index into
    // m_formats that CheckInput uses.
    for (const ReportGroups::Item& f : m_formats)
        m_pFormats->addItem(f.sNa);
    if (row < 0 || row >= rows.size()) {
        m_pFormats->setCurrentIndex(m_formats.isEmpty() ? -1 : 0);
    } else {
        const ReportGroups::Group& g = rows.at(row);
        m_pPath->setText(g.sPth);
        m_pName->setText(g.sNa);
        m_nOldNo = g.nNo;
        // Adding starts from the given row's name, path and format but proposes the number after
        // the last row's: with groups 1, 2 and 5 it is 6. m_nOldNo keeps the number the row had
        // before any typing.
        m_pNumber->setText(QString::number(add ? rows.last().nNo + 1 : g.nNo));
        int format = -1;
        for (int i = 0; i < m_formats.size(); ++i)
            if (m_formats.at(i).nNo == g.nFormat)
                format = i;
        // Still -1 when the group's format is not among those read; CheckInput then refuses OK
        // until one is chosen.
        m_pFormats->setCurrentIndex(format);
    }
    m_pNumber->setFocus();
}

// The list takes Rejected as a cancel, which also ends the repeated adding in OnNew.
int CBbGroupEditDlg::exec()
{
    if (m_formats.isEmpty()) {
        KvMessageBox(QStringLiteral("未定义报表格式组！"), MsgIcon::Warning);
        return Rejected;
    }
    return CKvDlg::exec();
}

CMaskEdit* CBbGroupEditDlg::Edit(int control) const
{
    switch (control) {
    case 1045: return m_pNumber;
    case 1046: return m_pName;
    case 1047: return m_pPath;
    default: return nullptr;
    }
}

void CBbGroupEditDlg::BrowseFolder()
{
    CBrowseFolderDlg dlg(QString(), this);
    if (dlg.exec() == QDialog::Accepted)
        m_pPath->setText(dlg.GetFolder());
    m_pPath->setFocus();
}

// Checks and saves in one step, and returns true only once SaveGroup has reported Saved. The first
// failing field, in the order number, name, path, gets the message and the focus.
bool CBbGroupEditDlg::CheckInput()
{
    const int format = m_pFormats->currentIndex();
    if (format < 0 || format >= m_formats.size())
        return false;
    ReportGroups::Group group;
    group.nNo = m_pNumber->text().trimmed().toInt(); // empty: 0
    group.nFormat = m_formats.at(format).nNo;
    group.sNa = m_pName->text().trimmed();
    group.sPth = m_pPath->text().trimmed();
    CMaskEdit* focus = nullptr;
    if (group.nNo < 0) {
        KvMessageBox(QStringLiteral("报表序号应不小于零！"), MsgIcon::Warning);
        focus = m_pNumber;
    } else if (group.sNa.isEmpty()) {
        KvMessageBox(QStringLiteral("未入报表名！"), MsgIcon::Warning);
        focus = m_pName;
    } else if (group.sPth.isEmpty()) {
        KvMessageBox(QStringLiteral("未入报表路径格式！"), MsgIcon::Warning);
        focus = m_pPath;
    } else {
        try {
            // m_nOldNo goes along because the number itself can be edited: changing group 5 to 7
            // passes 5 as the old number and 7 in the group.
            if (ReportGroups::SaveGroup(m_pDatabase, m_bAdd, m_nOldNo, group) == ReportGroups::SaveResult::Saved) {
                m_nSaved = group.nNo;
                return true;
            }
            KvMessageBox(QStringLiteral("报表序号重复！"), MsgIcon::Warning);
            focus = m_pNumber;
        } catch (const CDaoException& e) {
            KvMessageBox(e.message(), MsgIcon::Error);
        }
    }
    // Null only after a database error, which belongs to no single field.
    if (focus)
        focus->setFocus();
    return false;
}
