// The built-in functions of the evaluator. They are found before any
// function of the application or of a module; names match with case.
#include "formula/caculate.h"

#include "core/text/c_format.h"
#include "core/text/chinese_figures.h"
#include "core/text/gbk.h"
#include "core/text/number_text.h"
#include "core/text/text_helpers.h"
#include "formula/calc_number.h"
#include "formula/calc_program.h"
#include "formula/calc_split.h"
#include "formula/calc_text.h"

#include <QDate>
#include <QVarLengthArray>

#include <cmath>

namespace {

// An id joins a row of kBuiltins to a case in CallBuiltin. An id with no case there goes to
// BuiltinMath, so a new text function needs its own case, and a new numeric one needs a case in
// BuiltinMath, where an id without one yields 0.
enum Builtin : int {
    F_IIF, F_CASEIF, F_CASEONE, F_STRREPL, F_FORMATCODE, F_ROUND, F_LEN, F_VAL, F_STR,
    F_LEFT, F_RIGHT, F_TRIM, F_TRIML, F_TRIMR, F_DATE, F_MONEY, F_NUM,
    F_ABS, F_ABSZ, F_ABSF, F_SIGN, F_SQRT, F_EXP, F_LN, F_LOG, F_SIN, F_COS, F_TG, F_CTG,
    F_ARCSIN, F_ARCCOS, F_ARCTG,
};

struct BuiltinName
{
    const char* name;
    int id;
};

constexpr BuiltinName kBuiltins[] = {
    {"iif", F_IIF}, {"caseif", F_CASEIF}, {"caseone", F_CASEONE}, {"strrepl", F_STRREPL},
    {"formatcode", F_FORMATCODE}, {"round", F_ROUND}, {"len", F_LEN}, {"val", F_VAL},
    {"str", F_STR}, {"left", F_LEFT}, {"right", F_RIGHT}, {"trim", F_TRIM},
    {"triml", F_TRIML}, {"trimr", F_TRIMR}, {"date", F_DATE}, {"money", F_MONEY},
    {"num", F_NUM}, {"abs", F_ABS}, {"absz", F_ABSZ}, {"absf", F_ABSF}, {"sign", F_SIGN},
    {"sqrt", F_SQRT}, {"exp", F_EXP}, {"ln", F_LN}, {"log", F_LOG}, {"sin", F_SIN},
    {"cos", F_COS}, {"tg", F_TG}, {"ctg", F_CTG}, {"arcsin", F_ARCSIN},
    {"arccos", F_ARCCOS}, {"arctg", F_ARCTG},
};

constexpr double kEps = 1e-7;
// Brackets and nested evaluations together (as in the evaluator).
constexpr int kMaxDepthOfArguments = 200;

using CalcSplit::IsBlankText;

// The characters that trim removes from both ends. The one-sided triml and trimr test with
// IsCSpace instead, so a change here does not reach them.
inline bool IsTrimChar(QChar c)
{
    const char16_t u = c.unicode();
    return u == ' ' || u == '\t' || u == '\r' || u == '\n';
}

// A count or position: the number's text read with "%d".
inline int IntOf(const QString& text)
{
    return ScanInt(text);
}

} // namespace

// The id 0 is a real function (iif), so a caller has to compare the answer with -1 and not test it
// for zero.
int CCaculate::FindBuiltin(QStringView name)
{
    for (const BuiltinName& b : kBuiltins)
        if (name == QLatin1StringView(b.name))
            return b.id;
    return -1;
}

// Both limits are inclusive; equal limits demand an exact count, as iif does with 3 and 3.
bool CCaculate::CheckArgs(const CalcCall& call, int min, int max)
{
    if (call.argc < min)
        return Fail(CALC_ERR_TOO_FEW_ARGS);
    if (call.argc > max)
        return Fail(CALC_ERR_TOO_MANY_ARGS);
    return true;
}

