/*
 * Checks how font choices become a result string of code letters plus changed font fields, first
 * on the bare state object, then through the dialog around it, and last in the colour picker. A
 * switch whose letter is in the input starts as keep and adds nothing to the result; otherwise it
 * starts from the font and is reported on or off. Face, size and colour are reported only once
 * picked.
 */
#include "ui/font/color_picker_dlg.h"
#include "ui/font/font_attr_dlg.h"
#include "ui/font/font_attr_state.h"
#include "ui/print/print_font.h"

#include "core/path/common_tools.h"
#include "qstring_printer.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include <gtest/gtest.h>

namespace {

// Turns test letters into the string of their codes; "" gives an empty string. Results are
// compared whole, so order counts: bold, italic, underline, strike-out, as in HBDF, and face,
// size, colour, as in OPQ.
QString Codes(const char* letters)
{
    QString s;
    for (const char* p = letters; *p; ++p)
        s += CFontAttrState::Code(*p);
    return s;
}

LogFont Font(int weight, int italic = 0)
{
    LogFont f;
    f.lfHeight = 12;
    f.lfWeight = weight;
    f.lfItalic = quint8(italic);
    f.lfFaceName = QStringLiteral("宋体");
    return f;
}

// Answers the colour picker from a queue.
class FontDlg : public CFontAttrDlg
{
public:
    using CFontAttrDlg::CFontAttrDlg;
    QList<std::pair<bool, ColorRef>> answers;

protected:
    // Replaces the picker so that no popup waits for input. Each call uses up one answer; with
    // none left it returns false and leaves both references unwritten.
    bool AskColour(bool& picked, ColorRef& colour) override
    {
        if (answers.isEmpty())
            return false;
        std::tie(picked, colour) = answers.takeFirst();
        return true;
    }
};

} // namespace

