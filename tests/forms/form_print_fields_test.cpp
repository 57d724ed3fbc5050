/*
 * Checks the arithmetic and the choices behind printing a form. Head and foot notes are filtered
 * and sorted by Printed, then turned by Place into positions in thousandths of the usable width,
 * with crowded notes pushed on. Further cases cover the list of pages to print, the sheet's
 * orientation and scales, the entry fields of a note row, and the texts filled in for page numbers
 * and session data. They work on plain values, with text widths supplied by lambdas, so no printer
 * is needed.
 */
#include "core/pageset/page_set.h"
#include "forms/form_head_note.h"
#include "forms/form_note_fields.h"
#include "forms/form_print_notes.h"
#include "forms/form_print_pages.h"
#include "forms/form_print_sheet.h"
#include "forms/form_system_fields.h"
#include "forms/grid_layout.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintedNotesTest, ANoteWhoseTextWouldReachTheNextPushesItOn)
{
    // The last argument of the call, 5, is the gap kept after a note that pushes the next. In the
    // fourth case the first note ends at 340 + 170 = 510, past 490, so the second moves to 515.
    // The third is then measured from that moved place: 515 + 20 + 5 = 540.
    const struct
    {
        QList<int> starts;
        QList<int> widths;
        QList<int> placed;
    } cases[] = {
        {{}, {}, {}},
        {{340}, {160}, {340}},
        // Apart already: as placed.
        {{0, 340, 490}, {100, 140, 20}, {0, 340, 490}},
        // A start date wider than its room moves "至" and the end date on.
        {{340, 490, 520}, {170, 20, 170}, {340, 515, 540}},
        // Two notes at one place follow each other.
        {{100, 100}, {50, 50}, {100, 155}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeepNotesApart(c.starts, c.widths, 5), c.placed);
}

// Builds a note whose third value packs two numbers: the last two digits are the percent along the
// row and the digits before them the edit length. Adding 1000 therefore means a length of 10, and
// percent must stay below 100 or it would carry into the length.
CFormHeadNote PrintNote(int tail, int row, int percent, const QString& words, int use = 1, int system = 0)
{
    CFormHeadNote note;
    note.Set(tail, row, 1000 + percent, use, system, QStringLiteral("n"), words);
    return note;
}

TEST(PrintedNotesTest, PrintedLabelsAreTheShownOnesInRowOrder)
{
    // Each note tests one rule. 编号 has its system flag set and another has no text, so both drop
    // out. Head notes come before foot notes, rows in order, and within row 1 客户 at 5% goes before
    // 日期 at 50% although it is listed later. 日期 has use 0, which matters when overprinting.
    const QList<CFormHeadNote> filled = {
        PrintNote(1, 0, 10, QStringLiteral("制单")),       PrintNote(0, 1, 50, QStringLiteral("日期"), 0),
        PrintNote(0, 1, 5, QStringLiteral("客户")),        PrintNote(0, 0, 40, QString()),
        PrintNote(0, 0, 30, QStringLiteral("编号"), 1, 1), PrintNote(0, 0, 60, QStringLiteral("单号")),
    };
    const auto words = [](const QList<CFormHeadNote>& notes) {
        QStringList out;
        for (const CFormHeadNote& note : notes)
            out << note.sWords;
        return out;
    };
    EXPECT_EQ(
        words(CFormPrintNotes::Printed(filled, false)),
        (QStringList{QStringLiteral("单号"), QStringLiteral("客户"), QStringLiteral("日期"), QStringLiteral("制单")}));
    // Overprinting prints only the used labels.
    EXPECT_EQ(words(CFormPrintNotes::Printed(filled, true)),
              (QStringList{QStringLiteral("单号"), QStringLiteral("客户"), QStringLiteral("制单")}));
}

TEST(PrintedNotesTest, ALabelsPlaceAlongItsRowIsItsPercentWhateverItsEditLength)
{
    // A date 20 characters long at 45% stands before a page number of no
    // stated length at 88%.
    QList<CFormHeadNote> filled(3);
    filled[0].Set(0, 0, 88, 1, 0, QStringLiteral("页码"), QStringLiteral("第 1 页"));
    // 2045 splits into length 20 and percent 45, hence position 450. Sorting by the packed number
    // would put 88 before 2045 and so the page number before the date.
    filled[1].Set(0, 0, 2045, 1, 0, QStringLiteral("当前时间"), QStringLiteral("2026年 1月 15日"));
    filled[2].Set(0, 0, 0, 1, 0, QStringLiteral("主体名"), QStringLiteral("××单位"));
    // At 10 units a character the texts are short against 3000, so no label is pushed and the
    // positions stay the plain percents.
    const auto width = [](bool, const QString& text) { return int(text.size()) * 10; };
    const QList<CFormPrintNotes::Placed> placed =
        CFormPrintNotes::Place(CFormPrintNotes::Printed(filled, false), 3000, width);
    ASSERT_EQ(placed.size(), 3);
    EXPECT_EQ(placed[0].text, QStringLiteral("××单位"));
    EXPECT_EQ(placed[1].text, QStringLiteral("2026年 1月 15日"));
    EXPECT_EQ(placed[1].position, 450);
    EXPECT_EQ(placed[2].text, QStringLiteral("第 1 页"));
    EXPECT_EQ(placed[2].position, 880);
}

TEST(PrintedNotesTest, LabelsArePlacedInThousandthsAndPushedOnWithinTheirRow)
{
    // Head labels measure 10 units a character, foot labels 20; widths are
    // thousandths of the usable 3000 units, rounded up: the 26 head
    // characters take 87 and a head space 4, the 5 foot characters 34 and a
    // foot space 7.
    const auto width = [](bool tail, const QString& text) { return int(text.size()) * (tail ? 20 : 10); };
    const QList<CFormHeadNote> printed = {
        PrintNote(0, 0, 10, QStringLiteral("一二三四五六七八九十一二三四五六七八九十一二三四五六")),
        PrintNote(0, 0, 15, QStringLiteral("甲")),
        PrintNote(0, 1, 20, QStringLiteral("乙")),
        PrintNote(1, 0, 0, QStringLiteral("一二三四五")),
        PrintNote(1, 0, 3, QStringLiteral("丙")),
    };
    // 甲 is wanted at 150, but the label before it ends at 100 + 87 = 187, so it goes to 187 + 4 =
    // 191. 乙 is in another row and keeps its 200. In the foot, 丙 moves from 30 to 0 + 34 + 7 = 41.
    const QList<CFormPrintNotes::Placed> placed = CFormPrintNotes::Place(printed, 3000, width);
    ASSERT_EQ(placed.size(), 5);
    const struct
    {
        bool tail;
        int row, position;
    } expected[] = {{false, 0, 100}, {false, 0, 191}, {false, 1, 200}, {true, 0, 0}, {true, 0, 41}};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(placed[k].tail, expected[k].tail) << k;
        EXPECT_EQ(placed[k].row, expected[k].row) << k;
        EXPECT_EQ(placed[k].position, expected[k].position) << k;
        EXPECT_EQ(placed[k].text, printed[k].sWords) << k;
    }
}

