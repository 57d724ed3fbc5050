/*
 * Saves print settings, reads them back and inspects the SysCsTab rows they leave behind. List
 * print settings live under CS 9002, with the print key in CSN and a setting code as text in CSNA.
 * Print fields and paper sizes use the print key itself as CS: CSN 0 holds the paper size and the
 * other numbers hold fields. The fixture creates the table before each test, while the last test
 * only formats and parses paper texts and needs no database.
 */
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_tab.h"
#include "core/print/list_print_set.h"
#include "core/print/print_field.h"
#include "core/print/print_paper.h"
#include "db_test_fixture.h"

#include "qstring_printer.h"

namespace {

class PrintStoreTest : public DbTest
{
protected:
    void SetUp() override
    {
        // The inherited set-up has to run first, because the table is created in the database it
        // prepares.
        DbTest::SetUp();
        db.CreateTable(CSysCsTab::TableDef());
    }
    void Put(long g, long i, const QString& caption, const QString& value)
    {
        CSysCsTab row;
        row.SetValues(g, i, caption, value);
        // The row carries only values, so the database to write to is passed in the call.
        CSysCsTab().InsertRow(row, &db);
    }
    // The stored codes of a print key, in code order.
    QStringList Codes(int key)
    {
        KV_Dbset rs(1, 0, 0, &db);
        rs.m_lNames[0] = QStringLiteral("Expr1000");
        // CSNA is text, so codes are sorted by their numeric value; in text order "10" and "113"
        // would come before "3".
        rs.Open(QStringLiteral("SELECT Val(CSNA) FROM SysCsTab WHERE CS = 9002 AND CSN = ? ORDER BY Val(CSNA)"),
                {key});
        QStringList out;
        for (; !rs.IsEOF(); rs.MoveNext())
            out << QString::number(rs.m_lValues[0]);
        return out;
    }
};

TEST_F(PrintStoreTest, ListSettingsDefaultsStoreOnlyTexts)
{
    CListPrintSet set;
    set.m_nPrintKey = 7;
    set.Save(&db);
    // Untouched defaults produce no rows, except for the three texts, which are written in any
    // case as codes 10 to 12.
    EXPECT_EQ(Codes(7), (QStringList{"10", "11", "12"}));

    // Saving again replaces the rows; another key is left alone.
    Put(9002, 8, QStringLiteral("0"), QStringLiteral("99"));
    // The quote in the text would break an SQL statement that pasted the value in unescaped.
    set.m_sText[0] = QStringLiteral("商品'列表");
    set.Save(&db);
    EXPECT_EQ(Codes(7), (QStringList{"10", "11", "12"}));
    // Key 8 shares CS 9002 with key 7, so a save that cleared the whole group would lose this row.
    EXPECT_EQ(Codes(8), (QStringList{"0"}));

    CListPrintSet loaded;
    loaded.m_nPrintKey = 7;
    loaded.Load(&db);
    EXPECT_EQ(loaded.m_sText[0], QStringLiteral("商品'列表"));
    EXPECT_EQ(loaded.m_sText[2], QStringLiteral("   第 %0/%1 页"));
}

TEST_F(PrintStoreTest, ListSettingsRoundTrip)
{
    CListPrintSet set;
    set.m_nPrintKey = 3;
    set.m_sText[0] = QStringLiteral("存货目录");
    set.m_sText[1] = QStringLiteral("单位：朔禾\r\n第 %0 页，共 %1 页");
    // An emptied text must be stored as well. Without its row 12, loading would leave the default
    // page text in place instead of the empty one.
    set.m_sText[2] = QString();
    set.m_nRowHeight[CListPrintSet::Body] = 60;
    set.m_nMargin[CListPrintSet::Right] = 150;
    set.m_nPaperWidth = 1840;
    set.m_nPaperLength = 2600;
    set.m_colour[CListPrintSet::Title] = KvRgb(255, 0, 0);
    set.m_font[CListPrintSet::Body].lfWeight = 700;
    set.m_font[CListPrintSet::Body].lfCharSet = 255;
    set.m_font[CListPrintSet::Title].lfFaceName = QStringLiteral("宋体");
    set.m_bLandscape = 1;
    set.Save(&db);
    // One code per changed setting: body height 3, texts 10 to 12, right margin 22, paper width
    // and length 30 and 31, title colour 40, landscape 50, title face 113, body weight 404 and
    // body character set 408.
    EXPECT_EQ(Codes(3), (QStringList{"3", "10", "11", "12", "22", "30", "31", "40", "50", "113", "404", "408"}));

    // The sheet is stored in portrait; the page as printed is landscape.
    EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT CSVAL FROM SysCsTab WHERE CS = 9002 AND CSN = 3 AND CSNA = '30'")),
              QStringLiteral("1840"));
    // Colours are stored as decimal numbers with red in the low byte, so pure red is 255.
    EXPECT_EQ(DaoSelectString(&db, QStringLiteral("SELECT CSVAL FROM SysCsTab WHERE CS = 9002 AND CSN = 3 AND CSNA = '40'")),
              QStringLiteral("255"));

