#pragma once

#include "report/engine/report_groups.h"
#include "ui/dialog/kv_dlg.h"
#include "report/engine_ui/bb_numbered_list.h"

#include <QList>

class CBbGroupFormatDlg;
class CDaoDatabase;
class CMaskEdit;

// One of the three lists of dialog 844: the formats, the keys of the
// current format or the values of the current key.
class CBbGroupFormatList : public CBbNumberedList
{
    Q_OBJECT

public:
    CBbGroupFormatList(CBbGroupFormatDlg* dlg, ReportGroups::Level level, QWidget* parent = nullptr);

    void OnDelete() override;
    void Fill() override;
    QList<int> Numbers() const override;

    ReportGroups::Level Level() const { return m_level; }
    const QList<ReportGroups::Item>& Items() const { return m_items; }
    // The number of the first selected row, -1 without one.
    int CurrentNumber() const;

protected:
    CDaoDatabase* Database() const override;
    std::unique_ptr<QDialog> MakeEditDialog(bool add, int row) override;
    int SavedNumber(QDialog* dlg) const override;
    void Saved() override;

private:
    // Whether the level has the current rows it hangs on.
    bool HasParent() const;

    CBbGroupFormatDlg* m_pDlg;
    ReportGroups::Level m_level;
    QList<ReportGroups::Item> m_items;
};

// "报表组格式" (844): formats, keys and values side by side; a selection
// in one list fills the next. Closed only by its close button.
class CBbGroupFormatDlg : public CKvDlg
{
    Q_OBJECT

public:
    CBbGroupFormatDlg(CDaoDatabase* db, QWidget* parent = nullptr);

    bool CheckInput() override { return false; }
    CDaoDatabase* Database() const { return m_pDatabase; }
    CBbGroupFormatList* List(int level) const { return m_lists[level]; }
    // The current format, key and value (-1 where nothing is selected).
    void GetCurrentKeys(int keys[3]) const;
    // Fills the list after level again and selects its first row.
    void Refill(int level);

private:
    CDaoDatabase* m_pDatabase;
    CBbGroupFormatList* m_lists[3];
};

// "增加" / "修改" (845): one format, key or value.
class CBbGroupFormatEditDlg : public CKvDlg
{
    Q_OBJECT

public:
    CBbGroupFormatEditDlg(CBbGroupFormatDlg* owner, ReportGroups::Level level, bool add,
                          const QList<ReportGroups::Item>& rows, int row, QWidget* parent = nullptr);

    bool CheckInput() override;
    int SavedNumber() const { return m_nSaved; }
    CMaskEdit* NumberEdit() const { return m_pNumber; }
    CMaskEdit* NameEdit() const { return m_pName; }

private:
    CBbGroupFormatDlg* m_pOwner;
    ReportGroups::Level m_level;
    bool m_bAdd;
    int m_nSaved = -1;
    CMaskEdit* m_pNumber;
    CMaskEdit* m_pName;
};
