#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The calculator: evaluates an arithmetic expression (literals, operators and
// the built-in functions, no variables or data) and shows the result. Opened
// from an edit field or a grid cell with the send permission, it closes with
// OK through "&S.送数" after a successful calculation; Result() then holds
// the value.
class CCalculatorDlg : public QDialog
{
public:
    CCalculatorDlg(bool canSend, const QString& expression, QWidget* parent = nullptr);

    QString Expression() const { return m_sExpression; }
    // The value's canonical number text after a successful calculation, or
    // the error message after a failed one.
    QString Result() const { return m_sResult; }

private:
    // Evaluates the expression of the edit; true on success.
    bool Calculate();
    void Clear();
    void Send();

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
