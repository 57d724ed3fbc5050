// The argument parsers that the modules' formula functions share.
#include "formula/caculate_child.h"

#include "core/text/c_format.h"
#include "core/text/number_text.h"
#include "core/text/separated_text.h"
#include "formula/calc_number.h"
#include "formula/calc_split.h"
#include "formula/code_selection.h"
#include "formula/fetch_error.h"

#include <algorithm>

namespace {

// A code text made only of these characters is taken literally. Without this test, "101-105" would
// be evaluated as a subtraction and "5*" as an unfinished product.
const QString kCodeChars = QStringLiteral("0123456789-;*?");

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Months are bound and compared as text, so the leading zero matters: "09" sorts before "10", but
// "9" would not. Values of three or more digits take the slower path and keep all their digits.
QString TwoDigits(int month)
{
    if (month >= 0 && month < 100) {
        const char16_t digits[2] = {char16_t(u'0' + month / 10), char16_t(u'0' + month % 10)};
        return QString(reinterpret_cast<const QChar*>(digits), 2);
    }
    return QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0'));
}

} // namespace

// Turns a cell name into zero-based column and row, in that order. It takes one or two capital
// letters followed by one to three characters for the row. "AB12" gives column 1*26+2-1 = 27 and
// row 11. The output is written only on success.
bool CCaculateChild::ParseCell(const QString& text, int cell[2])
{
    qsizetype letters = 0;
    while (letters < text.size() && !IsDigit(text[letters])) {
        if (text[letters] < u'A' || text[letters] > u'Z')
            return FailWith(FETCH_ERR_RANGE);
        ++letters;
    }
    const qsizetype rest = text.size() - letters;
    if (letters < 1 || letters > 2 || rest < 1 || rest > 3)
        return FailWith(FETCH_ERR_RANGE);
    const int row = ScanInt(QStringView(text).mid(letters)) - 1;
    // Rows are written from 1, so "A0" gives -1 and is refused.
    if (row < 0)
        return FailWith(FETCH_ERR_RANGE);
    int column = 0;
    for (qsizetype i = 0; i < letters; ++i)
        column = column * 26 + (text[i].unicode() - 'A' + 1);
    cell[0] = column - 1;
    cell[1] = row;
    return true;
}

// A single cell counts as a range whose two ends are equal. The ends are returned as written and
// not sorted: "C5:A1" gives from (2,4) and to (0,0).
bool CCaculateChild::ParseCellRange(const QString& range, int from[2], int to[2])
{
    const qsizetype colon = range.indexOf(u':');
    if (colon < 0) {
        if (!ParseCell(range, from))
            return false;
        to[0] = from[0];
        to[1] = from[1];
        return true;
    }
    return ParseCell(range.left(colon), from) && ParseCell(range.mid(colon + 1), to);
}

bool CCaculateChild::ParseMonthRange(const QString& text, int months[2])
{
    const QString t = CalcSplit::TrimBlanks(text);
    const qsizetype colon = t.indexOf(u':');
    QString parts[2] = {t, t};
    if (colon >= 0) {
        // A colon needs text on both sides, so "3:" and ":3" are refused instead of being read as
        // open ranges.
        if (colon == 0 || colon == t.size() - 1)
            return FailWith(FETCH_ERR_MONTH);
        parts[0] = t.left(colon);
        parts[1] = t.mid(colon + 1);
    }
    for (int i = 0; i < 2; ++i) {
        for (QChar c : parts[i])
            if (!IsDigit(c))
                return FailWith(FETCH_ERR_MONTH);
        months[i] = ScanInt(parts[i]);
    }
    // Reversed ranges are accepted: "5:2" comes out as 2 and 5, so months[0] <= months[1] holds
    // for callers.
    if (months[0] > months[1])
        std::swap(months[0], months[1]);
    return true;
}

// Replaces arg with an SQL condition and appends its values to params. With fields M and K and
// mode 0, "1:3;5" becomes (((M>=? AND M<=?) OR M=?) AND K<>'') with "01", "03", "05". Mode 1 with
// "4" gives (M<? OR (M=? AND K='')) with "04" twice. The field names go into the SQL text itself.
bool CCaculateChild::MakeMonthCondition(QString& arg, int mode, const QString& monthField, const QString& kindField,
                                        QVariantList& params, QList<std::pair<QString, QString>>* bounds)
{
    QStringList parts;
    for (int i = 0, n = CountFields(arg, u';', u'"'); i < n; ++i)
        parts.append(GetField(arg, i, u';', u'"'));
    // The other modes compare against one month, so lists are refused here and true ranges below;
    // "3:3" still passes.
    if (mode != 0 && parts.size() > 1)
        return FailWith(FETCH_ERR_PARALLEL_ARG);
    // Values are collected locally and in the order of their question marks. On failure arg and
    // params stay untouched, while bounds may already have received pairs.
    QStringList conditions;
    QVariantList values;
    int last = 0;
    for (const QString& part : parts) {
        QString text;
        int type = CALC_TYPE_NUMBER;
        if (!EvaluateNested(part, &text, &type))
            return false;
        int months[2] = {0, 0};
        if (!ParseMonthRange(text, months))
            return false;
        if (mode != 0 && months[0] != months[1])
            return FailWith(FETCH_ERR_BLOCK_ARG);
        last = months[1];
        if (bounds)
            bounds->append({TwoDigits(months[0]), TwoDigits(months[1])});
        if (months[0] == months[1]) {
            const char* op = mode == 0 ? "=" : mode == 1 ? "<" : "<=";
            conditions.append(monthField + QLatin1String(op) + u'?');
            values.append(TwoDigits(months[0]));
        } else {
            conditions.append(QStringLiteral("(%1>=? AND %1<=?)").arg(monthField));
            values.append(TwoDigits(months[0]));
            values.append(TwoDigits(months[1]));
        }
    }
    QString condition = conditions.join(QStringLiteral(" OR "));
    // In mode 1 there is exactly one month at this point, so last is the month compared above.
    // This adds the rows of that month whose kind is empty.
    if (mode == 1 && !kindField.isEmpty()) {
        condition += QStringLiteral(" OR (%1=? AND %2='')").arg(monthField, kindField);
        values.append(TwoDigits(last));
    } else if (mode == 0 && !kindField.isEmpty()) {
        condition = QStringLiteral("(%1) AND %2<>''").arg(condition, kindField);
    }
    arg = u'(' + condition + u')';
    params += values;
    return true;
}

