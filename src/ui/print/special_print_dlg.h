#pragma once

#include "ui/dialog/kv_dlg.h"

class CDaoDatabase;
class QComboBox;
class QMenu;
class QPushButton;
class CSpecialPrintFieldList;

// The special print settings (dialog 819): choose a print project (a form
// that modules offer for overprinting), see and edit its fields, add user
// fields, set the project's paper, restore the default fields and print a
// coordinate chart. Without a project every project action stays idle. OK
// (Enter) changes the selected field and never closes the dialog; it closes
// by cancelling.
class CSpecialPrintDlg : public CKvDlg
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 819;

    CSpecialPrintDlg(CDaoDatabase* db, QWidget* parent = nullptr);

    // Fills the project combo from the modules and selects the first project.
    void InitDialog();
    // The number at the start of the selected project entry; -1 without one.
    int CurrentProject() const { return m_nProject; }
    // Refills the field list (asking the modules for the project's default
    // fields when it has none) and shows the project's paper.
    void RefillList();
    bool IsPaperEditMode() const { return m_bPaperEdit; }

    // Whether a field-list command may run, and running it.
    bool IsCommandAllowed(int command) const;
    void RunCommand(int command) override;

    // Button 1009 ("纸张" / "确认") and button 1010 ("取消").
    void OnPaperButton();
    void OnPaperCancel();

    // Enter or OK: changes the selected field; never closes the dialog.
    bool CheckInput() override;

    QComboBox* m_pProject;
    CSpecialPrintFieldList* m_pList;
    QComboBox* m_pPaper;
    QPushButton* m_pPaperButton;
    QPushButton* m_pPaperCancel;

private:
    void SetPaperEditMode(bool on);
    void ShowPaper(int width, int length);
    void SelectNumber(int number);
    int SelectedNumber() const;
    void OnProjectChanged();
    void NewFields();
    void ModifyField();
    void DeleteField();
    void RestoreDefaults();
    void PrintChart();

    CDaoDatabase* m_pDb;
    int m_nProject = -1;
    bool m_bPaperEdit = false;
};
