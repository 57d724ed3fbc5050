/*
 * Evaluates a formula by recursive descent over tokens read beforehand. Evaluate gets the
 * pre-passed text and its program, from the object's short list or from PrepassCached, and
 * EvaluateProgram walks the tokens. NextToken sets the current kind and operator, Level1 to Level7
 * lead from the loosest operators down to single operands, and ApplyBinary and ApplyUnary compute
 * on values held as text with a type. A failure sets m_nError and travels up as false. Nested
 * evaluators share the outermost object's work counter, its budget and its date.
 */
#include "formula/caculate.h"

#include "core/calendar/local_date.h"
#include "core/text/c_format.h"
#include "core/text/number_text.h"
#include "formula/calc_number.h"
#include "formula/calc_program.h"
#include "formula/calc_split.h"
#include "formula/calc_text.h"

#include <QVarLengthArray>

#include <cmath>

namespace {

// Numbered from 256 so that they cannot clash with the one-character operators, which m_op holds
// as their character codes.
enum : int { OP_NE = 256, OP_GE, OP_LE, OP_OR, OP_AND };

// Brackets and nested evaluators together may not nest deeper than this.
constexpr int kMaxDepth = 200;
// Tolerance of equality, of the strict comparisons and of the zero tests: 0.1 + 0.2 = 0.3 holds
// although the doubles differ in their last digits.
constexpr double kEps = 1e-7;

using CalcSplit::IsBlank;
using CalcSplit::IsBlankText;

} // namespace

CCaculate::CCaculate() = default;
CCaculate::~CCaculate() = default;

std::unique_ptr<CCaculate> CCaculate::Clone() const
{
    // A subclass that does not override this gets plain evaluators for its nested formulas, and
    // their hooks answer with errors.
    return std::make_unique<CCaculate>();
}

std::unique_ptr<CCaculate> CCaculate::CreateNested()
{
    // The nested evaluator starts as deep as this one stands: at depth 2 inside 3 open brackets it
    // gets 6, so one limit covers the whole nest.
    const int depth = m_nDepth + m_nBrackets + 1;
    if (depth > kMaxDepth) {
        m_nError = CALC_ERR_BRACKET;
        return nullptr;
    }
    std::unique_ptr<CCaculate> nested = Clone();
    CopySettingsTo(nested.get());
    nested->m_nDepth = depth;
    // Today() rather than m_today, so the date is fixed now for this object and for whatever it
    // nests. The counter below belongs to the outermost evaluator, which therefore has to outlive
    // its nested ones.
    nested->m_today = Today();
    nested->m_pWork = m_pWork ? m_pWork : &m_nWork;
    nested->m_budget = m_budget;
    return nested;
}

bool CCaculate::IsBoundVariable(const QString&) const
{
    return false;
}

QDate CCaculate::Today()
{
    if (!m_today.isValid())
        m_today = KvComputerDate();
    return m_today;
}

bool CCaculate::Prepare()
{
    return true;
}

void CCaculate::CopySettingsTo(CCaculate*) {}

void CCaculate::CopyErrorFrom(CCaculate* other)
{
    m_nError = other->m_nError;
    if (!other->m_strMessage.isEmpty())
        m_strMessage = other->m_strMessage;
    if (!other->m_strNote.isEmpty())
        m_strNote = other->m_strNote;
}

bool CCaculate::GetVariable(const QString&, QString*, int*)
{
    m_nError = CALC_ERR_VARIABLE_NAME;
    return false;
}

bool CCaculate::CallFunction(const QString&, const QString&, QString*, int*)
{
    m_nError = CALC_ERR_FUNCTION_NAME;
    return false;
}

bool CCaculate::GetErrorInfo(int* code, QString* message, int* position)
{
    *code = m_nError;
    *message = m_nError == 0 ? m_strMessage : CalcErrorMessage(m_nError);
    *position = m_nError < 0 ? int(m_pos) : 0;
    return m_nError < 0;
}

// ---------------------------------------------------------------------------
// Pre-pass