TEST(FormPrintPagesTest, OddAndEvenCommandsToggleTheirMode)
{
    using P = CFormPrintPages;
    EXPECT_EQ(P::Toggled(P::AllPages, P::OddPages), P::OddPages);
    EXPECT_EQ(P::Toggled(P::OddPages, P::OddPages), P::AllPages);
    EXPECT_EQ(P::Toggled(P::OddPages, P::EvenPages), P::EvenPages);
    EXPECT_EQ(P::Toggled(P::EvenPages, P::EvenPages), P::AllPages);
}

TEST(FormPrintPagesTest, RangeAndOddEvenMode)
{
    using P = CFormPrintPages;
    // Odd and even go by the page number and not by the place in the range: 2 to 5 gives 3 and 5
    // as odd pages. A range without a matching page gives an empty list.
    struct Case
    {
        int from, to, mode;
        QList<int> pages;
    } cases[] = {
        {1, 5, P::AllPages, {1, 2, 3, 4, 5}},
        {1, 5, P::OddPages, {1, 3, 5}},
        {1, 5, P::EvenPages, {2, 4}},
        {2, 5, P::OddPages, {3, 5}},
        {2, 5, P::EvenPages, {2, 4}},
        {2, 2, P::OddPages, {}},
        {3, 3, P::OddPages, {3}},
        // Counting down from the higher page.
        {5, 1, P::AllPages, {5, 4, 3, 2, 1}},
        {5, 1, P::OddPages, {5, 3, 1}},
        {5, 1, P::EvenPages, {4, 2}},
        // A range beyond the pages is kept within them.
        {0, 9, P::EvenPages, {2, 4}},
    };
    // The 1 and 5 after the range are the first and last page there are, which is what cuts 0 to 9
    // down to 1 to 5.
    for (const Case& c : cases)
        EXPECT_EQ(P::PageList(c.from, c.to, 1, 5, c.mode), c.pages)
            << c.from << "-" << c.to << " mode " << c.mode;
}