    CListPrintSet loaded;
    loaded.m_nPrintKey = 3;
    loaded.Load(&db);
    EXPECT_EQ(loaded.m_sText[0], set.m_sText[0]);
    EXPECT_EQ(loaded.m_sText[1], set.m_sText[1]);
    EXPECT_EQ(loaded.m_sText[2], QString());
    EXPECT_EQ(loaded.m_nRowHeight[CListPrintSet::Body], 60);
    EXPECT_EQ(loaded.m_nMargin[CListPrintSet::Right], 150);
    EXPECT_EQ(loaded.m_colour[CListPrintSet::Title], KvRgb(255, 0, 0));
    // Whole fonts are compared, so members that were not stored must come back as their defaults.
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(loaded.m_font[k], set.m_font[k]) << k;
    EXPECT_EQ(loaded.m_bLandscape, 1);
    EXPECT_EQ(loaded.m_nPaperWidth, 1840);
    EXPECT_EQ(loaded.m_nPaperLength, 2600);
    // Landscape swaps the sides only in the page functions: the stored sheet stays 1840 by 2600,
    // the page is 2600 by 1840.
    EXPECT_EQ(loaded.PageWidth(), 2600);
    EXPECT_EQ(loaded.PageLength(), 1840);
}

TEST_F(PrintStoreTest, ListSettingsIgnoreUnknownCodes)
{
    Put(9002, 4, QStringLiteral("1"), QStringLiteral("90"));
    // The codes 13, 114 and 500 belong to no setting; loading must pass over them and still apply
    // the valid rows.
    Put(9002, 4, QStringLiteral("13"), QStringLiteral("junk"));
    Put(9002, 4, QStringLiteral("114"), QStringLiteral("5"));
    Put(9002, 4, QStringLiteral("500"), QStringLiteral("5"));
    Put(9002, 4, QStringLiteral("x"), QStringLiteral("5"));  // reads as code 0
    CListPrintSet set;
    set.m_nPrintKey = 4;
    set.m_sText[0] = QStringLiteral("from the list");
    set.Load(&db);
    EXPECT_EQ(set.m_nRowHeight[CListPrintSet::PageHead], 90);
    EXPECT_EQ(set.m_nRowHeight[CListPrintSet::Title], 5);
    // Key 4 has no row for code 10, so loading keeps the text the caller had set beforehand.
    EXPECT_EQ(set.m_sText[0], QStringLiteral("from the list"));
    EXPECT_EQ(set.m_font[0], CListPrintSet().m_font[0]);
}

