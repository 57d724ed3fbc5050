#pragma once

#include "ui/dialog/kv_dlg.h"

#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The calculator (dialog 800): evaluates an arithmetic expression (literals,
// operators and the built-in functions, no variables or data) and shows the
// result. Opened from an edit field or a grid cell with the send permission,
// it closes with OK through "&S.送数" after a successful calculation;
// Result() then holds the value.
//
// It is a dialog of the program like any other, except that F12 and the
// context menu's "计算器" do not open a second calculator over it.
class CCalculatorDlg : public CKvDlg
{
    Q_OBJECT

public:
    CCalculatorDlg(bool canSend, const QString& expression, QWidget* parent = nullptr);

    QString Expression() const { return m_sExpression; }
    // The value's canonical number text after a successful calculation, or
    // the error message after a failed one.
    QString Result() const { return m_sResult; }

    // "&S.送数": OK only with the send permission and a successful calculation.
    bool CheckInput() override;
    bool IsContextCommandEnabled(int command) override;

protected:
    // Already the calculator: F12 puts the focus back on the expression.
    void ShowCalculator() override;

private:
    // Evaluates the expression of the edit; true on success.
    bool Calculate();
    void Clear();

    bool m_bCanSend;
    QString m_sExpression;
    QString m_sResult;
    QPlainTextEdit* m_pExpression;
    QLineEdit* m_pResult;
    QPushButton* m_pCalculate;
    QPushButton* m_pClear;
    QPushButton* m_pSend;
    QPushButton* m_pCancel;
};

// Makes the calculator dialog the one that F12 and "计算器" open everywhere
// (SetCalculatorRunner); the application calls it at start-up.
void InstallCalculatorDialog();
