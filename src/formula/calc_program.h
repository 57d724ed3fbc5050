#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

struct CalcProgram;

// A call in a formula: its name, its raw argument text and, for a built-in,
// each argument read into a program of its own.
struct CalcCall
{
    QString name;
    // The formula's text, shared by every call read from it: the texts
    // below are views of it, so a call nested in others copies nothing.
    QString source;
    QStringView args;       // the raw text between the brackets
    int builtin = -1;       // the built-in's id, or -1 for a hook function
    int argc = 0;           // top-level arguments (0 for a blank text)
    QList<QStringView> argTexts; // their raw texts
    QList<std::shared_ptr<const CalcProgram>> argPrograms;
    // The whole argument text as one argument (built-ins of at most one
    // argument; null for more).
    std::shared_ptr<const CalcProgram> wholeProgram;
    // Every argument, however deep, reaches no hook but the variables listed.
    bool hookFree = true;
    QSet<QString> variables;
    bool tooDeep = false;   // nested past the evaluator's limit: not read
};

// One token of a read formula, with the reading position after it.
struct CalcToken
{
    int kind = 0;            // the evaluator's token kinds; kError ends a text that cannot be read
    int op = 0;              // the operator
    int error = 0;           // the code of kError
    int brackets = 0;        // brackets open after this token
    bool opensBracket = false;
    bool nameOk = true;      // a variable or call name of name characters only
    qsizetype end = 0;
    QString text;            // a literal's text, a name (a variable with its "#")
    std::shared_ptr<const CalcCall> call;

    static constexpr int kError = -1;
};

// A formula text read into tokens once: evaluating it again reads no text.
// The tokens run to the end of the text or to the first that cannot be
// read; evaluation stops where reading stopped, with the same error.
struct CalcProgram
{
    QList<CalcToken> tokens;
    bool empty = true;
    bool hookFree = true;     // no hook function anywhere
    QSet<QString> variables;  // every variable, built-in arguments included
};