// Decides where the arguments of a call are evaluated: in this evaluator, or in a nested one kept
// in the scope. An empty scope.nested is the sign for EvalArgument to work in place. The scope
// holds only a pointer to the call, so the call must outlive it.
bool CCaculate::BeginArgs(const CalcCall& call, ArgScope& scope)
{
    scope.call = &call;
    scope.nested.reset();
    // The same limit as for a nested evaluator.
    scope.depth = m_nDepth + m_nBrackets + 1;
    // With m_nDepth 150 and 49 open brackets the depth is 200 and still passes; one more bracket
    // makes 201 and ends the evaluation.
    if (scope.depth > kMaxDepthOfArguments || call.tooDeep)
        return Fail(CALC_ERR_BRACKET);
    // Working in place needs a call marked hook-free whose variables are all bound; a single
    // unbound variable ends the loop and asks for the nested evaluator.
    bool inPlace = call.hookFree;
    for (auto it = call.variables.cbegin(); inPlace && it != call.variables.cend(); ++it)
        inPlace = IsBoundVariable(*it);
    if (!inPlace) {
        scope.nested = CreateNested();
        if (!scope.nested)
            return false;
    }
    return true;
}

// Runs another program on this same evaluator by putting aside its reading state and restoring it
// afterwards, whether the run succeeded or not. A new member that belongs to the reading state
// must be saved here too, or the caller would go on from the wrong token.
bool CCaculate::EvalInPlace(const CalcProgram& program, int depth, Value& v)
{
    // The evaluation of the caller stands still meanwhile.
    const CalcProgram* prog = m_prog;
    const int next = m_next;
    const CalcToken* cur = m_cur;
    const qsizetype pos = m_pos;
    const int kind = m_kind;
    const int op = m_op;
    const int brackets = m_nBrackets;
    const int ownDepth = m_nDepth;
    const int error = m_nError;
    // The depth passed in already counts the caller's open brackets, so the limit in BeginArgs
    // covers the whole chain of nested calls.
    m_nDepth = depth;
    const bool ok = EvaluateProgram(program, &v.text, &v.type);
    m_prog = prog;
    m_next = next;
    m_cur = cur;
    m_pos = pos;
    m_kind = kind;
    m_op = op;
    m_nBrackets = brackets;
    m_nDepth = ownDepth;
    // Only success brings back the earlier error code; after a failure the new code stays, so that
    // the caller can report it.
    if (ok)
        m_nError = error;
    return ok;
}

// Evaluates one argument, or the whole argument text when the index is negative. The functions
// with a single numeric argument use the second way.
bool CCaculate::EvalArgument(ArgScope& scope, int index, Value& v)
{
    const CalcCall& call = *scope.call;
    const QStringView raw = index < 0 ? call.args : call.argTexts[index];
    // A blank argument is no error at this level: it gives an empty text marked as a number.
    // Functions that cannot do without an argument test for blank themselves before they come
    // here.
    if (IsBlankText(raw)) {
        v.text.clear();
        v.type = CALC_TYPE_NUMBER;
        return true;
    }
    // The conditional yields a temporary shared pointer whose life the reference extends to the
    // end of the function, so the program stays alive while it runs. QList::value gives a null
    // pointer for an index past the end.
    const std::shared_ptr<const CalcProgram>& chosen = index < 0 ? call.wholeProgram : call.argPrograms.value(index);
    if (!chosen)
        return Fail(CALC_ERR_TOO_MANY_ARGS); // not reached: the count is checked first
    const CalcProgram& program = *chosen;
    if (!scope.nested)
        return EvalInPlace(program, scope.depth, v);
    // The error arose in the nested evaluator and has to be copied, since callers look for it in
    // this one.
    if (!scope.nested->EvaluateProgram(program, &v.text, &v.type)) {
        CopyErrorFrom(scope.nested.get());
        return false;
    }
    return true;
}

// Blank arguments pass the type test, because EvalArgument marks them as numbers. The target is
// written only on success.
bool CCaculate::EvalNumberArgument(ArgScope& scope, int index, double* x)
{
    Value v;
    if (!EvalArgument(scope, index, v))
        return false;
    if (v.type != CALC_TYPE_NUMBER)
        return Fail(CALC_ERR_TYPE_MISMATCH);
    *x = ScanDouble(v.text);
    return true;
}

