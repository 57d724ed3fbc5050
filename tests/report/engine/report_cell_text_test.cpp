/*
 * Exercises the texts of report cells, whose parts are joined by a separator and may carry ESC
 * format codes. Part 0 is the mother text, part 1 the formula, part 2 a condition and part 3 the
 * stored child value. Tables of cells go through the ReportCellText functions, and CKvarDoc calls
 * are checked on sheets holding the same kind of text. Two tests measure one function against
 * another: SetChildValue must write what SetStoredValue writes, and PartView must agree with
 * GetPart.
 */
#include "report/engine/kvar_doc.h"
#include "report/engine/report_cell_text.h"
#include "report_fixture.h"

#include <gtest/gtest.h>

using namespace ReportCellText;

namespace {
// ESC and a letter start a code, and FS ends the codes that carry a value, such as O and P. Both
// stand in literals of their own because a hex escape swallows hex digits that follow: "\x1bA"
// would be a single character.
const QString kE = QStringLiteral("\x1b");
const QString kF = QStringLiteral("\x1c");
} // namespace

TEST(ReportCellText, PlainTextDropsEveryCode)
{
    // In the third case ESC P24 FS goes as a whole, while ESC A and ESC B lose two characters
    // each, so "ab" and "c" close up to "abc".
    const struct
    {
        QString text;
        QString plain;
    } cases[] = {
        {kE + QStringLiteral("G合计"), QStringLiteral("合计")},
        {kE + QStringLiteral("O宋体") + kF + QStringLiteral("word"), QStringLiteral("word")},
        {kE + QStringLiteral("P24") + kF + kE + QStringLiteral("Aab") + kE + QStringLiteral("Bc"),
         QStringLiteral("abc")},
        {QStringLiteral("text") + kE, QStringLiteral("text")},
        // An unknown letter loses its ESC only; a face without FS its ESC.
        {kE + QStringLiteral("Zab"), QStringLiteral("Zab")},
        {kE + QStringLiteral("Oface"), QStringLiteral("Oface")},
        {QStringLiteral("plain"), QStringLiteral("plain")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetPlainText(c.text), c.plain) << qPrintable(c.text);
}

TEST(ReportCellText, StripCountsGbkWidthAndLeadingCodes)
{
    QString text = kE + QStringLiteral("O宋体") + kF + kE + QStringLiteral("Gab");
    // The width goes in as the limit for the text and comes back as the width kept. A limit of 0
    // removes "ab" too. The return value adds the bytes of the codes to those of the kept text: 9
    // + 0 here, 0 + 4 in the next case.
    int width = 0;
    // ESC O 宋 体 FS = 1 + 1 + 4 + 1 bytes, ESC G two more.
    EXPECT_EQ(StripFormatCodes(text, &width), 9);
    EXPECT_EQ(width, 0);
    EXPECT_EQ(text, QString());

    QString three = QStringLiteral("一二三");
    // Each character is two bytes wide, so a limit of 3 falls inside the second one; it is kept
    // whole and the width comes back as 4.
    width = 3;
    EXPECT_EQ(StripFormatCodes(three, &width), 4);
    EXPECT_EQ(three, QStringLiteral("一二"));
    EXPECT_EQ(width, 4);

    // Only the leading codes of the first text are taken over; its own words are replaced.
    EXPECT_EQ(CopyFormatPrefix(kE + QStringLiteral("Gold"), QStringLiteral("new")), kE + QStringLiteral("Gnew"));
}

TEST(ReportCellText, StatePartsAsTheEditorShowsThem)
{
    const QString codes = kE + QStringLiteral("G");
    // The formula is stored without codes. State 1 shows it with the codes of part 0 when codes
    // are kept, and falls back to part 0 when there is no formula. State 3 also shows part 0 here,
    // as no child value is stored.
    const QString withFormula = Cell({codes + QStringLiteral("收入"), QStringLiteral("#a"), QString()});
    const QString noFormula = Cell({codes + QStringLiteral("收入"), QString(), QString()});
    const struct
    {
        QString cell;
        int state;
        bool keepCodes;
        QString shown;
    } cases[] = {
        {noFormula, 1, false, QStringLiteral("收入")},          {noFormula, 1, true, codes + QStringLiteral("收入")},
        {withFormula, 1, false, QStringLiteral("#a")},          {withFormula, 1, true, codes + QStringLiteral("#a")},
        {withFormula, 0, true, codes + QStringLiteral("收入")}, {withFormula, 0, false, QStringLiteral("收入")},
        {withFormula, 3, false, QStringLiteral("收入")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetStatePart(c.cell, c.state, c.keepCodes), c.shown) << c.state << c.keepCodes;
}

TEST(ReportCellText, NumbersShownInTheCellsFormat)
{
    CKvarDoc doc;
    doc.EditSheet() = BlankSheet(1, 3);
    doc.EditSheet().arText = {QStringLiteral("1234.5"), QStringLiteral("0"), QStringLiteral("1234.5")};
    // The format {-1, 0} switches number formatting off for this cell; the other two keep the
    // blank sheet's format, which groups thousands, shows two decimals and leaves a zero empty.
    doc.EditSheet().arNumFormat[2] = {-1, 0};
    EXPECT_EQ(doc.GetCellStateText(0, 0, false, true), QStringLiteral("1,234.50"));
    EXPECT_EQ(doc.GetCellStateText(1, 0, false, true), QString());
    EXPECT_EQ(doc.GetCellStateText(2, 0, false, true), QStringLiteral("1234.5"));
    // With the last argument false the text comes back as stored, whatever the cell's format.
    EXPECT_EQ(doc.GetCellStateText(0, 0, false, false), QStringLiteral("1234.5"));
}

TEST(ReportCellText, SetCellPartRebuildsTheText)
{
    // Missing parts are filled in up to the one written: part 2 of "abc" gets an empty part 1
    // before it. A refused child value still leaves four parts, the last one empty. Separators and
    // unchanged marks vanish, while TAB, LF and CR become blanks; the undo text blocks use TAB, LF
    // and that mark themselves, so a part holding one would be misread there.
    const struct
    {
        QString cell;
        QString value;
        int part;
        QString result;
    } cases[] = {
        // A cell with mother text takes no child value; commas do not count.
        {Cell({QStringLiteral("word"), QString(), QString()}), QStringLiteral("12"), 3,
         Cell({QStringLiteral("word"), QString(), QString(), QString()})},
        {Cell({QStringLiteral(","), QString(), QString()}), QStringLiteral("12"), 3,
         Cell({QStringLiteral(","), QString(), QString(), QStringLiteral("12")})},
        {QStringLiteral("abc"), QStringLiteral("x>0"), 2,
         Cell({QStringLiteral("abc"), QString(), QStringLiteral("x>0")})},
        // Writing part 0 over mother text drops a fourth part.
        {Cell({QStringLiteral("a"), QStringLiteral("f"), QString(), QStringLiteral("9")}), QStringLiteral("b"), 0,
         Cell({QStringLiteral("b"), QStringLiteral("f"), QString()})},
        {Cell({QString(), QStringLiteral("f"), QString(), QStringLiteral("9")}), QStringLiteral("b"), 0,
         Cell({QStringLiteral("b"), QStringLiteral("f"), QString(), QStringLiteral("9")})},
        // Later parts lose their codes.
        {QString(), kE + QStringLiteral("G#a"), 1, Cell({QString(), QStringLiteral("#a")})},
        // No part holds a separator, the unchanged mark, TAB, LF or CR.
        {QString(),
         QStringLiteral("a\x01"
                        "b\x03"
                        "c"),
         1, Cell({QString(), QStringLiteral("abc")})},
        {QString(), QStringLiteral("a\tb\nc\rd"), 0, QStringLiteral("a b c d")},
    };
    for (const auto& c : cases) {
        QString cell = c.cell;
        SetCellPart(cell, c.value, c.part);
        EXPECT_EQ(cell, c.result) << qPrintable(c.value) << " part " << c.part;
    }
}

TEST(ReportCellText, StoredValueWrittenInPlaceAsSetStoredValueWritesIt)
{
    // Longer than the other texts, so that merging is also checked where the result grows or
    // shrinks by hundreds of characters.
    const QString longText(300, u'x');
    const QStringList cells = {
        QString(),
        QStringLiteral("abc"),                                        // mother text
        QStringLiteral(",,"),                                         // commas only show nothing
        kE + QStringLiteral("G"),                                     // codes only
        kE + QStringLiteral("G,"),                                    // codes and commas
        kE + QStringLiteral("G合计"),                                 // formatted mother text
        kE + QStringLiteral("O宋体") + kF + QStringLiteral("12,3") + kE, // face run, text, lone ESC
        Cell({QString(), QStringLiteral("#ch(\"期末\")"), QStringLiteral("B1>0")}),
        Cell({QStringLiteral("项目：收入"), QStringLiteral("#a"), QString()}),
        Cell({QString(), QStringLiteral("f")}),                       // two parts
        Cell({QStringLiteral("a"), QString()}),
        Cell({QString(), QString(), QString(), QString()}),           // four empty parts
        Cell({QString(), QStringLiteral("f"), QString(), QStringLiteral("old")}),
        Cell({QString(), QString(), QString(), QStringLiteral("old"), QStringLiteral("extra"), QString()}),
        Cell({QStringLiteral("w"), QString(), QString(), QStringLiteral("old"), QStringLiteral("extra")}),
        Cell({longText, longText, longText}),
        Cell({QString(), longText, longText, longText}),
    };
    // The bytes are read as Latin-1, so the last value must give two characters, not one Chinese
    // character. Some literals are split so that a hex escape does not take in the "b" or "7"
    // after it.
    const QList<QByteArray> values = {
        QByteArray(), "0", "1234.56", "-0.5", QByteArray(300, '9'), ",",
        "a\tb",        // cleaned to a blank
        "a\x01" "b",   // the separator is dropped
        "x\x03y\r\n",  // the unchanged mark dropped, CR LF blanks
        "\x1bG12",     // a later part loses its codes
        "\x1bO" "f\x1c" "7",
        "\xB5\xA5",    // Latin-1 beyond ASCII
    };
    for (const QString& cell : cells) {
        for (const QByteArray& value : values) {
            QString expected = cell;
            // The expected text comes from the QString route, so this test only proves that both
            // routes agree; the results themselves are checked in the SetCellPart table.
            SetStoredValue(expected, QString::fromLatin1(value));
            QString merged = cell;
            const QString shared = merged; // a copy shares the text until written
            SetChildValue(merged, QLatin1StringView(value.constData(), value.size()));
            EXPECT_EQ(merged, expected) << qPrintable(cell.toHtmlEscaped()) << " / " << value.toPercentEncoding().data();
            // SetChildValue must detach before it writes in place. Otherwise the copy and the
            // entry in the list would change with it, and the next value would start from a spoilt
            // cell.
            EXPECT_EQ(shared, cell);
        }
    }
}

TEST(ReportCellText, AllCellPartsAsOneList)
{
    CKvarDoc doc;
    doc.EditSheet() = BlankSheet(1, 2);
    // The second cell has no part 1. It must still give an empty entry, so that an index in the
    // list stays the index of the cell.
    doc.EditSheet().arText = {Cell({kEscG + QStringLiteral("a"), QStringLiteral("#x")}), QStringLiteral("b")};
    QStringList parts;
    doc.GetAllCellParts(parts, 0);
    EXPECT_EQ(parts, (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    doc.GetAllCellParts(parts, 1);
    EXPECT_EQ(parts, (QStringList{QStringLiteral("#x"), QString()}));

    const QStringList before = doc.Sheet().arText;
    // One text for two cells is refused before anything is written.
    EXPECT_FALSE(doc.SetAllCellParts({QStringLiteral("1")}, 3));
    EXPECT_EQ(doc.Sheet().arText, before);

    // Writing part 0 keeps the first cell's leading code and its formula; the second cell stays a
    // single part.
    EXPECT_TRUE(doc.SetAllCellParts({QStringLiteral("c"), QStringLiteral("d")}, 0));
    EXPECT_EQ(doc.Sheet().arText[0], Cell({kEscG + QStringLiteral("c"), QStringLiteral("#x")}));
    EXPECT_EQ(doc.Sheet().arText[1], QStringLiteral("d"));
    // A single part is read with the cell's leading codes put before it, though the formula is
    // stored without them.
    EXPECT_EQ(doc.GetCellPartText(0, 0, 1), kEscG + QStringLiteral("#x"));
}

TEST(ReportCellText, PartViewsAgreeWithTheCopiedParts)
{
    const QString s = QString(kPartSeparator);
    // The cells run from no separator to four, so parts that are missing, empty or beyond the
    // fourth all occur.
    const QString cells[] = {QString(), QStringLiteral("母表"), s, s + s + s, s + s + s + s,
                             QStringLiteral("a") + s + QStringLiteral("#x") + s + QStringLiteral("审") + s + QStringLiteral("7.5"),
                             QStringLiteral("a") + s + QStringLiteral("b"), s + QStringLiteral("f") + s + s + QStringLiteral("v") + s};
    for (const QString& cell : cells) {
        // Part -1 must give an empty view; GetPart is not called for it. Part 4 lies past the
        // child value and exists only in cells with four separators.
        for (int part = -1; part <= 4; ++part)
            EXPECT_EQ(PartView(cell, part).toString(), part < 0 ? QString() : GetPart(cell, part))
                << qPrintable(cell) << " part " << part;
        // The first three parts as they stand, separators between them only.
        const qsizetype third = cell.split(s).mid(0, 3).join(s).size();
        // For the cell with "7.5" the first three parts and the two separators between them take 6
        // of its 10 characters; the third separator goes with the child value. A cell of three
        // parts or fewer comes back whole.
        EXPECT_EQ(WithoutChildValue(cell), QStringView(cell).left(third)) << qPrintable(cell);
    }
}
