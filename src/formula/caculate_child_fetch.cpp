// The fetch functions of the application evaluator: zw, day, the report-file
// functions, co and sql.
#include "formula/caculate_child.h"

#include "core/db/dao_exception.h"
#include "core/db/dao_guard.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/path/common_tools.h"
#include "core/path/file_path.h"
#include "core/text/c_format.h"
#include "core/text/number_text.h"
#include "core/text/separated_text.h"
#include "formula/calc_number.h"
#include "formula/calc_split.h"
#include "formula/fetch_error.h"

#include <QScopeGuard>

#include <sqlite3.h>

#include <climits>

namespace {

using CalcSplit::IsBlankText;

// The month must be 1 to 12, because it indexes the table directly; FunctionDay refuses other
// values before calling. By the century rule 1900 gives 28 days for month 2, while 2000 and 2024
// give 29.
int DaysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    return days[month - 1];
}

// Each outcome except Ok becomes its own formula error in FunctionSql. Refused is a text that
// isn't a single read-only statement with a result column, Protected a refusal over credentials,
// OverBudget a query stopped at its work limit, and Failed the rest, such as a database that isn't
// open.
enum class QueryResult { Ok, Refused, Protected, OverBudget, Failed };

// Runs a formula's statement as a single read-only query and reads the first
// row's first column; no row leaves value null. The query's work is drawn
// from the computation's budget, when there is one.
QueryResult RunReadOnlyQuery(CDaoDatabase* db, const QString& sql, QVariant* value, CalcWorkBudget* budget)
{
    *value = QVariant();
    if (!db || !db->IsOpen())
        return QueryResult::Failed;
    DaoStatementPolicy policy = DaoStatementPolicy::Query();
    // The limit is the smaller of the policy's own and what the computation has left, converted
    // from tokens to query steps. The lower bound of 1 keeps a used-up budget from handing the
    // guard zero or a negative limit.
    if (budget)
        policy.workBudget =
            qMax<qint64>(1, qMin(policy.workBudget, budget->Left() * CalcWorkBudget::kQueryStepsPerToken));
    CDaoGuard guard(db, policy);
    // Charges the work on every way out, refusals and failures included. It is declared after the
    // guard and so runs before the guard is destroyed, while Work() can still be read. The
    // division turns steps back into the tokens that budget->used counts.
    const auto charge = qScopeGuard([&] {
        if (budget)
            budget->used += guard.Work() / CalcWorkBudget::kQueryStepsPerToken;
    });
    std::unique_ptr<CDaoStatement> stmt;
    try {
        stmt = guard.Prepare(sql);
    } catch (const CDaoException& e) {
        if (guard.RefusedCredentials())
            return QueryResult::Protected;
        // Our own refusals (a second statement, an empty text) carry code 0.
        return (e.code() == 0 || guard.Refused()) ? QueryResult::Refused : QueryResult::Failed;
    }
    // A statement without result columns has nothing to read in column 0, so it is refused like
    // one that writes.
    if (!stmt->IsReadOnly() || sqlite3_column_count(stmt->Handle()) < 1)
        return QueryResult::Refused;
    try {
        // One step is enough, since only the first row counts. When there is no row, the null set
        // at the top stays and the result is still Ok.
        if (guard.Step(*stmt)) {
            sqlite3_stmt* h = stmt->Handle();
            // The stored type is asked before the value is read, because SQLite may convert the
            // value on reading. Integers and floats stay numbers; text and blobs take the default
            // branch as UTF-8, with their byte length, so an embedded zero doesn't cut them short.
            switch (sqlite3_column_type(h, 0)) {
            case SQLITE_NULL: *value = QVariant(); break;
            case SQLITE_INTEGER: *value = qlonglong(sqlite3_column_int64(h, 0)); break;
            case SQLITE_FLOAT: *value = sqlite3_column_double(h, 0); break;
            default:
                *value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(h, 0)),
                                           sqlite3_column_bytes(h, 0));
                break;
            }
        }
    } catch (const CDaoException&) {
        // A query stopped at its limit also arrives as an exception, so the guard has to be asked
        // which case it was.
        if (guard.OverBudget())
            return QueryResult::OverBudget;
        return guard.Refused() ? QueryResult::Refused : QueryResult::Failed;
    }
    return QueryResult::Ok;
}

} // namespace

// Without an open database the result is an empty string, and the call still succeeds.
bool CCaculateChild::FunctionZw(const QString& args, QString* value, int* type)
{
    if (!CheckArgumentCount(args, 0))
        return false;
    CDaoDatabase* db = Session().Database();
    *value = db && db->IsOpen() ? db->GetName() : QString();
    *type = CALC_TYPE_STRING;
    return true;
}