bool CCaculate::CallBuiltin(const CalcCall& call, Value& v)
{
    const int id = call.builtin;
    switch (id) {
    case F_IIF: return BuiltinIif(call, v);
    case F_CASEIF: return BuiltinCase(true, call, v);
    case F_CASEONE: return BuiltinCase(false, call, v);
    case F_STRREPL: return BuiltinStrRepl(call, v);
    case F_FORMATCODE: return BuiltinFormatCode(call, v);
    case F_ROUND: return BuiltinRound(call, v);
    case F_DATE: return BuiltinDate(call, v);
    case F_LEN: case F_VAL: case F_STR: case F_LEFT: case F_RIGHT:
    case F_TRIM: case F_TRIML: case F_TRIMR: case F_MONEY: case F_NUM:
        return BuiltinText(id, call, v);
    // What is left are the numeric functions of exactly one argument.
    default:
        return BuiltinMath(id, call, v);
    }
}

// Evaluates the condition and then only the branch it selects, so an error in the other branch
// does not surface, and a blank there is accepted.
bool CCaculate::BuiltinIif(const CalcCall& call, Value& v)
{
    if (!CheckArgs(call, 3, 3))
        return false;
    const QList<QStringView>& a = call.argTexts;
    if (IsBlankText(a[0]))
        return Fail(CALC_ERR_TOO_FEW_ARGS);
    ArgScope scope;
    if (!BeginArgs(call, scope))
        return false;
    double condition = 0;
    if (!EvalNumberArgument(scope, 0, &condition))
        return false;
    // The index of the branch in the argument list: 1 when the condition holds, 2 otherwise. A
    // negative condition such as -1 holds as well.
    const int chosen = std::fabs(condition) > kEps ? 1 : 2;
    if (IsBlankText(a[chosen]))
        return Fail(CALC_ERR_TOO_FEW_ARGS);
    return EvalArgument(scope, chosen, v);
}

// Takes a value, n thresholds and n rates. The progressive form adds up each band times its rate;
// the other form returns the rate of the band the value falls in. For the value 1500, thresholds 0
// and 1000 and rates 0.1 and 0.2, the first gives 1000 * 0.1 + 500 * 0.2 = 200, the second 0.2.
bool CCaculate::BuiltinCase(bool progressive, const CalcCall& call, Value& v)
{
    const QList<QStringView>& a = call.argTexts;
    if (a.isEmpty()) {
        v.text = QStringLiteral("0");
        v.type = CALC_TYPE_NUMBER;
        return true;
    }
    // One value plus n pairs is an odd count, so an even one lacks an argument.
    if (a.size() % 2 == 0)
        return Fail(CALC_ERR_TOO_FEW_ARGS);
    ArgScope scope;
    if (!BeginArgs(call, scope))
        return false;
    QVarLengthArray<double, 16> x;
    for (int i = 0; i < call.argc; ++i) {
        double d = 0;
        if (!EvalNumberArgument(scope, i, &d))
            return false;
        x.append(d);
    }
    double w = x[0];
    // Five arguments give n = 2: x[0] is the value, x[1] and x[2] are the thresholds, x[3] and
    // x[4] the rates. With a single argument n is 0 and the value itself is the result.
    const int n = int(a.size() - 1) / 2;
    if (n > 0) {
        const double value = x[0];
        auto t = [&](int k) { return x[k]; };       // thresholds t1..tn
        auto r = [&](int k) { return x[n + k]; };   // rates r1..rn
        w = 0;
        for (int k = 1; k <= n; ++k) {
            if (progressive) {
                // The last band has no upper end. Testing k < n first also keeps t(k + 1) from
                // reading the first rate as a threshold.
                if (k < n && value > t(k + 1)) {
                    w += (t(k + 1) - t(k)) * r(k);
                    continue;
                }
                w += (value - t(k)) * r(k);
                break;
            }
            // A value equal to the next threshold still belongs to the lower band: with thresholds
            // 0 and 1000, the value 1000 gets the first rate.
            if (k == n || value <= t(k + 1)) {
                w = r(k);
                break;
            }
        }
    }
    if (!std::isfinite(w))
        return Fail(CALC_ERR_MATH_DOMAIN);
    v.text = CalcNumber::Fixed6(w);
    v.type = CALC_TYPE_NUMBER;
    return true;
}

