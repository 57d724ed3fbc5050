/*
 * Exercises CSysCsTab, the access class for the parameter table, in which a row is found by its
 * group CS and number CSN and carries a name and a value. The tests cover single rows,
 * replacement, description lists whose length is stored under group 5, and named lists. Much of it
 * concerns how results tell apart a missing database, a missing row and an empty value, and that a
 * failed replacement leaves the old data.
 */
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_tab.h"
#include "db_test_fixture.h"

#include <QRegularExpression>

// The member cs is bound to the test database, so calls on it need no database argument; a
// CSysCsTab made without one serves as a plain row of values.
class CsTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        db.CreateTable(CSysCsTab::TableDef());
    }
    void Put(long g, long i, const QString& caption, const QString& value)
    {
        CSysCsTab row;
        row.SetValues(g, i, caption, value);
        cs.InsertRow(row, &db);
    }
    long Count() { return DaoSelectLong(&db, QStringLiteral("SELECT count(*) FROM SysCsTab")); }

    CSysCsTab cs{&db};
};

// A value's number is its leading decimal number after ASCII blanks, as the
// pattern below reads it; texts of every kind agree with it.
TEST(CsNumberTest, LeadingNumbersReadAsThePatternReadsThem)
{
    // The pattern knows no exponent and no hexadecimal form, so "1e5" reads as 1 and "0x10" as 0.
    // A sign must touch its number, which makes "- 4" read as 0.
    const QRegularExpression pattern(QStringLiteral("^\\s*([+-]?(\\d+\\.?\\d*|\\.\\d+))"));
    const QString texts[] = {
        QStringLiteral("12"), QStringLiteral(" 12.5kg"), QStringLiteral("\t\n\v\f\r7"), QStringLiteral("+3"),
        QStringLiteral("-0.25"), QStringLiteral("12."), QStringLiteral(".5"), QStringLiteral("-.5x"),
        QStringLiteral("."), QStringLiteral("+."), QStringLiteral("-"), QStringLiteral("+-1"),
        QStringLiteral("1.2.3"), QStringLiteral("1e5"), QStringLiteral("007"), QStringLiteral("letters"),
        QStringLiteral(" "), QStringLiteral("\u3000" "5"), QStringLiteral("\u00a0" "5"), QStringLiteral("\u0663"),
        QStringLiteral("１２"), QStringLiteral("5\u0663"), QStringLiteral("99999999999999999999.9"),
        QStringLiteral("- 4"), QStringLiteral("0x10"), QStringLiteral("3 4"),
    };
    for (const QString& text : texts) {
        const QRegularExpressionMatch m = pattern.match(text);
        // Texts without a leading number count as 0, the same value as a real zero.
        const double expected = m.hasMatch() ? m.captured(1).toDouble() : 0.0;
        EXPECT_EQ(CSysCsTab::LeadingNumber(text), expected) << qPrintable(text);
    }
}

