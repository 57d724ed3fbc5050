/*
 * Steps through the formulas of the chosen areas cell by cell, either calculating values or
 * auditing. It works on its own copies of formulas and values, and the document's texts change
 * only in Confirm, which needs a finished run. Run (a slice of many cells) and Next (one step)
 * share EvaluateShown for the work and Advance for the position. A calculation goes over an area
 * once per case label: m_handled marks the cells that are finished, m_labels holds the labels
 * known so far (-1 for unknown), and NextPass picks the smallest label still waiting.
 */
#include "report/editor/kvar_step_run.h"

#include "core/db/dao_database.h"
#include "core/text/c_format.h"
#include "core/text/column_letters.h"
#include "core/text/number_format.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_sheet_selection.h"
#include "report/engine/kvar_support.h"
#include "report/engine/report_cell_text.h"

#include <QDir>
#include <QElapsedTimer>

#include <cmath>

using KvarSupport::At;

namespace {

// Zero-based indexes to a cell name: column 2, row 4 is C5.
QString Name(int column, int row)
{
    return ColumnIndexToLetters(column) + QString::number(row + 1);
}

// A result without the control characters that would break the cell text
// (0x01 separates its parts); the page characters 20 and 21 stay.
QString WithoutControls(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        if (c.unicode() >= 0x20 || c.unicode() == 20 || c.unicode() == 21)
            out += c;
    return out;
}

} // namespace

CKvarStepRun::CKvarStepRun(CKvarDoc& doc, Kind kind)
    : m_doc(doc), m_kind(kind), m_columns(qMax(0, doc.Sheet().nColNum)), m_rows(qMax(0, doc.Sheet().nRowNum))
{
    m_reference = ReportReference(doc);
    m_areas = ChosenAreas(doc);
    m_areaText = AreaText(m_areas, m_columns, m_rows);
    const int cells = m_columns * m_rows;
    QStringList values;
    doc.GetAllCellParts(m_formulas, kind == Calculation ? ReportCellText::FetchFormula : ReportCellText::AuditFormula);
    doc.GetAllCellParts(values, ReportCellText::ChildValue);
    m_handled.resize(cells);
    m_labels.assign(size_t(cells), -1);

    // The values are the report the formulas read as the default and the
    // current one: a result written is seen by the formulas after it.
    m_calc.m_srcDefault.SetData(m_reference, m_rows, m_columns, values);
    m_calc.m_srcCurrent.SetData(m_reference, m_rows, m_columns, values);
    m_calc.m_varSet = doc.Sheet().vars;
    m_calc.SetSession(doc.Session());
    m_calc.m_bPrepass = true;
    m_calc.m_bSelectCase = kind == Calculation;
    m_calc.m_nSelectedCase = 0;
    m_calc.Prepare();
    BeginArea();
}

CKvarStepRun::~CKvarStepRun() = default;

// Names the report for the calculation's sources: the database path, number and sub-number joined
// by backslashes, or else the path of the file or sub-table file.
QString CKvarStepRun::ReportReference(const CKvarDoc& doc)
{
    if (doc.IsDatabaseFormat()) {
        const CDaoDatabase* db = doc.Database();
        const QString path = db ? QDir::fromNativeSeparators(db->GetName()) : QString();
        return QStringLiteral("%1\\%2\\%3").arg(path).arg(doc.Number()).arg(doc.SubNumber());
    }
    return doc.IsSubTable() ? doc.SubFilePath() : doc.FilePath();
}

// Range mode takes the selected areas, text selection mode the current cell brought inside the
// sheet, and other modes the whole sheet. A sheet without cells gives no area, so the run is done
// from the start.
QList<KvarRect> CKvarStepRun::ChosenAreas(const CKvarDoc& doc)
{
    const CKvarData& d = doc.Sheet();
    if (d.nColNum <= 0 || d.nRowNum <= 0)
        return {};
    if (d.nSelMode == 2)
        return KvarSheet::SelectionAreas(doc.Sheet());
    if (d.nSelMode == 1) {
        const int c = qBound(0, d.ptCurCell.first, d.nColNum - 1);
        const int r = qBound(0, d.ptCurCell.second, d.nRowNum - 1);
        return {KvarRect{c, r, c, r}};
    }
    return {KvarRect{0, 0, d.nColNum - 1, d.nRowNum - 1}};
}

