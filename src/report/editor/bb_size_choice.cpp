/*
 * Holds the state behind a dialog that sets row heights and column widths. The constructor adds up
 * the sheet's sizes and fills or empties the two parts; from then on the entries live in texts
 * alone, and Step, InRange and Check read them back through Value. Rows count from 1 in the texts
 * and from Value, while columns count from 0 there; result counts both from 0. Check fills result
 * only when every test has passed.
 */
#include "report/editor/bb_size_choice.h"

#include "core/text/column_letters.h"
#include "report/editor/kvar_decimal_text.h"

using namespace KvarDecimalText;

namespace {
QString Millimetres(qint64 tenths)
{
    return WriteShifted(tenths, 1);
}
// Two steps down from 0.1 mm: RoundShift drops one decimal and WriteShifted sets the point before
// the last digit left, so 1234 (123.4 mm) becomes 123 and is written as 12.3厘米.
QString Centimetres(qint64 tenths)
{
    return QStringLiteral("%1厘米").arg(WriteShifted(RoundShift(tenths, 1), 1));
}
} // namespace

CBbSizeChoice::CBbSizeChoice(const KvarSelectionSizes& current, const QList<qint32>& heights,
                             const QList<qint32>& widths, int rowCount, int columnCount)
    : m_start(current), m_rowCount(rowCount), m_columnCount(columnCount), m_keepRows(!current.heightsUniform),
      m_keepColumns(!current.widthsUniform)
{
    // The totals run over the whole sheet, not the selection; rows beyond the end of the list add
    // nothing.
    for (int i = 0; i < rowCount && i < heights.size(); ++i)
        m_totalHeight += heights[i];
    for (int i = 0; i < columnCount && i < widths.size(); ++i)
        m_totalWidth += widths[i];
    SetKeepRows(m_keepRows);
    SetKeepColumns(m_keepColumns);
    // Must follow the two SetKeep calls, which clear the texts: a part that opens as kept, its
    // sizes being mixed, still shows a starting size.
    if (m_keepRows)
        texts[Height] = QStringLiteral("8.0");
    if (m_keepColumns)
        texts[Width] = QStringLiteral("20.0");
}

QString CBbSizeChoice::RowTotal() const
{
    return QStringLiteral("%1 行").arg(m_rowCount);
}
QString CBbSizeChoice::ColumnTotal() const
{
    return QStringLiteral("%1 栏").arg(m_columnCount);
}
QString CBbSizeChoice::HeightTotal() const
{
    return Centimetres(m_totalHeight);
}
QString CBbSizeChoice::WidthTotal() const
{
    return Centimetres(m_totalWidth);
}

// Reads m_start, not the texts, so a refill brings back the opening selection; top 0 is shown as
// row 1.
void CBbSizeChoice::FillRows()
{
    texts[StartRow] = QString::number(m_start.range.top + 1);
    texts[EndRow] = QString::number(m_start.range.bottom + 1);
    texts[Height] = Millimetres(m_start.height);
}

void CBbSizeChoice::FillColumns()
{
    texts[StartColumn] = ColumnIndexToLetters(m_start.range.left);
    texts[EndColumn] = ColumnIndexToLetters(m_start.range.right);
    texts[Width] = Millimetres(m_start.width);
}

void CBbSizeChoice::SetKeepRows(bool on)
{
    m_keepRows = on;
    if (on) {
        texts[StartRow].clear();
        texts[EndRow].clear();
        texts[Height].clear();
    } else {
        FillRows();
    }
}

void CBbSizeChoice::SetKeepColumns(bool on)
{
    m_keepColumns = on;
    if (on) {
        texts[StartColumn].clear();
        texts[EndColumn].clear();
        texts[Width].clear();
    } else {
        FillColumns();
    }
}

qint32 CBbSizeChoice::Value(Field field) const
{
    switch (field) {
    case StartRow:
    case EndRow: return ReadCount(texts[field]);
    case StartColumn:
    case EndColumn: return ReadLetters(texts[field]);
    default: return ReadShifted(texts[field], 1);
    }
}

// Tests only the limit in the direction of the step: a height typed as 250.0 (2500) cannot go up
// but goes down to 249.9. The order of start and end is left to Check.
bool CBbSizeChoice::Step(Field field, bool up)
{
    const qint32 value = Value(field);
    QString& text = texts[field];
    switch (field) {
    case Height:
    case Width:
        if (up ? value >= kMaxSize : value <= 0)
            return false;
        text = Millimetres(value + (up ? 1 : -1));
        return true;
    case StartRow:
    case EndRow:
        if (up ? value >= m_rowCount : value <= 1)
            return false;
        text = QString::number(value + (up ? 1 : -1));
        return true;
    default:
        if (up ? value >= m_columnCount - 1 : value <= 0)
            return false;
        text = ColumnIndexToLetters(value + (up ? 1 : -1));
        return true;
    }
}

bool CBbSizeChoice::InRange(Field field) const
{
    const qint32 value = Value(field);
    switch (field) {
    case Height:
    case Width: return value >= 0 && value <= kMaxSize;
    case StartRow:
    case EndRow: return value >= 1 && value <= m_rowCount;
    default: return value >= 0 && value <= m_columnCount - 1;
    }
}

CBbSizeChoice::Failure CBbSizeChoice::Check()
{
    setWidths = !m_keepColumns;
    setHeights = !m_keepRows;
    // Widened to 64 bits before the subtraction, so that taking 1 from the smallest 32-bit value
    // cannot overflow.
    const qint64 top = qint64(Value(StartRow)) - 1, bottom = qint64(Value(EndRow)) - 1;
    const qint64 left = Value(StartColumn), right = Value(EndColumn);
    const qint32 height = Value(Height), width = Value(Width);
    const bool rowsOk = 0 <= top && top <= bottom && bottom <= m_rowCount - 1;
    const bool columnsOk = 0 <= left && left <= right && right <= m_columnCount - 1;
    const auto sizeOk = [](qint32 v) { return v >= 0 && v <= kMaxSize; };
    if (setHeights && !rowsOk)
        return {QStringLiteral("开始行或终止行不合理！"), StartRowEdit};
    if (setWidths && !columnsOk)
        return {QStringLiteral("开始栏或终止栏不合理！"), StartColumnEdit};
    if (setWidths && setHeights && (!sizeOk(height) || !sizeOk(width)))
        return {QStringLiteral("行高或栏宽不合理！"), HeightEdit};
    if (setHeights && !setWidths && !sizeOk(height))
        return {QStringLiteral("行高不合理！"), HeightEdit};
    if (setWidths && !setHeights && !sizeOk(width))
        return {QStringLiteral("栏宽不合理！"), WidthEdit};
    // Starting from the opening selection leaves a kept part's range and size as they were; with
    // both parts kept the check passes and both flags are false.
    result = m_start;
    if (setHeights) {
        result.range.top = int(top);
        result.range.bottom = int(bottom);
        result.height = height;
    }
    if (setWidths) {
        result.range.left = int(left);
        result.range.right = int(right);
        result.width = width;
    }
    return {};
}