TEST(FontAttrState, ResultNamesOnlyWhatWasSet)
{
    using S = CFontAttrState;
    struct Case
    {
        const char* name;
        LogFont font;
        const char* input;
        std::function<void(S&)> act;
        const char* output;
        int weight;
        int italic;
    };
    // Either letter of a pair in the input means keep: G and H both leave bold alone. In "bold
    // switched off" the input lacks both, so bold starts from weight 700, is set to No, and yields
    // H with weight 400.
    const Case cases[] = {
        // A bold input kept as is: no G or H, the weight stays.
        {"bold kept", Font(700), "G", [](S&) {}, "BDF", 700, 0},
        // Bold, underline and strike-out kept; italic switched on alone.
        {"italic only", Font(400), "GCE", [](S& s) { s.SetState(S::Italic, S::Yes); }, "A", 400, 1},
        // Weight 600 is not bold: every switch reported off.
        {"600 is not bold", Font(600), "", [](S&) {}, "HBDF", 400, 0},
        {"all kept", Font(700, 1), "HACE", [](S&) {}, "", 700, 1},
        {"bold switched off", Font(700), "ACE", [](S& s) { s.SetState(S::Bold, S::No); }, "H", 400, 0},
        {"face and size picked", Font(400), "GACE",
         [](S& s) { s.SetOkTexts(QStringLiteral("黑体"), QStringLiteral("14")); }, "OP", 400, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QString input;
        for (const char* p = c.input; *p; ++p)
            input += CFontAttrState::Code(*p);
        S state(c.font, KvRgb(1, 2, 3), input);
        c.act(state);
        // Starts as a copy of the input font, so a field that Result() leaves alone still holds
        // the input's value.
        LogFont out = c.font;
        ColorRef colour = 0;
        EXPECT_EQ(state.Result(out, colour), Codes(c.output));
        EXPECT_EQ(out.lfWeight, c.weight);
        EXPECT_EQ(out.lfItalic, c.italic);
        EXPECT_EQ(colour, 0u);   // no colour chosen: untouched
    }

    S picked(Font(400), KvRgb(0, 0, 0), Codes("GACE"));
    picked.SetOkTexts(QStringLiteral("黑体"), QStringLiteral("14"));
    LogFont out = Font(400);
    ColorRef colour = 0;
    picked.ApplyPicker(true, KvRgb(255, 0, 0));
    EXPECT_EQ(picked.Result(out, colour), Codes("OPQ"));
    EXPECT_EQ(out.lfFaceName, QStringLiteral("黑体"));
    EXPECT_EQ(out.lfHeight, 14);
    EXPECT_EQ(colour, KvRgb(255, 0, 0));

    // "保持原状" after a colour was chosen: no colour reported.
    picked.ApplyPicker(false, 0);
    // A marker other than the 0 just given to the picker, so that writing that 0 out would be
    // noticed.
    colour = 7;
    EXPECT_EQ(picked.Result(out, colour), Codes("OP"));
    EXPECT_EQ(colour, 7u);

    // A colour in the input starts as keep as is.
    EXPECT_FALSE(S(Font(400), 0, Codes("Q")).IsColourSet());
    // Being set at the start does not mean being reported: the table's inputs also lack Q, and
    // none of their results has one.
    EXPECT_TRUE(S(Font(400), 0, QString()).IsColourSet());
}

TEST(FontAttrDlg, ReportsPickedFacesAndSizesOnly)
{
    LogFont given;
    CCommonTools::GetDefaultFont(&given);
    given.lfHeight = 12;
    FontDlg dlg(given, KvRgb(0, 0, 0), Codes("G"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("字体"));
    EXPECT_EQ(dlg.SizeCombo()->count(), 16);
    EXPECT_EQ(dlg.SizeCombo()->currentText(), QStringLiteral("12"));
    EXPECT_TRUE(dlg.StateButton(CFontAttrState::Keep)->isChecked());   // bold tab
    dlg.show();

    // A size typed into the edit is not reported.
    dlg.SizeCombo()->setEditText(QStringLiteral("15"));
    // Italic on through its tab.
    dlg.Tabs()->setCurrentIndex(1);
    // The state buttons serve whichever tab is current, so the tab must be switched before
    // clicking. They now show italic, which starts at No from the font.
    EXPECT_TRUE(dlg.StateButton(CFontAttrState::No)->isChecked());
    dlg.StateButton(CFontAttrState::Yes)->click();
    dlg.accept();
    LogFont out;
    ColorRef colour = 0;
    QString attr;
    dlg.GetResult(out, colour, attr);
    EXPECT_EQ(attr, Codes("ADF"));
    EXPECT_EQ(out.lfHeight, 12);
    EXPECT_EQ(out.lfItalic, 1);
    EXPECT_EQ(out.lfWeight, given.lfWeight);

    // A size picked from the list is; a chosen colour too.
    FontDlg picked(given, KvRgb(0, 0, 0), Codes("GACE"));
    picked.show();
    picked.SizeCombo()->setCurrentIndex(picked.SizeCombo()->findText(QStringLiteral("24")));
    // Qt emits activated() for a user's choice but not for setCurrentIndex(), so the test sends it
    // by hand to count as a pick.
    Q_EMIT picked.SizeCombo()->activated(picked.SizeCombo()->currentIndex());
    picked.answers = {{true, KvRgb(255, 0, 0)}};
    picked.ColourButton()->click();
    picked.accept();
    picked.GetResult(out, colour, attr);
    EXPECT_EQ(attr, Codes("PQ"));
    EXPECT_EQ(out.lfHeight, 24);
    EXPECT_EQ(colour, KvRgb(255, 0, 0));
}

// The preview draws the font as the forms print it: a bold switch kept as
// is keeps the stored weight, one set gives bold or normal.
TEST(FontAttrDlg, PreviewDrawsTheFontAsPrinted)
{
    struct Case
    {
        int stored;
        CFontAttrState::SwitchState bold;
        int shown;
    };
    const Case cases[] = {{600, CFontAttrState::Keep, 600},
                          {300, CFontAttrState::Keep, 300},
                          {0, CFontAttrState::Keep, 400},
                          {600, CFontAttrState::Yes, 700},
                          {900, CFontAttrState::No, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << " " << int(c.bold));
        FontDlg dlg(Font(c.stored), KvRgb(0, 0, 0), Codes("G"));
        // The bold tab is current when the dialog opens, so this click sets bold without touching
        // the tabs.
        dlg.StateButton(c.bold)->click();
        const QFont preview = dlg.PreviewFont();
        EXPECT_EQ(int(preview.weight()), c.shown);
        EXPECT_EQ(preview.families(), MakePrintFont(Font(c.shown), 16).families());
    }
}

TEST(ColorPickerDlg, CellsKeepAndPlacement)
{
    EXPECT_EQ(CColorPickerDlg::CellLabel(0), QStringLiteral("黑色"));
    EXPECT_EQ(CColorPickerDlg::CellColour(15), KvRgb(255, 0, 255));
    EXPECT_EQ(CColorPickerDlg::CellOf(KvRgb(0, 128, 128)), 10);
    EXPECT_EQ(CColorPickerDlg::CellOf(KvRgb(1, 2, 3)), -1);

    // 8 rows, left column in the first quarter, right column in the third.
    const QRect area(0, 0, 164, 168);
    // Cells number down the left column, then the right. Cell 9 is column 9 / 8 = 1, row 9 % 8 =
    // 1, so x = 2 + 80 = 82 and y = 4 + 20 = 24.
    EXPECT_EQ(CColorPickerDlg::CellRect(area, 0), QRect(2, 4, 40, 20));
    EXPECT_EQ(CColorPickerDlg::CellRect(area, 9), QRect(82, 24, 40, 20));

    // Near the bottom of the screen the popup opens above its button.
    EXPECT_EQ(CColorPickerDlg::PopupPosition(10, 300, 20, 200, 1000), QPoint(10, 300));
    // At 300 the popup ends at 500, within 1000, and stays. At 900 it would end at 1100, so it
    // moves up to 675.
    EXPECT_EQ(CColorPickerDlg::PopupPosition(10, 900, 20, 200, 1000), QPoint(10, 900 - 200 - 25));

    CColorPickerDlg keep(KvRgb(255, 0, 0), 0, 0, 20);
    EXPECT_EQ(keep.Highlighted(), 5);
    keep.show();
    keep.findChild<QPushButton*>(QStringLiteral("keep"))->click();
    EXPECT_EQ(keep.result(), QDialog::Accepted);
    // Keeping the colour also ends as Accepted, so a caller has to read IsPicked() to tell it from
    // a chosen colour.
    EXPECT_FALSE(keep.IsPicked());

    CColorPickerDlg pick(std::nullopt, 0, 0, 20);
    pick.show();
    // Taken from the live cell area, so the press hits cell 13 whatever size the layout gave it.
    const QPoint centre = CColorPickerDlg::CellRect(pick.CellArea()->rect(), 13).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, pick.CellArea()->mapToGlobal(centre), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent() delivers before returning, so the event may live on the stack and the result can
    // be read at once. The press alone picks; no release is sent.
    QApplication::sendEvent(pick.CellArea(), &press);
    EXPECT_EQ(pick.result(), QDialog::Accepted);
    EXPECT_TRUE(pick.IsPicked());
    EXPECT_EQ(pick.Colour(), KvRgb(0, 0, 255));

    CColorPickerDlg cancelled(std::nullopt, 0, 0, 20);
    cancelled.show();
    cancelled.findChild<QPushButton*>(QStringLiteral("cancel"))->click();
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
}