QString CKvarStepRun::AreaText(const QList<KvarRect>& areas, int columns, int rows)
{
    if (areas.size() > 1)
        return QStringLiteral("多区域：共 %1 个区域").arg(areas.size());
    if (areas.isEmpty())
        return QString();
    const KvarRect& a = areas.first();
    if (a.left == a.right && a.top == a.bottom)
        return QStringLiteral("单元格：") + Name(a.left, a.top);
    const bool whole = a == KvarRect{0, 0, columns - 1, rows - 1};
    return (whole ? QStringLiteral("全部") : QStringLiteral("单区域"))
           + QStringLiteral("：%1 至 %2").arg(Name(a.left, a.top), Name(a.right, a.bottom));
}

// Reads the label without evaluating. Comments are stripped first because one could stand before
// the label. The reader is kept per thread, so going over many cells does not construct one for
// each.
int CKvarStepRun::LabelOf(const QString& formula)
{
    thread_local CCaculate reader;
    QString text = formula;
    reader.StripLineComment(text);
    reader.StripBlockComments(text, 0);
    reader.StripBlockComments(text, 1);
    return reader.ReadCaseLabel(text);
}

// Goes by position alone, so a run that paused on its very first cell still counts as at the
// start.
bool CKvarStepRun::AtStart() const
{
    if (Done())
        return false;
    const KvarRect& first = m_areas.first();
    return m_area == 0 && m_pass == 0 && m_column == first.left && m_row == first.top;
}

QString CKvarStepRun::MainButtonText() const
{
    if (Done())
        return QStringLiteral("&S.确认");
    return AtStart() ? QStringLiteral("&B.开始") : QStringLiteral("&C.继续");
}

QString CKvarStepRun::CellName() const
{
    return Done() ? QString() : Name(m_column, m_row);
}

// The index counts row by row: with 5 columns, index 13 is column 3, row 2, so D3.
QString CKvarStepRun::ResultCellName() const
{
    return m_resultIndex < 0 ? QString() : Name(m_resultIndex % m_columns, m_resultIndex / m_columns);
}

QString CKvarStepRun::Formula() const
{
    return Done() ? QString() : m_formulas.value(Index());
}

// A changed formula makes its cell pending again and its label is read anew. If the position has
// already passed it, NextPass finds it once the present pass ends.
void CKvarStepRun::SetFormula(const QString& text)
{
    if (Done() || m_kind != Calculation)
        return;
    const int i = Index();
    if (m_formulas.at(i) == text)
        return;
    m_formulas[i] = text;
    m_handled.clearBit(i);
    m_labels[size_t(i)] = LabelOf(text);
}

CKvarStepRun::Stop CKvarStepRun::Run(int maxCells, int maxMs)
{
    m_started = true;
    // The slice reads the year file under one read lock, as one state of it:
    // the fetches' checks of what they kept then take no lock of their own.
    // No formula writes to the file. The year file keeps a rollback journal:
    // another program's write (a bill saved) waits for the slice's read to
    // end before it commits, up to its busy time, so a slice stays short;
    // the next slice sees the write. The formulas evaluate in the report's
    // session as it is now.
    m_calc.SetSession(m_doc.Session());
    CDaoReadTransaction snapshot(m_calc.Session().Database());
    QElapsedTimer clock;
    clock.start();
    Stop stop = Finished;
    // A negative limit means no limit. The time is checked only after the first cell, so a slice
    // bounded by time alone still moves on; a maxCells of 0 stops at once.
    for (int visited = 0; !Done(); ++visited) {
        if ((maxCells >= 0 && visited >= maxCells) || (maxMs >= 0 && visited > 0 && clock.elapsed() >= maxMs)) {
            stop = More;
            break;
        }
        // Without pause a failing cell stays handled and the run goes past it.
        if (!EvaluateShown() && pause) {
            // Stays pending: going on evaluates it again.
            m_handled.clearBit(Index());
            // Tells Next that the failure here was already shown, so that it may leave the cell
            // behind.
            m_stoppedHere = true;
            stop = Paused;
            break;
        }
        m_stoppedHere = false;
        Advance();
    }
    snapshot.Commit();
    return stop;
}

// Leaves the shown cell first and then evaluates the one it arrives at, so the position afterwards
// is the cell whose outcome is shown.
void CKvarStepRun::Next()
{
    if (Done())
        return;
    // The cell left behind is done with (the first one before anything ran
    // is passed over), unless its label's pass is still to come.
    const int label = m_labels[size_t(Index())];
    if (!m_started || m_stoppedHere || label < 0 || label == m_pass)
        m_handled.setBit(Index());
    m_started = true;
    m_stoppedHere = false;
    if (!Advance())
        return;
    if (!EvaluateShown() && pause) {
        m_handled.clearBit(Index());
        m_stoppedHere = true;
    }
}

