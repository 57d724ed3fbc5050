/*
 * Tests the parsers that turn the arguments of fetch functions into cells, months, words and SQL
 * conditions. Most run from a table with a new CCaculateChild for each case, so an error code
 * cannot carry over from the case before. The parsers rewrite their argument in place and hand
 * values back as bound parameters, so both are compared. The code conditions also run against a
 * real table, and the last test holds the SQL condition, the matching done in the program and the
 * range bounds against each other.
 */
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "formula/caculate_child.h"
#include "formula/code_selection.h"
#include "formula/fetch_error.h"
#include "qstring_printer.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

TEST(FetchParsers, Cells)
{
    // Results count from 0, column first. A column has one or two capital letters and a row one to
    // three digits from 1 up. AB12 is column 1 * 26 + 2 - 1 = 27 and row 12 - 1 = 11.
    const struct { const char* text; bool ok; int col; int row; } cases[] = {
        {"A1", true, 0, 0},   {"AB12", true, 27, 11}, {"Z999", true, 25, 998}, {"B5", true, 1, 4},
        {"a1", false, 0, 0},  {"A0", false, 0, 0},    {"ABC1", false, 0, 0},   {"A1234", false, 0, 0},
        {"1", false, 0, 0},   {"A", false, 0, 0},     {"", false, 0, 0},       {"A-1", false, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        CCaculateChild calc;
        // Starts at values that no valid cell can give.
        int cell[2] = {-1, -1};
        EXPECT_EQ(calc.ParseCell(QString::fromLatin1(k.text), cell), k.ok);
        if (k.ok) {
            EXPECT_EQ(cell[0], k.col);
            EXPECT_EQ(cell[1], k.row);
        } else {
            EXPECT_EQ(calc.ErrorCode(), FETCH_ERR_RANGE);
        }
    }

    CCaculateChild calc;
    int from[2], to[2];
    // The ends stay in the order written: B5 comes first as (1, 4), then A1 as (0, 0).
    ASSERT_TRUE(calc.ParseCellRange(QStringLiteral("B5:A1"), from, to));
    // The extra brackets keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::vector<int>{from[0], from[1], to[0], to[1]}), (std::vector<int>{1, 4, 0, 0}));
    ASSERT_TRUE(calc.ParseCellRange(QStringLiteral("C3"), from, to));
    // A single cell is both ends of its range.
    EXPECT_EQ((std::vector<int>{from[0], from[1], to[0], to[1]}), (std::vector<int>{2, 2, 2, 2}));
    EXPECT_FALSE(calc.ParseCellRange(QStringLiteral("A1:b2"), from, to));
    EXPECT_EQ(calc.ErrorCode(), FETCH_ERR_RANGE);
}

TEST(FetchParsers, MonthRanges)
{
    // Unlike cells, months are put in order, so 5:2 gives 2 and 5, and blanks and line ends around
    // them are dropped. The parser does not limit them to 1 to 12: 0 and 13 pass.
    const struct { const char* text; bool ok; int first; int last; } cases[] = {
        {"3", true, 3, 3},   {"5:2", true, 2, 5},  {" 1:12\r\n", true, 1, 12}, {"0", true, 0, 0},
        {"13", true, 13, 13}, {":5", false, 0, 0}, {"5:", false, 0, 0},        {"1a", false, 0, 0},
        {"1:-3", false, 0, 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.text);
        CCaculateChild calc;
        int months[2] = {-1, -1};
        EXPECT_EQ(calc.ParseMonthRange(QString::fromLatin1(k.text), months), k.ok);
        if (k.ok) {
            EXPECT_EQ(months[0], k.first);
            EXPECT_EQ(months[1], k.last);
        } else {
            EXPECT_EQ(calc.ErrorCode(), FETCH_ERR_MONTH);
        }
    }
}

TEST(FetchParsers, MonthConditions)
{
    // Mode 0 selects the months given, mode 1 what lies before a month and mode 2 everything up to
    // and including it. A colon makes a range and a semicolon a list. With a kind column, mode 0
    // leaves out rows where it is empty, and mode 1 adds just those rows of the month itself,
    // which is why "4" is bound twice there. Months are bound with two digits.
    const struct { const char* arg; int mode; const char* kind; int error; const char* sql; const char* params; } cases[] = {
        {"1:3", 0, "", 0, "((YW>=? AND YW<=?))", "01,03"},
        {"2;5", 0, "", 0, "(YW=? OR YW=?)", "02,05"},
        {"4", 0, "GNO", 0, "((YW=?) AND GNO<>'')", "04"},
        {"4", 1, "", 0, "(YW<?)", "04"},
        {"4", 1, "GNO", 0, "(YW<? OR (YW=? AND GNO=''))", "04,04"},
        {"11", 2, "GNO", 0, "(YW<=?)", "11"},
        {"1;2", 1, "", FETCH_ERR_PARALLEL_ARG, "", ""},
        {"1:3", 1, "", FETCH_ERR_BLOCK_ARG, "", ""},
        {"1:3", 2, "", FETCH_ERR_BLOCK_ARG, "", ""},
        {"\"x\"", 0, "", FETCH_ERR_MONTH, "", ""},
        {"1/0", 0, "", -2, "", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.arg);
        CCaculateChild calc;
        // Holds the argument on the way in and the condition on the way out.
        QString arg = QString::fromLatin1(k.arg);
        QVariantList params;
        const bool ok = calc.MakeMonthCondition(arg, k.mode, QStringLiteral("YW"), QString::fromLatin1(k.kind), params);
        EXPECT_EQ(ok, k.error == 0);
        if (!ok) {
            // The code for 1/0 is the evaluator's own, passed on unchanged; the others come from
            // the month parser.
            EXPECT_EQ(calc.ErrorCode(), k.error);
            continue;
        }
        EXPECT_EQ(arg, QString::fromLatin1(k.sql));
        QStringList shown;
        for (const QVariant& v : params)
            shown.append(v.toString());
        EXPECT_EQ(shown.join(u','), QString::fromLatin1(k.params));
    }
}

TEST(FetchParsers, FetchWords)
{
    // The answer is 1 for a word in small letters, 0 for one with a capital in it and -1 for an
    // unknown one. Known words are rewritten to one spelling: df becomes fd, ycd becomes ydc, and
    // the extra letters of ydcxx are dropped.
    const struct { const char* word; int answer; const char* canonical; } cases[] = {
        {"f", 1, "fj"},    {"n", 1, "nj"},    {"nd", 1, "nd"},   {"df", 1, "fd"},  {"yc", 1, "yjc"},
        {"ydm", 1, "ydm"}, {"t", 1, "tjm"},   {"y", 1, "yjm"},   {"tjc", 1, "tjc"}, {"ycd", 1, "ydc"},
        {"yd", 1, "ydm"},  {"ydcxx", 1, "ydc"}, {"YC", 0, "yjc"}, {"Fd", 0, "fd"},
        {"x", -1, ""},     {"fx", -1, ""},    {"yx", -1, ""},    {"yjx", -1, ""},  {"", -1, ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.word);
        CCaculateChild calc;
        QString word = QString::fromLatin1(k.word);
        EXPECT_EQ(calc.ParseFetchWord(word), k.answer);
        if (k.answer >= 0) {
            EXPECT_EQ(word, QString::fromLatin1(k.canonical));
        }
        // An unknown word sets no error; the answer -1 is all the caller gets.
        EXPECT_EQ(calc.ErrorCode(), 0);
    }

    // The split falls at the first digit. With fj1x both parts are still filled in although the
    // answer is false, because the number part is not all digits.
    const struct { const char* in; bool ok; const char* word; const char* number; } splits[] = {
        {"yjc", true, "yjc", ""}, {"fj0", true, "fj", "0"}, {"yd12", true, "yd", "12"}, {"fj1x", false, "fj", "1x"},
    };
    for (const auto& k : splits) {
        SCOPED_TRACE(k.in);
        // "old" shows that the number is emptied when the word has none.
        QString word = QString::fromLatin1(k.in), number = QStringLiteral("old");
        EXPECT_EQ(CCaculateChild::SplitFetchNumber(word, number), k.ok);
        EXPECT_EQ(word, QString::fromLatin1(k.word));
        EXPECT_EQ(number, QString::fromLatin1(k.number));
    }
}

// Code conditions run against a small catalogue: the bound patterns must
// select exactly the codes and their descendants, and no code can change the
// statement.
class CodeConditions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        db.Create(dir.file(QStringLiteral("codes.chd")));
        db.Execute(QStringLiteral("CREATE TABLE K (KNO TEXT)"));
        // 011 begins like 01 but is not below it. The percent sign and the underscore are
        // wildcards of LIKE, and the quote would end a text in SQL if codes were pasted into the
        // statement.
        for (const char* code : {"01", "01-1", "01-1-5", "011", "02", "02-3", "03", "0%", "0_-1", "1'1"})
            db.Execute(QStringLiteral("INSERT INTO K VALUES (?)"), {QString::fromLatin1(code)});
    }

    // Answers with the codes found, joined by blanks, or with "error" and the code when no
    // condition could be made.
    QString Select(const QString& codes, const QString& separator = QStringLiteral("-"))
    {
        CCaculateChild calc;
        calc.m_varSet.m_vars.Add(CFormulaVar(QStringLiteral("#k"), QStringLiteral("\"02;0?\""), CALC_TYPE_AUTO, {}));
        QString condition = codes;
        QVariantList params;
        if (!calc.MakeCodeCondition(condition, QStringLiteral("KNO"), separator, params))
            return QStringLiteral("error %1").arg(calc.ErrorCode());
        KV_Dbset set(0, 0, 1, &db);
        set.SetNames({}, {}, {QStringLiteral("KNO")});
        // The condition carries placeholders, and the codes themselves travel in params.
        set.Open(QStringLiteral("SELECT KNO FROM K WHERE ") + condition + QStringLiteral(" ORDER BY KNO"), params);
        QStringList found;
        for (; !set.IsEOF(); set.MoveNext())
            found.append(set.m_sValues[0]);
        return found.join(u' ');
    }

    TempDir dir;
    CDaoDatabase db;
};