bool CCaculate::BuiltinStrRepl(const CalcCall& call, Value& v)
{
    if (!CheckArgs(call, 3, 3))
        return false;
    const QList<QStringView>& a = call.argTexts;
    // Only the text to search for must be present; the source and the replacement may be blank,
    // and a blank replacement deletes what is found.
    if (IsBlankText(a[1]))
        return Fail(CALC_ERR_TOO_FEW_ARGS);
    Value parts[3];
    for (int i = 0; i < 3; ++i) {
        // Each argument gets a scope of its own, so where a nested evaluator is needed, each
        // starts with a fresh one.
        ArgScope scope;
        if (!BeginArgs(call, scope) || !EvalArgument(scope, i, parts[i]))
            return false;
    }
    // The result's length is checked before it is built.
    if (!ReplaceAllWithin(AsText(parts[0]), AsText(parts[1]), AsText(parts[2]), kMaxTextLength, &v.text))
        return Fail(CALC_ERR_TEXT_TOO_LONG);
    v.type = CALC_TYPE_STRING;
    return true;
}

// Pads the code on the left up to the width, counted in GBK bytes, where a Chinese character takes
// two. The code text 12 with width 5 and the default fill becomes 00012.
bool CCaculate::BuiltinFormatCode(const CalcCall& call, Value& v)
{
    if (!CheckArgs(call, 2, 3))
        return false;
    const QList<QStringView>& a = call.argTexts;
    if (IsBlankText(a[1]) || (a.size() == 3 && IsBlankText(a[2])))
        return Fail(CALC_ERR_TOO_FEW_ARGS);
    ArgScope scope;
    if (!BeginArgs(call, scope))
        return false;
    Value code;
    Value width;
    Value fill;
    fill.text = QStringLiteral("0");
    fill.type = CALC_TYPE_STRING;
    if (!EvalArgument(scope, 0, code) || !EvalArgument(scope, 1, width))
        return false;
    if (a.size() == 3 && !EvalArgument(scope, 2, fill))
        return false;
    // A width that is not a number, a fill other than one byte and a code
    // wider than the width are refused as values of the wrong kind.
    if (width.type != CALC_TYPE_NUMBER)
        return Fail(CALC_ERR_TYPE_MISMATCH);
    const QString codeText = AsText(code);
    const QString fillText = AsText(fill);
    const int w = TextToInt(width.text);
    const int length = Gbk::Width(codeText);
    // Refusing a width below the length keeps the repeat count further down from going negative;
    // equal values add no fill.
    if (Gbk::Width(fillText) != 1 || w < length)
        return Fail(CALC_ERR_TYPE_MISMATCH);
    // Tested before repeated() builds the text, so a huge width is refused without allocating for
    // it.
    if (w - length > kMaxTextLength)
        return Fail(CALC_ERR_TEXT_TOO_LONG);
    v.text = fillText.repeated(w - length) + codeText;
    v.type = CALC_TYPE_STRING;
    return true;
}

