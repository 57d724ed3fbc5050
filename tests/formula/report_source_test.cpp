/*
 * Covers report sources, which hold the size and cell texts of one report, and the formula
 * functions that work on them. A fake reader supplies the reports by reference and counts how
 * often each is read. The calculator keeps two sources: the default one, loaded by Prepare from
 * the variable #d, and the previous one, the last other report a formula asked for. Short
 * references are completed from the default, and a report that is already the previous one is not
 * read again.
 */
#include "formula/caculate_child.h"
#include "formula/fetch_error.h"
#include "formula/report_source.h"
#include "fetch_fixture.h"
#include "qstring_printer.h"

#include <QDate>
#include <QDir>

namespace {

QStringList Cells(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out.append(QString::fromUtf8(t));
    return out;
}

using fetch_test::Eval;
using fetch_test::Result;

} // namespace

TEST(ReportSource, LoadKeepsTheSourceOnFailure)
{
    TempDir dir;
    // Nothing is handed to the source: creating the reader is enough to put its reports behind
    // Load.
    FakeReportReader reader;
    const QString jvq = dir.write(QStringLiteral("a.JVQ"), "x");
    const QString dbRef = QStringLiteral("/d/2002.chd/5/2");
    reader.reports.byRef[jvq] = {2, 2, Cells({"1", "2", "3", "4"})};
    reader.reports.byRef[dbRef] = {1, 3, Cells({"a", "b", "c"})};

    CReportSource src;
    EXPECT_FALSE(src.IsLoaded());
    EXPECT_EQ(src.m_nMonth, QDate::currentDate().month());
    ASSERT_TRUE(src.Load(dbRef));
    // Set by hand to tell the outcomes apart: a failed Load has to leave the 2 in place, a
    // successful one puts it back to 0.
    src.m_nCol = 2;
    const CReportSource before = src;

    // Three ways to fail: a report file that was never written, a name ending in .txt, and a
    // database path followed by one number where dbRef has two.
    for (const QString& ref : {dir.file(QStringLiteral("missing.JVQ")), dir.file(QStringLiteral("t.txt")),
                               QStringLiteral("/d/2002.chd/9")}) {
        SCOPED_TRACE(ref.toStdString());
        EXPECT_FALSE(src.Load(ref));
        EXPECT_EQ(src.m_strRef, before.m_strRef);
        EXPECT_EQ(src.m_cells, before.m_cells);
        EXPECT_EQ(src.m_nCol, 2);
    }
    // Load gives up on a missing file before it asks the reader, so no read is counted.
    EXPECT_EQ(reader.reports.reads.value(dir.file(QStringLiteral("missing.JVQ"))), 0);

    ASSERT_TRUE(src.Load(jvq));
    EXPECT_EQ(src.m_nRows, 2);
    EXPECT_EQ(src.m_nCol, 0);
    // Both indexes start at 0, so (1, 1) is the last of the four cells. An index past the end
    // gives an empty text.
    EXPECT_EQ(src.CellText(1, 1), QStringLiteral("4"));
    EXPECT_EQ(src.CellText(2, 0), QString());

    // After a reset only IsLoaded tells the state; m_cells still holds the four texts of the last
    // report and must not be taken as a sign of a loaded one.
    src.Reset();
    EXPECT_FALSE(src.IsLoaded());
    EXPECT_TRUE(src.m_strRef.isEmpty());
    EXPECT_EQ(src.m_cells.size(), 4);   // the cells stay
}

TEST(ReportSource, CleanCellTextOnlyForReportFiles)
{
    const QString esc = QString(QChar(27));
    // Traced through the cleaning: ESC G goes and leaves AB, ESC P12 goes up to and including
    // character 28, C stays, ESC H goes, and from the first character 1 on everything is dropped,
    // the final x too.
    const QString text = esc + QStringLiteral("GAB") + esc + QStringLiteral("P12") + QChar(28) + QStringLiteral("C")
                         + esc + QStringLiteral("H") + QChar(1) + QStringLiteral("audit") + QChar(1) + QStringLiteral("x");
    CReportSource file;
    file.SetData(QStringLiteral("/r/a.jvq"), 1, 1, {text});
    QString t = text;
    file.CleanCellText(t);
    EXPECT_EQ(t, QStringLiteral("ABC"));

    CReportSource db;
    // Size and cells are the same as above and only the reference differs, so it alone decides
    // whether a text is cleaned. The lower-case .jvq counts as a report file.
    db.SetData(QStringLiteral("/r/2002.chd/1"), 1, 1, {text});
    t = text;
    db.CleanCellText(t);
    EXPECT_EQ(t, text);
}