// False means a failure worth pausing for. A cell already handled, or one waiting for a later
// pass, gives true.
bool CKvarStepRun::EvaluateShown()
{
    const int i = Index();
    if (m_handled.testBit(i))
        return true;
    const QString formula = m_formulas.at(i);
    // The calculator and both sources must be set to this cell before the formula is evaluated in
    // it.
    m_calc.m_nCurCol = m_column;
    m_calc.m_nCurRow = m_row;
    m_calc.m_srcDefault.m_nCol = m_calc.m_srcCurrent.m_nCol = m_column;
    m_calc.m_srcDefault.m_nRow = m_calc.m_srcCurrent.m_nRow = m_row;
    return m_kind == Calculation ? CalculateShown(formula) : AuditShown(formula);
}

bool CKvarStepRun::CalculateShown(const QString& formula)
{
    const int i = Index();
    int& label = m_labels[size_t(i)];
    if (label >= 0 && label != m_pass)
        return true; // its pass comes later
    m_calc.m_nCaseLabel = 0;
    m_result.clear();
    m_resultIndex = i;
    // An empty formula finishes the cell and leaves its value as it was.
    if (formula.trimmed().isEmpty()) {
        label = 0;
        m_hint = QStringLiteral("无公式!");
        m_handled.setBit(i);
        return true;
    }
    m_calc.m_nSelectedCase = m_pass;
    QString value;
    int type = CALC_TYPE_NUMBER;
    const bool ok = m_calc.Evaluate(&value, &type, formula);
    // The formula carries another label than this pass: the label is kept, the result dropped and
    // the cell left pending. In pass 0 a formula labelled 3 ends here, and it is evaluated for
    // good in pass 3.
    if (ok && m_calc.m_nCaseLabel != m_pass) {
        label = m_calc.m_nCaseLabel;
        return true;
    }
    label = m_pass;
    ++m_evaluations;
    m_handled.setBit(i);
    if (!ok) {
        m_hint = ErrorText();
        return false;
    }
    QString text;
    if (type == CALC_TYPE_NUMBER) {
        // The pair gives the fewest and the most decimals, brought into order: 2, 0 becomes 2 and
        // 2, and -1, 3 becomes 0 and 3. Commas are removed, so the stored value has no digit
        // grouping.
        const KvarPair format = At(m_doc.Sheet().arNumFormat, i);
        const int fewest = qMax(0, format.first);
        text = FormatNumber(ScanDouble(value), 0, fewest, qMax(fewest, format.second));
        text.remove(QLatin1Char(','));
    } else {
        text = WithoutControls(value);
    }
    // Kept before the length check, so a result that is too long can still be shown although it is
    // not written.
    m_result = text;
    if (text.size() > kMaxResultLength) {
        m_hint = QStringLiteral("结果太长！");
        return false;
    }
    m_hint = QStringLiteral("正确!");
    WriteValue(i, text);
    return true;
}

// Marks the cell handled before evaluating, so an audit needs one pass per area. A value of 0.9 is
// cut to 0 and counts as wrong, while -1.5 is cut to -1 and counts as right.
bool CKvarStepRun::AuditShown(const QString& formula)
{
    const int i = Index();
    m_handled.setBit(i);
    if (formula.trimmed().isEmpty())
        return true;
    m_calc.m_nCaseLabel = 0;
    double value = 0;
    const bool ok = m_calc.EvaluateNumber(&value, formula);
    ++m_evaluations;
    // Formulas with a label other than 0 are not listed and do not pause the run, even when they
    // fail.
    if (m_calc.m_nCaseLabel != 0)
        return true;
    AuditRow row;
    row.cell = Name(m_column, m_row);
    row.note = m_calc.GetNote();
    // Cut toward zero as a number: a large value holds too.
    if (ok)
        row.result = std::trunc(value) != 0 ? QStringLiteral("正确!") : QStringLiteral("错误!");
    else
        row.result = QStringLiteral("公式错误：") + ErrorText();
    row.formula = formula;
    m_hint = row.result;
    List(row);
    return ok;
}

// A cell evaluated again replaces its earlier row, so each name stands in the list once.
void CKvarStepRun::List(const AuditRow& row)
{
    for (int r = 0; r < m_list.size(); ++r) {
        if (m_list.at(r).cell == row.cell) {
            m_list[r] = row;
            m_lastRow = r;
            return;
        }
    }
    m_list.append(row);
    m_lastRow = int(m_list.size()) - 1;
}

