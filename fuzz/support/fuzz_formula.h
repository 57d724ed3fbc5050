#pragma once

#include "fuzz_support.h"

#include "formula/caculate_child.h"

#include <QStringList>

namespace KvFuzz {

// One formula input: a switch byte (bit 0 the pre-pass of comments, notes
// and case label, bit 1 only case 0 selected), then UTF-8 lines. Lines
// "#name=text" define formula variables (as the variable table stores them:
// name within 10 characters, text within 200); the other lines are the
// formula. With sameTwice the formula is evaluated a second time, from its
// kept program, and must give the same answer.
inline void EvaluateFormulaInput(CCaculateChild& calc, const uint8_t* data, size_t size, bool sameTwice)
{
    Input in{data, size};
    const uint8_t switches = in.Byte();
    QStringList formula;
    for (const QString& line : QString::fromUtf8(in.Rest()).split(QLatin1Char('\n'))) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (line.startsWith(QLatin1Char('#')) && eq > 1 && eq <= 10 && line.size() - eq - 1 <= 200)
            calc.m_varSet.m_vars.Add(CFormulaVar(line.left(eq), line.mid(eq + 1), CALC_TYPE_AUTO, QString()));
        else
            formula << line;
    }
    calc.m_bPrepass = switches & 1;
    calc.m_bSelectCase = switches & 2;
    calc.m_nSelectedCase = 0;
    if (!calc.Prepare())
        return;
    const QString text = formula.join(QLatin1Char('\n'));
    QString first, second;
    int firstType = 0, secondType = 0;
    const bool ok = calc.Evaluate(&first, &firstType, text);
    int code = 0, position = 0;
    QString message;
    calc.GetErrorInfo(&code, &message, &position);
    KV_FUZZ_CHECK(!ok || first.size() <= CCaculate::kMaxTextLength, QString());
    if (!sameTwice)
        return;
    const bool again = calc.Evaluate(&second, &secondType, text);
    KV_FUZZ_CHECK(ok == again && (!ok || (first == second && firstType == secondType)),
                  QStringLiteral("%1 then %2").arg(first, second));
}

} // namespace KvFuzz
