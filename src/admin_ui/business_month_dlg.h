#pragma once

#include "admin/business_month_edit.h"
#include "ui/dialog/kv_dlg.h"

class CBusinessMonthList;
class QLabel;
class QLineEdit;
class QPushButton;

// "设置业务月": the thirteen dates of the business-month calendar; "修改"
// (or open) on an entry lets its date be typed, "&S.确认" checks and stores
// it. A damaged calendar may be restored to the calendar months, an empty
// one is. Enter never closes the dialog; the close box does.
class CBusinessMonthDlg : public CKvDlg
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 814;

    CBusinessMonthDlg(CKvApp& app, CDaoDatabase* db, int year, QWidget* parent = nullptr);

    bool CheckInput() override { return false; }

    CBusinessMonthList* List() const { return m_pList; }
    QLineEdit* DateEdit() const { return m_pDate; }
    QLabel* NameLabel() const { return m_pName; }
    QPushButton* ConfirmButton() const { return m_pConfirm; }
    CBusinessMonthEdit& Calendar() { return m_edit; }

protected:
    void OnInitDialog() override;

private:
    void OnChoose();
    void OnStartChange();
    void OnConfirm();
    void DisableEditing();

    CBusinessMonthEdit m_edit;
    CBusinessMonthList* m_pList;
    QLabel* m_pName;
    QLineEdit* m_pDate;
    QPushButton* m_pConfirm;
    int m_nChosen = -1;
};
