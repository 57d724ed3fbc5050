#pragma once

#include "report/engine/report_groups.h"
#include "ui/dialog/kv_dlg.h"
#include "ui/list/kv_list_ctrl.h"

#include <QList>
#include <QRect>

class CDaoDatabase;
class CMaskEdit;
class QComboBox;

// The group list of dialog 842: every group whose format exists, in
// number order. New repeats the add dialog until it is cancelled; modify
// changes the first selected group; delete deletes it without a question.
class CBbGroupList : public CKvListCtrl
{
    Q_OBJECT

public:
    CBbGroupList(CDaoDatabase* db, QRect* editRect, QWidget* parent = nullptr);

    bool IsCommandAllowed(int command) override;
    unsigned GetClipboardFormat() override { return 516; }
    QString GetDatabaseName() override;
    QList<QIcon> GetIcons() override;
    void OnNew() override;
    void OnOpen() override { OnModify(); }
    void OnModify() override;
    void OnDelete() override;

    void Fill();
    const QList<ReportGroups::Group>& Groups() const { return m_groups; }

private:
    // Dialog 843 on the row; true when a group was saved (selected then).
    bool Edit(bool add, int row);
    void SelectGroup(int nNo);

    CDaoDatabase* m_pDatabase;
    QRect* m_pEditRect;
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
    QRect m_editRect; // where dialog 843 was last saved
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

// Places an edit dialog at the rectangle its list dialog remembers, or
// with its right and bottom edges on the main window's.
void KvPlaceEditDialog(QWidget* dlg, const QRect& remembered);
