// Column formulas and number formatting of CKvDoc.
#include "forms/kv_doc.h"

#include "core/app/message_sink.h"
#include "core/db/dao_database.h"
#include "core/text/number_format.h"
#include "core/text/number_text.h"
#include "forms/grid_totals.h"
#include "formula/column_formula.h"
#include "formula/form_column_caculate.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// Strips group separators, so that "1,234.5" is read as 1234.5.
QString WithoutCommas(QString text)
{
    text.remove(QLatin1Char(','));
    return text;
}

// Adds a row's summed cells to the totals' sums as CGridTotals::Sums reads
// them.
void AddRowToTotals(QList<double>& sums, const QList<int>& summed, const QStringList& row)
{
    // For a row shorter than the shown columns, value() gives an empty text instead of reading
    // past the end. The callers size sums to the shown column count.
    for (int s : summed)
        sums[s] += TextToDouble(row.value(s));
}
} // namespace

bool CKvDoc::IsNumberColumn(int shownPosition) const
{
    return m_columns.IsNumber(m_columns.TemplatePosition(shownPosition));
}

// Collects the computed columns, prepares their formulas, puts them in calculation order and
// readies calc for ComputeRowFormulas. False means there is nothing to compute, a formula was
// refused (the user has been told) or calc could not be prepared; ComputeFormulas then leaves the
// rows as they are.
bool CKvDoc::ParseColumnFormulas(CFormColumnCaculate& calc, QList<int>& positions, QStringList& formulas)
{
    for (int s = 0; s < m_columns.ShownCount(); ++s) {
        const int t = m_columns.TemplatePosition(s);
        if (m_columns.Kind(t) == CFormColumn::KindComputed) {
            positions.append(s);
            formulas.append(m_columns.Formula(t));
        }
    }
    if (positions.isEmpty() || m_rows.isEmpty())
        return false;

    QList<int> labels;
    for (int k = 0; k < formulas.size(); ++k) {
        QString& f = formulas[k];
        // Prepare works on a copy, so the message can quote the formula as the column holds it.
        // Only an accepted text replaces the entry.
        QString text = f;
        int label = 0;
        if (m_columns.IsOverlong(m_columns.TemplatePosition(positions[k]))
            || !ColumnFormula::Prepare(calc, text, m_columns.ShownCount(), &label)) {
            KvMessageBox(QStringLiteral("栏公式：“") + f + QStringLiteral("”出错！"), MsgIcon::Warning);
            return false;
        }
        labels.append(label);
        f = text;
    }
    // Sorts by ascending label, moving all three lists together so that index k still names one
    // formula and its column. Labels 30, 10, 20 become 10, 30, 20 after the first pass and 10, 20,
    // 30 after the second.
    for (int j = 0; j < labels.size(); ++j)
        for (int g = j + 1; g < labels.size(); ++g)
            if (labels[g] < labels[j]) {
                std::swap(labels[g], labels[j]);
                std::swap(positions[g], positions[j]);
                formulas.swapItemsAt(g, j);
            }

    calc.ClearColumnValues();
    // Declares each shown column with its type and an empty value before calc.Prepare; the real
    // cells are supplied row by row.
    for (int s = 0; s < m_columns.ShownCount(); ++s)
        calc.SetColumnValue(ColumnFormula::Variable(s), QString(), IsNumberColumn(s) ? CALC_TYPE_NUMBER : CALC_TYPE_STRING);
    if (Database() && Database()->IsOpen())
        calc.SetDataFile(Database()->GetName());
    calc.m_bPrepass = true;
    calc.m_bSelectCase = true;
    calc.m_nCaseLabel = 0;
    return calc.Prepare();
}

void CKvDoc::ComputeRowFormulas(CFormColumnCaculate& calc, const QList<int>& positions, const QStringList& formulas,
                                QStringList& row)
{
    // A number cell is read as a number only when a formula reads it.
    auto setVariable = [&](int s) {
        // Cells are numbered from 1 here, so shown position 0 is cell 1. A cell missing from a
        // short row is passed as an empty text.
        calc.SetColumnCell(s + 1, s < row.size() ? row[s] : QString(),
                           IsNumberColumn(s) ? CALC_TYPE_NUMBER : CALC_TYPE_STRING);
    };
    for (int s = 0; s < m_columns.ShownCount(); ++s)
        setVariable(s);

    calc.m_nSelectedCase = 0;
    calc.m_nCaseLabel = 0;
    for (int k = 0; k < formulas.size(); ++k) {
        QString result;
        int type = CALC_TYPE_NUMBER;
        // A formula that fails yields an empty cell, not the text that stood there before.
        if (!calc.Evaluate(&result, &type, formulas[k]))
            result.clear();
        // Compared after Evaluate has run: when the label no longer equals the selected case, the
        // cell keeps its text.
        if (calc.m_nCaseLabel == calc.m_nSelectedCase && positions[k] < row.size()) {
            row[positions[k]] = result;
            // Feeds the result back, so a later formula in label order reads the new value and not
            // the one the row was loaded with.
            setVariable(positions[k]);
        }
    }
    ++calc.m_nSelectedCase;
}

