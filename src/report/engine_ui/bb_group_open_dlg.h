#pragma once

#include "report/engine/report_groups.h"
#include "ui/dialog/kv_dlg.h"
#include "ui/list/kv_list_ctrl.h"

#include <QList>
#include <QStringList>

class CDaoDatabase;
class QComboBox;
class QHBoxLayout;

// One key's value list of the group open dialog: the values of the key in
// number order, several selectable; nothing is added, changed or deleted.
class CBbGroupKeyList : public CKvListCtrl
{
    Q_OBJECT

public:
    CBbGroupKeyList(int key, const QString& name, CDaoDatabase* db, QWidget* parent = nullptr);

    bool IsCommandAllowed(int command) override;
    QList<QIcon> GetIcons() override;
    QString GetDatabaseName() override;

    int Key() const { return m_nKey; }
    const QString& Name() const { return m_sName; }
    // The texts of the selected values in row order.
    QStringList SelectedValues() const;
    void Fill(int format);

private:
    int m_nKey;
    QString m_sName;
    CDaoDatabase* m_pDatabase;
    QList<ReportGroups::Item> m_values;
};

// "打开" (841): a group and one or more values of each key of its format;
// OK builds the paths of the report files the choice names.
class CBbGroupOpenDlg : public CKvDlg
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 841;

    CBbGroupOpenDlg(CDaoDatabase* db, QWidget* parent = nullptr);

    // Without any group "未定义格式化报表组！" and Rejected.
    int exec() override;
    bool CheckInput() override;

    // The files to open, in order, after OK.
    QStringList Paths() const { return m_paths; }
    QComboBox* Groups() const { return m_pGroups; }
    QList<CBbGroupKeyList*> KeyLists() const { return m_keyLists; }
    // Makes the group at that combo-box index current.
    void SetCurrentGroup(int index);

private:
    void BuildKeyLists();

    CDaoDatabase* m_pDatabase;
    QComboBox* m_pGroups;
    QHBoxLayout* m_pListRow;
    QList<ReportGroups::Group> m_groups;
    ReportGroups::Group m_current;
    QList<CBbGroupKeyList*> m_keyLists;
    QStringList m_paths;
};
