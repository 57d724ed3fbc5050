// The report functions of the formula language.
#include "report/engine/bb_data_type.h"

#include "core/db/kv_dbset.h"
#include "core/path/common_tools.h"
#include "core/text/c_format.h"
#include "core/text/column_letters.h"
#include "core/text/number_format.h"
#include "core/text/number_text.h"
#include "core/text/separated_text.h"
#include "formula/caculate_child.h"
#include "formula/calc_split.h"
#include "formula/fetch_error.h"
#include "report/engine/kvar_support.h"

#include <utility>

namespace {

using CalcSplit::IsBlankText;
using CalcSplit::TrimBlanks;

// Handlers answer with these two alone; 0 stays reserved for a name EvalFunction doesn't know.
constexpr int kDone = 1;
constexpr int kFailed = -1;

int Fail(CCaculateChild* calc, int code)
{
    calc->SetErrorCode(code);
    return kFailed;
}

// Evaluates a text with an evaluator made for the call; its failure is
// taken over by calc.
bool Evaluate(CCaculateChild* calc, CCaculate* nested, const QString& text, QString* value, int* type)
{
    // The error is moved to calc because the nested evaluator is dropped later, so callers need
    // only return their own failure.
    if (nested->Evaluate(value, type, text))
        return true;
    calc->CopyErrorFrom(nested);
    return false;
}

bool EvaluateOnce(CCaculateChild* calc, const QString& text, QString* value, int* type)
{
    // The evaluator lives for this one call. Handlers that evaluate several texts make one
    // themselves and pass it to Evaluate.
    std::unique_ptr<CCaculate> nested = calc->CreateNested();
    return nested && Evaluate(calc, nested.get(), text, value, type);
}

QString Argument(const QString& args, int index)
{
    int start = 0, end = 0;
    return CCaculate::GetArgument(args, index, &start, &end);
}

// The parts of a list argument, separated by ";" outside double quotes.
QStringList ListParts(const QString& raw)
{
    QStringList parts;
    const int n = CountFields(raw, u';', u'"');
    for (int i = 0; i < n; ++i)
        parts << GetField(raw, i, u';', u'"');
    return parts;
}

// A cell text as formulas see it: for a report file its mother text.
QString CellValue(const CReportSource& source, int column, int row)
{
    // The text is fetched first and then cleaned in place, so GetFunc and SumRange read cells
    // alike.
    QString text = source.CellText(column, row);
    source.CleanCellText(text);
    return text;
}

// The last level of a reference: the text after its parent and the
// separator; without a parent the whole text less a leading separator.
QString LastLevel(const QString& reference)
{
    const QString parent = CCommonTools::GetParentFolder(reference);
    if (parent.isEmpty()) {
        if (reference.startsWith(u'/') || reference.startsWith(u'\\'))
            return reference.mid(1);
        return reference;
    }
    // The extra 1 skips the separator: for "5\2" with parent "5", mid(2) leaves "2".
    return reference.mid(parent.size() + 1);
}

} // namespace

int CBbDataType::EvalFunction(CCaculate* evaluator, const QString& name, const QString& args, QString& value,
                              int& valueType)
{
    // An evaluator of another class, or null, gives the same 0 as an unknown name, because the
    // handlers need the report sources that CCaculateChild holds.
    auto* calc = dynamic_cast<CCaculateChild*>(evaluator);
    if (!calc)
        return 0;
    QString* v = &value;
    int* t = &valueType;
    // Each handler gets the argument text unevaluated, checks the number of arguments and
    // evaluates what it needs itself.
    if (name == QLatin1String("dir"))
        return DirFunc(calc, args, v, t);
    if (name == QLatin1String("bbna"))
        return BbnaFunc(calc, args, v, t);
    if (name == QLatin1String("dirn"))
        return DirnFunc(calc, args, v, t);
    if (name == QLatin1String("dirt"))
        return DirtFunc(calc, args, v, t);
    if (name == QLatin1String("vert"))
        return VertFunc(calc, args, v, t);
    if (name == QLatin1String("horz"))
        return HorzFunc(calc, args, v, t);
    if (name == QLatin1String("row"))
        return RowFunc(calc, args, v, t);
    if (name == QLatin1String("col"))
        return ColFunc(calc, args, v, t);
    if (name == QLatin1String("char"))
        return CharFunc(calc, args, v, t);
    if (name == QLatin1String("sum"))
        return SumCountFunc(calc, args, v, t, true);
    if (name == QLatin1String("count"))
        return SumCountFunc(calc, args, v, t, false);
    if (name == QLatin1String("get"))
        return GetFunc(calc, args, v, t);
    if (name == QLatin1String("page"))
        return PageFunc(calc, args, v, t);
    if (name == QLatin1String("totalpage"))
        return TotalPageFunc(calc, args, v, t);
    return 0;
}