// Goes row by row: in B2:C3 the order is B2, C2, B3, C3, and then NextPass decides.
bool CKvarStepRun::Advance()
{
    const KvarRect& a = m_areas.at(m_area);
    if (++m_column > a.right) {
        m_column = a.left;
        ++m_row;
    }
    if (m_row <= a.bottom)
        return true;
    return NextPass();
}

// Returns to the area's first cell for the smallest waiting label, jumping over labels nobody has:
// after pass 0, with only 5 and 9 waiting, pass 5 is next. With nothing waiting it goes to the
// next area, and false means the run is over.
bool CKvarStepRun::NextPass()
{
    const KvarRect& a = m_areas.at(m_area);
    if (m_kind == Calculation) {
        int smallest = -1;
        for (int r = a.top; r <= a.bottom; ++r) {
            for (int c = a.left; c <= a.right; ++c) {
                // The flags cover the whole sheet, so a cell finished in one area is not evaluated
                // again in an overlapping one.
                const int i = c + r * m_columns;
                if (m_handled.testBit(i))
                    continue;
                int& label = m_labels[size_t(i)];
                if (label < 0)
                    label = LabelOf(m_formulas.at(i));
                if (smallest < 0 || label < smallest)
                    smallest = label;
            }
        }
        if (smallest >= 0) {
            m_pass = smallest;
            m_column = a.left;
            m_row = a.top;
            return true;
        }
    }
    ++m_area;
    BeginArea();
    return !Done();
}

// Labels start from 0 again in each area, so their order holds within an area and not across
// areas. Done is checked first because there may be no area left to read.
void CKvarStepRun::BeginArea()
{
    m_pass = 0;
    if (Done())
        return;
    m_column = m_areas.at(m_area).left;
    m_row = m_areas.at(m_area).top;
}

void CKvarStepRun::WriteValue(int index, const QString& text)
{
    CReportSource& values = m_calc.m_srcDefault;
    // The other sources that show this report share its list: let go of it
    // while writing, so that a write costs no copy of the whole list.
    CReportSource* sharing[] = {&m_calc.m_srcCurrent, &m_calc.m_srcPrevious};
    for (CReportSource* s : sharing)
        if (s->m_strRef == values.m_strRef)
            s->m_cells = QStringList();
    // An index past the list is ignored. Afterwards the sources take the list back by implicit
    // sharing, which copies no strings.
    if (index < values.m_cells.size())
        values.m_cells[index] = text;
    for (CReportSource* s : sharing)
        if (s->m_strRef == values.m_strRef)
            s->m_cells = values.m_cells;
}

QString CKvarStepRun::ErrorText()
{
    int code = 0, position = 0;
    QString message;
    m_calc.GetErrorInfo(&code, &message, &position);
    return message.isEmpty() ? QStringLiteral("错误!") : message;
}

// Refuses until the run is done. An audit only switches the edit state; a calculation writes back
// the values and formulas that differ, with one undo record for all of them.
bool CKvarStepRun::Confirm()
{
    if (!Done())
        return false;
    CKvarDoc& doc = m_doc;
    doc.SetEditState(ReportCellText::ChildValue);
    if (m_kind == Audit)
        return true;
    // Copied before the first write, as the undo text is the difference between this copy and the
    // changed sheet.
    const CKvarData before(doc.Sheet());
    const QStringList& values = Values();
    QStringList oldValues, oldFormulas;
    doc.GetAllCellParts(oldValues, ReportCellText::ChildValue);
    doc.GetAllCellParts(oldFormulas, ReportCellText::FetchFormula);
    for (qsizetype i = 0; i < doc.Sheet().arText.size() && i < values.size(); ++i) {
        if (values.at(i) != oldValues.at(i))
            ReportCellText::SetCellPart(doc.EditSheet().arText[i], values.at(i), ReportCellText::ChildValue);
        if (m_formulas.at(i) != oldFormulas.at(i))
            ReportCellText::SetCellPart(doc.EditSheet().arText[i], m_formulas.at(i), ReportCellText::FetchFormula);
    }
    KvarRect box;
    const QString undo = doc.Sheet().MakeTextDiff(before, &box);
    // When no text changed there is nothing to undo and no record is added.
    if (!undo.isEmpty()) {
        CKvarUndoEntry entry;
        entry.nKind = KvarUndoCalculation;
        entry.nColumn = box.left;
        entry.nRow = box.top;
        entry.nCaret = 0;
        entry.sText = undo;
        doc.AddUndoRecord(entry, false, true, true);
    }
    return true;
}