bool CCaculate::BuiltinRound(const CalcCall& call, Value& v)
{
    if (!CheckArgs(call, 1, 3))
        return false;
    const QList<QStringView>& a = call.argTexts;
    ArgScope scope;
    if (!BeginArgs(call, scope))
        return false;
    double x[3] = {0, 0, 0};
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!EvalNumberArgument(scope, int(i), &x[i]))
            return false;
    // Cuts off the fraction and limits the value to the range from -1000 to 1000 before the cast,
    // because converting a double beyond the range of int is undefined. 2.9 becomes 2 and 1e12
    // becomes 1000.
    auto toInt = [](double d) {
        d = std::trunc(d);
        return d > 1000 ? 1000 : (d < -1000 ? -1000 : int(d));
    };
    const int fewest = toInt(x[1]);
    // Without a third argument both limits are the same: two arguments with 2 as the second pass 2
    // and 2, while 1 and 4 as second and third pass 1 and 4. A single argument passes 0 and 0.
    const int most = a.size() == 3 ? toInt(x[2]) : fewest;
    if (!std::isfinite(x[0]))
        return Fail(CALC_ERR_MATH_DOMAIN);
    v.text = CalcNumber::Format(x[0], fewest, most);
    v.type = CALC_TYPE_NUMBER;
    return true;
}

// The text functions share the evaluation of the first argument and then part by id. The order of
// the blocks matters: those that need the raw value come before the one that turns it into text.
bool CCaculate::BuiltinText(int id, const CalcCall& call, Value& v)
{
    const int maxArgs = id == F_STR ? 3 : ((id == F_LEFT || id == F_RIGHT) ? 2 : 1);
    if (!CheckArgs(call, 1, maxArgs))
        return false;
    const QList<QStringView>& a = call.argTexts;
    ArgScope scope;
    if (!BeginArgs(call, scope))
        return false;
    Value first;
    if (!EvalArgument(scope, 0, first))
        return false;

    if (id == F_MONEY || id == F_NUM) {
        if (first.type != CALC_TYPE_NUMBER)
            return Fail(CALC_ERR_TYPE_MISMATCH);
        const double x = ScanDouble(first.text);
        if (id == F_MONEY) {
            v.text = MoneyToChinese(x);
        } else {
            const double t = std::trunc(x);
            // The limit lies just below the largest long long, about 9.22e18, so the cast stays
            // defined for larger numbers.
            const long long n = t > 9e18 ? (long long)9e18 : (t < -9e18 ? (long long)-9e18 : (long long)t);
            v.text = NumberToChineseDigits(n);
        }
        v.type = CALC_TYPE_STRING;
        return true;
    }
    if (id == F_VAL || id == F_LEN) {
        // The condition covers both tests before the question mark: val always reads a number, and
        // len does so only for a numeric argument, whose canonical text it then measures. A string
        // is measured as it stands, so two Chinese characters give 4.
        const QString text = id == F_VAL || first.type == CALC_TYPE_NUMBER
                                 ? CalcNumber::Canonical(ScanDouble(first.text))
                                 : first.text;
        v.text = id == F_VAL ? text : QString::number(Gbk::Width(text));
        v.type = CALC_TYPE_NUMBER;
        return true;
    }

    const QString text = AsText(first);
    v.type = CALC_TYPE_STRING;
    switch (id) {
    case F_TRIM: {
        qsizetype b = 0;
        qsizetype e = text.size();
        while (b < e && IsTrimChar(text[b]))
            ++b;
        // Stopping at b leaves an empty text when there is nothing but blanks.
        while (e > b && IsTrimChar(text[e - 1]))
            --e;
        v.text = text.mid(b, e - b);
        return true;
    }
    case F_TRIML: {
        qsizetype b = 0;
        while (b < text.size() && IsCSpace(text[b]))
            ++b;
        v.text = text.mid(b);
        return true;
    }
    case F_TRIMR: {
        qsizetype e = text.size();
        while (e > 0 && IsCSpace(text[e - 1]))
            --e;
        v.text = text.left(e);
        return true;
    }
    default:
        break;
    }

    // str, left, right: further arguments are numbers read with "%d".
    int n[2] = {0, 0};
    // CheckArgs allowed at most two arguments after the first, so i - 1 stays within n.
    for (qsizetype i = 1; i < a.size(); ++i) {
        Value arg;
        if (!EvalArgument(scope, int(i), arg))
            return false;
        if (arg.type != CALC_TYPE_NUMBER)
            return Fail(CALC_ERR_TYPE_MISMATCH);
        n[i - 1] = IntOf(arg.text);
    }
    // With the text alone, all three functions return it whole. Without this exit left and right
    // would go on with a count of 0.
    if (a.size() == 1) {
        v.text = text;
        return true;
    }
    switch (id) {
    case F_STR:
        // The form without a length passes -1 to MidBytes. A negative length from the formula is
        // therefore answered with an empty text here and not mistaken for that form.
        v.text = a.size() == 2 ? CalcText::MidBytes(text, n[0], -1)
                               : (n[1] < 0 ? QString() : CalcText::MidBytes(text, n[0], n[1]));
        return true;
    case F_LEFT:
        v.text = CalcText::LeftBytes(text, n[0]);
        return true;
    default:
        v.text = CalcText::RightBytes(text, n[0]);
        return true;
    }
}

