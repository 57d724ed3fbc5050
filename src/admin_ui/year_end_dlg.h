#pragma once

#include "admin/year_end_carry.h"
#include "ui/dialog/placed_dlg.h"

class CYearEndItemList;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// "年末转账": the items the modules can carry from the previous year's
// file into the open one; "结转(&S)" carries the selected ones, showing the
// row being carried and a moving progress bar, and lists the warnings of
// the steps below the items. The dialog stays open until "关闭(&X)".
class CYearEndDlg : public CPlacedDlg
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 809;

    explicit CYearEndDlg(CKvApp& app, QWidget* parent = nullptr);

    // Finds and opens the previous year's file; false (after the message)
    // when there is none, and the dialog is not to be shown.
    bool Prepare();

    // "结转(&S)": carries the selected items; the dialog stays open.
    bool CheckInput() override;

    CYearEndItemList* List() const { return m_pList; }
    QLabel* StatusLabel() const { return m_pStatus; }
    QProgressBar* ProgressBar() const { return m_pProgress; }
    QPlainTextEdit* WarningsEdit() const { return m_pWarnings; }
    QLabel* PreviousYearLabel() const { return m_pPrevious; }
    QLabel* CurrentYearLabel() const { return m_pCurrent; }
    const QList<CYearEndItem>& Items() const { return m_items; }

private:
    void ListItems();
    void OnProgress(const QString& text);

    CKvApp& m_app;
    CYearEndCarry m_carry;
    QList<CYearEndItem> m_items;
    CYearEndItemList* m_pList;
    QLabel* m_pUnit;
    QLabel* m_pStatus;
    QLabel* m_pPrevious;
    QLabel* m_pArrow;
    QProgressBar* m_pProgress;
    QLabel* m_pCurrent;
    QPlainTextEdit* m_pWarnings;
    QPushButton* m_pOk;
};
