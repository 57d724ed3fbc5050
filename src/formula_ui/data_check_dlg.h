#pragma once

#include "formula/data_check.h"
#include "ui/dialog/kv_dlg.h"

#include <functional>

class CDataCheckTopicList;
class CVarTableDlg;
class QComboBox;
class QPushButton;

// "数据关系检测..." (dialog 797): the check topics of a session's year file, run
// for a chosen month; each topic shows whether it balanced. Its OK button
// "&S.检测" runs the check and leaves the dialog open.
class CDataCheckDlg : public CKvDlg
{
    Q_OBJECT

public:
    // Checks in the session given (CDataCheck). hasRight defaults to the
    // rights of the application's session.
    explicit CDataCheckDlg(const CKvSession& session, CDataCheck::RightCheck hasRight = {}, QWidget* parent = nullptr);

    // "&S.检测", the list's open command and a double click.
    void RunCheck();
    // OK ("&S.检测", Enter on it): the check; the dialog stays open.
    bool CheckInput() override;
    // "&V.变量表": edits the common variables.
    void EditVariables();

    CDataCheck& Check() { return m_check; }
    CDataCheckTopicList* List() const { return m_pList; }

    // Runs the variable dialog; tests replace it.
    std::function<int(CVarTableDlg&)> m_runVariableDialog;

private:
    void SetControlsEnabled(bool enabled);

    CDataCheck m_check;
    CDataCheckTopicList* m_pList;
    QComboBox* m_pMonth;
    QPushButton* m_pVariables;
    QPushButton* m_pRun;
    QPushButton* m_pCancel;
};
