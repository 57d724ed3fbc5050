#pragma once

#include "ui/dialog/kv_dlg.h"

class CDaoDatabase;
class CFormatItemList;
class CFormatParamList;
class CMaskEdit;
class QLabel;

// "数据格式..." (dialog 921): the counts of the data formats and, beside
// them, the captions of the selected count. Modify on a count opens the
// count editor under the lists; Enter (or OK) there stores the new count
// with its captions and logs it. OK never closes the dialog; Cancel does.
class CDataFormatDlg : public CKvDlg
{
    Q_OBJECT

public:
    explicit CDataFormatDlg(CDaoDatabase* db, QWidget* parent = nullptr);

    CFormatParamList* ParamList() const { return m_pParams; }
    CFormatItemList* ItemList() const { return m_pItems; }
    QLabel* CountCaption() const { return m_pCountCaption; }
    CMaskEdit* CountEdit() const { return m_pCountEdit; }

    // Stores the count being edited; the dialog stays.
    bool CheckInput() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowCaptions();
    void ShowCountEditor();
    void HideCountEditor();
    void ApplyCount();

    CDaoDatabase* m_pDb;
    CFormatParamList* m_pParams;
    CFormatItemList* m_pItems;
    QLabel* m_pCountCaption;
    CMaskEdit* m_pCountEdit;
};