bool CCaculate::StripLineComment(QString& text)
{
    bool inString = false;
    // Any later quote clears the mark: "a//b" passes, while the same text without its closing
    // quote ends with the mark set and fails as unpaired. An open string without such a mark is no
    // error here.
    bool pendingInString = false;   // a "//" seen inside the open string
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            inString = !inString;
            pendingInString = false;
        } else if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'/') {
            if (!inString) {
                text.truncate(i);
                return true;
            }
            pendingInString = true;
            ++i;
        }
    }
    if (pendingInString) {
        m_nError = CALC_ERR_UNPAIRED_QUOTE;
        return false;
    }
    return true;
}

bool CCaculate::StripBlockComments(QString& text, int mode)
{
    const QString open = mode == 0 ? QStringLiteral("/*") : QStringLiteral("{");
    const QString close = mode == 0 ? QStringLiteral("*/") : QStringLiteral("}");
    bool inString = false;
    bool pendingInString = false;   // an opening mark seen inside the open string
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (c == u'"') {
            inString = !inString;
            pendingInString = false;
            ++i;
            continue;
        }
        if (!QStringView(text).mid(i).startsWith(open)) {
            ++i;
            continue;
        }
        if (inString) {
            pendingInString = true;
            i += open.size();
            continue;
        }
        // The search for the closing mark ignores quotes, so a quote inside a comment does not
        // open a string.
        const qsizetype end = text.indexOf(close, i + open.size());
        if (mode == 1)
            m_strNote = end < 0 ? text.mid(i + open.size())
                                : text.mid(i + open.size(), end - i - open.size());
        if (end < 0) {
            text.truncate(i);
            break;
        }
        // The position stays where it is, since the text after the comment has moved up to it. So
        // 1{a}{b} loses both notes and keeps b as the note text.
        text.remove(i, end + close.size() - i);
    }
    if (pendingInString) {
        m_nError = CALC_ERR_UNPAIRED_QUOTE;
        return false;
    }
    return true;
}

int CCaculate::ReadCaseLabel(QString& text)
{
    qsizetype lead = 0;
    while (lead < text.size() && IsBlank(text[lead].unicode()))
        ++lead;
    text.remove(0, lead);
    // A label is one or two digits right before the first colon: 12:x gives 12 and leaves x, while
    // 123:x gives 0 and keeps its colon. 0:x also gives 0, but its label is removed. Leading
    // blanks are gone in each case.
    const qsizetype colon = text.indexOf(u':');
    if (colon != 1 && colon != 2)
        return 0;
    // QChar::isDigit also accepts the digits of other scripts; the second test keeps the label to
    // 0 to 9.
    for (qsizetype i = 0; i < colon; ++i)
        if (!text[i].isDigit() || text[i].unicode() > '9')
            return 0;
    const int label = QStringView(text).left(colon).toInt();
    text.remove(0, colon + 1);
    return label;
}

// ---------------------------------------------------------------------------
// Argument helpers

int CCaculate::CountArguments(QStringView args)
{
    if (IsBlankText(args))
        return 0;
    int count = 0;
    CalcSplit::ForEachArgument(args, [&](int, qsizetype, qsizetype) {
        ++count;
        return true;
    });
    return count;
}

QString CCaculate::GetArgument(QStringView args, int index, int* start, int* end)
{
    int s = -1;
    int e = -1;
    if (!IsBlankText(args)) {
        CalcSplit::ForEachArgument(args, [&](int i, qsizetype from, qsizetype to) {
            if (i != index)
                return true;
            s = int(from);
            e = int(to);
            return false;
        });
    }
    if (start)
        *start = s;
    if (end)
        *end = e;
    // An argument that is present but empty gives empty text too; the start offset, -1 or not,
    // tells the two apart.
    return s < 0 ? QString() : args.mid(s, e - s).toString();
}

bool CCaculate::CheckArgumentCount(QStringView args, int count)
{
    return CheckArgumentRange(args, count, count);
}

bool CCaculate::CheckArgumentRange(QStringView args, int min, int max)
{
    const int n = CountArguments(args);
    if (n < min)
        return Fail(CALC_ERR_TOO_FEW_ARGS);
    if (n > max)
        return Fail(CALC_ERR_TOO_MANY_ARGS);
    return true;
}

