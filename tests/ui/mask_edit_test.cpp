/*
 * Drives a masked line edit through typed keys, pastes, setText calls and F12, and checks which
 * text survives on each route. ShownEdit sets the mask before it shows and focuses the edit. The
 * clipboard and the main window reference outlive a single edit: a paste first overwrites the
 * clipboard, and the test that reads the status bar puts the earlier window back at its end. Paste
 * messages are read from a CRecordingSink that is made just before the paste.
 */
#include "ui/edit/mask_edit.h"

#include "core/app/message_sink.h"
#include "qstring_printer.h"
#include "ui/frame/main_window_ref.h"
#include "ui_test_util.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>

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
    // Calls paste() with no key event or menu, and acts on whatever selection and cursor the edit
    // has at that moment.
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
    // Lands right after 12 only if the refused letter left the text and the cursor where they
    // were.
    UiTest::Type(&e.edit, QStringLiteral(".5"));
    EXPECT_EQ(e.edit.text(), QStringLiteral("12.5"));

    e.edit.selectAll();
    e.Paste(QStringLiteral("3x4"));
    EXPECT_EQ(e.edit.text(), QStringLiteral("12.5"));
    // The refused paste must have kept the whole text selected, or 34 would be added to 12.5
    // instead of replacing it.
    e.Paste(QStringLiteral("34"));
    EXPECT_EQ(e.edit.text(), QStringLiteral("34"));
}

TEST(MaskEdit, DatabaseTextsKeepQuotesAndBracketsOut)
{
    ShownEdit e(QStringLiteral("MDBSTRING"));
    // SetMask turns the short name into the full mask, so Mask() does not return the string that
    // was passed in.
    EXPECT_EQ(e.edit.Mask(), QStringLiteral("STRING NOT |[]'"));
    // Keys are judged one at a time, so the four forbidden ones drop out and the rest stay. The
    // paste below is judged as one text and is not reduced to xy.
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
    // The second dash and the a are refused, which gives 01-2-3. That is six characters, so the 4
    // would go past the limit of 6.
    UiTest::Type(&e.edit, QStringLiteral("01--2a-34"));
    EXPECT_EQ(e.edit.text(), QStringLiteral("01-2-3"));
    e.edit.clear();
    e.Paste(QStringLiteral("1-"));
    EXPECT_EQ(e.edit.text(), QStringLiteral("1-"));
    // A text that ends in a separator may stand in the edit but is not finished, so text() alone
    // does not tell whether a code is complete.
    EXPECT_FALSE(e.edit.hasAcceptableInput());
    e.edit.clear();
    e.Paste(QStringLiteral("-1"));
    EXPECT_TRUE(e.edit.text().isEmpty());
    // A text that breaks the mask before its last character stays out.
    ShownEdit names(QStringLiteral("MDBSTRING"));
    names.Paste(QStringLiteral("a'b"));
    EXPECT_TRUE(names.edit.text().isEmpty());
}

