/*
 * Sums the cells of one source after another into running totals. Reset sets up a total per target
 * cell; Add and AddStored then each turn a source into m_kinds, with its values in m_numbers or
 * m_texts, and pass them to AddCells, which adds where both layouts overlap. Those three arrays
 * are overwritten by the next source, so they must be filled before AddCells runs.
 */
#include "report/engine/bb_sum_target.h"

#include "core/db/dao_statement.h"
#include "core/text/number_text.h"
#include "formula/report_source.h"
#include "report/engine/kvar_data.h"
#include "report/engine/kvar_support.h"
#include "report/engine/report_cell_text.h"

void CBbSumTarget::Reset(int rows, int columns, const QStringList& cells, const QList<QPair<int, int>>& formats,
                         int scale, int decimals)
{
    m_rows = qMax(0, rows);
    m_columns = qMax(0, columns);
    m_scale = scale;
    m_decimals = decimals;
    m_totals.clear();
    m_textFormat.clear();
    m_totals.reserve(size_t(cells.size()));
    for (qsizetype i = 0; i < cells.size(); ++i) {
        m_totals.emplace_back(cells.at(i));
        // A cell beyond the end of formats counts as numeric.
        m_textFormat.push_back(i < formats.size() && formats.at(i).first < 0);
    }
}

// Only the kind Text stores its string. Other kinds leave an older text in m_texts, which AddCells
// never reads.
void CBbSumTarget::SetCellText(int i, const QString& text)
{
    if (text.isEmpty()) {
        m_kinds[size_t(i)] = Empty;
    } else if (!IsNumberText(text, 0, 0)) {
        m_kinds[size_t(i)] = NotNumber;
    } else {
        m_kinds[size_t(i)] = Text;
        m_texts[i] = text;
    }
}

void CBbSumTarget::Add(const CReportSource& source)
{
    if (!source.IsLoaded())
        return;
    const qsizetype cells = qsizetype(qMax(0, source.m_nRows)) * qMax(0, source.m_nCols);
    m_kinds.assign(size_t(cells), NotNumber); // a cell the source lacks adds nothing
    m_texts.resize(cells);
    for (qsizetype i = 0; i < cells && i < source.m_cells.size(); ++i) {
        QString text = source.m_cells.at(i);
        source.CleanCellText(text);
        SetCellText(int(i), ReportCellText::CleanPart(text));
    }
    AddCells(source.m_nRows, source.m_nCols);
}

void CBbSumTarget::AddStored(CDaoDatabase* db, int nNo, const QString& sSubNo, int rows, int columns)
{
    const qsizetype cells = qsizetype(qMax(0, rows)) * qMax(0, columns);
    // Cells without a stored row stay Empty and add zero, whereas Add starts from NotNumber, which
    // adds nothing.
    m_kinds.assign(size_t(cells), Empty);
    m_numbers.resize(size_t(cells));
    m_texts.resize(cells);
    bool twice = false;
    CDaoStatement st(db, QStringLiteral("SELECT nx, ny, sValue FROM bbInfo6 WHERE nNo = ? AND sSubNo = ?"));
    st.Bind({nNo, KvarSupport::StoredSubNo(sSubNo)});
    while (!twice && st.Step()) {
        // Stored positions count from 1 and stay 64-bit until checked against the counts. With 5
        // columns, nx 3 and ny 2 give index (2 - 1) * 5 + 3 - 1 = 7.
        const qint64 nx = st.ColumnInt(0);
        const qint64 ny = st.ColumnInt(1);
        if (nx < 1 || ny < 1 || nx > columns || ny > rows)
            continue;
        const int i = int((ny - 1) * columns + nx - 1);
        // The kind doubles as the mark of a cell already read. A row whose text came out empty
        // leaves it Empty, so a later row simply replaces it.
        if (m_kinds[size_t(i)] != Empty) {
            twice = true; // two rows of one cell: the later counts
            continue;
        }
        // A value of digits, sign and point is its own cell text: no blanks
        // to trim, nothing to clean.
        const QByteArrayView bytes = st.ColumnUtf8(2);
        if (!bytes.isEmpty()
            && DecimalSum::ParsePlain(QLatin1StringView(bytes.data(), bytes.size()), &m_numbers[size_t(i)]))
            m_kinds[size_t(i)] = Plain;
        else
            SetCellText(i, ReportCellText::StoredPart(st.ColumnText(2)));
    }
    if (twice) {
        // As the sheet loads them.
        CKvarData sheet;
        sheet.nRowNum = rows;
        sheet.nColNum = columns;
        sheet.LoadSubTable(nNo, sSubNo, true, db);
        for (qsizetype i = 0; i < cells; ++i)
            SetCellText(int(i), sheet.arText.at(i));
    }
    // The totals are first touched here, after the reading, so an exception from the database
    // leaves them as they were.
    AddCells(rows, columns);
}

// Each side is indexed by its own width: with 4 target and 6 source columns, row 2, column 1 is 9
// here and 13 there.
void CBbSumTarget::AddCells(int rows, int columns)
{
    static const DecimalSum::Number zero;
    const int overlapRows = qMin(m_rows, rows);
    const int overlapColumns = qMin(m_columns, columns);
    for (int r = 0; r < overlapRows; ++r) {
        for (int c = 0; c < overlapColumns; ++c) {
            const size_t mine = size_t(r) * size_t(m_columns) + size_t(c);
            const size_t theirs = size_t(r) * size_t(columns) + size_t(c);
            if (mine >= m_totals.size() || m_textFormat[mine] || !m_totals[mine].IsNumber())
                continue;
            switch (m_kinds[theirs]) {
            case Empty: m_totals[mine].Add(zero, m_scale, m_decimals); break;
            case Plain: m_totals[mine].Add(m_numbers[theirs], m_scale, m_decimals); break;
            case Text: m_totals[mine].Add(QStringView(m_texts.at(qsizetype(theirs))), m_scale, m_decimals); break;
            case NotNumber: break;
            }
        }
    }
}

// Gives one text per cell passed to Reset, in the same order, including cells that took no sums.
QStringList CBbSumTarget::Values() const
{
    QStringList out;
    out.reserve(qsizetype(m_totals.size()));
    for (const DecimalSum::Total& total : m_totals)
        out << total.Text();
    return out;
}
