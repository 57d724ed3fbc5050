#pragma once

#include "core/db/dao_database.h"
#include "core/db/fetch_run_cache.h"
#include "core/session/kv_session.h"
#include "formula/caculate.h"
#include "formula/formula_var_set.h"
#include "formula/report_source.h"

#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>
#include <utility>

// The evaluator the application uses wherever a formula touches data. It adds
// the evaluation context: formula variables (evaluated on demand), the
// reports that report functions read, the database that data functions read
// and the cell the report module's area functions visit. Functions it does
// not know are offered to the registered modules.
//
// Formulas come from report files, exchange files and pasted layouts, so the
// data they may reach is guarded: other data files are opened read-only, and
// sql() runs a single read-only query. No exception leaves an evaluation.
class CCaculateChild : public CCaculate
{
public:
    CCaculateChild();
    ~CCaculateChild() override;

    // The variables of the evaluation; filled before Prepare.
    CFormulaVarSet m_varSet;
    // The default report (named by #d or given by the user), the report that
    // was current before the last change of report, and the current report.
    CReportSource m_srcDefault;
    CReportSource m_srcPrevious;
    CReportSource m_srcCurrent;
    // The cell the report module's area functions are visiting.
    int m_nCurCol = 0;
    int m_nCurRow = 0;

    // Loads the default report from #d unless one is set already. A missing
    // #d is accepted; any other failure gives -211.
    bool Prepare() override;
    bool GetErrorInfo(int* code, QString* message, int* position) override;
    bool GetVariable(const QString& name, QString* value, int* type) override;
    bool CallFunction(const QString& name, const QString& args, QString* value, int* type) override;
    void CopySettingsTo(CCaculate* other) override;
    std::unique_ptr<CCaculate> Clone() const override;

    // The work session the data functions read (the open year file, its
    // year, the operator's name), given by whoever owns the evaluation: a
    // report's or a form's document, the data check. Nested evaluators take
    // it over. Without one, none is open; a session installed through
    // SetFetchSession (fetch_session.h) answers in its place.
    void SetSession(const CKvSession& session) { m_session = session; }
    CKvSession Session() const;

    // Makes a report the current report; -202 when it cannot be loaded.
    bool SelectReport(const QString& reference);
    // Chooses the database that co, sql and the modules' data functions read:
    // the open year file, the file #z names, or another file (opened
    // read-only, never created). False when it cannot be opened (-212 when
    // #z cannot be evaluated).
    bool SetDataFile(const QString& path);
    // SetDataFile; -206 when it fails.
    bool OpenDataFile(const QString& path);
    // The database chosen by the last SetDataFile, or null.
    CDaoDatabase* FetchDatabase() const { return m_pFetchDatabase; }
    // What the data functions keep for this run (fetch_run_cache.h): the
    // evaluator's own unless one was given; nested evaluators share it.
    CFetchRunCache& RunCache();
    void SetRunCache(std::shared_ptr<CFetchRunCache> cache);

    // Argument parsers shared with the modules' functions.
    // One or two capital letters and a row number ("AB12"): cell = (column,
    // row), both from 0; -200 otherwise.
    bool ParseCell(const QString& text, int cell[2]);
    // One cell, or two joined by ':' (not put in order); -200 otherwise.
    bool ParseCellRange(const QString& range, int from[2], int to[2]);
    // A month or a range "m:n" of digits, put in rising order; -207 otherwise.
    bool ParseMonthRange(const QString& text, int months[2]);
    // Replaces arg (months separated by ';', each evaluated as a formula) by
    // an SQL condition on the two-digit month column monthField: mode 0 the
    // months given, 1 before a month, 2 up to and including a month.
    // kindField, when not empty, is a further column tested for the empty
    // text. The months are bound: one '?' per value appended to params;
    // bounds, when given, receives each month or range as bound (from, to;
    // the same text twice for one month).
    bool MakeMonthCondition(QString& arg, int mode, const QString& monthField, const QString& kindField,
                            QVariantList& params, QList<std::pair<QString, QString>>* bounds = nullptr);
    // Replaces codes (catalogue codes separated by ';', or a formula giving
    // them) by an SQL condition selecting the codes and their descendants
    // (code, separator, segment). "*" and "?" are wildcards. Every code is
    // bound: one '?' per value appended to params.
    bool MakeCodeCondition(QString& codes, const QString& field, const QString& separator, QVariantList& params);
    // The codes of such an argument, each evaluated when it is a formula.
    bool EvaluateCodes(const QString& codes, QStringList* out);
    // Makes the field word of a data function canonical: -1 when it does not
    // fit, else 1 for a word in lower case and 0 for one with capitals.
    int ParseFetchWord(QString& word);
    // The canonical code of a lower-case field word; false when it does not fit.
    static bool CanonicalFetchWord(QString& word);
    // Splits the word at its first digit; false when the number part holds
    // anything but digits.
    static bool SplitFetchNumber(QString& word, QString& number);

    // Variables may refer to variables this many levels deep.
    static constexpr int kMaxVariableDepth = 32;

private:
    bool Dispatch(const QString& name, const QString& args, QString* value, int* type);
    bool ReportFunction(const QString& name, const QString& args, QString* value, int* type);
    bool FunctionZw(const QString& args, QString* value, int* type);
    bool FunctionDay(const QString& args, QString* value, int* type);
    bool FunctionCo(const QString& args, QString* value, int* type);
    bool FunctionSql(const QString& args, QString* value, int* type);
    // Evaluates a text with a nested evaluator; a failure is taken over.
    bool EvaluateNested(const QString& text, QString* value, int* type, bool prepass = false);
    // The path of a file argument: blank means #z.
    bool EvaluateFileArgument(const QString& raw, QString* path);
    bool FailWith(int code);

    CDaoDatabase m_zDatabase;
    CDaoDatabase m_otherDatabase;
    CKvSession m_session;
    CDaoDatabase* m_pFetchDatabase = nullptr;
    std::shared_ptr<CFetchRunCache> m_runCache;
    int m_nVariableDepth = 0;
};