TEST(FormPrintSheetTest, TheSheetGoesToThePrinterInPortraitAndTheScalesFollowItsResolution)
{
    CPageSet set;
    set.PageWidth = 2970;
    set.PageLength = 2100;
    set.PageCopies = 0;
    const CFormPrintSheet landscape(set);
    EXPECT_TRUE(landscape.IsLandscape());
    // The stored 2970 by 2100 is turned so that the short side is the width; IsLandscape keeps the
    // information that it was turned.
    EXPECT_EQ(landscape.Width(), 2100);
    EXPECT_EQ(landscape.Length(), 2970);
    set.PageWidth = 2100;
    set.PageLength = 2970;
    set.PageCopies = 1;
    const CFormPrintSheet portrait(set);
    EXPECT_FALSE(portrait.IsLandscape());
    EXPECT_EQ(portrait.Width(), 2100);
    EXPECT_EQ(portrait.Length(), 2970);

    CGridLayout layout;
    // The two resolutions differ so that an exchange of the horizontal and vertical scale would
    // show.
    CFormPrintSheet::SetPrinterScales(layout, 600, 300);
    EXPECT_DOUBLE_EQ(layout.hScale, 600 * 0.003937824);
    EXPECT_DOUBLE_EQ(layout.vScale, 300 * 0.003937824);
    EXPECT_DOUBLE_EQ(layout.fontScale, 3.0);

    using S = CFormPrintSheet;
    // The limit is inclusive: 10 pages of 10 print and 11 do not. Having no page at all is
    // reported as a case of its own.
    EXPECT_EQ(S::CheckPageCount(0, 10), S::NoPage);
    EXPECT_EQ(S::CheckPageCount(1, 10), S::Prints);
    EXPECT_EQ(S::CheckPageCount(10, 10), S::Prints);
    EXPECT_EQ(S::CheckPageCount(11, 10), S::TooManyPages);
}

TEST(FormNoteFieldsTest, ARowsEntryFieldsAreItsSystemNotesInTemplateOrder)
{
    // 标签 lacks the system flag and is left out. The others keep the template's order, so 600
    // stands before 50 and the result is not sorted by position. Percent becomes thousandths: 60
    // gives 600.
    const QList<CFormHeadNote> notes = {
        PrintNote(0, 0, 60, QStringLiteral("单号"), 1, 1), PrintNote(0, 0, 5, QStringLiteral("客户"), 1, 1),
        PrintNote(0, 0, 30, QStringLiteral("标签")),       PrintNote(0, 1, 40, QStringLiteral("日期"), 1, 1),
        PrintNote(1, 0, 20, QStringLiteral("制单"), 1, 1),
    };
    // PrintNote gives every note an edit length of 10.
    EXPECT_EQ(CFormNoteFields::RowFields(notes, false, 0), (CIntPairArray{{600, 10}, {50, 10}}));
    EXPECT_EQ(CFormNoteFields::RowFields(notes, false, 1), (CIntPairArray{{400, 10}}));
    EXPECT_EQ(CFormNoteFields::RowFields(notes, true, 0), (CIntPairArray{{200, 10}}));
    EXPECT_TRUE(CFormNoteFields::RowFields(notes, true, 1).isEmpty());
}