// Takes a number of levels to climb (blank for 0) and a reference to start from (blank for the
// default report's), both given as formulas. With 1 and "5\2\1" a single GetParentFolder call
// leaves "5\2". DirtFunc, DirnFunc and BbnaFunc build on this result.
int CBbDataType::DirFunc(CCaculateChild* calc, const QString& args, QString* value, int* type)
{
    if (!calc->CheckArgumentRange(args, 0, 2))
        return kFailed;
    int levels = 0;
    const QString rawN = Argument(args, 0);
    if (!IsBlankText(rawN)) {
        QString n;
        int nType = CALC_TYPE_NUMBER;
        if (!EvaluateOnce(calc, rawN, &n, &nType))
            return kFailed;
        // A text result is refused even when it consists of digits.
        if (nType != CALC_TYPE_NUMBER)
            return Fail(calc, CALC_ERR_TYPE_MISMATCH);
        // A negative count leaves the reference as it is, since the loop below then never runs.
        levels = ScanInt(n);
    }
    QString reference = calc->m_srcDefault.m_strRef;
    const QString rawFile = Argument(args, 1);
    if (!IsBlankText(rawFile)) {
        int fileType = CALC_TYPE_STRING;
        // The result's type is not examined, so a formula that yields a number serves as a
        // reference through its text.
        if (!EvaluateOnce(calc, rawFile, &reference, &fileType))
            return kFailed;
    }
    // Once nothing is left, going further up changes nothing.
    for (int i = 0; i < levels && !reference.isEmpty(); ++i)
        reference = CCommonTools::GetParentFolder(reference);
    *value = reference;
    *type = CALC_TYPE_STRING;
    return kDone;
}

// Climbs with DirFunc first and cuts the last level afterwards: "5\2\1" with one level becomes
// "5\2" and then "2".
int CBbDataType::DirtFunc(CCaculateChild* calc, const QString& args, QString* value, int* type)
{
    if (DirFunc(calc, args, value, type) != kDone)
        return kFailed;
    *value = LastLevel(*value);
    return kDone;
}

int CBbDataType::DirnFunc(CCaculateChild* calc, const QString& args, QString* value, int* type)
{
    if (DirtFunc(calc, args, value, type) != kDone)
        return kFailed;
    // The value stays the text DirtFunc left, so leading zeros survive; only the type changes to
    // number.
    if (!IsAllDigits(*value))
        return Fail(calc, CALC_ERR_TYPE_MISMATCH);
    *type = CALC_TYPE_NUMBER;
    return kDone;
}

