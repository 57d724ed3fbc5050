#pragma once

#include "core/print/list_print_set.h"

#include "ui/dialog/kv_dlg.h"

class CDaoDatabase;
class QComboBox;
class CMaskEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The page set-up of a list (dialog 947): title, page-head and page-foot
// texts, paper, row heights, fonts, orientation and margins of the list's
// print settings. Lengths are 0.1 mm; the paper is shown as the portrait
// sheet. OK checks the paper against the margins and stores the settings in
// the list's database.
class CListPageSetupDlg : public CKvDlg
{
    Q_OBJECT

public:
    static constexpr int kDialogId = 947;

    explicit CListPageSetupDlg(QWidget* parent = nullptr);

    // The list's database; the settings record's print key and title are
    // filled by the caller before InitDialog.
    void SetDatabase(CDaoDatabase* db) { m_pDb = db; }
    CListPrintSet& Settings() { return m_set; }

    // Loads the settings and shows them.
    void InitDialog();
    // Reads and checks the controls; false (with a message, the focus on the
    // field) keeps the dialog open. On success the settings are stored.
    bool CheckInput() override;

    // The controls, for the list command and tests.
    CMaskEdit* m_pTitle;
    QPlainTextEdit* m_pHead;
    QPlainTextEdit* m_pFoot;
    QComboBox* m_pPaper;
    CMaskEdit* m_pRowHeight[4];   // title, page head, page foot, body
    CMaskEdit* m_pMargin[4];      // left, top, right, bottom
    QPushButton* m_pFontButton[4];
    QRadioButton* m_pPortrait;
    QRadioButton* m_pLandscape;
    QPushButton* m_pOk;

protected:
    // Opens the font dialog on a part's font and colour (0 title, 1 page
    // head, 2 page foot, 3 body); OK replaces both.
    virtual void ChooseFont(int part);

private:

    CListPrintSet m_set;
    CDaoDatabase* m_pDb = nullptr;
};