// A paste from the keys or the context menu: a name too long for its field
// takes the head that fits and says so; a number with a letter in it is
// refused whole and says so; a fitting paste goes in without a word. A
// refused key is named in the main window's status bar.
TEST(MaskEdit, RefusedKeysAreNamedAndPastesCutOrRefusedWithAMessage)
{
    QMainWindow main;
    main.statusBar();
    main.show();
    QWidget* previous = KvMainWindow();
    SetKvMainWindow(&main);
    // Each of these characters counts as two bytes, so a limit of 50 takes 25 of them.
    const QString name(200, QChar(0x8D27)); // "货"
    // The menu is still open when sendEvent returns, so it can be found as the active popup. Its
    // label is looked up in both languages because Qt's translation may not be installed. A failed
    // ASSERT_NE leaves only this lambda, and the case goes on.
    const auto pasteByMenu = [](CMaskEdit* edit) {
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2), edit->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(edit, &event);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* a : menu->actions())
            if (a->text().contains(QStringLiteral("Paste")) || a->text().contains(QStringLiteral("粘贴")))
                a->trigger();
        menu->close();
    };
    // The start text is selected whole before the paste, so a fitting paste replaces it. An empty
    // message means that the sink must stay empty. In 1O.5 the second character is the letter O,
    // not a zero.
    struct Case
    {
        const char* mask;
        int limit, limit2;
        QString start, pasted;
        bool byMenu;
        QString text, message;
    } cases[] = {
        {"STRING NOT |[]'",
         50,
         -1,
         {},
         name,
         false,
         name.left(25),
         QStringLiteral("粘贴的文字有200个字，本栏放不下，只粘贴了前25个字！")},
        {"STRING NOT |[]'",
         50,
         -1,
         {},
         name,
         true,
         name.left(25),
         QStringLiteral("粘贴的文字有200个字，本栏放不下，只粘贴了前25个字！")},
        {"STRING NOT |[]'", 50, -1, QStringLiteral("螺钉"), QStringLiteral("abc"), false, QStringLiteral("abc"), {}},
        {"NUMBER", 16, 4, QStringLiteral("7"), QStringLiteral("1O.5"), false, QStringLiteral("7"),
         QStringLiteral("粘贴的“1O.5”在“O”处不合本栏的输入格式，没有粘贴！")},
        {"NUMBER", 16, 4, QStringLiteral("7"), QStringLiteral("1O.5"), true, QStringLiteral("7"),
         QStringLiteral("粘贴的“1O.5”在“O”处不合本栏的输入格式，没有粘贴！")},
        {"NUMBER", 16, 4, QStringLiteral("7"), QStringLiteral("10.5"), true, QStringLiteral("10.5"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted.left(8).toStdString() + (c.byMenu ? " by the menu" : " by the keys"));
        ShownEdit e(QString::fromLatin1(c.mask), c.limit, c.limit2);
        // Counts characters, not bytes: for the long name it would let 50 through, so the cut to
        // 25 comes from the mask's limit.
        e.edit.setMaxLength(c.limit < 0 ? 32767 : c.limit);
        e.edit.setText(c.start);
        e.edit.selectAll();
        QGuiApplication::clipboard()->setText(c.pasted);
        CRecordingSink sink;
        if (c.byMenu)
            pasteByMenu(&e.edit);
        else
            UiTest::Key(&e.edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(e.edit.text(), c.text);
        EXPECT_EQ(sink.Texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }

    // A full field keeps its text and its selection.
    ShownEdit filled(QStringLiteral("STRING NOT"), 4);
    filled.edit.setText(QStringLiteral("abcd"));
    filled.edit.setSelection(1, 2);
    QGuiApplication::clipboard()->setText(QStringLiteral("xyz"));
    {
        CRecordingSink sink;
        UiTest::Key(&filled.edit, Qt::Key_V, Qt::ControlModifier);
        // The letters a and d stay, so replacing bc leaves room for two of the 4 bytes and xyz is
        // cut to xy.
        EXPECT_EQ(filled.edit.text(), QStringLiteral("axyd"));
        EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("粘贴的文字有3个字，本栏放不下，只粘贴了前2个字！")});
        // Moving the cursor drops any selection, so nothing is freed and the paste is reported as
        // refused, not as cut to zero characters.
        filled.edit.setCursorPosition(4);
        sink.Clear();
        UiTest::Key(&filled.edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(filled.edit.text(), QStringLiteral("axyd"));
        EXPECT_EQ(sink.Texts(), QStringList{QStringLiteral("本栏已满，没有粘贴！")});
    }

    ShownEdit number(QStringLiteral("NUMBER"), 16, 4);
    UiTest::Type(&number.edit, QStringLiteral("3x"));
    EXPECT_EQ(number.edit.text(), QStringLiteral("3"));
    EXPECT_EQ(main.statusBar()->currentMessage(), QStringLiteral("本栏不接受输入“x”"));
    ShownEdit full(QStringLiteral("STRING NOT |[]'"), 4);
    UiTest::Type(&full.edit, QStringLiteral("abcde"));
    EXPECT_EQ(full.edit.text(), QStringLiteral("abcd"));
    // A key refused for want of room gets another wording than one the mask forbids: here e would
    // be the fifth byte of 4.
    EXPECT_EQ(main.statusBar()->currentMessage(), QStringLiteral("本栏已满，不能再输入“e”"));
    // The local main window is destroyed when the test ends, so the reference must be reset first.
    // An ASSERT added to the test body could return before this line.
    SetKvMainWindow(previous);
}

TEST(MaskEdit, ProgramTextsBreakingTheMaskAreReverted)
{
    CMaskEdit edit;
    edit.SetMask(QStringLiteral("NUMBER"));
    edit.setText(QStringLiteral("15"));
    EXPECT_EQ(edit.LastValidText(), QStringLiteral("15"));
    // The refused text gives way to the last accepted one, 15. The fresh edit below has none to go
    // back to.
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
        // The value is passed on as a number without its trailing zero: 12.50 becomes 12.5.
        EXPECT_EQ(spy.lastExpression, QStringLiteral("12.5"));
        EXPECT_EQ(e.edit.text(), QStringLiteral("42"));
    }
    {
        // A read-only edit: no send button, the text stays.
        UiTest::CalculatorSpy spy(true, QStringLiteral("42"));
        // Braces are needed: with parentheses this line would declare a function.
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
        // Both key presses count, so an empty expression still opens the calculator.
        EXPECT_EQ(spy.calls, 2);
        EXPECT_TRUE(spy.lastExpression.isEmpty());
    }
}