int CBbDataType::BbnaFunc(CCaculateChild* calc, const QString& args, QString* value, int* type)
{
    if (!calc->CheckArgumentRange(args, 0, 1))
        return kFailed;
    QString reference;
    const QString raw = Argument(args, 0);
    if (IsBlankText(raw)) {
        // The report one level up: a sub-table's mother or parent.
        int refType = CALC_TYPE_STRING;
        // The "1" is DirFunc's argument text, so the climb starts at the default report's
        // reference and goes up one level.
        if (DirFunc(calc, QStringLiteral("1"), &reference, &refType) != kDone)
            return kFailed;
    } else {
        int refType = CALC_TYPE_STRING;
        if (!EvaluateOnce(calc, raw, &reference, &refType))
            return kFailed;
    }
    QString file, subPath;
    int number = 0;
    // Any answer but 1 counts as no such report. Only the number and the sub-path are used below.
    if (CCommonTools::ParseReportPath(reference, &file, &number, &subPath) != 1)
        return Fail(calc, FETCH_ERR_NO_SUCH_REPORT);
    // Always the session's year file's catalogue, whichever file the reference names.
    CDaoDatabase* db = calc->Session().Database();
    // Without an open year file no name can be looked up, which is reported like a missing report.
    // The max() below makes the query return one row in any case, and picks the greatest name in
    // text order if several rows match.
    if (!db || !db->IsOpen())
        return Fail(calc, FETCH_ERR_NO_SUCH_REPORT);
    *value = KvRightTrim(DaoSelectString(db, QStringLiteral("SELECT max(sNa) FROM bbInfo7 WHERE nNo = ? AND sSubNo = ?"),
                                         {number, KvarSupport::StoredSubNo(subPath)}));
    *type = CALC_TYPE_STRING;
    return kDone;
}

// Positions are stored from 0 and given to formulas from 1, so column index 2 gives "3". It reads
// the default source, which SumRange's scan doesn't move.
int CBbDataType::ColFunc(CCaculateChild* calc, const QString& args, QString* value, int* type)
{
    if (!calc->CheckArgumentCount(args, 0))
        return kFailed;
    *value = QString::number(calc->m_srcDefault.m_nCol + 1);
    *type = CALC_TYPE_NUMBER;
    return kDone;
}

int CBbDataType::RowFunc(CCaculateChild* calc, const QString& args, QString* value, int* type)
{
    if (!calc->CheckArgumentCount(args, 0))
        return kFailed;
    *value = QString::number(calc->m_srcDefault.m_nRow + 1);
    *type = CALC_TYPE_NUMBER;
    return kDone;
}

// Reads the scan position that SumRange sets for every cell, not the default source's as ColFunc
// does. Inside a condition it therefore names the column being tested.
int CBbDataType::HorzFunc(CCaculateChild* calc, const QString& args, QString* value, int* type)
{
    if (!calc->CheckArgumentCount(args, 0))
        return kFailed;
    *value = QString::number(calc->m_nCurCol + 1);
    *type = CALC_TYPE_NUMBER;
    return kDone;
}

// The row counterpart of HorzFunc, with the same shift from 0-based to 1-based.
int CBbDataType::VertFunc(CCaculateChild* calc, const QString& args, QString* value, int* type)
{
    if (!calc->CheckArgumentCount(args, 0))
        return kFailed;
    *value = QString::number(calc->m_nCurRow + 1);
    *type = CALC_TYPE_NUMBER;
    return kDone;
}

int CBbDataType::CharFunc(CCaculateChild* calc, const QString& args, QString* value, int* type)
{
    if (!calc->CheckArgumentCount(args, 1))
        return kFailed;
    QString n;
    int nType = CALC_TYPE_NUMBER;
    // The whole argument text can be evaluated as it stands, since the check above admits exactly
    // one argument.
    if (!EvaluateOnce(calc, args, &n, &nType))
        return kFailed;
    if (nType != CALC_TYPE_NUMBER)
        return Fail(calc, CALC_ERR_TYPE_MISMATCH);
    bool read = false;
    // A result that can't be read as an integer falls back to column 1. The conversion wants a
    // 0-based index, so 3 is passed on as 2.
    int column = ScanInt(n, &read);
    if (!read)
        column = 1;
    *value = ColumnIndexToLetters(column - 1);
    *type = CALC_TYPE_STRING;
    return kDone;
}