// Empty text passes, so a caller that needs at least one character has to check that itself.
bool CCaculate::IsAllCharsInSet(QStringView text, QStringView set)
{
    for (QChar c : text)
        if (!set.contains(c))
            return false;
    return true;
}

// ---------------------------------------------------------------------------
// Evaluation

bool CCaculate::Evaluate(QString* result, int* type, const QString& formula)
{
    *type = CALC_TYPE_NUMBER;
    result->clear();
    m_strNote.clear();
    m_nCaseLabel = 0;
    m_pos = 0;
    // Just the outermost evaluator starts the count anew. A nested one goes on with the shared
    // counter, so kMaxWork bounds the whole tree of evaluations.
    if (!m_pWork)
        m_nWork = 0;
    if (formula.isEmpty())
        return true;
    if (!m_bPrepass)
        return EvaluateText(formula, result, type);
    std::shared_ptr<const Prepassed> p;
    for (const RecentFormula& r : std::as_const(m_recent)) {
        // The same shared text: it cannot have changed while the copy kept
        // here shares it. (Other texts go by their characters below.)
        if (r.text.isSharedWith(formula)) {
            p = r.prepassed;
            break;
        }
    }
    if (!p) {
        p = PrepassCached(formula);
        // A form's column formulas, evaluated row after row.
        if (m_recent.size() >= 16)
            m_recent.removeFirst();
        // The copy kept here shares the caller's text, which is what lets the isSharedWith test
        // above succeed on the next row. With 16 entries held, the oldest has just made room.
        m_recent.append({formula, p});
    }
    // Taken over before the failure check, so the note is there for a formula that fails in the
    // pre-pass as well.
    m_strNote = p->note;
    if (!p->ok) {
        m_nError = p->error;
        return false;
    }
    m_nCaseLabel = p->label;
    // A formula of another case is no error: the result stays empty, and m_nCaseLabel tells the
    // caller which case it was.
    if (m_bSelectCase && m_nCaseLabel != m_nSelectedCase)
        return true;
    if (p->program->empty)
        return true;
    return EvaluateProgram(*p->program, result, type);
}

bool CCaculate::EvaluateNumber(double* value, const QString& formula)
{
    *value = 0.0;
    QString text;
    int type = CALC_TYPE_NUMBER;
    if (!Evaluate(&text, &type, formula))
        return false;
    // A string result fails whatever it contains, even if it is all digits.
    if (type != CALC_TYPE_NUMBER) {
        m_nError = CALC_ERR_TYPE_MISMATCH;
        return false;
    }
    *value = ScanDouble(text);
    return true;
}

bool CCaculate::EvaluateText(QStringView text, QString* result, int* type)
{
    *type = CALC_TYPE_NUMBER;
    result->clear();
    m_pos = 0;
    if (text.isEmpty())
        return true;
    // m_prog and m_cur point into the program without owning it; this local pointer keeps it alive
    // until the evaluation ends.
    const std::shared_ptr<const CalcProgram> program = CompileCached(text.toString());
    return EvaluateProgram(*program, result, type);
}

bool CCaculate::EvaluateProgram(const CalcProgram& program, QString* result, int* type)
{
    *type = CALC_TYPE_NUMBER;
    result->clear();
    m_pos = 0;
    if (program.empty)
        return true;
    m_nError = 0;
    m_prog = &program;
    m_next = 0;
    m_nBrackets = 0;
    Value v;
    // Each level expects its first token to be loaded already and leaves the token after its
    // operand loaded, hence the one NextToken before Level1.
    const bool ok = NextToken() && Level1(v);
    // The program may go once the caller lets go of it, so no pointer into it is kept. m_pos
    // stays, as GetErrorInfo reports it after a failure.
    m_prog = nullptr;
    m_cur = nullptr;
    if (!ok)
        return false;
    *result = std::move(v.text);
    *type = v.type;
    return true;
}

bool CCaculate::Fail(int code)
{
    m_nError = code;
    return false;
}

