/*
 * Shows a calculator window and installs it as the program's calculator. Calculate copies the
 * edit's text into the expression member and evaluates it; the result member then holds either the
 * number or the error text, so its meaning depends on the return value. Sending passes through
 * CheckInput, which calculates again before the dialog may close, and the installed runner hands
 * the result to its caller after an accepted run.
 */
#include "formula_ui/calculator_dlg.h"

#include "core/session/command_ids.h"
#include "formula/caculate.h"
#include "formula/calc_number.h"
#include "ui/dialog/calculator_runner.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

CCalculatorDlg::CCalculatorDlg(bool canSend, const QString& expression, QWidget* parent)
    : CKvDlg(800, parent), m_bCanSend(canSend), m_sExpression(expression)
{
    setWindowTitle(QStringLiteral("朔禾岚计算器"));

    m_pExpression = new QPlainTextEdit(this);
    m_pExpression->setObjectName(QStringLiteral("expression"));
    // Otherwise Tab would be typed into the expression instead of moving the focus on.
    m_pExpression->setTabChangesFocus(true);
    m_pExpression->setPlainText(m_sExpression);

    auto* resultLabel = new QLabel(QStringLiteral("计算结果："), this);
    m_pResult = new QLineEdit(this);
    m_pResult->setObjectName(QStringLiteral("result"));
    m_pResult->setReadOnly(true);
    resultLabel->setBuddy(m_pResult);

    m_pCalculate = new QPushButton(QStringLiteral("&D.计算"), this);
    m_pCalculate->setObjectName(QStringLiteral("calculate"));
    m_pClear = new QPushButton(QStringLiteral("&C.清空"), this);
    m_pClear->setObjectName(QStringLiteral("clear"));
    m_pSend = new QPushButton(QStringLiteral("&S.送数"), this);
    m_pSend->setObjectName(QStringLiteral("send"));
    m_pCancel = new QPushButton(QStringLiteral("&X.取消"), this);
    m_pCancel->setObjectName(QStringLiteral("cancel"));

    m_pSend->setEnabled(m_bCanSend);
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // take Enter away from the default button chosen below.
    m_pCalculate->setAutoDefault(false);
    m_pClear->setAutoDefault(false);
    m_pSend->setAutoDefault(false);
    m_pCancel->setAutoDefault(false);
    (m_bCanSend ? m_pSend : m_pCalculate)->setDefault(true);
    SetOkButton(m_pSend);

    auto* resultRow = new QHBoxLayout;
    resultRow->addWidget(resultLabel);
    resultRow->addWidget(m_pResult, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_pCalculate);
    buttons->addWidget(m_pClear);
    buttons->addWidget(m_pSend);
    buttons->addWidget(m_pCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pExpression, 1);
    layout->addLayout(resultRow);
    layout->addLayout(buttons);

    connect(m_pCalculate, &QPushButton::clicked, this, [this] { Calculate(); });
    connect(m_pClear, &QPushButton::clicked, this, [this] { Clear(); });
    connect(m_pSend, &QPushButton::clicked, this, &CCalculatorDlg::accept);
    connect(m_pCancel, &QPushButton::clicked, this, &CCalculatorDlg::reject);

    m_pExpression->setFocus();
}

bool CCalculatorDlg::Calculate()
{
    // Read from the edit each time, so that sending uses the text as it stands now and not that of
    // an earlier calculation.
    m_sExpression = m_pExpression->toPlainText();
    CCaculate calc;
    double value = 0;
    const bool ok = calc.EvaluateNumber(&value, m_sExpression);
    if (ok) {
        m_sResult = CalcNumber::Canonical(value);
    } else {
        int code = 0;
        int position = 0;
        // The message takes the place of the result; the code and the position are fetched but not
        // shown.
        calc.GetErrorInfo(&code, &m_sResult, &position);
    }
    m_pResult->setText(m_sResult);
    m_pExpression->setFocus();
    return ok;
}

void CCalculatorDlg::Clear()
{
    m_sExpression.clear();
    m_sResult.clear();
    m_pExpression->clear();
    m_pResult->clear();
    m_pExpression->setFocus();
}

bool CCalculatorDlg::CheckInput()
{
    // The permission comes first: without it nothing is evaluated and the input is refused.
    return m_bCanSend && Calculate();
}

bool CCalculatorDlg::IsContextCommandEnabled(int command)
{
    return command != CommandId::Calculator && CKvDlg::IsContextCommandEnabled(command);
}

void CCalculatorDlg::ShowCalculator()
{
    m_pExpression->setFocus();
}

void InstallCalculatorDialog()
{
    SetCalculatorRunner([](bool canSend, const QString& expression, QString* result) {
        // The dialog lives on the stack of this call, so its result has to be copied out before
        // the lambda returns.
        CCalculatorDlg dlg(canSend, expression, QApplication::activeWindow());
        if (dlg.exec() != QDialog::Accepted)
            return false;
        // result may be null, and it stays untouched when the dialog is cancelled.
        if (result)
            *result = dlg.Result();
        return true;
    });
}
