/*
 * Checks how a paste is fitted into a masked field and what the user is told about it. FitText
 * takes the paste, the field's present text, the caret, the mask and its limits, and gives back an
 * outcome, the text to insert and the place of a refusal. The message functions then turn that
 * result and the same paste into the note for the user.
 */
#include "core/mask/masked_paste.h"

#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {

using MaskedPaste::Outcome;

QString U(const char* s)
{
    return QString::fromUtf8(s);
}

} // namespace

// A text field takes the head of a paste that fits its bytes (or its own
// length in characters), whole characters only; a paste any other mask
// refuses goes in not at all, whatever part of it would fit.
TEST(MaskedPaste, TextsAreCutToTheFieldOthersTakenWholeOrRefused)
{
    const QString longName(200, QChar(0x8D27)); // 200 x "货": 400 bytes
    const QString emoji = QString::fromUcs4(U"\U0001F600");
    struct Case
    {
        const char* name;
        QString pasted, current;
        int caret;
        const char* mask;
        // Room is what the present text leaves over: of 50 bytes, ab leaves 48 for the 60 x, while
        // an empty field takes 25 of the two-byte characters.
        int limit, limit2, maxChars;
        // The mask is judged over the whole paste before any cut: the quote at index 60 refuses a
        // text of which only 50 characters would go in.
        Outcome outcome;
        QString text;
        // An index into the paste, not the field: 3x pasted behind a 1 is refused at 1, although x
        // would stand at 2 in the field.
        int refusedAt;
    } cases[] = {
        {"number", U("12.5"), {}, 0, "NUMBER", -1, -1, -1, Outcome::Whole, U("12.5"), -1},
        {"letter in a number", U("1O.5"), {}, 0, "NUMBER", -1, -1, -1, Outcome::Refused, {}, 1},
        {"letter after digits", U("3x"), U("1"), 1, "NUMBER", -1, -1, -1, Outcome::Refused, {}, 1},
        {"too many decimals", U("1.234"), {}, 0, "NUMBER", 8, 2, -1, Outcome::Refused, {}, 4},
        {"long name", longName, {}, 0, "MDBSTRING", 50, -1, 50, Outcome::Cut, longName.left(25), -1},
        {"between texts", QString(60, u'x'), U("ab"), 1, "STRING NOT |[]'", 50, -1, -1, Outcome::Cut, QString(48, u'x'),
         -1},
        {"full field", U("c"), U("ab"), 2, "STRING NOT", 2, -1, -1, Outcome::Cut, {}, -1},
        {"own length", U("abcdef"), {}, 0, "STRING NOT", 50, -1, 3, Outcome::Cut, U("abc"), -1},
        {"no half pair", U("a") + emoji + emoji, {}, 0, "STRING NOT", 4, -1, -1, Outcome::Cut, U("a") + emoji, -1},
        {"quote in a long name", QString(60, u'x') + U("'"), {}, 0, "MDBSTRING", 50, -1, -1, Outcome::Refused, {}, 60},
        {"code too long", U("1-2-3-4"), {}, 0, "CLASSNOSTRING", -1, 6, -1, Outcome::Refused, {}, 6},
        {"date", U("20261301"), {}, 0, "TIMESTRING", 111, -1, -1, Outcome::Refused, {}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MaskedPaste::Fit fit =
            MaskedPaste::FitText(c.pasted, c.current, c.caret, U(c.mask), c.limit, c.limit2, c.maxChars);
        EXPECT_EQ(fit.outcome, c.outcome);
        EXPECT_EQ(fit.text, c.text);
        if (c.outcome == Outcome::Refused) {
            EXPECT_EQ(fit.refusedAt, c.refusedAt);
        }
    }
}

TEST(MaskedPaste, MessagesNameTheRefusedCharacterAndWhatWasKept)
{
    const QString pasted = U("1O.5");
    const MaskedPaste::Fit refused = MaskedPaste::FitText(pasted, {}, 0, U("NUMBER"), -1, -1);
    EXPECT_EQ(MaskedPaste::RefusedMessage(pasted, refused), U("粘贴的“1O.5”在“O”处不合本栏的输入格式，没有粘贴！"));
    const QString name(30, QChar(0x8D27));
    const MaskedPaste::Fit cut = MaskedPaste::FitText(name, {}, 0, U("MDBSTRING"), 50, -1);
    EXPECT_EQ(MaskedPaste::CutMessage(name, cut), U("粘贴的文字有30个字，本栏放不下，只粘贴了前25个字！"));
    // A cut down to nothing is still a Cut, but gets the full-field message instead of a count of
    // kept characters.
    const MaskedPaste::Fit none = MaskedPaste::FitText(U("c"), U("ab"), 2, U("STRING NOT"), 2, -1);
    EXPECT_EQ(MaskedPaste::CutMessage(U("c"), none), U("本栏已满，没有粘贴！"));

    EXPECT_EQ(MaskedPaste::RefusedKeyNote(U("x"), U("3"), 1, U("NUMBER"), -1), U("本栏不接受输入“x”"));
    EXPECT_EQ(MaskedPaste::RefusedKeyNote(U("|"), {}, 0, U("MDBSTRING"), -1), U("本栏不接受输入“|”"));
    EXPECT_EQ(MaskedPaste::RefusedKeyNote(U("c"), U("ab"), 2, U("STRING NOT"), -1), U("本栏已满，不能再输入“c”"));
}