TEST_F(CsTest, ValuesAndNumbers)
{
    Put(1, 1, QStringLiteral("a"), QStringLiteral("letters"));
    Put(1, 2, QStringLiteral("b"), QStringLiteral(" 12.5kg"));
    Put(1, 3, QStringLiteral("c"), QString());
    // A missing row and a null value both give -1, while a text without digits gives 0; a caller
    // cannot tell a stored -1 from a missing row.
    EXPECT_EQ(cs.GetNumber(1, 9), -1);
    EXPECT_EQ(cs.GetNumber(1, 1), 0);
    EXPECT_EQ(cs.GetNumber(1, 2), 12.5);
    EXPECT_EQ(cs.GetNumber(1, 3), -1);
    EXPECT_EQ(cs.GetValue(1, 2), QStringLiteral(" 12.5kg"));

    // A quote and a full-width value come back unchanged.
    const QString quoted = QStringLiteral("it's \"x\"");
    // 200 characters is the longest value that fits; 201 is refused further down.
    const QString full(200, QLatin1Char('z'));
    Put(2, 1, quoted, full);
    CSysCsTab out;
    EXPECT_EQ(cs.SelectRow(2, 1, &out), 1);
    EXPECT_EQ(out.CsNa, quoted);
    EXPECT_EQ(out.CsVal, full);
    EXPECT_EQ(cs.SelectRow(2, 9, &out), 0);
    // A search that finds nothing also clears the row passed in, which still held the values of
    // the previous hit.
    EXPECT_EQ(out.CsNa, QString());
    EXPECT_EQ(cs.GetValueByName(2, 1, quoted), full);
    EXPECT_EQ(cs.GetValueByName(2, 1, QStringLiteral("other")), QString());

    // Without any database the accessors say so by value.
    CSysCsTab none;
    // -1 means there is no database, 0 that no row was found. GetValueByName makes the same
    // distinction: no value at all here, an empty string above.
    EXPECT_EQ(none.SelectRow(2, 1, &out), -1);
    EXPECT_FALSE(none.GetValueByName(2, 1, quoted).has_value());
    QList<CSysCsTab> rows;
    EXPECT_EQ(none.SelectRows(2, &rows), -1);
    QStringList list;
    EXPECT_EQ(none.GetNamedList(1, 1, 1, list), -1);

    // An overlong value is refused when failure on error is asked for, skipped otherwise.
    CSysCsTab longRow;
    longRow.SetValues(3, 1, QString(), QString(201, QLatin1Char('x')));
    EXPECT_THROW(cs.InsertRow(longRow, nullptr, dbFailOnError), CDaoException);
    // Without dbFailOnError the call returns normally although nothing was stored, so a caller who
    // must know has to ask for the failure.
    cs.InsertRow(longRow);
    EXPECT_EQ(cs.SelectRow(3, 1, &out), 0);
}

TEST_F(CsTest, SetDeleteReplaceAndSelectRows)
{
    cs.SetValue(4, 1, QStringLiteral("x")); // no row: nothing created
    EXPECT_EQ(Count(), 0);
    Put(4, 2, QStringLiteral("two"), QStringLiteral("2"));
    // Inserted after number 2, so that the order of the rows read below comes from sorting by CSN.
    Put(4, 1, QStringLiteral("one"), QStringLiteral("1"));
    Put(5, 1, QStringLiteral("other"), QStringLiteral("9"));
    cs.SetValue(4, 1, QStringLiteral("first"));
    EXPECT_EQ(cs.GetValue(4, 1), QStringLiteral("first"));

    QList<CSysCsTab> rows;
    EXPECT_EQ(cs.SelectRows(4, &rows), 2);
    EXPECT_EQ(cs.SelectRows(4, &rows), 2); // appends
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].CsN, 1);
    EXPECT_EQ(rows[1].CsNa, QStringLiteral("two"));
    EXPECT_EQ(rows[0].Database(), nullptr); // copies carry values only

    CSysCsTab row;
    row.SetValues(4, 2, QStringLiteral("two"), QStringLiteral("22"));
    cs.ReplaceRow(row);
    EXPECT_EQ(cs.GetValue(4, 2), QStringLiteral("22"));
    // Still the three rows inserted above: replacing 4/2 added no second one.
    EXPECT_EQ(Count(), 3);

    // A replacement that fails leaves the old row.
    row.CsVal = QString(300, QLatin1Char('y'));
    // If the old row were removed for good before the new one was accepted, the overlong value
    // would cost the stored "22".
    EXPECT_THROW(cs.ReplaceRow(row), CDaoException);
    EXPECT_EQ(cs.GetValue(4, 2), QStringLiteral("22"));

    cs.DeleteRow(4, 2);
    EXPECT_EQ(cs.GetValue(4, 2), QString());
}