TEST_F(PrintStoreTest, PrintFieldRows)
{
    // Number 0 is the paper row. It shares the key with the fields but must not be loaded as one
    // of them.
    Put(5, 0, QStringLiteral("纸张尺寸"), QStringLiteral("2410 1400"));
    Put(5, 2, QStringLiteral("日期"), QStringLiteral("100 200 20 700 0 0 黑体"));
    Put(5, 1, QStringLiteral("单号"), QStringLiteral("300 400 16 400 1 31 宋体"));
    Put(6, 1, QStringLiteral("other"), QStringLiteral("1 1 1 1 1 1 宋体"));

    CPrintField f;
    // Load gives 1 for a field it found and a negative result for a missing number or a null
    // database.
    EXPECT_EQ(f.Load(5, 1, &db), 1);
    EXPECT_EQ(f.m_sName, QStringLiteral("单号"));
    EXPECT_EQ(f.m_nPrintWidth, 3);
    EXPECT_EQ(f.m_nUnderline, 1);
    EXPECT_LT(f.Load(5, 9, &db), 0);
    EXPECT_LT(f.Load(5, 1, nullptr), 0);

    QList<CPrintField> fields;
    // The count leaves out the paper row and key 6, and the fields come back by number although 2
    // was inserted before 1.
    EXPECT_EQ(CPrintField::LoadAll(5, fields, &db), 2);
    ASSERT_EQ(fields.size(), 2);
    EXPECT_EQ(fields[0].m_nNumber, 1);
    EXPECT_EQ(fields[1].m_sFace, QStringLiteral("黑体"));

    CPrintField user;
    user.m_nNumber = 1000;
    user.m_sName = QStringLiteral("备注'说明");
    user.m_nX = 50;
    user.m_nPrintWidth = 12;
    user.Save(5, &db);
    CPrintField back;
    ASSERT_EQ(back.Load(5, 1000, &db), 1);
    EXPECT_EQ(back.m_sName, user.m_sName);
    EXPECT_EQ(back.ValueText(), user.ValueText());

    int w = 2100, l = 2970;
    EXPECT_TRUE(PrintPaper::Load(5, &db, w, l));
    EXPECT_EQ(w, 2410);
    EXPECT_EQ(l, 1400);
    w = 2100;
    // Key 6 has a field but no row 0, so loading fails and the caller's width stays at 2100.
    EXPECT_FALSE(PrintPaper::Load(6, &db, w, l));
    EXPECT_EQ(w, 2100);

    PrintPaper::Save(6, &db, 1840, 2600);
    PrintPaper::Save(6, &db, 1480, 2100);
    // The second save must replace the first; two rows for number 0 would make the paper size
    // ambiguous.
    EXPECT_EQ(DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM SysCsTab WHERE CS = 6 AND CSN = 0")), 1);
    EXPECT_EQ(CSysCsTab(&db).GetValue(6, 0), QStringLiteral("1480 2100"));
    EXPECT_TRUE(PrintPaper::Load(6, &db, w, l));
    EXPECT_EQ(w, 1480);
    EXPECT_EQ(l, 2100);
}

TEST_F(PrintStoreTest, FieldNumbers)
{
    // User fields are numbered from 1000. Field 15 does not affect this, whereas 1003 moves the
    // next number to 1004 without filling the gap from 1000 to 1002.
    EXPECT_EQ(PrintPaper::NextUserFieldNumber(5, &db), 1000);
    Put(5, 15, QStringLiteral("a"), QStringLiteral("0 0 16 400 0 0 宋体"));
    EXPECT_EQ(PrintPaper::NextUserFieldNumber(5, &db), 1000);
    Put(5, 1003, QStringLiteral("b"), QStringLiteral("0 0 16 400 0 0 宋体"));
    EXPECT_EQ(PrintPaper::NextUserFieldNumber(5, &db), 1004);
    EXPECT_EQ(PrintPaper::NextUserFieldNumber(6, &db), 1000);
    EXPECT_TRUE(PrintPaper::FieldExists(5, 1003, &db));
    EXPECT_FALSE(PrintPaper::FieldExists(5, 1004, &db));
    EXPECT_FALSE(PrintPaper::FieldExists(6, 15, &db));
}

TEST(PrintPaperText, ChoicesAndParsing)
{
    EXPECT_EQ(PrintPaper::PaperChoices().size(), 8);
    // A paper name is added only when both sides match a known size; a width of 2100 with a length
    // of 297 counts as custom.
    EXPECT_EQ(PrintPaper::PaperText(1840, 2600), QStringLiteral("1840 x 2600 16开"));
    EXPECT_EQ(PrintPaper::PaperText(2100, 297), QStringLiteral("2100 x 297 自定义"));
    EXPECT_EQ(PrintPaper::PaperText(2410, 1400), QStringLiteral("2410 x 1400 自定义"));

    using E = PrintPaper::PaperTextError;
    // Sides below 500 are refused, and 500 itself is accepted. On an error neither output changes,
    // even if one side was valid, as in "2100 x 499".
    struct { const char* text; E error; int w, l; } cases[] = {
        {"1840 x 2600 16开", E::None, 1840, 2600},
        {"  2410x1400 自定义", E::None, 2410, 1400},
        {"2100", E::None, 2100, 999},          // keeps the previous length
        {"2100 x", E::None, 2100, 999},
        {"x 2100", E::NoWidth, 1, 999},
        {"", E::NoWidth, 1, 999},
        {"400 x 2970", E::TooSmall, 1, 999},
        {"2100 x 499", E::TooSmall, 1, 999},
        {"500 x 500", E::None, 500, 500},
    };
    for (const auto& c : cases) {
        // Recognisable starting values show whether the parser wrote to an output or left it
        // alone.
        int w = 1, l = 999;
        EXPECT_EQ(PrintPaper::ParsePaperText(QString::fromUtf8(c.text), w, l), c.error) << c.text;
        EXPECT_EQ(w, c.w) << c.text;
        EXPECT_EQ(l, c.l) << c.text;
    }
}

} // namespace