TEST_F(FetchTest, ReportFunctionsThroughTheFakeReader)
{
    FakeReportReader reader;
    const QString base = QStringLiteral("/d/2001.chd/3/2");
    const QString other = QStringLiteral("/d/2001.chd/3/5");
    const QString jvq = dir.write(QStringLiteral("rep.JVQ"), "x");
    QDir().mkpath(dir.file(QStringLiteral("rep")));
    const QString bsj = dir.write(QStringLiteral("rep/1.BSJ"), "x");
    reader.reports.byRef[base] = {3, 4, QStringList(12, QStringLiteral("1"))};
    reader.reports.byRef[other] = {2, 2, Cells({"5", "6", "7", "8"})};
    reader.reports.byRef[jvq] = {1, 1, Cells({"j"})};
    reader.reports.byRef[bsj] = {1, 2, Cells({"b", "c"})};

    CCaculateChild calc;
    // rownum and colnum of a report that was never loaded give 0.
    EXPECT_EQ(Eval(calc, QStringLiteral("rownum()")).value, QStringLiteral("0"));
    // The path is quoted to make it a string constant. The variable has to be in the set before
    // Prepare, which evaluates it and loads the report it names.
    calc.m_varSet.m_vars.Add(CFormulaVar(QStringLiteral("#d"), u'"' + base + u'"', CALC_TYPE_STRING, {}));
    ASSERT_TRUE(calc.Prepare());
    EXPECT_EQ(calc.m_srcDefault.m_strRef, base);
    EXPECT_EQ(Eval(calc, QStringLiteral("rownum()")).value, QStringLiteral("3"));
    // A blank between the brackets counts as no argument, so the default report with its 4 columns
    // answers.
    const Result blank = Eval(calc, QStringLiteral("colnum( )"));
    EXPECT_EQ(blank.value, QStringLiteral("4")) << blank.code;

    // A relative reference is completed against the default report.
    EXPECT_EQ(Eval(calc, QStringLiteral("bb(5)")).value, other);
    // With the default /d/2001.chd/3/2 the 5 replaces the last number, which gives
    // /d/2001.chd/3/5, a report of 2 columns.
    EXPECT_EQ(Eval(calc, QStringLiteral("colnum(5)")).value, QStringLiteral("2"));
    EXPECT_EQ(Eval(calc, QStringLiteral("bb()")).value, base);
    // bb() was answered from the default report and did not push the previous one out.
    EXPECT_EQ(calc.m_srcPrevious.m_strRef, other);
    const int reads = reader.reports.reads.value(other);
    EXPECT_EQ(Eval(calc, QStringLiteral("bb(\"") + other + QStringLiteral("\")")).value, other);
    EXPECT_EQ(reader.reports.reads.value(other), reads);   // taken from the previous report

    // Without an argument the two functions give the numbers at the end of the default reference
    // /d/2001.chd/3/2: jvq() the 3, bsj() the 2.
    EXPECT_EQ(Eval(calc, QStringLiteral("jvq()")).value, QStringLiteral("3"));
    EXPECT_EQ(Eval(calc, QStringLiteral("bsj()")).value, QStringLiteral("2"));
    EXPECT_EQ(Eval(calc, QStringLiteral("jvq(\"") + jvq + QStringLiteral("\")")).value, jvq);
    EXPECT_EQ(Eval(calc, QStringLiteral("bsj(\"") + jvq + QStringLiteral("\")")).value, QString());
    // The .BSJ file lies in a folder named like the .JVQ without its ending, and that is how jvq()
    // gets from rep/1.BSJ to rep.JVQ.
    EXPECT_EQ(Eval(calc, QStringLiteral("jvq(\"") + bsj + QStringLiteral("\")")).value, jvq);
    EXPECT_EQ(Eval(calc, QStringLiteral("bsj(\"") + bsj + QStringLiteral("\")")).value, bsj);

    EXPECT_EQ(Eval(calc, QStringLiteral("bb(9)")).code, FETCH_ERR_NO_SUCH_REPORT);
    // A semicolon lists several reports inside one argument, while a comma starts a second
    // argument; the two are refused with different codes.
    EXPECT_EQ(Eval(calc, QStringLiteral("bb(5;6)")).code, FETCH_ERR_TOO_MANY_FILES);
    EXPECT_EQ(Eval(calc, QStringLiteral("bb(1, 2)")).code, CALC_ERR_TOO_MANY_ARGS);

    // #d naming a missing report fails Prepare with -211; no #d is accepted.
    CCaculateChild missing;
    missing.m_varSet.m_vars.Add(CFormulaVar(QStringLiteral("#d"), QStringLiteral("\"/d/x.chd/77\""), CALC_TYPE_STRING, {}));
    EXPECT_FALSE(missing.Prepare());
    EXPECT_EQ(missing.ErrorCode(), FETCH_ERR_DEFAULT_TABLE);
    CCaculateChild none;
    EXPECT_TRUE(none.Prepare());
    EXPECT_FALSE(none.m_srcDefault.IsLoaded());
}
