#pragma once

#include "report/engine/report_groups.h"
#include "ui/dialog/kv_dlg.h"
#include "report/engine_ui/bb_numbered_list.h"

#include <QList>

class CDaoDatabase;
class CMaskEdit;
class QComboBox;

// The group list of dialog 842: every group whose format exists, in
// number order; delete deletes the first selected group without a
// question.
class CBbGroupList : public CBbNumberedList
{
    Q_OBJECT

public:
    CBbGroupList(CDaoDatabase* db, QWidget* parent = nullptr);

    void OnDelete() override;
    void Fill() override;
    QList<int> Numbers() const override;
    const QList<ReportGroups::Group>& Groups() const { return m_groups; }

protected:
    CDaoDatabase* Database() const override { return m_pDatabase; }
    std::unique_ptr<QDialog> MakeEditDialog(bool add, int row) override;
    int SavedNumber(QDialog* dlg) const override;

private:
    CDaoDatabase* m_pDatabase;
    QList<ReportGroups::Group> m_groups;
};

// "报表组" (842): the groups; closed only by its close button.
class CBbGroupDlg : public CKvDlg
{
    Q_OBJECT

public:
    CBbGroupDlg(CDaoDatabase* db, QWidget* parent = nullptr);

    bool CheckInput() override { return false; }
    CBbGroupList* List() const { return m_pList; }

private:
    CBbGroupList* m_pList;
};

// "增加格式组报表" / "修改格式组报表" (843): one group's number, name,
// format and path format.
class CBbGroupEditDlg : public CKvDlg
{
    Q_OBJECT

public:
    // row: the list row the fields start from (-1: empty fields).
    CBbGroupEditDlg(CDaoDatabase* db, bool add, const QList<ReportGroups::Group>& rows, int row,
                    QWidget* parent = nullptr);

    // Without any format "未定义报表格式组！" and Rejected.
    int exec() override;
    bool CheckInput() override;

    // The saved group's number after OK.
    int SavedNumber() const { return m_nSaved; }
    CMaskEdit* Edit(int control) const;
    QComboBox* Formats() const { return m_pFormats; }
    void BrowseFolder();

private:
    CDaoDatabase* m_pDatabase;
    bool m_bAdd;
    int m_nOldNo = 0;
    int m_nSaved = -1;
    QList<ReportGroups::Item> m_formats;
    CMaskEdit* m_pPath;
    CMaskEdit* m_pNumber;
    CMaskEdit* m_pName;
    QComboBox* m_pFormats;
};