TEST_F(CodeConditions, SelectCodesAndDescendants)
{
    // 011 is missing, since a descendant needs the separator after the code.
    EXPECT_EQ(Select(QStringLiteral("01;02")), QStringLiteral("01 01-1 01-1-5 02 02-3"));
    EXPECT_EQ(Select(QStringLiteral("01-1")), QStringLiteral("01-1 01-1-5"));
    // "?" is one character, "*" any run; the engine's own wildcards are literal.
    EXPECT_EQ(Select(QStringLiteral("0?")), QStringLiteral("0% 01 01-1 01-1-5 02 02-3 03 0_-1"));
    EXPECT_EQ(Select(QStringLiteral("\"0%\"")), QStringLiteral("0%"));
    // There is no code "0_" itself; its descendant is found all the same, and 01 is not.
    EXPECT_EQ(Select(QStringLiteral("\"0_\"")), QStringLiteral("0_-1"));
    // Without a separator every code that begins with the code.
    EXPECT_EQ(Select(QStringLiteral("01"), QString()), QStringLiteral("01 01-1 01-1-5 011"));
    // A formula is evaluated before it is split.
    EXPECT_EQ(Select(QStringLiteral("#k")), QStringLiteral("0% 01 01-1 01-1-5 02 02-3 03 0_-1"));
    // A quote in a code is a value, not SQL.
    EXPECT_EQ(Select(QStringLiteral("\"1'1\"")), QStringLiteral("1'1"));
    // The whole text is looked up as one code, so it finds nothing instead of everything.
    EXPECT_EQ(Select(QStringLiteral("\"x' OR 1=1 --\"")), QString());
    EXPECT_EQ(Select(QStringLiteral("#nothing")), QStringLiteral("error -6"));
}

