// Built-in arguments that read only a row's column values are evaluated in
// place; the same formulas through nested evaluators must give the same
// values, errors and error positions.
#include "formula/form_column_caculate.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

namespace {

// Column values that are not taken as bound: every built-in argument gets
// a nested evaluator, as before evaluation in place existed.
class CNestedColumnCaculate : public CFormColumnCaculate
{
public:
    bool IsBoundVariable(const QString&) const override { return false; }
    std::unique_ptr<CCaculate> Clone() const override { return std::make_unique<CNestedColumnCaculate>(); }
};

struct Outcome
{
    bool ok = false;
    QString value;
    int type = 0;
    int code = 0;
    int position = 0;
    int label = 0;
};

void Bind(CFormColumnCaculate& calc)
{
    calc.SetColumnValue(QStringLiteral("#c1"), QStringLiteral("A-01"), CALC_TYPE_STRING);
    calc.SetColumnValue(QStringLiteral("#c2"), QStringLiteral("12.5"), CALC_TYPE_NUMBER);
    calc.SetColumnValue(QStringLiteral("#c3"), QStringLiteral("3"), CALC_TYPE_NUMBER);
    calc.SetColumnValue(QStringLiteral("#c4"), QString(), CALC_TYPE_NUMBER);
    calc.SetColumnValue(QStringLiteral("#c10"), QStringLiteral("-7.25"), CALC_TYPE_NUMBER);
}

Outcome Evaluate(CFormColumnCaculate& calc, const QString& formula)
{
    Outcome o;
    o.ok = calc.Evaluate(&o.value, &o.type, formula);
    o.label = calc.m_nCaseLabel;
    if (!o.ok) {
        QString message;
        calc.GetErrorInfo(&o.code, &message, &o.position);
    }
    return o;
}

} // namespace

TEST(CompiledFormula, InPlaceArgumentsMatchNestedEvaluators)
{
    const char* formulas[] = {
        "#c2*#c3+round(#c2/#c3,2)",
        "iif(#c2>#c3,#c1,\"小\")",
        "iif(#c4,1,2)+abs(#c10)",
        "round(#c2/#c4,2)",                 // divide by zero inside an argument
        "left(#c1,2)+str(#c1,3,2)+len(#c1)",
        "caseif(#c2,0,10,0.1,0.2)+caseone(#c3,0,2,5,6)",
        "strrepl(#c1,\"-\",\"/\")",
        "formatcode(#c3,5)+formatcode(#c1,2)", // the second is too wide
        "sqrt(#c10)",
        "round(abs(round(#c2,0)),1)+val(#c1)",
        "#c99+1",                            // not a column: the application's variables
        "round(#c99,2)",
        "#c1+round(1/0)",
        "round((#c2+1),2)*(3",
        "abs(#c2 &1)",
        "trim(\"  x \")+#c1 // a comment",
        "2: #c3*2 {note}",
        "money(#c2)+num(#c3)",
        "#c2^#c3-sign(#c10)",
    };
    for (const char* f : formulas) {
        SCOPED_TRACE(f);
        const QString formula = QString::fromUtf8(f);
        CFormColumnCaculate inPlace;
        CNestedColumnCaculate nested;
        for (CFormColumnCaculate* calc : {static_cast<CFormColumnCaculate*>(&inPlace),
                                          static_cast<CFormColumnCaculate*>(&nested)}) {
            Bind(*calc);
            calc->m_bPrepass = true;
        }
        for (int round = 0; round < 2; ++round) {
            const Outcome a = Evaluate(inPlace, formula);
            const Outcome b = Evaluate(nested, formula);
            EXPECT_EQ(a.ok, b.ok);
            EXPECT_EQ(a.value, b.value);
            EXPECT_EQ(a.type, b.type);
            EXPECT_EQ(a.code, b.code);
            EXPECT_EQ(a.position, b.position);
            EXPECT_EQ(a.label, b.label);
            EXPECT_EQ(inPlace.GetNote(), nested.GetNote());
        }
    }
}

TEST(CompiledFormula, ChangedColumnValuesAreReadEachTime)
{
    CFormColumnCaculate calc;
    Bind(calc);
    const QString formula = QStringLiteral("round(#c2*#c3,1)");
    QString value;
    int type = 0;
    ASSERT_TRUE(calc.Evaluate(&value, &type, formula));
    EXPECT_EQ(value, QStringLiteral("37.5"));
    calc.SetColumnValue(QStringLiteral("#c3"), QStringLiteral("2"), CALC_TYPE_NUMBER);
    ASSERT_TRUE(calc.Evaluate(&value, &type, formula));
    EXPECT_EQ(value, QStringLiteral("25.0"));
    // A name that is not written as the forms write it is no column.
    calc.SetColumnValue(QStringLiteral("#c03"), QStringLiteral("9"), CALC_TYPE_NUMBER);
    ASSERT_TRUE(calc.Evaluate(&value, &type, QStringLiteral("#c03+#c3")));
    EXPECT_EQ(value, QStringLiteral("11"));
}

// A form's cells are bound as the rows hold them: a number column's cell is
// read as its number (thousands commas dropped) by whichever evaluator reads
// it first, a nested one included; a text column's as it stands.
TEST(CompiledFormula, NumberCellsAreReadAsNumbers)
{
    const struct
    {
        const char* cell;
        const char* number;
    } cases[] = {
        {"1,234.50", "1234.5"},
        {"12.3456789", "12.345679"},
        {"-0.000000049", ""},
        {"", ""},
        {"x12", ""},
        {" 7", "7"},
        {"3,", "3"},
        {"1e3", "1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        const QString cell = QString::fromUtf8(c.cell);
        CFormColumnCaculate inPlace;
        CNestedColumnCaculate nested;
        for (CFormColumnCaculate* calc :
             {static_cast<CFormColumnCaculate*>(&inPlace), static_cast<CFormColumnCaculate*>(&nested)}) {
            calc->SetColumnCell(1, cell, CALC_TYPE_STRING);
            calc->SetColumnCell(2, cell, CALC_TYPE_NUMBER);
            const Outcome text = Evaluate(*calc, QStringLiteral("#c1"));
            EXPECT_EQ(text.value, cell);
            EXPECT_EQ(text.type, CALC_TYPE_STRING);
            // Through a built-in's argument first, then directly.
            EXPECT_EQ(Evaluate(*calc, QStringLiteral("iif(1,#c2,0)")).value, QString::fromUtf8(c.number));
            const Outcome number = Evaluate(*calc, QStringLiteral("#c2"));
            EXPECT_EQ(number.value, QString::fromUtf8(c.number));
            EXPECT_EQ(number.type, CALC_TYPE_NUMBER);
        }
    }
}