bool CCaculateChild::FunctionDay(const QString& args, QString* value, int* type)
{
    if (!CheckArgumentCount(args, 2))
        return false;
    int numbers[2] = {0, 0};
    // Both arguments may be expressions of their own. A result of string type is a type mismatch
    // even if its characters are digits.
    for (int i = 0; i < 2; ++i) {
        int start = 0, end = 0;
        QString text;
        int t = CALC_TYPE_NUMBER;
        if (!EvaluateNested(GetArgument(args, i, &start, &end), &text, &t))
            return false;
        if (t != CALC_TYPE_NUMBER)
            return FailWith(CALC_ERR_TYPE_MISMATCH);
        numbers[i] = ScanInt(text);
    }
    if (numbers[0] < 0)
        return FailWith(FETCH_ERR_DAY_YEAR);
    // This check also keeps the table index in DaysInMonth within 0 to 11.
    if (numbers[1] < 1 || numbers[1] > 12)
        return FailWith(FETCH_ERR_DAY_MONTH);
    *value = QString::number(DaysInMonth(numbers[0], numbers[1]));
    *type = CALC_TYPE_NUMBER;
    return true;
}

// Answers five function names from one selected report. The argument is optional: left out or
// blank, it means the default source's reference. Names are compared exactly, and one that matches
// no branch is treated as bsj.
bool CCaculateChild::ReportFunction(const QString& name, const QString& args, QString* value, int* type)
{
    if (!CheckArgumentRange(args, 0, 1))
        return false;
    QString reference = m_srcDefault.m_strRef;
    if (CountArguments(args) == 1) {
        int start = 0, end = 0;
        const QString raw = GetArgument(args, 0, &start, &end);
        // The fields are counted in the raw text, before evaluation, so a semicolon that only
        // appears in the evaluated result isn't counted here.
        if (CountFields(raw, u';', u'"') > 1)
            return FailWith(FETCH_ERR_TOO_MANY_FILES);
        if (!IsBlankText(raw)) {
            int t = CALC_TYPE_NUMBER;
            if (!EvaluateNested(raw, &reference, &t))
                return false;
        }
    }
    // The report must be selected before m_srcCurrent is read below for the reference and the row
    // and column counts.
    if (!SelectReport(reference))
        return false;

    const QString r = m_srcCurrent.m_strRef;
    const QString ext = GetFileExtension(r);
    *type = CALC_TYPE_STRING;
    if (name == QLatin1String("rownum") || name == QLatin1String("colnum")) {
        *value = QString::number(name == QLatin1String("rownum") ? m_srcCurrent.m_nRows : m_srcCurrent.m_nCols);
        *type = CALC_TYPE_NUMBER;
    } else if (name == QLatin1String("bb")) {
        *value = r;
    } else if (name == QLatin1String("jvq")) {
        // With a BSJ reference the data file is searched for from the report upward. A reference
        // without extension gives the title of its parent folder here, but its own title in the
        // bsj branch.
        if (ext == QLatin1String("JVQ"))
            *value = r;
        else if (ext == QLatin1String("BSJ"))
            *value = CCommonTools::FindReportFileUpward(r);
        else if (ext.isEmpty())
            *value = CCommonTools::GetFileTitle(CCommonTools::GetParentFolder(r));
        else
            return FailWith(FETCH_ERR_DEFAULT_DATA_FILE);
    } else {   // bsj
        if (ext == QLatin1String("JVQ"))
            *value = QString();
        else if (ext == QLatin1String("BSJ"))
            *value = r;
        else if (ext.isEmpty())
            *value = CCommonTools::GetFileTitle(r);
        else
            return FailWith(FETCH_ERR_DEFAULT_DATA_FILE);
    }
    return true;
}

// A blank argument is replaced by the variable #z and evaluated like a written one. The type of
// the result is dropped, so a number is accepted as a path too.
bool CCaculateChild::EvaluateFileArgument(const QString& raw, QString* path)
{
    const QString text = IsBlankText(raw) ? QStringLiteral("#z") : raw;
    int t = CALC_TYPE_NUMBER;
    return EvaluateNested(text, path, &t);
}

