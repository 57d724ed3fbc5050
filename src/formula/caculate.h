#pragma once

#include "formula/calc_types.h"
#include "formula/calc_work_budget.h"

#include <QDate>
#include <QString>
#include <QStringView>

#include <memory>

struct CalcCall;
struct CalcProgram;
struct CalcToken;

// Evaluates one formula text and gives back its value as a text with a type
// tag (CalcValueType). Knows literals, operators, comments, notes, a case
// label and the built-in functions; variables ("#name") and unknown
// functions go to the virtual hooks GetVariable and CallFunction, which the
// application evaluator overrides.
//
// Calling order: construct; set the switches (and, in a subclass, its
// context); Prepare; Evaluate as often as needed; after a false result,
// GetErrorInfo. An object is never used for a nested evaluation of its own:
// functions and variables evaluate their texts with CreateNested().
//
// A text is read once: its program (its tokens, each built-in argument read
// into a program of its own) is kept by the text and evaluated again with
// the values of the moment. Built-in functions evaluate their arguments in
// place; only an argument that reaches a hook (a function of the
// application, or a variable the object does not hold as a bound value)
// gets a nested evaluator. Today's date is read once per object.
class CCaculate
{
public:
    CCaculate();
    virtual ~CCaculate();
    CCaculate(const CCaculate&) = delete;
    CCaculate& operator=(const CCaculate&) = delete;

    // Strip comments and notes and read the case label before evaluating.
    bool m_bPrepass = false;
    // Evaluate only formulas whose case label equals m_nSelectedCase.
    bool m_bSelectCase = false;
    int m_nSelectedCase = 0;
    // The case label of the last formula (0 when it had none).
    int m_nCaseLabel = 0;

    // Evaluates the formula: true with the value and its type, or false with
    // the error code set.
    bool Evaluate(QString* result, int* type, const QString& formula);
    // value := 0, then Evaluate; a result that is not a number fails with -14.
    bool EvaluateNumber(double* value, const QString& formula);

    // code := the error code, message := its message (for code 0 the message
    // text taken over from a nested evaluator), position := the error offset
    // in the evaluated text (after the pre-pass) for a negative code, else 0.
    // True when the code is negative.
    virtual bool GetErrorInfo(int* code, QString* message, int* position);
    // Called for every variable, name with its "#". Own answer: -6, false.
    virtual bool GetVariable(const QString& name, QString* value, int* type);
    // Called for every call that is not a built-in, with the raw argument
    // text. Own answer: -7, false.
    virtual bool CallFunction(const QString& name, const QString& args, QString* value, int* type);
    // Passes this evaluator's context to a nested evaluator. Own answer: nothing.
    virtual void CopySettingsTo(CCaculate* other);
    // Takes over the other's error code, and its message and note when not empty.
    virtual void CopyErrorFrom(CCaculate* other);
    // Called after configuring and before evaluating. Own answer: true.
    virtual bool Prepare();
    // A fresh evaluator of this object's own class, switches at their initial
    // values; the context is passed afterwards with CopySettingsTo.
    virtual std::unique_ptr<CCaculate> Clone() const;

    // A nested evaluator for one operation: Clone plus CopySettingsTo. Null,
    // with the error set, when formulas are nested too deeply.
    std::unique_ptr<CCaculate> CreateNested();

    // A variable whose value the object holds itself, so that reading it
    // needs no nested evaluator and changes nothing. Own answer: false.
    virtual bool IsBoundVariable(const QString& name) const;

    // The budget this evaluator and its nested evaluators draw on besides
    // their own limit per evaluation (not owned; null for none).
    void SetWorkBudget(CalcWorkBudget* budget) { m_budget = budget; }
    CalcWorkBudget* WorkBudget() const { return m_budget; }

    // Today's date as this evaluation sees it: read once per object (nested
    // evaluators take it over), so one computation has one date.
    QDate Today();
    void SetToday(const QDate& date) { m_today = date; }

    // Drops the read programs of this thread (they are kept by text).
    static void ForgetCompiledFormulas();

    // A formula after the pre-pass, kept by its text.
    struct Prepassed
    {
        bool ok = true;
        int error = 0;
        QString note;
        int label = 0;
        std::shared_ptr<const CalcProgram> program;
    };

    QString GetNote() const { return m_strNote; }
    int ErrorCode() const { return m_nError; }
    // The reading position (offset in the evaluated text) of the last evaluation.
    int ErrorPosition() const { return int(m_pos); }
    // Module functions report their failures through this.
    void SetErrorCode(int code) { m_nError = code; }
    QString ErrorMessageText() const { return m_strMessage; }
    void SetErrorMessageText(const QString& text) { m_strMessage = text; }

