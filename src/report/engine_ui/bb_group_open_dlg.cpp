/*
 * Lets the user choose a report group and, for each key of the group's format, one or more values,
 * and turns the choice into file paths. Changing the group discards the value lists and builds one
 * for each key of the new group. On OK the selected texts are collected in the order of the lists
 * and put into the group's path format; the caller then reads the result from Paths().
 */
#include "report/engine_ui/bb_group_open_dlg.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/session/command_ids.h"
#include "ui/dialog/ok_cancel_layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QTreeView>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

CBbGroupKeyList::CBbGroupKeyList(int key, const QString& name, CDaoDatabase* db, QWidget* parent)
    : CKvListCtrl(parent), m_nKey(key), m_sName(name), m_pDatabase(db)
{
    Init();
    AddColumns({name}, {120});
    DetailsView()->header()->setStretchLastSection(true); // the column as wide as the list
}

bool CBbGroupKeyList::IsCommandAllowed(int command)
{
    using namespace CommandId;
    switch (command) {
    case New:
    case Open:
    case Modify:
    case Delete:
    case EditCopy:
    case EditCut:
    case EditPaste: return false;
    default: return true;
    }
}

QList<QIcon> CBbGroupKeyList::GetIcons()
{
    return {style()->standardIcon(QStyle::SP_FileIcon)};
}

QString CBbGroupKeyList::GetDatabaseName()
{
    return m_pDatabase && m_pDatabase->IsOpen() ? m_pDatabase->GetName() : QString();
}

// Does not catch a database error; BuildKeyLists does, and shows one message for the whole row of
// lists.
void CBbGroupKeyList::Fill(int format)
{
    DeleteAllItems();
    m_values = ReportGroups::ReadItems(m_pDatabase, ReportGroups::Values, format, m_nKey);
    for (const ReportGroups::Item& value : m_values)
        AddRow({value.sNa}, 0);
}

// Empty without a selection, which is how CheckInput finds a key that still needs a choice.
QStringList CBbGroupKeyList::SelectedValues() const
{
    QStringList out;
    for (int row : GetSelectedIndexes())
        out << ItemText(row, 0);
    return out;
}

CBbGroupOpenDlg::CBbGroupOpenDlg(CDaoDatabase* db, QWidget* parent)
    : CKvDlg(kDialogId, parent), m_pDatabase(db), m_pGroups(new QComboBox(this)), m_pListRow(new QHBoxLayout)
{
    setWindowTitle(QStringLiteral("打开"));
    m_pGroups->setObjectName(QStringLiteral("1075"));
    auto* label = new QLabel(QStringLiteral("报表："), this);
    label->setObjectName(QStringLiteral("1080"));
    label->setBuddy(m_pGroups);
    auto* top = new QHBoxLayout;
    top->addWidget(label);
    top->addWidget(m_pGroups, 1);
    m_pListRow->setSpacing(12);
    auto* fields = new QVBoxLayout;
    fields->addLayout(top);
    fields->addLayout(m_pListRow, 1);
    KvLayOutWithOkCancel(this, fields);
    resize(560, 360);

    try {
        m_groups = ReportGroups::ReadGroups(db, false);
    } catch (const CDaoException& e) {
        KvMessageBox(e.message(), MsgIcon::Error);
    }
    for (const ReportGroups::Group& group : m_groups)
        m_pGroups->addItem(group.sNa);
    // The list closes up on a group: that group's keys, unless it is current.
    connect(m_pGroups, QOverload<int>::of(&QComboBox::activated), this, [this](int index) {
        // The signal comes also when the current group is picked again; the test then keeps the
        // lists and what is selected in them. It does not come from setCurrentIndex, so
        // SetCurrentGroup causes no second round.
        if (index >= 0 && index < m_groups.size() && m_groups.at(index).nNo != m_current.nNo)
            SetCurrentGroup(index);
    });
    if (!m_groups.isEmpty())
        SetCurrentGroup(0);
}

int CBbGroupOpenDlg::exec()
{
    if (m_groups.isEmpty()) {
        KvMessageBox(QStringLiteral("未定义格式化报表组！"), MsgIcon::Warning);
        return Rejected;
    }
    return CKvDlg::exec();
}

// The index must be valid in m_groups, which matches the combo box entry for entry.
void CBbGroupOpenDlg::SetCurrentGroup(int index)
{
    m_pGroups->setCurrentIndex(index);
    m_current = m_groups.at(index);
    BuildKeyLists();
}

void CBbGroupOpenDlg::BuildKeyLists()
{
    // Deleting a widget also takes it out of its layout and its parent; the pointers must go with
    // it, as CheckInput walks m_keyLists.
    qDeleteAll(m_keyLists);
    m_keyLists.clear();
    try {
        for (const ReportGroups::Item& key : ReportGroups::ReadItems(m_pDatabase, ReportGroups::Keys, m_current.nFormat)) {
            auto* list = new CBbGroupKeyList(key.nNo, key.sNa, m_pDatabase, this);
            list->setObjectName(QString::number(1010 + m_keyLists.size()));
            list->Fill(m_current.nFormat);
            // Widths share the row as the keys' longest values do.
            const int width = 7 * ReportGroups::LongestValue(m_pDatabase, m_current.nFormat, key.nNo) + 40;
            // The width is a stretch factor, not a number of pixels: LongestValue results of 4 and
            // 10 give 68 and 110, so the second list gets about 1.6 times the room. The added 40
            // keeps the factor above zero for a result of 0.
            m_pListRow->addWidget(list, width);
            m_keyLists << list;
        }
    } catch (const CDaoException& e) {
        KvMessageBox(e.message(), MsgIcon::Error);
    }
}

bool CBbGroupOpenDlg::CheckInput()
{
    QList<ReportGroups::KeyChoice> keys;
    for (CBbGroupKeyList* list : m_keyLists)
        keys.append({list->Key(), list->SelectedValues()});
    // A key of the path without a chosen value is named, and its list
    // takes the focus.
    if (const int missing = ReportGroups::KeyWithoutChoice(m_current.sPth, keys); missing >= 0) {
        // The choices were collected in the order of m_keyLists, so an index into one fits the
        // other.
        CBbGroupKeyList* list = m_keyLists.at(missing);
        KvMessageBox(ReportGroups::NoChoiceMessage(list->Name()), MsgIcon::Warning);
        list->setFocus();
        return false;
    }
    m_paths = ReportGroups::ExpandPaths(m_current.sPth, keys);
    return true;
}
