/*
 * Collects where to insert or delete rows and columns, and how many. The constructor starts from
 * the current cell, Step moves one field within its limits, and Check parses all the texts and,
 * only if they pass, publishes startRow, startColumn, rows and columns. Those four are to be read
 * after Check returns an empty failure.
 */
#include "report/editor/bb_row_col_choice.h"

#include "core/text/column_letters.h"
#include "report/editor/kvar_command_rules.h"
#include "report/editor/kvar_decimal_text.h"

using namespace KvarDecimalText;
using KvarCommandRules::kMaxColumns;
using KvarCommandRules::kMaxRows;

CBbRowColChoice::CBbRowColChoice(bool insert, int rowCount, int columnCount, int currentRow, int currentColumn)
    : m_insert(insert), m_rowCount(rowCount), m_columnCount(columnCount)
{
    // Row texts count from 1 while currentRow counts from 0. A negative current column is shown as
    // the first.
    texts[StartRow] = QString::number(currentRow + 1);
    texts[StartColumn] = ColumnIndexToLetters(qMax(currentColumn, 0));
    texts[Rows] = QStringLiteral("0");
    texts[Columns] = QStringLiteral("0");
}

bool CBbRowColChoice::Step(Field field, bool up)
{
    QString& text = texts[field];
    if (field == StartColumn) {
        const qint32 value = qMax(ReadLetters(text), 0);
        if (up ? value >= m_columnCount - 1 : value <= 0)
            return false;
        text = ColumnIndexToLetters(value + (up ? 1 : -1));
        return true;
    }
    const qint32 value = ReadCount(text);
    // The start row's limit is the full count because its text is 1-based; the column above is
    // 0-based and stops at the count less one.
    const int upper = field == StartRow ? m_rowCount
                      : field == Rows   ? kMaxRows - m_rowCount
                                        : kMaxColumns - m_columnCount;
    const int lower = field == StartRow ? 1 : 0;
    if (up ? value >= upper : value <= lower)
        return false;
    text = QString::number(value + (up ? 1 : -1));
    return true;
}

CBbRowColChoice::Failure CBbRowColChoice::Check()
{
    const qint64 row = qint64(ReadCount(texts[StartRow])) - 1;
    const qint64 column = ReadLetters(texts[StartColumn]);
    const qint64 rowCountWanted = ReadCount(texts[Rows]);
    const qint64 columnCountWanted = ReadCount(texts[Columns]);
    // A start equal to the count is accepted: it is the position just after the last row. Text "0"
    // gives -1 and is refused.
    if (row < 0 || row > m_rowCount)
        return {QStringLiteral("开始行不合理！"), StartRowEdit};
    if (column < 0 || column > m_columnCount)
        return {QStringLiteral("开始栏不合理！"), StartColumnEdit};
    if (m_insert) {
        if (rowCountWanted > kMaxRows - m_rowCount)
            return {QStringLiteral("企图增加的行数太多！"), RowsEdit};
        if (columnCountWanted > kMaxColumns - m_columnCount)
            return {QStringLiteral("企图增加的栏数太多！"), ColumnsEdit};
    } else {
        // Only what lies from the start onward can go: with 10 rows and start row 8, row is 7 and
        // at most 3 may be deleted.
        if (rowCountWanted > m_rowCount - row)
            return {QStringLiteral("企图删除的行数太多！"), RowsEdit};
        if (columnCountWanted > m_columnCount - column)
            return {QStringLiteral("企图删除的栏数太多！"), ColumnsEdit};
    }
    // Reached only when every check passed, so a failure leaves the earlier results in place. Zero
    // rows and zero columns also pass.
    startRow = int(row);
    startColumn = int(column);
    rows = int(rowCountWanted);
    columns = int(columnCountWanted);
    return {};
}