TEST(FormSystemFieldsTest, PageNumbersOnlyWhilePrintingInTheirMode)
{
    using F = CFormSystemFields;
    // After the field name and its pattern come the printing flag, the overprint flag, the page's
    // first row, the rows per page and the total rows. Row 10 gives 10 / 10 + 1 = 2, and 25 rows
    // at 10 a page round up to 3 pages.
    const QString page = QStringLiteral("页码");
    const QString overprint = QStringLiteral("套打页码");
    // Page 2 of 3: 25 rows, 10 per page, the page starting at row 10.
    EXPECT_EQ(F::PageNumberText(page, QString(), true, false, 10, 10, 25), QStringLiteral("第 2 页"));
    // #pp stands for the page number and #pt for the number of pages; without a pattern the field
    // has its own default text.
    EXPECT_EQ(F::PageNumberText(page, QStringLiteral("#pp/#pt"), true, false, 10, 10, 25), QStringLiteral("2/3"));
    EXPECT_EQ(F::PageNumberText(page, QString(), true, false, 20, 10, 25), QStringLiteral("第 3 页"));
    EXPECT_EQ(F::PageNumberText(overprint, QString(), true, true, 10, 10, 25), QStringLiteral("2"));
    // The other mode's field and the screen give nothing.
    EXPECT_EQ(F::PageNumberText(page, QString(), true, true, 10, 10, 25), QString());
    EXPECT_EQ(F::PageNumberText(overprint, QString(), true, false, 10, 10, 25), QString());
    EXPECT_EQ(F::PageNumberText(page, QStringLiteral("#pp"), false, false, 0, 10, 25), QString());
    EXPECT_EQ(F::PageNumberText(overprint, QString(), false, true, 0, 10, 25), QString());
}

TEST(FormSystemFieldsTest, SessionFields)
{
    CFormSystemFields::Session s;
    s.unitName = QStringLiteral("朔禾商行");
    s.supervisor = QStringLiteral("李主管");
    s.operatorName = QStringLiteral("王五");
    s.operatorNo = QStringLiteral("101");
    // This year differs from that of today, so that #fy and #yy cannot be mistaken for each other.
    s.fileYear = 2023;
    s.today = QDate(2024, 3, 5);
    struct Case
    {
        QString name, words, shown;
        bool filled;
    } cases[] = {
        {QStringLiteral("主体名"), QString(), QStringLiteral("朔禾商行"), true},
        {QStringLiteral("主管名"), QStringLiteral("x"), QStringLiteral("李主管"), true},
        {QStringLiteral("操作员"), QString(), QStringLiteral("王五(101)"), true},
        {QStringLiteral("当前时间"), QStringLiteral("#yy年#mm月#dd日"), QStringLiteral("2024年3月5日"), true},
        {QStringLiteral("当前时间"), QStringLiteral("#fy年度 #dd"), QStringLiteral("2023年度 5"), true},
        {QStringLiteral("备注"), QStringLiteral("#yy"), QStringLiteral("#yy"), false},
    };
    // The words serve as a pattern for the date, with month and day written without leading zeros,
    // while a name field replaces them whatever they are. 备注 is no field that Fill knows: it
    // returns false and leaves even #yy as it stands.
    for (const Case& c : cases) {
        CFormHeadNote note;
        note.sNote = c.name;
        note.sWords = c.words;
        EXPECT_EQ(CFormSystemFields::Fill(note, s), c.filled) << c.name.toStdString();
        EXPECT_EQ(note.sWords, c.shown);
    }
}

} // namespace