bool CCaculate::NextToken()
{
    // Each token costs one unit of the evaluation's own limit and one of the budget, if there is
    // one. Both limits are inclusive: token 2,000,000 still passes, the next one fails.
    if (++(m_pWork ? *m_pWork : m_nWork) > kMaxWork || (m_budget && ++m_budget->used > m_budget->limit))
        return Fail(CALC_ERR_TOO_MUCH_WORK);
    const CalcToken& t = m_prog->tokens[m_next];
    // Set before the error check, so that a failure is reported at the end of the offending token.
    m_pos = t.end;
    m_nBrackets = t.brackets;
    if (t.kind == CalcToken::kError)
        return Fail(t.error);
    m_cur = &t;
    m_kind = t.kind;
    m_op = t.op;
    // The end token is not stepped over: reading on gives it again and m_next stays within the
    // list. This needs a list that closes with an end or error token.
    if (t.kind != TOK_END)
        ++m_next;
    if (t.opensBracket && m_nDepth + m_nBrackets > kMaxDepth)
        return Fail(CALC_ERR_BRACKET);
    return true;
}

// OP_OR and OP_AND share one rank and go from left to right: 1 OP_OR 0 OP_AND 0 is (1 OP_OR 0)
// OP_AND 0, which gives 0.
bool CCaculate::Level1(Value& v)
{
    if (!Level2(v))
        return false;
    while (m_kind == TOK_OPERATOR && (m_op == OP_OR || m_op == OP_AND)) {
        // Kept aside because reading the right operand overwrites m_op. That operand is evaluated
        // whatever the left one is, so an error in it fails the formula even after a true left
        // side of OP_OR.
        const int op = m_op;
        Value r;
        if (!NextToken() || !Level2(r) || !ApplyBinary(op, v, r))
            return false;
    }
    return true;
}

// Comparisons chain from the left on their 1 or 0: 3>2>1 becomes 1>1, which gives 0.
bool CCaculate::Level2(Value& v)
{
    if (!Level3(v))
        return false;
    while (m_kind == TOK_OPERATOR
           && (m_op == '>' || m_op == '<' || m_op == '=' || m_op == OP_GE || m_op == OP_LE
               || m_op == OP_NE)) {
        const int op = m_op;
        Value r;
        if (!NextToken() || !Level3(r) || !ApplyBinary(op, v, r))
            return false;
    }
    return true;
}

bool CCaculate::Level3(Value& v)
{
    if (!Level4(v))
        return false;
    while (m_kind == TOK_OPERATOR && (m_op == '+' || m_op == '-')) {
        const int op = m_op;
        Value r;
        if (!NextToken() || !Level4(r) || !ApplyBinary(op, v, r))
            return false;
    }
    return true;
}

bool CCaculate::Level4(Value& v)
{
    if (!Level5(v))
        return false;
    // Equal rank, from the left: 12/2*3 is 6*3 = 18.
    while (m_kind == TOK_OPERATOR && (m_op == '*' || m_op == '/')) {
        const int op = m_op;
        Value r;
        if (!NextToken() || !Level5(r) || !ApplyBinary(op, v, r))
            return false;
    }
    return true;
}

bool CCaculate::Level5(Value& v)
{
    if (!Level6(v))
        return false;
    if (m_kind != TOK_OPERATOR || m_op != '^')
        return true;
    // Right-associative: gather the whole chain, then fold it from the right
    // (a loop, so a long chain cannot exhaust the stack).
    QVarLengthArray<Value, 4> chain;
    chain.append(std::move(v));
    while (m_kind == TOK_OPERATOR && m_op == '^') {
        Value r;
        if (!NextToken() || !Level6(r))
            return false;
        chain.append(std::move(r));
    }
    Value power = std::move(chain.last());
    // For 2^3^2 the chain is 2, 3, 2: power starts as 2, becomes 3^2 = 9, then 2^9 = 512.
    // ApplyBinary leaves each result in its left operand, which is then moved into power.
    for (qsizetype i = chain.size() - 2; i >= 0; --i) {
        if (!ApplyBinary('^', chain[i], power))
            return false;
        power = std::move(chain[i]);
    }
    v = std::move(power);
    return true;
}