// The first argument picks the value and the second the data file. A blank first argument leaves n
// at 0, which selects the first column.
bool CCaculateChild::FunctionCo(const QString& args, QString* value, int* type)
{
    if (!CheckArgumentRange(args, 0, 2))
        return false;
    int start = 0, end = 0;
    double n = 0;
    const QString rawN = GetArgument(args, 0, &start, &end);
    if (!IsBlankText(rawN)) {
        std::unique_ptr<CCaculate> nested = CreateNested();
        if (!nested)
            return false;
        if (!nested->EvaluateNumber(&n, rawN)) {
            CopyErrorFrom(nested.get());
            return false;
        }
        // The field's number becomes an integer only inside the range.
        if (!(n > INT_MIN && n < INT_MAX))
            return FailWith(CALC_ERR_MATH_DOMAIN);
    }
    QString path;
    if (!EvaluateFileArgument(GetArgument(args, 1, &start, &end), &path))
        return false;
    if (!OpenDataFile(path))
        return false;

    KV_Dbset set(0, 0, 3, m_pFetchDatabase);
    set.SetNames({}, {},
                 {QStringLiteral("Expr1000"), QStringLiteral("Expr1001"), QStringLiteral("Expr1002")});
    set.Open(QStringLiteral("SELECT rtrim(NA),rtrim(KJ),rtrim(T1) FROM SYSTAB"));
    *type = CALC_TYPE_STRING;
    value->clear();
    // An empty table gives an empty string and success, also for selector 3, although that value
    // doesn't come from the table.
    if (set.IsEOF())
        return true;
    // The fraction is cut off, so 1.9 selects 1. Values outside 1 to 3 fall back to the first
    // column.
    switch (int(n)) {
    case 1: *value = set.m_sValues[1]; break;
    case 2: *value = set.m_sValues[2]; break;
    case 3: *value = Session().OperatorName(); break;
    default: *value = set.m_sValues[0]; break;
    }
    return true;
}

// Takes a statement, a result mode and a data file. All three are evaluated before the file is
// opened, and the query runs on m_pFetchDatabase only after OpenDataFile has succeeded.
bool CCaculateChild::FunctionSql(const QString& args, QString* value, int* type)
{
    if (!CheckArgumentRange(args, 1, 3))
        return false;
    std::unique_ptr<CCaculate> nested = CreateNested();
    if (!nested)
        return false;
    int start = 0, end = 0;
    QString statement;
    int t = CALC_TYPE_NUMBER;
    if (!nested->Evaluate(&statement, &t, GetArgument(args, 0, &start, &end))) {
        CopyErrorFrom(nested.get());
        return false;
    }
    // A blank statement is an argument left empty.
    if (IsBlankText(statement))
        return FailWith(CALC_ERR_TOO_FEW_ARGS);
    QString mode;
    if (!nested->Evaluate(&mode, &t, GetArgument(args, 1, &start, &end))) {
        CopyErrorFrom(nested.get());
        return false;
    }
    // The mode is compared as text further down: "0" gives an integer, "1" a string, and other
    // texts a real number.
    if (IsBlankText(mode))
        mode = QStringLiteral("0");
    const QString rawFile = GetArgument(args, 2, &start, &end);
    QString path;
    if (!nested->Evaluate(&path, &t, IsBlankText(rawFile) ? QStringLiteral("#z") : rawFile)) {
        CopyErrorFrom(nested.get());
        return false;
    }
    if (!OpenDataFile(path))
        return false;

    QVariant result;
    switch (RunReadOnlyQuery(m_pFetchDatabase, statement, &result, WorkBudget())) {
    case QueryResult::Refused: return FailWith(FETCH_ERR_NOT_QUERY);
    case QueryResult::Protected: return FailWith(FETCH_ERR_PROTECTED);
    case QueryResult::OverBudget: return FailWith(FETCH_ERR_QUERY_WORK);
    case QueryResult::Failed: return FailWith(FETCH_ERR_QUERY);
    case QueryResult::Ok: break;
    }
    if (mode == QLatin1String("0")) {
        // A zero result becomes an empty text that still has number type. That covers a null, a
        // missing row and a text that can't be read as a number.
        const qlonglong n = result.isNull() ? 0 : result.toLongLong();
        *value = n == 0 ? QString() : QString::number(n);
        *type = CALC_TYPE_NUMBER;
    } else if (mode == QLatin1String("1")) {
        *value = result.isNull() ? QString() : KvRightTrim(result.toString());
        *type = CALC_TYPE_STRING;
    } else {
        *value = CalcNumber::Canonical(result.isNull() ? 0.0 : result.toDouble());
        *type = CALC_TYPE_NUMBER;
    }
    return true;
}