// Evaluation can happen twice: once for the whole text and again for a part of its result that
// still has other characters. A variable whose value is "101;5*" thus yields two codes. On failure
// out may be partly filled.
bool CCaculateChild::EvaluateCodes(const QString& codes, QStringList* out)
{
    out->clear();
    QString text = codes;
    int type = CALC_TYPE_NUMBER;
    if (!IsAllCharsInSet(text, kCodeChars)) {
        QString value;
        if (!EvaluateNested(text, &value, &type))
            return false;
        text = value;
    }
    for (int i = 0, n = CountFields(text, u';', u'"'); i < n; ++i) {
        const QString part = GetField(text, i, u';', u'"');
        QString code = part;
        if (!IsAllCharsInSet(part, kCodeChars)) {
            if (!EvaluateNested(part, &code, &type))
                return false;
        }
        out->append(code);
    }
    return true;
}

// On success codes holds a condition instead of the code list; on failure it keeps its text.
bool CCaculateChild::MakeCodeCondition(QString& codes, const QString& field, const QString& separator,
                                       QVariantList& params)
{
    QStringList list;
    if (!EvaluateCodes(codes, &list))
        return false;
    codes = CCodeSelection(list, separator).Condition(field, params);
    return true;
}

// Brings the letters of a fetch word into a fixed order and fills in defaults. "jf" becomes "fj",
// "y" becomes "yjm", "yc" becomes "yjc" and "cdy" becomes "ydc". A refused word is left unchanged.
bool CCaculateChild::CanonicalFetchWord(QString& word)
{
    if (word == QLatin1String("f") || word == QLatin1String("n")) {
        word += u'j';
        return true;
    }
    if (word.size() >= 2) {
        const QString first2 = word.left(2);
        const QChar lead = first2.contains(u'f') ? u'f' : first2.contains(u'n') ? u'n' : QChar();
        // Once f or n is among the first two letters, the word is settled here: without a j or d
        // beside it, it fails and isn't tried as a y or t word.
        if (!lead.isNull()) {
            if (first2.contains(u'j'))
                word = QString(lead) + u'j';
            else if (first2.contains(u'd'))
                word = QString(lead) + u'd';
            else
                return false;
            return true;
        }
    }
    const QString head = word.left(3);
    const QChar lead = head.contains(u'y') ? u'y' : head.contains(u't') ? u't' : QChar();
    if (lead.isNull())
        return false;
    if (word.size() == 1) {
        word = QString(lead) + QStringLiteral("jm");
        return true;
    }
    const QChar second = head.contains(u'j') ? u'j' : head.contains(u'd') ? u'd' : QChar();
    const QChar third = head.contains(u'c') ? u'c' : head.contains(u'm') ? u'm' : QChar();
    if (second.isNull() && third.isNull())
        return false;
    // A missing letter is filled in only for two-letter words. Three letters must supply both, so
    // "yjd" is refused.
    if (head.size() == 3 && (second.isNull() || third.isNull()))
        return false;
    word = QString(lead) + (second.isNull() ? u'j' : second) + (third.isNull() ? u'm' : third);
    return true;
}

// Returns -1 for a word that isn't recognised, 1 if it was written wholly in lower case and 0 if
// it had capitals. "YC" becomes "yjc" with 0. The case has to be noted before word is overwritten.
int CCaculateChild::ParseFetchWord(QString& word)
{
    QString lower = word.toLower();
    const bool wasLower = lower == word;
    if (!CanonicalFetchWord(lower))
        return -1;
    word = lower;
    return wasLower ? 1 : 0;
}

// Cuts the word at its first digit: "yjc12" gives "yjc" and "12". No digits is a success with an
// empty number. "yj1c" fails, but word and number have already been split by then.
bool CCaculateChild::SplitFetchNumber(QString& word, QString& number)
{
    number.clear();
    qsizetype i = 0;
    while (i < word.size() && !IsDigit(word[i]))
        ++i;
    if (i == word.size())
        return true;
    number = word.mid(i);
    word.truncate(i);
    for (QChar c : number)
        if (!IsDigit(c))
            return false;
    return true;
}
