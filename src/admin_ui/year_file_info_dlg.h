#pragma once

#include "admin/year_file_info.h"
#include "ui/dialog/kv_dlg.h"

class CMaskEdit;
class QLabel;
class QPushButton;
class QRadioButton;

// "年度文件信息": the open year file and its year, the unit's texts kept in
// the file and the installation's log switch. OK is enabled while something
// differs from what is stored and both the unit name and the supervisor
// are filled in.
class CYearFileInfoDlg : public CKvDlg
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 816;

    explicit CYearFileInfoDlg(CKvApp& app, QWidget* parent = nullptr);

    bool CheckInput() override;

    CMaskEdit* UnitEdit() const { return m_pUnit; }
    CMaskEdit* LegalRepEdit() const { return m_pLegalRep; }
    CMaskEdit* SupervisorEdit() const { return m_pSupervisor; }
    CMaskEdit* IdentEdit() const { return m_pIdent; }
    QRadioButton* LogOnRadio() const { return m_pLogOn; }
    QRadioButton* LogOffRadio() const { return m_pLogOff; }
    QLabel* FileLabel() const { return m_pFile; }
    QLabel* YearLabel() const { return m_pYear; }

protected:
    void OnInitDialog() override;

private:
    void LoadValues();
    void OnChange();
    CYearFileInfoValues Values() const;

    CKvApp& m_app;
    CYearFileInfo m_info;
    QLabel* m_pFile;
    QLabel* m_pYear;
    CMaskEdit* m_pUnit;
    CMaskEdit* m_pLegalRep;
    CMaskEdit* m_pSupervisor;
    CMaskEdit* m_pIdent;
    QRadioButton* m_pLogOn;
    QRadioButton* m_pLogOff;
    QPushButton* m_pOk;
};