TEST_F(CodeConditions, TheProgramSelectsAsTheStatementDoes)
{
    // A column of codes as our tables declare them.
    db.Execute(QStringLiteral("CREATE TABLE KC (KNO TEXT COLLATE NOCASE)"));
    db.Execute(QStringLiteral("INSERT INTO KC SELECT KNO FROM K"));
    for (const char* code : {"A1", "a1-2", "A1-3 ", "ab", "Ab-x", "0-", "-1", "é-1", "01-", "x\uFF01-1", "x\uFF01"})
        db.Execute(QStringLiteral("INSERT INTO KC VALUES (?)"), {QString::fromUtf8(code)});
    // The empty value reaches Matches as a null pointer and must not be selected, not even by "*".
    db.Execute(QStringLiteral("INSERT INTO KC VALUES (NULL)"));
    const QList<QStringList> lists = {
        {"01"},
        {"01", "02"},
        {"01-1"},
        {"0?"},
        {"0*"},
        {"*"},
        {"?"},
        {"a1"},
        {"A1"},
        {"a?"},
        {"0%"},
        {"0_"},
        {"1'1"},
        {""},
        {"é"},
        {"A1-3"},
        {"a*-?"},
        {"01-1", "01"},
        {"ab", "A1", "01"},
        {"x\uFF01"},
    };
    for (const QString& separator : {QStringLiteral("-"), QString()}) {
        for (const QStringList& codes : lists) {
            SCOPED_TRACE((codes.join(u';') + u'|' + separator).toStdString());
            const CCodeSelection selection(codes, separator);
            QVariantList params;
            // Condition is called before Bounds because the parameters are bound by position, and
            // the condition stands first in the statement.
            const QString condition = selection.Condition(QStringLiteral("KNO"), params);
            // The one range that holds the selection, where there is one.
            QString bounds = selection.Bounds(QStringLiteral("KNO"), params);
            const bool bounded = !bounds.isEmpty();
            if (!bounded)
                bounds = QStringLiteral("1");
            QStringList bySql, byProgram, outside;
            // Condition and bounds are result columns rather than a WHERE clause, so the rows that
            // do not match come back too and can be compared.
            CDaoStatement st(&db, QStringLiteral("SELECT KNO, ") + condition + u',' + bounds
                                      + QStringLiteral(" FROM KC ORDER BY rowid"));
            st.Bind(params);
            while (st.Step()) {
                // The text is fetched before its length, as the length then belongs to the
                // converted UTF-8 text.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.Handle(), 0));
                const int bytes = sqlite3_column_bytes(st.Handle(), 0);
                const QString shown = text ? QString::fromUtf8(text, bytes) : QStringLiteral("~");
                // A condition that is NULL reads as 0, so the row counts as not selected, just as
                // in a WHERE clause.
                if (sqlite3_column_int(st.Handle(), 1) == 1) {
                    bySql << shown;
                    // The bounds may admit more rows than the condition but must not lose one that
                    // it selects.
                    if (sqlite3_column_int(st.Handle(), 2) != 1)
                        outside << shown;
                }
                if (selection.Matches(text, bytes))
                    byProgram << shown;
            }
            EXPECT_EQ(byProgram, bySql);
            EXPECT_EQ(outside, QStringList());
            // One plain code is bounded, so the month index can take it.
            const bool plain =
                codes.size() == 1 && !codes[0].isEmpty() && !codes[0].contains(u'*') && !codes[0].contains(u'?');
            // The percent sign and the underscore count as plain characters here, so "0%" has
            // bounds while "0?" and the empty code have none.
            EXPECT_EQ(bounded, plain);
        }
    }
}