// Reads one cell of one report. The steps depend on each other: the address is parsed, the report
// selected, and only then can the address be held against that report's size.
int CBbDataType::GetFunc(CCaculateChild* calc, const QString& args, QString* value, int* type)
{
    if (!calc->CheckArgumentRange(args, 1, 2))
        return kFailed;
    const QString rawCell = Argument(args, 0);
    // Lists are for sum and count; a second part here is refused before anything is evaluated.
    if (CountFields(rawCell, u';', u'"') > 1)
        return Fail(calc, FETCH_ERR_RANGE);
    // One evaluator serves both the address and the report argument.
    std::unique_ptr<CCaculate> nested = calc->CreateNested();
    if (!nested)
        return kFailed;
    QString address;
    int t = CALC_TYPE_STRING;
    if (!Evaluate(calc, nested.get(), rawCell, &address, &t))
        return kFailed;
    int from[2] = {0, 0}, to[2] = {0, 0};
    if (!calc->ParseCellRange(TrimBlanks(address), from, to))
        return kFailed;
    // A range is accepted only if both corners are the same cell; index 0 is the column, index 1
    // the row.
    if (from[0] != to[0] || from[1] != to[1])
        return Fail(calc, FETCH_ERR_RANGE);

    const QString rawReport = Argument(args, 1);
    if (CountFields(rawReport, u';', u'"') > 1)
        return Fail(calc, FETCH_ERR_TOO_MANY_FILES);
    // A blank second argument keeps the default report, otherwise the evaluated text replaces this
    // reference.
    QString reference = calc->m_srcDefault.m_strRef;
    if (!IsBlankText(rawReport) && !Evaluate(calc, nested.get(), rawReport, &reference, &t))
        return kFailed;
    // This fills m_srcCurrent, so it has to succeed before the source below is read.
    if (!calc->SelectReport(reference))
        return kFailed;
    const CReportSource& source = calc->m_srcCurrent;
    // A cell outside the report is an error here, whereas SumRange clips its range to the report.
    if (from[0] < 0 || from[1] < 0 || from[0] >= source.m_nCols || from[1] >= source.m_nRows)
        return Fail(calc, FETCH_ERR_RANGE);

    const QString text = CellValue(source, from[0], from[1]);
    // Text that reads as a number is rewritten with up to 6 decimals as the last argument asks,
    // and commas are taken out so the value stays a plain number. Other text, as it stands,
    // becomes a string.
    if (IsNumberText(text, 0, 0)) {
        *value = FormatNumber(ScanDouble(text), 0, 0, 6).remove(QLatin1Char(','));
        *type = CALC_TYPE_NUMBER;
    } else {
        *value = text;
        *type = CALC_TYPE_STRING;
    }
    return kDone;
}

// Runs every range against every report and gathers all results in one total: 2 reports with 3
// ranges make 6 SumRange calls. Overlapping ranges are not merged, so a cell in two of them is
// added twice. The first failure ends the call with no value set.
int CBbDataType::SumCountFunc(CCaculateChild* calc, const QString& args, QString* value, int* type, bool sum)
{
    if (!calc->CheckArgumentRange(args, 1, 3))
        return kFailed;
    const QStringList ranges = ListParts(Argument(args, 0));
    const QStringList reports = ListParts(Argument(args, 1));
    // Kept unevaluated, because SumRange must evaluate it anew for each cell.
    const QString condition = Argument(args, 2);
    std::unique_ptr<CCaculate> nested = calc->CreateNested();
    if (!nested)
        return kFailed;
    // Held as a double for counts too; both results are printed with PrintFixed's 6 decimals.
    double total = 0;
    for (const QString& reportPart : reports) {
        QString report;
        int t = CALC_TYPE_STRING;
        // A blank part leaves report empty, which SumRange takes as the default report.
        if (!IsBlankText(reportPart) && !Evaluate(calc, nested.get(), reportPart, &report, &t))
            return kFailed;
        report = TrimBlanks(report);
        for (const QString& rangePart : ranges) {
            QString range;
            // The range is a formula as well, so its address may be computed; it is evaluated
            // again for every report.
            if (!Evaluate(calc, nested.get(), rangePart, &range, &t))
                return kFailed;
            int from[2] = {0, 0}, to[2] = {0, 0};
            if (!calc->ParseCellRange(TrimBlanks(range), from, to))
                return kFailed;
            if (!SumRange(calc, &total, from, to, report, condition, sum))
                return kFailed;
        }
    }
    *value = PrintFixed(total, 6);
    *type = CALC_TYPE_NUMBER;
    return kDone;
}