    // The pre-pass steps (also used one by one for form column formulas).
    // A "//" outside a string literal starts a comment running to the end.
    bool StripLineComment(QString& text);
    // Mode 0 removes "/*...*/" comments, mode 1 "{...}" notes (the text of
    // the last note becomes the note text).
    bool StripBlockComments(QString& text, int mode);
    // Removes a leading case label ("12:") and returns it; 0 when none.
    int ReadCaseLabel(QString& text);

    // Argument helpers of the function implementations.
    static int CountArguments(QStringView args);
    // The raw text of argument index (from 0) with its offsets (end exclusive);
    // empty text and start -1 when there is no such argument.
    static QString GetArgument(QStringView args, int index, int* start, int* end);
    bool CheckArgumentCount(QStringView args, int count);
    bool CheckArgumentRange(QStringView args, int min, int max);
    static bool IsAllCharsInSet(QStringView text, QStringView set);

    // Limits of one evaluation, nested evaluations included: tokens read,
    // and the length of any text value.
    static constexpr qint64 kMaxWork = 2'000'000;
    static constexpr qsizetype kMaxTextLength = 1 << 20;

private:
    struct Value
    {
        QString text;
        int type = CALC_TYPE_NUMBER;
    };
    enum TokenKind { TOK_END = 0, TOK_OPERATOR = 1, TOK_NAME = 2, TOK_CALL = 3, TOK_NUMBER = 4, TOK_STRING = 5 };

    bool EvaluateText(QStringView text, QString* result, int* type);
    bool EvaluateProgram(const CalcProgram& program, QString* result, int* type);
    // Reads text, a view of source (which the calls keep).
    static std::shared_ptr<const CalcProgram> Compile(const QString& source, QStringView text, int depth = 0);
    static std::shared_ptr<const CalcProgram> CompileCached(const QString& text);
    std::shared_ptr<const Prepassed> PrepassCached(const QString& formula);
    bool Fail(int code);
    bool NextToken();
    bool Level1(Value& v);
    bool Level2(Value& v);
    bool Level3(Value& v);
    bool Level4(Value& v);
    bool Level5(Value& v);
    bool Level6(Value& v);
    bool Level7(Value& v);
    bool ApplyBinary(int op, Value& a, const Value& b);
    bool ApplyUnary(int op, Value& v);
    bool SetNumber(Value& v, double x);
    bool CallName(const CalcToken& token, Value& v);

    // Built-in functions (caculate_builtins.cpp). The arguments of one call
    // are evaluated in a scope: in place, or by one nested evaluator.
    struct ArgScope
    {
        const CalcCall* call = nullptr;
        std::unique_ptr<CCaculate> nested;
        int depth = 0;
    };
    bool BeginArgs(const CalcCall& call, ArgScope& scope);
    // Argument index (-1: the whole argument text).
    bool EvalArgument(ArgScope& scope, int index, Value& v);
    bool EvalNumberArgument(ArgScope& scope, int index, double* x);
    bool EvalInPlace(const CalcProgram& program, int depth, Value& v);
    bool CheckArgs(const CalcCall& call, int min, int max);
    bool CallBuiltin(const CalcCall& call, Value& v);
    bool BuiltinIif(const CalcCall& call, Value& v);
    bool BuiltinCase(bool progressive, const CalcCall& call, Value& v);
    bool BuiltinStrRepl(const CalcCall& call, Value& v);
    bool BuiltinFormatCode(const CalcCall& call, Value& v);
    bool BuiltinRound(const CalcCall& call, Value& v);
    bool BuiltinText(int id, const CalcCall& call, Value& v);
    bool BuiltinDate(const CalcCall& call, Value& v);
    bool BuiltinMath(int id, const CalcCall& call, Value& v);
    static int FindBuiltin(QStringView name);
    static QString AsText(const Value& v);

    int m_nError = 0;
    QString m_strMessage;
    QString m_strNote;

    // Evaluation state, valid during one evaluation.
    const CalcProgram* m_prog = nullptr;
    int m_next = 0;               // the token NextToken reads
    const CalcToken* m_cur = nullptr;
    qsizetype m_pos = 0;
    int m_kind = TOK_END;
    int m_op = 0;
    int m_nBrackets = 0;
    QDate m_today;
    // The formulas this object evaluated last, known by their shared text.
    struct RecentFormula
    {
        QString text;
        std::shared_ptr<const Prepassed> prepassed;
    };
    QList<RecentFormula> m_recent;
    // Nesting of brackets and nested evaluators, against runaway formulas.
    int m_nDepth = 0;
    // Tokens read by the outermost evaluation; nested evaluators count on
    // their outermost evaluator's counter.
    qint64 m_nWork = 0;
    qint64* m_pWork = nullptr;
    CalcWorkBudget* m_budget = nullptr;
};