TEST_F(CsTest, DescriptionLists)
{
    QStringList out{QStringLiteral("stale")};
    EXPECT_EQ(cs.GetList(11, out), 0);
    EXPECT_TRUE(out.isEmpty());
    // The row 5/11 holds the length of list 11, whose entries are the rows of group 11 numbered
    // from 0.
    Put(5, 11, QString(), QStringLiteral("0"));
    EXPECT_EQ(cs.GetList(11, out), 0);
    // SetValue works here only because the row was inserted above; it creates none.
    cs.SetValue(5, 11, QStringLiteral("3"));
    Put(11, 1, QString(), QStringLiteral("产地"));
    Put(11, 0, QString(), QStringLiteral("规格"));
    EXPECT_EQ(cs.GetList(11, out), 3);
    // The stored length decides the size: positions 0 and 1 have texts, and position 2, which has
    // no row, is filled with the placeholder.
    EXPECT_EQ(out, (QStringList{QStringLiteral("规格"), QStringLiteral("产地"), QStringLiteral("未定义")}));
}

TEST_F(CsTest, StoredCountsBecomeIntegersOnlyWithinTheirRange)
{
    // A damaged parameter table: counts no int holds, or no list needs.
    const struct
    {
        const char* value;
        int asInt; // GetInt(.., 0, 20)
        int listLength;
    } cases[] = {
        {"3", 3, 3},
        {"200000000", 20, CSysCsTab::kMaxList},
        {"9999999999", 20, CSysCsTab::kMaxList},
        {"-9999999999", 0, 0},
        {"9999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999"
         "999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999999",
         20, CSysCsTab::kMaxList},
        {"", 0, 0},
        {"abc", 0, 0},
    };
    // The row must exist first, as SetValue in the loop changes only existing rows.
    Put(5, 11, QString(), QString());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        cs.SetValue(5, 11, QString::fromLatin1(c.value));
        // The value has to be limited before it becomes an int, since converting a double outside
        // the int range is undefined in C++. So 9999999999 ends at the upper bound 20 and
        // -9999999999 at 0.
        EXPECT_EQ(cs.GetInt(5, 11, 0, 20), c.asInt);
        QStringList out;
        // No entries are stored for list 11, so its size follows from the count alone. 200000000
        // fits an int but would build a huge list, hence the separate limit kMaxList.
        EXPECT_EQ(cs.GetList(11, out), c.listLength);
        EXPECT_EQ(out.size(), c.listLength);
    }
}

TEST_F(CsTest, NamedLists)
{
    QStringList values;
    // Eleven values are needed to reach position 10, which text order would put right after 1. The
    // quotes check that values are stored unchanged.
    for (int i = 0; i < 11; ++i)
        values << QStringLiteral("q%1 '条件'").arg(i);
    cs.InsertNamedList(9000, 7, 2, values, &db);
    // Differs from the first list only in the last number, so replacing or deleting list 2 must
    // compare all three numbers to spare it.
    cs.InsertNamedList(9000, 7, 3, {QStringLiteral("other list")}, &db);
    QStringList out;
    EXPECT_EQ(cs.GetNamedList(9000, 7, 2, out), 11);
    EXPECT_EQ(out, values); // position 10 sorts after 9

    cs.ReplaceNamedList(9000, 7, 2, {QStringLiteral("b"), QStringLiteral("a")}, &db);
    cs.GetNamedList(9000, 7, 2, out);
    EXPECT_EQ(out, (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
    cs.GetNamedList(9000, 7, 3, out);
    EXPECT_EQ(out, QStringList{QStringLiteral("other list")});

    // The 1001st entry is refused and the stored list stays.
    EXPECT_THROW(cs.ReplaceNamedList(9000, 7, 2, QStringList(1001, QStringLiteral("x")), &db), CDaoException);
    cs.GetNamedList(9000, 7, 2, out);
    EXPECT_EQ(out.size(), 2);

    cs.DeleteNamedList(9000, 7, 2);
    EXPECT_EQ(cs.GetNamedList(9000, 7, 2, out), 0);
}
