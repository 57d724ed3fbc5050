/*
 * Drives the calculator dialog through its widgets, by text, clicks and keys, and checks what it
 * shows and how it closes. Values and error messages share one result field. Sending calculates
 * first and closes the dialog as accepted only if that succeeds, so a caller who gets Accepted can
 * use the result as a value. Other code opens the calculator through a global runner, which has to
 * be installed first.
 */
#include "formula_ui/calculator_dlg.h"
#include "ui_test_util.h"
#include "core/session/command_ids.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Calculator
{
    explicit Calculator(bool canSend, const QString& expression = QString()) : dlg(canSend, expression)
    {
        // Shown and not executed: show returns at once, so the test itself can go on to click and
        // read.
        dlg.show();
    }
    // Widgets are found by object name. An unknown name gives null, which the callers use
    // unchecked, so these names must stay in step with the dialog.
    QPushButton* Button(const char* name) { return dlg.findChild<QPushButton*>(QString::fromLatin1(name)); }
    QString Shown() { return dlg.findChild<QLineEdit*>(QStringLiteral("result"))->text(); }
    void Type(const QString& text) { dlg.findChild<QPlainTextEdit*>(QStringLiteral("expression"))->setPlainText(text); }

    CCalculatorDlg dlg;
};

} // namespace

TEST(CalculatorDlg, CalculatesAndShowsMessages)
{
    Calculator c(false);
    // The numbers show the output rules: 10/3 is given to six decimals, 1.50 loses its last zero,
    // and a result of zero shows as an empty field. A line break inside an expression is skipped.
    const struct { const char* expression; const char* shown; } cases[] = {
        {"1+2*3", "7"},
        {"10/3", "3.333333"},
        {"1-1", ""},
        {"1.50", "1.5"},
        {"round(2.345, 2)", "2.35"},
        {"1\n+2", "3"},
        {"#z", "变量名出错！"},
        {"zw()", "函数名出错！"},
        {"\"a\"", "数据类型不匹配！"},
        {"// 1", "符号出错！"},   // no pre-pass: a comment is no comment
    };
    // One dialog runs all the cases in turn, so each calculation has to replace the text before
    // it, as when 1-1 empties the field that held 3.333333.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.expression);
        c.Type(QString::fromUtf8(k.expression));
        c.Button("calculate")->click();
        EXPECT_EQ(c.Shown(), QString::fromUtf8(k.shown));
        // Result() repeats the field even when it holds an error message, so its text alone does
        // not tell success.
        EXPECT_EQ(c.dlg.Result(), QString::fromUtf8(k.shown));
    }
    c.Button("clear")->click();
    EXPECT_TRUE(c.Shown().isEmpty());
    EXPECT_TRUE(c.dlg.Expression().isEmpty());
}

TEST(CalculatorDlg, SendsOnlyAfterSuccess)
{
    // Without the permission only cancelling leaves the dialog.
    Calculator readOnly(false, QStringLiteral("1+1"));
    EXPECT_FALSE(readOnly.Button("send")->isEnabled());
    EXPECT_TRUE(readOnly.Button("calculate")->isDefault());

    Calculator sending(true, QStringLiteral("zw()"));
    EXPECT_TRUE(sending.Button("send")->isEnabled());
    // The permission also moves the default button, the one Enter triggers: calculate without it,
    // send with it.
    EXPECT_TRUE(sending.Button("send")->isDefault());
    sending.Button("send")->click();
    EXPECT_TRUE(sending.dlg.isVisible());
    EXPECT_EQ(sending.Shown(), QStringLiteral("函数名出错！"));

    sending.Type(QStringLiteral("10/4"));
    sending.Button("send")->click();
    EXPECT_FALSE(sending.dlg.isVisible());
    EXPECT_EQ(sending.dlg.result(), QDialog::Accepted);
    EXPECT_EQ(sending.dlg.Result(), QStringLiteral("2.5"));

    Calculator cancelled(true, QStringLiteral("1"));
    cancelled.Button("cancel")->click();
    EXPECT_EQ(cancelled.dlg.result(), QDialog::Rejected);
}

TEST(CalculatorDlg, DoesNotOpenItselfAgain)
{
    // F12 and the context menu's "计算器" open a calculator in every other
    // dialog; in the calculator they must not stack a second one.
    UiTest::CalculatorSpy spy;
    Calculator c(true, QStringLiteral("2*3"));
    auto* expression = c.dlg.findChild<QPlainTextEdit*>(QStringLiteral("expression"));
    // The key goes to the clear button. If F12 set that button off, the expression would be
    // emptied, which the check for 2*3 below would catch.
    c.Button("clear")->setFocus();
    UiTest::Key(c.Button("clear"), Qt::Key_F12);
    // Runs the command directly, past the key handling; both ways have to leave the spy's count at
    // 0.
    c.dlg.RunCommand(CommandId::Calculator);
    EXPECT_EQ(spy.calls, 0);
    EXPECT_TRUE(c.dlg.isVisible());
    EXPECT_EQ(expression->toPlainText(), QStringLiteral("2*3"));

    // The test owns the menu and frees it. Each action carries its command number in data(), and
    // the calculator's entry has to be the disabled one.
    std::unique_ptr<QMenu> menu(c.dlg.CreateContextMenu());
    for (QAction* a : menu->actions())
        EXPECT_EQ(a->isEnabled(), a->data().toInt() != CommandId::Calculator) << a->text().toStdString();

    // Enter on "&S.送数" sends, as its click does.
    c.Button("send")->setFocus();
    // The expression is still 2*3 and calculate was never clicked, so the 6 comes from the
    // calculation that sending does first.
    UiTest::Key(c.Button("send"), Qt::Key_Return);
    EXPECT_EQ(c.dlg.result(), QDialog::Accepted);
    EXPECT_EQ(c.dlg.Result(), QStringLiteral("6"));
}

TEST(CalculatorDlg, InstalledItOpensForEveryCaller)
{
    // Without an installed calculator F12 opens nothing.
    const CalculatorRunner previous = SetCalculatorRunner({});
    QString result;
    EXPECT_FALSE(RunCalculator(true, QStringLiteral("1"), &result));

    InstallCalculatorDialog();
    QString shownExpression;
    // RunCalculator blocks while its modal dialog is open, so the input is queued beforehand and
    // runs once the dialog's event loop does. The expression is read before it is replaced, to
    // show that the caller's 2*3 arrived.
    QTimer::singleShot(0, [&] {
        auto* dlg = qobject_cast<CCalculatorDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        shownExpression = dlg->Expression();
        dlg->findChild<QPlainTextEdit*>(QStringLiteral("expression"))->setPlainText(QStringLiteral("6*7"));
        dlg->findChild<QPushButton*>(QStringLiteral("send"))->click();
    });
    EXPECT_TRUE(RunCalculator(true, QStringLiteral("2*3"), &result));
    EXPECT_EQ(shownExpression, QStringLiteral("2*3"));
    EXPECT_EQ(result, QStringLiteral("42"));
    // The runner is global, so the one found at the start goes back for the tests that follow.
    SetCalculatorRunner(previous);
}
