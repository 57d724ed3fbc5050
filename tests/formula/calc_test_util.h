#pragma once

#include "formula/caculate.h"
#include "qstring_printer.h"

#include <gtest/gtest.h>

#include <vector>

// One formula, its expected outcome and a table runner shared by the formula tests.
namespace calc_test {

constexpr int N = CALC_TYPE_NUMBER;
constexpr int S = CALC_TYPE_STRING;

struct Case
{
    const char* formula;
    int code;              // 0: success expected
    const char* text;      // expected value on success
    int type;
};

// Evaluates each case on a fresh evaluator, twice: as a text read for the
// first time, and again from the program kept of it. A failure must report
// the expected code both through ErrorCode() and through GetErrorInfo(),
// with that code's message, at the same position both times.
inline void RunCases(const std::vector<Case>& cases, bool prepass = false)
{
    for (const Case& c : cases) {
      CCaculate::ForgetCompiledFormulas();
      CCaculate calc;
      int firstPosition = -1;
      for (const char* reading : {"first reading", "kept program"}) {
        calc.m_bPrepass = prepass;
        QString value;
        int type = 0;
        const QString formula = QString::fromUtf8(c.formula);
        const bool ok = calc.Evaluate(&value, &type, formula);
        SCOPED_TRACE(c.formula);
        SCOPED_TRACE(reading);
        if (c.code == 0) {
            ASSERT_TRUE(ok) << "error " << calc.ErrorCode();
            EXPECT_EQ(value, QString::fromUtf8(c.text));
            EXPECT_EQ(type, c.type);
        } else {
            ASSERT_FALSE(ok) << "value " << value.toStdString();
            EXPECT_EQ(calc.ErrorCode(), c.code);
            int code = 0;
            int position = 0;
            QString message;
            EXPECT_TRUE(calc.GetErrorInfo(&code, &message, &position));
            EXPECT_EQ(code, c.code);
            EXPECT_EQ(message, CalcErrorMessage(c.code));
            if (firstPosition >= 0) {
                EXPECT_EQ(position, firstPosition);
            }
            firstPosition = position;
        }
      }
    }
}

} // namespace calc_test
