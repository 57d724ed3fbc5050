#include "report/engine_ui/bb_group_dlg.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/session/command_ids.h"
#include "ui/dialog/browse_folder_dlg.h"
#include "ui/dialog/ok_cancel_layout.h"
#include "ui/edit/mask_edit.h"
#include "ui/frame/main_window_ref.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

// Any character but * ? " ' | (a path format may separate with "/").
const QString kPathMask = QStringLiteral("STRING NOT *?\"'|");

} // namespace

void KvPlaceEditDialog(QWidget* dlg, const QRect& remembered)
{
    if (remembered.isValid()) {
        dlg->setGeometry(remembered);
        return;
    }
    QWidget* main = KvMainWindow();
    if (!main)
        return;
    const QRect frame = main->frameGeometry();
    dlg->adjustSize();
    dlg->move(frame.right() - dlg->frameGeometry().width(), frame.bottom() - dlg->frameGeometry().height());
}

// ---------------------------------------------------------------- 842

CBbGroupList::CBbGroupList(CDaoDatabase* db, QRect* editRect, QWidget* parent)
    : CKvListCtrl(parent), m_pDatabase(db), m_pEditRect(editRect)
{
    setObjectName(QStringLiteral("1086"));
    Init();
    AddColumns({QStringLiteral("序号"), QStringLiteral("表名"), QStringLiteral("组格式"), QStringLiteral("路径格式")},
               {50, 200, 80, 300});
}

bool CBbGroupList::IsCommandAllowed(int command)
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

QString CBbGroupList::GetDatabaseName()
{
    return m_pDatabase && m_pDatabase->IsOpen() ? m_pDatabase->GetName() : QString();
}

QList<QIcon> CBbGroupList::GetIcons()
{
    return {style()->standardIcon(QStyle::SP_FileIcon)};
}

void CBbGroupList::Fill()
{
    DeleteAllItems();
    try {
        m_groups = ReportGroups::ReadGroups(m_pDatabase, true);
    } catch (const CDaoException& e) {
        m_groups.clear();
        KvMessageBox(e.message(), MsgIcon::Error);
    }
    for (const ReportGroups::Group& g : m_groups)
        AddRow({QString::number(g.nNo), g.sNa, g.sFormatName, g.sPth}, 0);
    setFocus();
}

void CBbGroupList::SelectGroup(int nNo)
{
    ClearSelection();
    for (int i = 0; i < m_groups.size(); ++i)
        if (m_groups.at(i).nNo == nNo) {
            SelectRow(i);
            return;
        }
}

bool CBbGroupList::Edit(bool add, int row)
{
    CBbGroupEditDlg dlg(m_pDatabase, add, m_groups, row, this);
    KvPlaceEditDialog(&dlg, *m_pEditRect);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    *m_pEditRect = dlg.geometry();
    Fill();
    SelectGroup(dlg.SavedNumber());
    return true;
}

void CBbGroupList::OnNew()
{
    const int last = ItemCount() - 1;
    while (Edit(true, last)) {
    }
}

void CBbGroupList::OnModify()
{
    const int row = GetFirstSelected();
    if (row >= 0)
        Edit(false, row);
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
    Fill();
    if (ItemCount() > 0)
        SelectRow(qMin(row, ItemCount() - 1));
}

CBbGroupDlg::CBbGroupDlg(CDaoDatabase* db, QWidget* parent)
    : CKvDlg(842, parent), m_pList(new CBbGroupList(db, &m_editRect, this))
{
    setWindowTitle(QStringLiteral("报表组"));
    auto* close = new QPushButton(QStringLiteral("&X.关闭"), this);
    close->setObjectName(QStringLiteral("cancel"));
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pList, 1);
    layout->addLayout(buttons);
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

    try {
        m_formats = ReportGroups::ReadItems(db, ReportGroups::Formats);
    } catch (const CDaoException& e) {
        KvMessageBox(e.message(), MsgIcon::Error);
    }
    for (const ReportGroups::Item& f : m_formats)
        m_pFormats->addItem(f.sNa);
    if (row < 0 || row >= rows.size()) {
        m_pFormats->setCurrentIndex(m_formats.isEmpty() ? -1 : 0);
    } else {
        const ReportGroups::Group& g = rows.at(row);
        m_pPath->setText(g.sPth);
        m_pName->setText(g.sNa);
        m_nOldNo = g.nNo;
        m_pNumber->setText(QString::number(add ? rows.last().nNo + 1 : g.nNo));
        int format = -1;
        for (int i = 0; i < m_formats.size(); ++i)
            if (m_formats.at(i).nNo == g.nFormat)
                format = i;
        m_pFormats->setCurrentIndex(format);
    }
    m_pNumber->setFocus();
}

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
    if (focus)
        focus->setFocus();
    return false;
}
