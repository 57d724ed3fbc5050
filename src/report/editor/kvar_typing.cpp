/*
 * Edits cell text in which visible characters are mixed with format codes, and checks whether a
 * text may go into a cell. The edits turn a caret counted in visible widths into a string index
 * with KvarCharFormat::IndexOfVisible, change the caller's string there and give the caret back in
 * widths. The checks and the calculator expression take the document as const, so storing an
 * edited part, and its undo record, stay with the caller.
 */
#include "report/editor/kvar_typing.h"

#include "core/app/message_sink.h"
#include "core/text/column_letters.h"
#include "core/text/gbk.h"
#include "core/text/number_text.h"
#include "report/editor/kvar_char_format.h"
#include "report/editor/kvar_rich_text.h"
#include "report/editor/kvar_selection_format.h"
#include "report/engine/kvar_doc.h"
#include "report/engine/kvar_support.h"
#include "report/engine/report_cell_text.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace KvarTyping {

namespace {

// The width of the visible character that starts at index i (codes
// skipped); 0 at the end.
int WidthAt(const QString& text, qsizetype i)
{
    const QString tail = ReportCellText::GetPlainText(text.mid(i));
    if (tail.isEmpty())
        return 0;
    return Gbk::CharWidth(tail.at(0).isHighSurrogate() && tail.size() > 1 ? QChar::surrogateToUcs4(tail[0], tail[1])
                                                                           : tail.at(0).unicode());
}

} // namespace

// The caret moves by the plain text's width, so codes inside the inserted text don't shift it: at
// caret 2, inserting one ASCII and one Chinese character gives 2 + 1 + 2 = 5.
void InsertAtCaret(QString& text, const QString& inserted, int& caret)
{
    int reached = 0;
    const qsizetype at = KvarCharFormat::IndexOfVisible(text, std::max(caret, 0), &reached);
    caret = reached;
    text.insert(at, inserted);
    caret += Gbk::Width(ReportCellText::GetPlainText(inserted));
}

// Both directions share one removal, of the character that ends at a visible position: the caret
// itself going back, the caret plus the next character's width going forward. The count is in
// widths, so 1 still takes a whole two-wide character and the loop then ends with removed at 2.
bool DeleteAtCaret(QString& text, int& caret, int count)
{
    caret = std::clamp(caret, 0, KvarRichText::VisibleLength(text));
    qsizetype cut = -1;
    for (int removed = 0; removed < std::abs(count);) {
        int end = caret;
        if (count > 0) {
            // The caret plus the character after it.
            const int width = WidthAt(text, KvarCharFormat::IndexOfVisible(text, caret));
            if (width == 0)
                break;
            end = caret + width;
        } else if (caret <= 0) {
            break;
        }
        int reached = 0;
        const qsizetype endIndex = KvarCharFormat::IndexOfVisible(text, end, &reached);
        qsizetype start = endIndex - 1;
        // A surrogate pair is two QChars but one character; removing only the low half would leave
        // invalid text.
        if (start > 0 && text.at(start).isLowSurrogate())
            --start;
        const int width = Gbk::Width(QStringView(text).mid(start, endIndex - start));
        text.remove(start, endIndex - start);
        caret = reached - width;
        removed += width;
        cut = start;
    }
    // With no cut the text is left as it was, not even normalised, though the caret may have been
    // clamped.
    if (cut < 0)
        return false;
    // Nothing visible after the deletion point: the codes there go.
    if (caret >= KvarRichText::VisibleLength(text))
        text.truncate(cut);
    text = KvarCharFormat::NormalizeFormatCodes(text);
    return true;
}

QString CutTextRange(QString& text, int from, int to)
{
    if (from > to)
        std::swap(from, to);
    // From the start the cut begins at index 0, so the leading codes go too; the code difference
    // below restores what the rest needs.
    const qsizetype cutFrom = from > 0 ? KvarCharFormat::IndexOfVisible(text, from) : 0;
    const qsizetype cutTo = std::max(KvarCharFormat::IndexOfVisible(text, to), cutFrom);
    const QString cut = ReportCellText::GetPlainText(text.mid(cutFrom, cutTo - cutFrom));
    // Read before the text changes: the format of the first character behind the cut, which may
    // depend on codes inside the cut.
    const KvarCharFormat::State after = KvarCharFormat::GetFontAt(text, to + 1);
    QString rest = text.mid(cutTo);
    // These codes would be applied twice otherwise, as GetCodeDifference already leads from the
    // end of the kept text to the wanted format.
    rest.remove(0, ReportCellText::LeadingCodesLength(rest));
    QString out = text.left(cutFrom);
    if (KvarRichText::VisibleLength(rest) > 0) {
        const auto end = KvarCharFormat::GetFontAt(out, std::numeric_limits<int>::max());
        out += KvarCharFormat::GetCodeDifference(end, after) + rest;
    }
    text = out;
    return cut;
}

bool PartFits(const CKvarDoc& doc, int column, int row, const QString& text, QString* cell)
{
    // The part is written into a copy, so the sheet stays unchanged whatever the answer.
    QString written = KvarSupport::At(doc.Sheet().arText, doc.Sheet().CellIndex(column, row));
    ReportCellText::SetCellPart(written, text, doc.EditState());
    const bool fits = ReportCellText::TooLongPart(written) < 0;
    if (cell)
        *cell = std::move(written);
    return fits;
}

bool RefusesValue(const CKvarDoc& doc, int column, int row, const QString& part)
{
    if (doc.EditState() != ReportCellText::ChildValue || ReportCellText::GetPlainText(part).isEmpty()
        || ReportCellText::TakesChildValue(KvarSupport::At(doc.Sheet().arText, doc.Sheet().CellIndex(column, row))))
        return false;
    KvMessageBox(
        QStringLiteral("单元格%1%2有母表正文，不能输入子表数值！").arg(ColumnIndexToLetters(column)).arg(row + 1),
        MsgIcon::Warning);
    return true;
}

QString GetCalculatorExpression(const CKvarDoc& doc)
{
    if (doc.Sheet().nSelMode == 0 || doc.Sheet().nRowNum <= 0 || doc.Sheet().nColNum <= 0)
        return QString();
    QString expression;
    KvarSelectionFormat::ForEachSelectedCell(doc, [&](int c, int r) {
        QString value = ReportCellText::GetPlainText(doc.GetCellPartText(c, r, doc.EditState()));
        value.remove(QLatin1Char(' '));
        // A digit is required besides the number test, so blank cells and lone signs add no empty
        // term.
        const bool digits = std::any_of(value.cbegin(), value.cend(), [](QChar c) { return c.isDigit(); });
        if (digits && IsNumberText(value, 0, 0))
            expression += value + QLatin1Char('+');
    });
    // Each number brings its own plus sign, so the last one is dropped: cells 12, abc and 1 000
    // give 12+1000.
    if (expression.endsWith(QLatin1Char('+')))
        expression.chop(1);
    return expression;
}

} // namespace KvarTyping
