// Reading formula texts into programs, and the cache of read programs.
#include "formula/caculate.h"

#include "core/text/number_text.h"
#include "formula/calc_program.h"
#include "formula/calc_split.h"

#include <QHash>
#include <QSet>

namespace {

// One-character operators use their character code as t.op, so the two-character ones start at
// 256, above the codes accepted by IsOperatorChar.
enum : int { OP_NE = 256, OP_GE, OP_LE, OP_OR, OP_AND };
enum TokenKind { TOK_END = 0, TOK_OPERATOR = 1, TOK_NAME = 2, TOK_CALL = 3, TOK_NUMBER = 4, TOK_STRING = 5 };

using CalcSplit::IsBlank;
using CalcSplit::IsBlankText;

inline bool IsOperatorChar(char16_t c)
{
    switch (c) {
    case '+': case '-': case '*': case '/': case '(': case ')': case '[': case ']':
    case '^': case '&': case '|': case '!': case '=': case '<': case '>':
        return true;
    default:
        return false;
    }
}

// Letters and quotes don't end a number, so "12ab" is read as one token, which then becomes a
// string if it isn't number text.
inline bool EndsNumber(char16_t c)
{
    switch (c) {
    case ' ': case '\t': case '\r': case '\n':
    case '+': case '-': case '*': case '/': case '(': case ')': case '[': case ']':
    case '^': case '!': case '<': case '&': case '|': case '>': case '=':
        return true;
    default:
        return false;
    }
}

// The opening brackets are left out on purpose: Compile must see them while reading a name,
// because they turn it into a call.
inline bool EndsName(char16_t c)
{
    switch (c) {
    case ' ': case '\t': case '\r': case '\n':
    case '+': case '-': case '*': case '/': case ')': case ']':
    case '^': case '!': case '=': case '<': case '&': case '|': case '>': case '"':
        return true;
    default:
        return false;
    }
}

// Accepts ASCII letters, digits and the underscore only. A call whose name fails this isn't looked
// up among the built-ins.
inline bool AllNameChars(QStringView s)
{
    for (QChar q : s) {
        const char16_t c = q.unicode();
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

// Programs read so far, by their text; a thread's own.
constexpr int kCacheSize = 4096;
// Built-in calls nested deeper than this are never evaluated (the evaluator
// stops at 200 levels of brackets and nested evaluations).
constexpr int kMaxCompileDepth = 201;

// Both maps hold shared pointers, so emptying them doesn't free a program that a caller still
// holds.
struct ProgramCache
{
    QHash<QString, std::shared_ptr<const CalcProgram>> programs;
    QHash<QString, std::shared_ptr<const CCaculate::Prepassed>> prepassed;
};

ProgramCache& Cache()
{
    // Being per thread, the cache needs no lock, but clearing it affects the calling thread alone.
    thread_local ProgramCache cache;
    return cache;
}

void AddVariables(QSet<QString>& to, const QSet<QString>& from)
{
    to.unite(from);
}

} // namespace

// Reads text into tokens and compiles the arguments of built-in calls recursively. text must be a
// view into source: each call stores a copy of source, which shares its buffer and so keeps the
// argument views valid. A syntax error doesn't make the call fail; it becomes the last token,
// after those already read. A program thus ends with either TOK_END or an error token.
std::shared_ptr<const CalcProgram> CCaculate::Compile(const QString& source, QStringView text, int depth)
{
    auto prog = std::make_shared<CalcProgram>();
    prog->empty = text.isEmpty();
    const QChar* src = text.data();
    const qsizetype len = text.size();
    qsizetype pos = 0;
    int brackets = 0;
    for (;;) {
        CalcToken t;
        // The token is moved away here, so the caller has to leave the loop right after using
        // this.
        auto fail = [&](int code) {
            t.kind = CalcToken::kError;
            t.error = code;
            t.brackets = brackets;
            t.end = pos;
            prog->tokens.append(std::move(t));
        };
        while (pos < len && IsBlank(src[pos].unicode()))
            ++pos;
        if (pos >= len) {
            t.kind = TOK_END;
            // The end token carries the bracket count, so a count above zero shows that brackets
            // were left open.
            t.brackets = brackets;
            t.end = pos;
            prog->tokens.append(std::move(t));
            break;
        }
        const qsizetype start = pos;
        const char16_t c = src[pos].unicode();
        if (IsOperatorChar(c)) {
            t.kind = TOK_OPERATOR;
            const char16_t next = pos + 1 < len ? src[pos + 1].unicode() : 0;
            t.op = c;
            ++pos;
            // A single & or | is an error; only the doubled forms are operators.
            if (c == '&' || c == '|') {
                if (next != c) {
                    fail(CALC_ERR_OPERATOR);
                    break;
                }
                t.op = c == '&' ? OP_AND : OP_OR;
                ++pos;
            } else if (next == '=' && (c == '!' || c == '<' || c == '>')) {
                t.op = c == '!' ? OP_NE : (c == '<' ? OP_LE : OP_GE);
                ++pos;
            } else if (c == '(' || c == '[') {
                ++brackets;
                t.opensBracket = true;
            } else if (c == ')' || c == ']') {
                // Round and square brackets share one counter. A closing bracket without an
                // opening one stops the reading at once.
                if (--brackets < 0) {
                    fail(CALC_ERR_BRACKET);
                    break;
                }
            }
            t.brackets = brackets;
            t.end = pos;
            prog->tokens.append(std::move(t));
            continue;
        }
        if (c == '"') {
            // There is no escape character: the next quote ends the string. The stored text leaves
            // out both quotes.
            qsizetype end = start + 1;
            while (end < len && src[end] != u'"')
                ++end;
            if (end >= len) {
                pos = len;
                fail(CALC_ERR_UNPAIRED_QUOTE);
                break;
            }
            t.kind = TOK_STRING;
            t.text = QString(src + start + 1, end - start - 1);
            pos = end + 1;
            t.brackets = brackets;
            t.end = pos;
            prog->tokens.append(std::move(t));
            continue;
        }
        if ((c >= '0' && c <= '9') || c == '.') {
            while (pos < len && !EndsNumber(src[pos].unicode()))
                ++pos;
            const QStringView tok(src + start, pos - start);
            // The run may hold several points or letters. "1.5" is meant to be a number, while
            // text that IsNumberText turns down is kept as a string instead of raising an error.
            t.kind = IsNumberText(tok, 0, 0) ? TOK_NUMBER : TOK_STRING;
            t.text = tok.toString();
            t.brackets = brackets;
            t.end = pos;
            prog->tokens.append(std::move(t));
            continue;
        }
        t.kind = TOK_NAME;
        bool unclosed = false;
        while (pos < len) {
            const char16_t d = src[pos].unicode();
            if (EndsName(d))
                break;
            // A bracket directly after the name makes a call. With a blank between, as in "zw ()",
            // the name ends first and the bracket is read as an operator.
            if (d == '(' || d == '[') {
                // This depth counts the brackets of the call and hides the parameter of the same
                // name, which is the nesting level used further down. Brackets inside quotes are
                // skipped, so a string argument like ")" doesn't close the call.
                int depth = 0;
                bool inString = false;
                for (; pos < len; ++pos) {
                    const char16_t e = src[pos].unicode();
                    if (e == '"')
                        inString = !inString;
                    else if (inString)
                        continue;
                    else if (e == '(' || e == '[')
                        ++depth;
                    else if ((e == ')' || e == ']') && --depth == 0)
                        break;
                }
                if (pos >= len) {
                    unclosed = true;
                    break;
                }
                ++pos;
                t.kind = TOK_CALL;
                break;
            }
            ++pos;
        }
        if (unclosed) {
            fail(CALC_ERR_NO_RIGHT_BRACKET);
            break;
        }
        const QStringView tok(src + start, pos - start);
        t.brackets = brackets;
        t.end = pos;
        if (t.kind == TOK_NAME) {
            t.text = tok.toString();
            if (tok.startsWith(u'#')) {
                // Only well-formed # names enter the variable set; other names are kept as tokens
                // with nameOk unset.
                t.nameOk = AllNameChars(tok.mid(1));
                if (t.nameOk)
                    prog->variables.insert(t.text);
            }
        } else {
            qsizetype open = 0;
            // The loop needs no end test, since a call token contains an opening bracket.
            while (tok[open] != u'(' && tok[open] != u'[')
                ++open;
            auto call = std::make_shared<CalcCall>();
            call->name = tok.left(open).toString();
            call->source = source;
            // The view leaves out the name and the outer brackets. For "bb(#a)" open is 2 and the
            // size 6, so it starts at 3 with length 2: "#a".
            call->args = tok.mid(open + 1, tok.size() - open - 2);
            t.nameOk = AllNameChars(call->name);
            call->builtin = t.nameOk ? FindBuiltin(call->name) : -1;
            // Only built-ins have their arguments split and compiled. Other calls keep the raw
            // text in args. Blank brackets count as no argument.
            if (call->builtin >= 0) {
                const QStringView args = call->args;
                if (!IsBlankText(args)) {
                    CalcSplit::ForEachArgument(args, [&](int, qsizetype from, qsizetype to) {
                        call->argTexts.append(args.mid(from, to - from));
                        return true;
                    });
                }
                call->argc = int(call->argTexts.size());
            }
            // hookFree is passed up with a logical and, so one such call clears it for the
            // programs around it. Variables inside its arguments aren't collected, so the set can
            // be relied on as complete only where hookFree is true.
            if (call->builtin < 0) {
                call->hookFree = false;
            } else if (depth >= kMaxCompileDepth) {
                // Deeper than any evaluation may nest: never evaluated.
                call->hookFree = false;
                call->tooDeep = true;
            } else {
                for (const QStringView a : std::as_const(call->argTexts)) {
                    std::shared_ptr<const CalcProgram> p = Compile(source, a, depth + 1);
                    call->hookFree = call->hookFree && p->hookFree;
                    AddVariables(call->variables, p->variables);
                    call->argPrograms.append(std::move(p));
                }
                // The whole text is read as one argument only by the built-ins
                // of at most one argument: then it is that argument (or blank).
                if (call->argc == 1)
                    call->wholeProgram = call->argPrograms[0];
                else if (call->argc == 0)
                    call->wholeProgram = Compile(source, call->args, depth + 1);
            }
            // The call's results are merged before std::move(call) below empties the pointer.
            prog->hookFree = prog->hookFree && call->hookFree;
            AddVariables(prog->variables, call->variables);
            t.text = call->name;
            t.call = std::move(call);
        }
        prog->tokens.append(std::move(t));
    }
    return prog;
}

// Returns the stored program for an equal text or compiles and stores a new one. When the map is
// full it is emptied as a whole, with no order of age or use.
std::shared_ptr<const CalcProgram> CCaculate::CompileCached(const QString& text)
{
    ProgramCache& cache = Cache();
    if (const auto it = cache.programs.constFind(text); it != cache.programs.constEnd())
        return *it;
    if (cache.programs.size() >= kCacheSize)
        cache.programs.clear();
    // A copy of its own: the program's calls are views of it.
    const QString owned(text.constData(), text.size());
    std::shared_ptr<const CalcProgram> prog = Compile(owned, owned);
    cache.programs.insert(owned, prog);
    return prog;
}

// Strips the comments, reads the case label and compiles the rest, once per formula text. A
// failure is stored as well, with its note and error but without a program, so the same text isn't
// stripped again.
std::shared_ptr<const CCaculate::Prepassed> CCaculate::PrepassCached(const QString& formula)
{
    ProgramCache& cache = Cache();
    if (const auto it = cache.prepassed.constFind(formula); it != cache.prepassed.constEnd())
        return *it;
    auto p = std::make_shared<Prepassed>();
    QString text = formula;
    // The strip functions report through m_strNote and m_nError. Both are saved and put back, so
    // the evaluator's state stays as it was and the outcome is found only in the returned object.
    const QString noteBefore = m_strNote;
    const int errorBefore = m_nError;
    p->ok = StripLineComment(text) && StripBlockComments(text, 0) && StripBlockComments(text, 1);
    p->note = m_strNote;
    p->error = m_nError;
    m_strNote = noteBefore;
    m_nError = errorBefore;
    if (p->ok) {
        // The label is read first, and the program is compiled from text as it stands afterwards.
        p->label = ReadCaseLabel(text);
        p->program = CompileCached(text);
    }
    if (cache.prepassed.size() >= kCacheSize)
        cache.prepassed.clear();
    // The key is a deep copy, so the map doesn't depend on the caller's buffer.
    cache.prepassed.insert(QString(formula.constData(), formula.size()), p);
    return p;
}

// Both maps must go, because the prepassed entries hold programs of their own.
void CCaculate::ForgetCompiledFormulas()
{
    Cache().programs.clear();
    Cache().prepassed.clear();
}
