#include "forms/form_head_note.h"
#include "forms/form_print_pages.h"
#include "forms/form_system_fields.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {

TEST(PrintedNotesTest, ANoteWhoseTextWouldReachTheNextPushesItOn)
{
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

TEST(FormPrintPagesTest, RangeAndOddEvenMode)
{
    using P = CFormPrintPages;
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
    for (const Case& c : cases)
        EXPECT_EQ(P::PageList(c.from, c.to, 1, 5, c.mode), c.pages)
            << c.from << "-" << c.to << " mode " << c.mode;
}

TEST(FormSystemFieldsTest, PageNumbersOnlyWhilePrintingInTheirMode)
{
    using F = CFormSystemFields;
    const QString page = QStringLiteral("页码");
    const QString overprint = QStringLiteral("套打页码");
    // Page 2 of 3: 25 rows, 10 per page, the page starting at row 10.
    EXPECT_EQ(F::PageNumberText(page, QString(), true, false, 10, 10, 25), QStringLiteral("第 2 页"));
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
    for (const Case& c : cases) {
        CFormHeadNote note;
        note.sNote = c.name;
        note.sWords = c.words;
        EXPECT_EQ(CFormSystemFields::Fill(note, s), c.filled) << c.name.toStdString();
        EXPECT_EQ(note.sWords, c.shown);
    }
}

} // namespace