bool CCaculate::BuiltinDate(const CalcCall& call, Value& v)
{
    if (!CheckArgs(call, 0, 1))
        return false;
    const QDate today = Today();
    if (IsBlankText(call.args)) {
        // Year, month and day become one run of digits: 15 March 2024 gives 2024 * 10000 + 3 * 100
        // + 15 = 20240315, returned as a string, whereas a single part is returned as a number.
        v.text = QString::number(today.year() * 10000 + today.month() * 100 + today.day());
        v.type = CALC_TYPE_STRING;
        return true;
    }
    ArgScope scope;
    if (!BeginArgs(call, scope))
        return false;
    double x = 0;
    if (!EvalNumberArgument(scope, -1, &x))
        return false;
    const double part = std::trunc(x);
    // 0 selects the year, 1 the month and any other number the day. The fraction was cut off
    // before, so 0.9 still means the year.
    v.text = QString::number(part == 0 ? today.year() : (part == 1 ? today.month() : today.day()));
    v.type = CALC_TYPE_NUMBER;
    return true;
}

bool CCaculate::BuiltinMath(int id, const CalcCall& call, Value& v)
{
    if (!CheckArgs(call, 1, 1))
        return false;
    ArgScope scope;
    if (!BeginArgs(call, scope))
        return false;
    double x = 0;
    if (!EvalNumberArgument(scope, -1, &x))
        return false;
    // A slightly negative number, such as -1e-7, passes this test, but its root or logarithm is
    // not a number and ends with the same error at the finite test below. So does a logarithm of
    // 0, which is minus infinity.
    if ((id == F_SQRT || id == F_LN || id == F_LOG) && x < -1e-6)
        return Fail(CALC_ERR_MATH_DOMAIN);
    double y = 0;
    switch (id) {
    case F_ABS: y = std::fabs(x); break;
    // Keeps the positive part: 3 stays 3, and -3 becomes 0.
    case F_ABSZ: y = (x + std::fabs(x)) / 2; break;
    // Gives the size of the negative part: -3 becomes 3, and 3 becomes 0.
    case F_ABSF: y = (std::fabs(x) - x) / 2; break;
    case F_SIGN: y = x > kEps ? 1 : (x < -kEps ? -1 : 0); break;
    case F_SQRT: y = std::sqrt(x); break;
    case F_EXP: y = std::exp(x); break;
    case F_LN: y = std::log(x); break;
    case F_LOG: y = std::log10(x); break;
    // The angles of the trigonometric functions are in radians, as the standard library takes
    // them.
    case F_SIN: y = std::sin(x); break;
    case F_COS: y = std::cos(x); break;
    case F_TG: y = std::tan(x); break;
    case F_CTG: y = 1 / std::tan(x); break;
    case F_ARCSIN: y = std::asin(x); break;
    case F_ARCCOS: y = std::acos(x); break;
    case F_ARCTG: y = std::atan(x); break;
    }
    // A result that is not a finite number lies outside the domain.
    if (!std::isfinite(y))
        return Fail(CALC_ERR_MATH_DOMAIN);
    v.text = CalcNumber::Fixed6(y);
    v.type = CALC_TYPE_NUMBER;
    return true;
}
