#pragma once

#include <QtGlobal>

// Work shared by every evaluation of one computation (a form's column
// formulas over all its rows), nested evaluations and the queries of sql
// included: once spent, every further evaluation fails at its first token
// with CALC_ERR_TOO_MUCH_WORK, so a computation that would run for minutes
// ends within seconds.
struct CalcWorkBudget
{
    // Tokens one form computation may read (ten evaluations at their own
    // limit; a large form's ordinary formulas take a small part of it).
    static constexpr qint64 kFormComputation = 20'000'000;
    // Engine steps of a query that count as one token.
    static constexpr qint64 kQueryStepsPerToken = 10;

    qint64 limit = kFormComputation;
    qint64 used = 0;

    bool Spent() const { return used >= limit; }
    qint64 Left() const { return used < limit ? limit - used : 0; }
};
