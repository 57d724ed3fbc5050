#pragma once

#include <QDialog>

class CDataCheck;
class QLineEdit;

// "数据检测主题": adds a check topic or changes one. Closes with OK after the
// topic was stored.
class CDataCheckTopicDlg : public QDialog
{
public:
    CDataCheckTopicDlg(CDataCheck* check, bool isNew, int number, QWidget* parent = nullptr);

    // Reads the topic being changed; false (after "无此主题！") when it is
    // missing, and the dialog should not be shown.
    bool Load();
    // The input check of "&S.确认": stores the topic and closes with OK.
    void Confirm();
    int Number() const { return m_nNumber; }

    int exec() override;

private:
    CDataCheck* m_pCheck;
    bool m_bNew;
    int m_nOldNumber;
    int m_nNumber;
    QLineEdit* m_pNumber;
    QLineEdit* m_pTopic;
    QLineEdit* m_pFormula;
};
