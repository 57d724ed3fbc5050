#include "formula/caculate.h"
#include "formula/column_formula.h"
#include "formula/sum_expression.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

TEST(ColumnFormula, ColumnRangesExpand)
{
    const struct
    {
        const char* in;
        const char* out;
    } cases[] = {
        {"#c2:4*2", "(#c2+#c3+#c4)*2"},
        {"#c3:3", "(#c3)"},
        {"#c1:3+#c2:3", "(#c1+#c2+#c3)+(#c2+#c3)"},
        {"#c1:900", "(#c1+#c2+#c3+#c4+#c5)"},
        {"a:b", "a:b"},
        {"#x:2", "#x:2"},
    };
    for (const auto& c : cases) {
        QString text = QString::fromLatin1(c.in);
        ColumnFormula::ExpandColumnRanges(text, 5);
        EXPECT_EQ(text, QString::fromLatin1(c.out)) << c.in;
    }
}

TEST(ColumnFormula, ReferencesTakeTheFormulaOfTheColumn)
{
    QStringList formulas = {"#c1*2", "@01+1", "@02-@01", "@04"};
    ColumnFormula::ExpandReferences(formulas);
    EXPECT_EQ(formulas, (QStringList{"#c1*2", "#c1*2+1", "#c1*2+1-#c1*2", "@04"}));

    // A reference brought into a column whose turn has passed stays.
    QStringList later = {"@02", "@01"};
    ColumnFormula::ExpandReferences(later);
    EXPECT_EQ(later, (QStringList{"@02", "@02"}));
}

// Formulas without a reference: an empty one stays empty, one past the
// longest formula text comes back as too long, as a formula with references
// does.
TEST(ColumnFormula, FormulasWithoutReferencesStayAsStored)
{
    const QString tooLong(CCaculate::kMaxTextLength + 1, QLatin1Char('1'));
    const QString longest(CCaculate::kMaxTextLength, QLatin1Char('2'));
    QStringList formulas = {QString(), "#c1", tooLong, longest, "@02", "@04"};
    EXPECT_EQ(ColumnFormula::ExpandReferences(formulas), (QList<int>{2}));
    EXPECT_EQ(formulas, (QStringList{QString(), "#c1", tooLong, longest, "#c1", longest}));
}

TEST(ColumnFormula, ReferencesExpandOnlyWithinTheLongestFormulaText)
{
    // A stored form of seven columns, each text within its 200 bytes: every
    // column adds up the one before 50 times, so that the sixth would be
    // 2.8 * 10^9 characters long (5.6 GiB asked for when the form opened).
    const auto sumOf = [](int column) {
        return QStringList(50, QStringLiteral("@%1").arg(column, 2, 10, QLatin1Char('0'))).join(u'+');
    };
    const auto repeated = [](const QString& text) { return QStringList(50, text).join(u'+'); };
    QStringList formulas = {QStringLiteral("12345678")};
    for (int i = 1; i < 7; ++i)
        formulas << sumOf(i);
    const QStringList stored = formulas;
    // The fourth would pass the limit: it stays as stored and comes back;
    // the later ones take it as it stands, until the seventh passes it too.
    EXPECT_EQ(ColumnFormula::ExpandReferences(formulas), (QList<int>{3, 6}));
    EXPECT_EQ(formulas[1], repeated(QStringLiteral("12345678")));
    EXPECT_EQ(formulas[2], repeated(formulas[1]));
    EXPECT_EQ(formulas[3], stored[3]);
    EXPECT_EQ(formulas[4], repeated(formulas[3]));
    EXPECT_EQ(formulas[6], stored[6]);
    for (const QString& f : formulas)
        EXPECT_LE(f.size(), CCaculate::kMaxTextLength);
    CCaculate calc;
    QString value;
    int type = 0;
    EXPECT_TRUE(calc.Evaluate(&value, &type, formulas[2]));
    EXPECT_EQ(value, QStringLiteral("30864195000"));
}

TEST(ColumnFormula, PrepareStripsCommentsReadsTheLabelAndExpands)
{
    CCaculate calc;
    QString text = QStringLiteral("2:#c1:2 /* sum */ * 3 {note} // rest");
    int label = -1;
    ASSERT_TRUE(ColumnFormula::Prepare(calc, text, 4, &label));
    EXPECT_EQ(label, 2);
    EXPECT_EQ(text.simplified(), QStringLiteral("(#c1+#c2) * 3"));

    // A comment mark inside a text literal that is never closed.
    QString open = QStringLiteral("#c1+\"a//b");
    EXPECT_FALSE(ColumnFormula::Prepare(calc, open, 4, &label));
    EXPECT_EQ(ColumnFormula::Variable(0), QStringLiteral("#c1"));
}

TEST(SumExpression, KeepsNumbersWithoutSeparators)
{
    EXPECT_EQ(SumExpression({"1,000", "2", "abc"}), QStringLiteral("1000+2"));
    EXPECT_EQ(SumExpression({" -3 .5", "", "-", "x1"}), QStringLiteral("-3.5"));
    EXPECT_EQ(SumExpression({}), QString());
}