// The sign binds tighter than the power: -2^2 is (-2)^2 = 4, and 2^-1 is 0.5 because the right
// operand is read here too. One prefix is taken; a second in a row reaches Level7 and fails as a
// wrong symbol.
bool CCaculate::Level6(Value& v)
{
    if (m_kind == TOK_OPERATOR && (m_op == '!' || m_op == '+' || m_op == '-')) {
        const int op = m_op;
        return NextToken() && Level7(v) && ApplyUnary(op, v);
    }
    return Level7(v);
}

bool CCaculate::Level7(Value& v)
{
    switch (m_kind) {
    case TOK_END:
        // A missing operand at the end of the text counts as zero.
        v.text.clear();
        v.type = CALC_TYPE_NUMBER;
        return true;
    case TOK_OPERATOR:
        if (m_op != '(' && m_op != '[')
            return Fail(CALC_ERR_SYMBOL);
        // Level1 starts over at the lowest rank and stops at the closing bracket, an operator that
        // none of the levels takes.
        if (!NextToken() || !Level1(v))
            return false;
        if (m_kind != TOK_OPERATOR || (m_op != ')' && m_op != ']'))
            return Fail(CALC_ERR_BRACKET);
        return NextToken();
    case TOK_NUMBER:
        v.text = m_cur->text;
        v.type = CALC_TYPE_NUMBER;
        return NextToken();
    case TOK_STRING:
        v.text = m_cur->text;
        v.type = CALC_TYPE_STRING;
        return NextToken();
    case TOK_NAME:
        // A name without "#" is no variable: it stands for its own characters as a string.
        if (m_cur->text.startsWith(u'#')) {
            if (!m_cur->nameOk)
                return Fail(CALC_ERR_NAME_CHAR);
            // Preset to an empty number, so a hook that sets no type yields a number. On failure
            // the hook's own error code stands.
            v.text.clear();
            v.type = CALC_TYPE_NUMBER;
            if (!GetVariable(m_cur->text, &v.text, &v.type))
                return false;
        } else {
            v.text = m_cur->text;
            v.type = CALC_TYPE_STRING;
        }
        return NextToken();
    case TOK_CALL: {
        if (!m_cur->nameOk)
            return Fail(CALC_ERR_NAME_CHAR);
        v.text.clear();
        v.type = CALC_TYPE_NUMBER;
        if (!CallName(*m_cur, v))
            return false;
        return NextToken();
    }
    }
    return Fail(CALC_ERR_SYMBOL);
}

bool CCaculate::CallName(const CalcToken& token, Value& v)
{
    const CalcCall& call = *token.call;
    // A function of the application gets its argument text unevaluated. It has to evaluate it
    // through CreateNested: a run on this object would replace m_prog and m_cur while the levels
    // above still use them.
    const bool ok = call.builtin >= 0 ? CallBuiltin(call, v)
                                      : CallFunction(call.name, call.args.toString(), &v.text, &v.type);
    // Checked on success alone, so that a function's own error is not replaced.
    if (ok && v.text.size() > kMaxTextLength)
        return Fail(CALC_ERR_TEXT_TOO_LONG);
    return ok;
}

bool CCaculate::SetNumber(Value& v, double x)
{
    // Catches overflow, such as 1e300 times 1e300, and undefined results, such as the square root
    // of a negative number by way of '^', before they could turn into text.
    if (!std::isfinite(x))
        return Fail(CALC_ERR_MATH_DOMAIN);
    v.text = CalcNumber::Canonical(x);
    v.type = CALC_TYPE_NUMBER;
    return true;
}

bool CCaculate::ApplyUnary(int op, Value& v)
{
    if (v.type != CALC_TYPE_NUMBER)
        return Fail(CALC_ERR_TYPE_MISMATCH);
    const double x = ScanDouble(v.text);
    switch (op) {
    case '-': return SetNumber(v, -x);
    case '+': return SetNumber(v, x);
    // This is '!', the remaining prefix Level6 passes: !0 gives 1, !3 gives 0.
    default: return SetNumber(v, std::fabs(x) <= kEps ? 1.0 : 0.0);
    }
}

