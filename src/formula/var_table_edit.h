#pragma once

#include "formula/formula_var_set.h"

#include <QList>
#include <QString>

#include <functional>

// The editing behind the variable dialogs: a working copy of a variable set
// with the name rules, adding, changing, removing, the clipboard records and
// the return to the defaults. The dialogs show the copy and call these; the
// caller of the dialog decides what to do with the edited set.
class CVarTableEdit
{
public:
    CVarTableEdit() = default;
    explicit CVarTableEdit(const CFormulaVarSet& vars) : m_set(vars) {}

    // The list's text of a declared type: "字符", "数值" or "自动".
    static QString TypeText(int type);

    // The name check of the variable edit dialog: the empty text when the
    // name is accepted, else the message to show. originalName is the name
    // the variable had when the dialog opened (empty for a new one).
    QString CheckName(const QString& name, const QString& originalName) const;

    // Appends a variable; returns its row.
    int Add(const CFormulaVar& var);
    void Change(int row, const CFormulaVar& var);
    // Removes the rows (any order); returns the row to select afterwards: the
    // first removed position, or the last row when fewer remain; -1 when the
    // list is empty.
    int Remove(const QList<int>& rows);

    // The clipboard text of the rows, in row order: name, expression, type
    // and note, each followed by "\n".
    QString CopyText(const QList<int>& rows) const;
    // The records of a clipboard text (four fields, each ended by "\n").
    static QList<CFormulaVar> ParseClipText(const QString& text);
    // Pastes the records: a new name is appended; for a name the set holds,
    // ask(name) decides whether its expression, type and note are replaced.
    // Returns the last row.
    int Paste(const QString& text, const std::function<bool(const QString& name)>& ask);

    // Clears the variables (the scope stays) and appends the scope's
    // defaults; with variables in the list, ask() must agree first. False
    // when it did not.
    bool ResetToDefaults(const std::function<bool()>& ask);

    // The message texts of the dialogs.
    static QString NameRuleMessage();
    static QString NameUsedMessage(const QString& name);
    static QString OverwriteQuestion(const QString& name);
    static QString DefaultsQuestion();

    CFormulaVarSet m_set;
};