const QStringList& CKvDoc::GetTotals(int first, int end)
{
    const int rows = GetRowCount();
    end = std::min(end, rows);
    // With rows 0 to 39 kept out of 100, asking for first 0 and end 60 sums only rows 40 to 59 and
    // adds them. A smaller end or another first row falls through to a full computation.
    if (m_totals.valid && m_totals.first == first && m_totals.rows == rows && end > m_totals.end) {
        // Running totals page after page: the rows of the new page are added
        // to the sums kept for the pages before it.
        const QList<double> more = CGridTotals::Sums(*this, m_totals.end, end);
        for (qsizetype s = 0; s < more.size() && s < m_totals.sums.size(); ++s)
            m_totals.sums[s] += more[s];
        m_totals.end = end;
        m_totals.texts = CGridTotals::FromSums(*this, m_totals.sums);
        return m_totals.texts;
    }
    if (!m_totals.valid || m_totals.first != first || m_totals.end != end || m_totals.rows != rows) {
        QList<double> sums = CGridTotals::Sums(*this, first, end);
        QStringList texts = CGridTotals::FromSums(*this, sums);
        m_totals = {true, first, end, rows, std::move(sums), std::move(texts)};
    }
    // A reference into the kept totals: the next call for other rows or an edit of a summed cell
    // changes what it shows.
    return m_totals.texts;
}

void CKvDoc::UpdateTotals(int row, int column, const QString& before, const QString& after)
{
    if (!m_totals.valid)
        return;
    // Sums taken for another row count or column set cannot be corrected by a difference, so they
    // are dropped and GetTotals computes them on demand.
    if (m_totals.rows != GetRowCount() || column < 0 || column >= m_totals.sums.size()) {
        InvalidateTotals();
        return;
    }
    if (row < m_totals.first || row >= m_totals.end || !CGridTotals::IsSummed(*this, column))
        return; // the totals row does not read this cell
    // Only the difference is applied: a cell going from 20 to 35 moves a sum of 100 to 115 without
    // reading other rows.
    const double change = TextToDouble(after) - TextToDouble(before);
    if (change == 0)
        return;
    m_totals.sums[column] += change;
    m_totals.texts = CGridTotals::FromSums(*this, m_totals.sums);
}

void CKvDoc::KeepTotals(const QList<double>& sums)
{
    const int rows = GetRowCount();
    // Recorded as covering every row, so the sums passed in must do so too.
    m_totals = {true, 0, rows, rows, sums, CGridTotals::FromSums(*this, sums)};
}

void CKvDoc::ComputeFormulas()
{
    // Done before parsing, so an early return leaves no totals from older cells.
    InvalidateTotals();
    CFormColumnCaculate calc;
    calc.SetSession(CurrentSession());
    // One budget for the whole form: once spent, the cells left fail at
    // once (empty) instead of each using up a budget of its own.
    CalcWorkBudget budget;
    calc.SetWorkBudget(&budget);
    QList<int> positions;
    QStringList formulas;
    if (!ParseColumnFormulas(calc, positions, formulas))
        return;
    const QList<int> summed = CGridTotals::SummedColumns(*this);
    QList<double> sums(m_columns.ShownCount(), 0.0);
    qsizetype spentAt = -1;
    for (qsizetype r = 0; r < m_rows.size(); ++r) {
        QStringList row = m_rows.row(r);
        ComputeRowFormulas(calc, positions, formulas, row);
        m_rows.setRow(r, row);
        // Added after the formulas have run, so the sums include the computed cells.
        AddRowToTotals(sums, summed, row);
        // Remembers the first row after which the budget was found spent; index 11 is reported to
        // the user as row 12.
        if (spentAt < 0 && budget.Spent())
            spentAt = r;
    }
    KeepTotals(sums);
    if (spentAt >= 0)
        KvMessageBox(
            QStringLiteral("栏公式的计算量超出限制，从第%1行起的栏公式没有算完，这些栏目留空！").arg(spentAt + 1),
            MsgIcon::Warning);
}

QString CKvDoc::NumberCellText(int shownPosition, double value) const
{
    const int t = m_columns.TemplatePosition(shownPosition);
    // A scale of -4 turns 125000 into 12.5, and a scale of 2 turns 1.5 into 150.
    if (const int scale = m_columns.Scale(t); scale != 0)
        value *= std::pow(10.0, scale);
    return FormatUngroupedNumber(value, 0, m_columns.MoreDecimals(t));
}

void CKvDoc::SetNumbersFormatted(const QList<int>& shownPositions)
{
    m_aNumbersFormatted = QList<bool>(m_columns.ShownCount(), false);
    // One computed column is enough to leave every flag false; FormatNumberColumns then formats
    // all number columns after the formulas have read them.
    for (int s = 0; s < m_columns.ShownCount(); ++s)
        if (m_columns.Kind(m_columns.TemplatePosition(s)) == CFormColumn::KindComputed)
            return; // a formula reads the cells as the rows hold them
    for (int s : shownPositions)
        if (s >= 0 && s < m_columns.ShownCount() && IsNumberColumn(s))
            m_aNumbersFormatted[s] = true;
}

void CKvDoc::FormatNumberColumns()
{
    QList<int> numbers;
    // Columns already built in final form must be left out, because formatting applies the scale
    // again: with a scale of -4, a cell already turned from 125000 into 12.5 would shrink once
    // more. For the same reason, run this once per load of the rows.
    for (int s = 0; s < m_columns.ShownCount(); ++s)
        if (IsNumberColumn(s) && !NumbersFormatted(s))
            numbers.append(s);
    if (numbers.isEmpty())
        return;
    const QList<int> summed = CGridTotals::SummedColumns(*this);
    QList<double> sums(m_columns.ShownCount(), 0.0);
    // Each row is decoded and stored once for all its number columns.
    for (qsizetype r = 0; r < m_rows.size(); ++r) {
        QStringList row = m_rows.row(r);
        // Each row must hold at least all shown columns, since the cell is indexed directly.
        for (int s : std::as_const(numbers))
            row[s] = NumberCellText(s, TextToDouble(WithoutCommas(row[s])));
        m_rows.setRow(r, row);
        // The sums read the formatted text, so the totals add the figures as rounded: two cells of
        // 0.333 kept to two decimals give 0.66.
        AddRowToTotals(sums, summed, row);
    }
    KeepTotals(sums);
}