bool CCaculate::ApplyBinary(int op, Value& a, const Value& b)
{
    // Tested before the types: a string divisor that ScanDouble reads as near zero is reported as
    // a division by zero, not as a type mismatch. A tiny number such as 0.00000001 is refused as
    // well.
    if (op == '/' && std::fabs(ScanDouble(b.text)) < kEps)
        return Fail(CALC_ERR_DIVIDE_BY_ZERO);
    // Zero to the power of zero needs its own test, as std::pow would give 1. Zero to a negative
    // power becomes infinite and fails in SetNumber.
    if (op == '^' && std::fabs(ScanDouble(a.text)) < kEps
        && std::fabs(ScanDouble(b.text)) < kEps)
        return Fail(CALC_ERR_POWER);

    if (a.type == CALC_TYPE_NUMBER && b.type == CALC_TYPE_NUMBER) {
        const double x = ScanDouble(a.text);
        const double y = ScanDouble(b.text);
        const double d = x - y;
        switch (op) {
        case '+': return SetNumber(a, x + y);
        case '-': return SetNumber(a, d);
        case '*': return SetNumber(a, x * y);
        case '/': return SetNumber(a, x / y);
        case '^': return SetNumber(a, std::pow(x, y));
        case '=': return SetNumber(a, std::fabs(d) < kEps ? 1 : 0);
        case OP_NE: return SetNumber(a, std::fabs(d) > kEps ? 1 : 0);
        case '>': return SetNumber(a, d > kEps ? 1 : 0);
        case '<': return SetNumber(a, d < -kEps ? 1 : 0);
        case OP_GE: return SetNumber(a, d >= 0 ? 1 : 0);
        case OP_LE: return SetNumber(a, d <= 0 ? 1 : 0);
        case OP_AND: return SetNumber(a, std::fabs(x) > kEps && std::fabs(y) > kEps ? 1 : 0);
        case OP_OR: return SetNumber(a, std::fabs(x) > kEps || std::fabs(y) > kEps ? 1 : 0);
        }
        return Fail(CALC_ERR_SYMBOL);
    }

    // A string is involved: a number takes part as its canonical text.
    const QString x = AsText(a);
    const QString y = AsText(b);
    // The bound leaves room for the hyphen that '-' puts between the texts: at most 1,048,575
    // characters plus one make kMaxTextLength.
    if ((op == '+' || op == '-') && x.size() + y.size() >= kMaxTextLength)
        return Fail(CALC_ERR_TEXT_TOO_LONG);
    int cmp = 0;
    bool truth = false;
    switch (op) {
    case '+':
        a.text = x + y;
        a.type = CALC_TYPE_STRING;
        return true;
    // With a string on either side, minus joins instead of subtracting: the string 10 minus the
    // number 3 gives the text 10-3.
    case '-':
        a.text = x + QLatin1Char('-') + y;
        a.type = CALC_TYPE_STRING;
        return true;
    case '=': case OP_NE: case '>': case '<': case OP_GE: case OP_LE:
        // Compared as text and without tolerance: the string 10 comes before the number 9, since
        // '1' sorts before '9'.
        cmp = CalcText::CompareBytes(x, y);
        switch (op) {
        case '=': truth = cmp == 0; break;
        case OP_NE: truth = cmp != 0; break;
        case '>': truth = cmp > 0; break;
        case '<': truth = cmp < 0; break;
        case OP_GE: truth = cmp >= 0; break;
        default: truth = cmp <= 0; break;
        }
        a.text = truth ? QStringLiteral("1") : QStringLiteral("0");
        a.type = CALC_TYPE_NUMBER;
        return true;
    // Multiplying, dividing, powers and logic take no strings, not even strings of digits.
    default:
        return Fail(CALC_ERR_TYPE_MISMATCH);
    }
}

QString CCaculate::AsText(const Value& v)
{
    // A variable hook may hand over a number in any spelling; the canonical form makes equal
    // numbers join and compare as equal texts.
    if (v.type == CALC_TYPE_NUMBER)
        return CalcNumber::Canonical(ScanDouble(v.text));
    return v.text;
}
