/*
 * Loads the cells of one report and answers for them by column and row. Load picks the reading
 * method from the reference's extension and hands the result to SetData, the step that replaces
 * the held report. CellText and CleanCellText then work on that state.
 */
#include "formula/report_source.h"

#include "core/calendar/local_date.h"
#include "core/path/common_tools.h"
#include "core/path/file_path.h"
#include "core/text/c_format.h"
#include "core/text/gbk.h"
#include "formula/report_data.h"

#include <QDate>
#include <QFileInfo>

#include <exception>

CReportSource::CReportSource()
{
    // The date is taken once, at construction; Reset does not renew it.
    const QDate today = KvComputerDate();
    m_nYear = today.year();
    m_nMonth = today.month();
    m_nDay = today.day();
}

void CReportSource::Reset()
{
    m_bLoaded = false;
    m_strRef.clear();
    m_nCol = m_nRow = 0;
    // With zero bounds CellText returns empty text for every position, although m_cells keeps its
    // strings.
    m_nRows = m_nCols = 0;
}

bool CReportSource::Load(const QString& reference)
{
    // A reader's failure, whatever its kind, is a report that cannot be read.
    try {
        return LoadThrough(reference);
    } catch (const std::exception&) {
        return false;
    }
}

bool CReportSource::LoadThrough(const QString& reference)
{
    const QString ext = GetFileExtension(reference);
    std::unique_ptr<IReportData> data;
    if (ext == QLatin1String("JVQ") || ext == QLatin1String("BSJ")) {
        if (!QFileInfo::exists(reference))
            return false;
        data = CreateReportData();
        if (!data || !data->ReadFile(reference))
            return false;
    } else if (ext.isEmpty()) {
        // A reference without an extension is taken as a database reference and goes to the reader
        // without a file check.
        data = CreateReportData();
        if (!data || !data->LoadByReference(reference))
            return false;
    } else {
        return false;
    }
    // Reached only after a successful read, so a failed load leaves the previous report in place.
    SetData(reference, data->RowCount(), data->ColumnCount(), data->CellTexts());
    return true;
}

void CReportSource::SetData(const QString& reference, int rows, int columns, const QStringList& cells)
{
    m_bLoaded = true;
    m_strRef = reference;
    m_nCol = m_nRow = 0;
    m_nRows = rows;
    m_nCols = columns;
    m_cells = cells;
}

QString CReportSource::CellText(int column, int row) const
{
    if (column < 0 || row < 0 || column >= m_nCols || row >= m_nRows)
        return QString();
    // Widened before multiplying so that a large report cannot overflow int. With 4 columns,
    // column 1 of row 2 is index 9.
    const qsizetype i = qsizetype(row) * m_nCols + column;
    // The reader may deliver fewer texts than rows times columns; missing ones read as empty.
    return i < m_cells.size() ? m_cells.at(i) : QString();
}

void CReportSource::CleanCellText(QString& text) const
{
    // The stored reference decides, so the report must be loaded first; text from other sources
    // stays unchanged.
    if (GetFileExtension(m_strRef) != QLatin1String("JVQ"))
        return;
    const qsizetype cut = text.indexOf(QChar(1));
    if (cut >= 0)
        text.truncate(cut);
    // Measured after the cut at character 1, so the width covers only the part that is kept.
    int width = Gbk::Width(text);
    CCommonTools::CutFormattedText(text, &width);
}