bool CBbDataType::SumRange(CCaculateChild* calc, double* total, const int first[2], const int last[2],
                           const QString& report, const QString& condition, bool sum)
{
    QString reference = TrimBlanks(report);
    if (reference.isEmpty()) {
        // Falling back on the default report requires one that is loaded; a named report doesn't
        // need it.
        if (!calc->m_srcDefault.m_bLoaded) {
            calc->SetErrorCode(FETCH_ERR_NO_DEFAULT_REPORT);
            return false;
        }
        reference = calc->m_srcDefault.m_strRef;
    }
    // No condition means that every cell passes. The literal "1" is also the mark below for
    // skipping the evaluator altogether.
    const QString test = IsBlankText(condition) ? QStringLiteral("1") : condition;
    if (!calc->SelectReport(reference))
        return false;
    // The reference stays bound to calc's current source during the scan, so selecting another
    // report on calc inside the loop would change the cells being read.
    const CReportSource& source = calc->m_srcCurrent;
    // The corners may come in any order and are clipped to the report. Columns 5 and 2 in a report
    // of 4 columns give left 2 and right 3.
    const int left = qMax(qMin(first[0], last[0]), 0);
    const int right = qMin(qMax(first[0], last[0]), source.m_nCols - 1);
    const int top = qMax(qMin(first[1], last[1]), 0);
    const int bottom = qMin(qMax(first[1], last[1]), source.m_nRows - 1);
    // A range wholly outside the report adds nothing and is no error.
    if (left > right || top > bottom)
        return true;

    // Made once for the whole range rather than per cell, and only when there is a condition to
    // test.
    std::unique_ptr<CCaculate> tester;
    CCaculateChild* testerChild = nullptr;
    if (test != QLatin1String("1")) {
        tester = calc->CreateNested();
        if (!tester)
            return false;
        // The cast is unchecked and relies on CreateNested returning a CCaculateChild.
        testerChild = static_cast<CCaculateChild*>(tester.get());
    }
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            calc->m_nCurCol = column;
            calc->m_nCurRow = row;
            if (testerChild) {
                // The condition runs in the tester, so horz() and vert() read the position from
                // there; it must be set before each evaluation.
                testerChild->m_nCurCol = column;
                testerChild->m_nCurRow = row;
                QString passed;
                int t = CALC_TYPE_NUMBER;
                if (!Evaluate(calc, tester.get(), test, &passed, &t))
                    return false;
                // A condition that yields text fails the whole call instead of skipping the cell.
                if (t != CALC_TYPE_NUMBER) {
                    calc->SetErrorCode(CALC_ERR_TYPE_MISMATCH);
                    return false;
                }
                if (ScanInt(passed) == 0)
                    continue;
            }
            *total += sum ? ScanDouble(CellValue(source, column, row)) : 1.0;
        }
    }
    return true;
}

int CBbDataType::PageFunc(CCaculateChild* calc, const QString& args, QString* value, int* type)
{
    // The value is the single control character with code 20, not the text "20", hence the string
    // type.
    if (!calc->CheckArgumentCount(args, 0))
        return kFailed;
    *value = QString(QChar(20));
    *type = CALC_TYPE_STRING;
    return kDone;
}

int CBbDataType::TotalPageFunc(CCaculateChild* calc, const QString& args, QString* value, int* type)
{
    // Code 21 keeps this character distinct from the one PageFunc gives.
    if (!calc->CheckArgumentCount(args, 0))
        return kFailed;
    *value = QString(QChar(21));
    *type = CALC_TYPE_STRING;
    return kDone;
}
