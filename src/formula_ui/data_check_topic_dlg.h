#pragma once

#include "ui/dialog/kv_dlg.h"

class CDataCheck;
class CMaskEdit;

// "数据检测主题" (dialog 798): adds a check topic or changes one. Closes with
// OK after the topic was stored.
class CDataCheckTopicDlg : public CKvDlg
{
    Q_OBJECT

public:
    CDataCheckTopicDlg(CDataCheck* check, bool isNew, int number, QWidget* parent = nullptr);

    // Reads the topic being changed; false (after "无此主题！") when it is
    // missing, and the dialog should not be shown.
    bool Load();
    // The input check of "&S.确认": stores the topic; a number already used
    // is reported and keeps the dialog open.
    bool CheckInput() override;
    int Number() const { return m_nNumber; }

    int exec() override;

private:
    CDataCheck* m_pCheck;
    bool m_bNew;
    int m_nOldNumber;
    int m_nNumber;
    CMaskEdit* m_pNumber;
    CMaskEdit* m_pTopic;
    CMaskEdit* m_pFormula;
};
