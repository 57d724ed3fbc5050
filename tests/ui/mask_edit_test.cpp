#include "ui/edit/mask_edit.h"

#include "qstring_printer.h"
#include "ui_test_util.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

struct ShownEdit
{
    explicit ShownEdit(const QString& mask, int limit = -1, int limit2 = -1)
    {
        edit.SetMask(mask, limit, limit2);
        edit.show();
        edit.setFocus();
    }
    void Paste(const QString& text)
    {
        QGuiApplication::clipboard()->setText(text);
        edit.paste();
    }
    CMaskEdit edit;
};

} // namespace

TEST(MaskEdit, NumberRefusesLettersTypedOrPasted)
{
    ShownEdit e(QStringLiteral("NUMBER"));
    UiTest::Type(&e.edit, QStringLiteral("12"));
    UiTest::Type(&e.edit, QStringLiteral("a"));
    UiTest::Type(&e.edit, QStringLiteral(".5"));
    EXPECT_EQ(e.edit.text(), QStringLiteral("12.5"));

    e.edit.selectAll();
    e.Paste(QStringLiteral("3x4"));
    EXPECT_EQ(e.edit.text(), QStringLiteral("12.5"));
    e.Paste(QStringLiteral("34"));
    EXPECT_EQ(e.edit.text(), QStringLiteral("34"));
}

TEST(MaskEdit, DatabaseTextsKeepQuotesAndBracketsOut)
{
    ShownEdit e(QStringLiteral("MDBSTRING"));
    EXPECT_EQ(e.edit.Mask(), QStringLiteral("STRING NOT |[]'"));
    UiTest::Type(&e.edit, QStringLiteral("a|b[c]d'e"));
    EXPECT_EQ(e.edit.text(), QStringLiteral("abcde"));
    e.Paste(QStringLiteral("x'y"));
    EXPECT_EQ(e.edit.text(), QStringLiteral("abcde"));
}

TEST(MaskEdit, TypingOverASelectionChecksTheReplacedText)
{
    // At most 3 bytes: "abc" is full, but typing over "b" stays at 3.
    ShownEdit e(QStringLiteral("STRING NOT"), 3);
    UiTest::Type(&e.edit, QStringLiteral("abcd"));
    EXPECT_EQ(e.edit.text(), QStringLiteral("abc"));
    e.edit.setSelection(1, 1);
    UiTest::Type(&e.edit, QStringLiteral("x"));
    EXPECT_EQ(e.edit.text(), QStringLiteral("axc"));
}

TEST(MaskEdit, HierarchicalCodesAreTypedSeparatorBySeparator)
{
    // The separator typed at the end stands until the next segment comes.
    ShownEdit e(QStringLiteral("CLASSNOSTRING"), -1, 6);
    UiTest::Type(&e.edit, QStringLiteral("01--2a-34"));
    EXPECT_EQ(e.edit.text(), QStringLiteral("01-2-3"));
    e.edit.clear();
    e.Paste(QStringLiteral("1-"));
    EXPECT_EQ(e.edit.text(), QStringLiteral("1-"));
    EXPECT_FALSE(e.edit.hasAcceptableInput());
    e.edit.clear();
    e.Paste(QStringLiteral("-1"));
    EXPECT_TRUE(e.edit.text().isEmpty());
    // A text that breaks the mask before its last character stays out.
    ShownEdit names(QStringLiteral("MDBSTRING"));
    names.Paste(QStringLiteral("a'b"));
    EXPECT_TRUE(names.edit.text().isEmpty());
}

TEST(MaskEdit, ProgramTextsBreakingTheMaskAreReverted)
{
    CMaskEdit edit;
    edit.SetMask(QStringLiteral("NUMBER"));
    edit.setText(QStringLiteral("15"));
    EXPECT_EQ(edit.LastValidText(), QStringLiteral("15"));
    edit.setText(QStringLiteral("15kg"));
    EXPECT_EQ(edit.text(), QStringLiteral("15"));

    // An initial text that breaks the mask empties the edit.
    CMaskEdit fresh;
    fresh.SetMask(QStringLiteral("NUMBER"));
    fresh.setText(QStringLiteral("abc"));
    EXPECT_TRUE(fresh.text().isEmpty());

    // Without a mask anything goes.
    CMaskEdit free;
    free.setText(QStringLiteral("a|'"));
    EXPECT_EQ(free.text(), QStringLiteral("a|'"));
}

TEST(MaskEdit, F12OpensTheCalculatorWithTheValue)
{
    {
        UiTest::CalculatorSpy spy(true, QStringLiteral("42"));
        ShownEdit e(QStringLiteral("NUMBER"));
        e.edit.setText(QStringLiteral("12.50"));
        UiTest::Key(&e.edit, Qt::Key_F12);
        EXPECT_EQ(spy.calls, 1);
        EXPECT_TRUE(spy.lastCanSend);
        EXPECT_EQ(spy.lastExpression, QStringLiteral("12.5"));
        EXPECT_EQ(e.edit.text(), QStringLiteral("42"));
    }
    {
        // A read-only edit: no send button, the text stays.
        UiTest::CalculatorSpy spy(true, QStringLiteral("42"));
        ShownEdit e{QString()};
        e.edit.setText(QStringLiteral("7"));
        e.edit.setReadOnly(true);
        UiTest::Key(&e.edit, Qt::Key_F12);
        EXPECT_FALSE(spy.lastCanSend);
        EXPECT_EQ(e.edit.text(), QStringLiteral("7"));
    }
    {
        // Letters and zero give an empty expression.
        UiTest::CalculatorSpy spy;
        ShownEdit e{QString()};
        e.edit.setText(QStringLiteral("abc"));
        UiTest::Key(&e.edit, Qt::Key_F12);
        EXPECT_TRUE(spy.lastExpression.isEmpty());
        e.edit.setText(QStringLiteral("0.00"));
        UiTest::Key(&e.edit, Qt::Key_F12);
        EXPECT_EQ(spy.calls, 2);
        EXPECT_TRUE(spy.lastExpression.isEmpty());
    }
}
