/*
 * Supplies formulas with their data: it resolves variables, routes function calls and switches the
 * report and the database that those functions read. Prepare settles the default report;
 * GetVariable and CallFunction then answer names, with exceptions of a call turned into error
 * codes. SelectReport moves data between the default, previous and current report, while
 * SetDataFile points m_pFetchDatabase at the session's year file or at one of two databases owned
 * here. Variable expressions, #d and #z are worked out by nested evaluators, and CopySettingsTo
 * hands the shared context to another evaluator.
 */
#include "formula/caculate_child.h"

#include "core/app/identity.h"
#include "core/app/kv_app.h"
#include "core/db/dao_exception.h"
#include "core/login/year_file_scan.h"
#include "core/path/common_tools.h"
#include "formula/calc_split.h"
#include "formula/fetch_error.h"
#include "formula/fetch_session.h"

#include <QFileInfo>

#include <exception>

namespace {

// Compares the spelling only, without case; two spellings of one file count as different. An empty
// first path matches nothing, not even another empty one.
bool SamePath(const QString& a, const QString& b)
{
    return !a.isEmpty() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// A file a formula may read besides the open year file: a year file of an
// account set (named after its year, with the open year file's extension)
// or the linked accounting book of that year ("2026.CWD"). Whether it holds
// the year-file tables is seen once it is open.
bool IsYearFileName(const QString& path, CDaoDatabase* yearDb)
{
    // The complete base name runs up to the last dot, so 2026.old.CWD is tested as 2026.old.
    const QFileInfo fi(path);
    if (!KvYearFileScan::IsYearTitle(fi.completeBaseName()))
        return false;
    const QString ext = yearDb && yearDb->IsOpen() ? QFileInfo(yearDb->GetName()).suffix() : KvIdentity::DataExt;
    return KvYearFileScan::HasExtension(fi.fileName(), ext)
           || KvYearFileScan::HasExtension(fi.fileName(), QStringLiteral("CWD"));
}

// Opens a year file for a formula's reading; false when it cannot be opened
// or is not a year file.
bool OpenYearFile(CDaoDatabase& db, const QString& path)
{
    db.Open(path, DaoOpenMode::ReadOnly);
    if (db.TableExists(QStringLiteral("SYSTAB")))
        return true;
    // Closed again so that IsOpen does not later pass off a refused file as an accepted one.
    db.Close();
    return false;
}

// Copies the data of one source into another; an unloaded source empties it.
void TakeData(CReportSource& to, const CReportSource& from)
{
    if (from.m_bLoaded)
        to.SetData(from.m_strRef, from.m_nRows, from.m_nCols, from.m_cells);
    else
        to.Reset();
}

} // namespace

CCaculateChild::CCaculateChild() = default;

void CCaculateChild::SetRunCache(std::shared_ptr<CFetchRunCache> cache)
{
    m_runCache = std::move(cache);
}

CKvSession CCaculateChild::Session() const
{
    if (IFetchSession* installed = FetchSession())
        return CKvSession(installed->YearDatabase(), installed->Year(), QString(), installed->OperatorName());
    return m_session;
}

CFetchRunCache& CCaculateChild::RunCache()
{
    if (!m_runCache)
        m_runCache = std::make_shared<CFetchRunCache>();
    return *m_runCache;
}

CCaculateChild::~CCaculateChild()
{
    // The pointer may refer to one of the two members closed next, or to the session's database,
    // which is not closed here.
    m_pFetchDatabase = nullptr;
    m_zDatabase.Close();
    m_otherDatabase.Close();
}

std::unique_ptr<CCaculate> CCaculateChild::Clone() const
{
    // The clone starts without context; CopySettingsTo fills it in.
    return std::make_unique<CCaculateChild>();
}

bool CCaculateChild::FailWith(int code)
{
    SetErrorCode(code);
    return false;
}

// The databases and the choice in m_pFetchDatabase stay with this evaluator. An evaluator of
// another class is left as it is.
void CCaculateChild::CopySettingsTo(CCaculate* other)
{
    auto* child = dynamic_cast<CCaculateChild*>(other);
    if (!child)
        return;
    child->m_nCurCol = m_nCurCol;
    child->m_nCurRow = m_nCurRow;
    child->m_varSet = m_varSet;
    child->m_srcDefault = m_srcDefault;
    child->m_srcPrevious = m_srcPrevious;
    child->m_srcCurrent = m_srcCurrent;
    child->m_nVariableDepth = m_nVariableDepth;
    child->m_session = m_session;
    // Creates the cache if there is none yet. Otherwise a null pointer would be copied and each
    // evaluator would later make a cache of its own.
    RunCache();
    child->m_runCache = m_runCache;
}

bool CCaculateChild::GetErrorInfo(int* code, QString* message, int* position)
{
    // An empty message means that the code is not one of the fetch errors, and the base class
    // explains it.
    const QString fetch = FetchErrorMessage(ErrorCode());
    if (fetch.isEmpty())
        return CCaculate::GetErrorInfo(code, message, position);
    *code = ErrorCode();
    *message = fetch;
    *position = ErrorPosition();
    return true;
}

bool CCaculateChild::EvaluateNested(const QString& text, QString* value, int* type, bool prepass)
{
    std::unique_ptr<CCaculate> nested = CreateNested();
    if (!nested)
        return false;
    nested->m_bPrepass = prepass;
    if (!nested->Evaluate(value, type, text)) {
        CopyErrorFrom(nested.get());
        return false;
    }
    return true;
}

bool CCaculateChild::Prepare()
{
    if (!CCaculate::Prepare())
        return false;
    if (m_srcDefault.m_bLoaded)
        return true;
    QString ref;
    int type = CALC_TYPE_NUMBER;
    std::unique_ptr<CCaculate> nested = CreateNested();
    if (!nested)
        return FailWith(FETCH_ERR_DEFAULT_TABLE);
    if (!nested->Evaluate(&ref, &type, QStringLiteral("#d"))) {
        if (nested->ErrorCode() == CALC_ERR_VARIABLE_NAME)
            return true;
        return FailWith(FETCH_ERR_DEFAULT_TABLE);
    }
    if (!m_srcDefault.Load(ref))
        return FailWith(FETCH_ERR_DEFAULT_TABLE);
    return true;
}

// The expression is evaluated anew at each lookup, and its result is not stored here. Names
// outside the set go to the base class.
bool CCaculateChild::GetVariable(const QString& name, QString* value, int* type)
{
    CFormulaVar var;
    if (!m_varSet.Lookup(name, &var))
        return CCaculate::GetVariable(name, value, type);
    // A variable that refers to itself, directly or through others, stops here.
    if (m_nVariableDepth >= kMaxVariableDepth)
        return FailWith(FETCH_ERR_VARIABLE_LOOP);
    std::unique_ptr<CCaculate> nested = CreateNested();
    if (!nested)
        return false;
    // Each level counts one more than its parent, so 32 nested variables pass and the 33rd is
    // refused. The cast relies on Clone: an override must still return a CCaculateChild.
    static_cast<CCaculateChild*>(nested.get())->m_nVariableDepth = m_nVariableDepth + 1;
    nested->m_bPrepass = true;
    QString result;
    int resultType = CALC_TYPE_NUMBER;
    if (!nested->Evaluate(&result, &resultType, var.m_sExpression)) {
        CopyErrorFrom(nested.get());
        return false;
    }
    // A declared type must match the result exactly. The outputs are written only after this test.
    if (var.m_nType != CALC_TYPE_AUTO && var.m_nType != resultType)
        return FailWith(CALC_ERR_TYPE_MISMATCH);
    *value = result;
    *type = resultType;
    return true;
}

bool CCaculateChild::CallFunction(const QString& name, const QString& args, QString* value, int* type)
{
    // Engine failures of a query or of a module's data function end the
    // evaluation with an error; they never reach the caller as exceptions.
    try {
        return Dispatch(name, args, value, type);
    } catch (const CDaoException&) {
        return FailWith(FETCH_ERR_QUERY);
    } catch (const std::exception&) {
        return FailWith(FETCH_ERR_QUERY);
    }
}

// The names compared here come first, then the modules, then the base class, so a module cannot
// replace day, zw, sql or the others.
bool CCaculateChild::Dispatch(const QString& name, const QString& args, QString* value, int* type)
{
    if (name == QLatin1String("day"))
        return FunctionDay(args, value, type);
    if (name == QLatin1String("zw"))
        return FunctionZw(args, value, type);
    if (name == QLatin1String("bb") || name == QLatin1String("jvq") || name == QLatin1String("bsj")
        || name == QLatin1String("rownum") || name == QLatin1String("colnum"))
        return ReportFunction(name, args, value, type);
    if (name == QLatin1String("co"))
        return FunctionCo(args, value, type);
    if (name == QLatin1String("sql"))
        return FunctionSql(args, value, type);

    CKvApp* app = KvApp();
    QString moduleValue;
    int moduleType = CALC_TYPE_NUMBER;
    // 0 means that no module knows the name, 1 that the value is ready, anything else that the
    // call failed. Without an application the answer counts as 0.
    const int answer = app ? app->EvalModuleFunction(this, name, args, moduleValue, moduleType) : 0;
    if (answer == 0)
        return CCaculate::CallFunction(name, args, value, type);
    if (answer != 1) {
        // A code already set is kept; the general one is filled in so that a failure does not
        // leave without a code.
        if (ErrorCode() == 0)
            SetErrorCode(CALC_ERR_FUNCTION_NAME);
        return false;
    }
    *value = moduleValue;
    *type = moduleType;
    return true;
}

// Tries the reports already held before loading a file. After A and then B were loaded, choosing A
// again copies it from the previous report without reading the file.
bool CCaculateChild::SelectReport(const QString& reference)
{
    if (reference == m_srcCurrent.m_strRef) {
        if (reference == m_srcDefault.m_strRef)
            TakeData(m_srcCurrent, m_srcDefault);
    } else if (reference == m_srcDefault.m_strRef) {
        TakeData(m_srcCurrent, m_srcDefault);
    } else if (reference == m_srcPrevious.m_strRef && m_srcPrevious.m_bLoaded) {
        TakeData(m_srcCurrent, m_srcPrevious);
    } else {
        QString resolved = reference;
        CCommonTools::ResolveReportPath(resolved, m_srcDefault.m_strRef);
        // Loads into a copy, so that a failure leaves the current report untouched.
        CReportSource loaded = m_srcCurrent;
        if (!loaded.Load(resolved))
            return FailWith(FETCH_ERR_NO_SUCH_REPORT);
        if (m_srcCurrent.m_bLoaded)
            m_srcPrevious = m_srcCurrent;
        m_srcCurrent = loaded;
    }
    // The first report selected also becomes the default when none was set; later relative
    // references are resolved against it.
    if (!m_srcDefault.m_bLoaded)
        TakeData(m_srcDefault, m_srcCurrent);
    return true;
}

// Goes from the cheapest choice to the dearest: the session's open year file, the database already
// chosen, then the file of #z or another one.
bool CCaculateChild::SetDataFile(const QString& path)
{
    CDaoDatabase* yearDb = Session().Database();
    if (yearDb && yearDb->IsOpen() && SamePath(path, yearDb->GetName())) {
        m_pFetchDatabase = yearDb;
        return true;
    }
    if (m_pFetchDatabase && m_pFetchDatabase->IsOpen() && SamePath(path, m_pFetchDatabase->GetName()))
        return true;

    QString zPath;
    int type = CALC_TYPE_NUMBER;
    bool isZ = false;
    std::unique_ptr<CCaculate> nested = CreateNested();
    if (!nested)
        return FailWith(FETCH_ERR_DEFAULT_DATA_FILE);
    // An undefined #z is accepted, and the path is then treated as any other file; other failures
    // of #z end the call.
    if (nested->Evaluate(&zPath, &type, QStringLiteral("#z"))) {
        isZ = SamePath(path, zPath);
    } else if (nested->ErrorCode() != CALC_ERR_VARIABLE_NAME) {
        return FailWith(FETCH_ERR_DEFAULT_DATA_FILE);
    }

    // Formulas read year files only: never the settings, the log or any
    // other database the user can reach.
    if (!IsYearFileName(path, yearDb))
        return FailWith(FETCH_ERR_NOT_YEAR_FILE);
    try {
        if (isZ) {
            if (!m_zDatabase.IsOpen() && !OpenYearFile(m_zDatabase, path))
                return FailWith(FETCH_ERR_NOT_YEAR_FILE);
            m_pFetchDatabase = &m_zDatabase;
            return true;
        }
        // Cleared before the database is closed, so that a failed opening leaves no choice and not
        // a pointer to a closed database.
        if (m_pFetchDatabase == &m_otherDatabase)
            m_pFetchDatabase = nullptr;
        m_otherDatabase.Close();
        if (!OpenYearFile(m_otherDatabase, path))
            return FailWith(FETCH_ERR_NOT_YEAR_FILE);
        m_pFetchDatabase = &m_otherDatabase;
        return true;
    } catch (const CDaoException&) {
        // No error code is set here; OpenDataFile supplies one.
        return false;
    }
}

bool CCaculateChild::OpenDataFile(const QString& path)
{
    if (SetDataFile(path))
        return true;
    // This refusal keeps its own code; other failures, one of #z included, are reported as a
    // database that cannot be opened.
    if (ErrorCode() == FETCH_ERR_NOT_YEAR_FILE)
        return false;
    return FailWith(FETCH_ERR_OPEN_DATABASE);
}
