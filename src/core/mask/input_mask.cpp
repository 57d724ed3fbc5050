/*
 * Checks text against a mask that starts with a keyword such as NUMBER or TIMESTRING, followed by
 * that keyword's own arguments. IsValidInput tests text being typed and IsValidValue a finished
 * value; both go through Check, which builds the text as it would stand after the insertion and
 * hands it to the checker for the keyword. The mode lets unfinished dates and codes pass during
 * typing. What limit and limit2 mean depends on the keyword. Empty typed text and masks with an
 * unknown keyword are accepted.
 */
#include "core/mask/input_mask.h"

#include "core/text/c_format.h"
#include "core/text/date_text.h"
#include "core/text/gbk.h"
#include "core/text/number_text.h"

namespace {

enum class Mode { Keystroke, WholeValue };

QString TrimLeadingBlanks(const QString& s)
{
    qsizetype i = 0;
    while (i < s.size() && s[i] == u' ')
        ++i;
    return s.mid(i);
}

QString TrimBlanks(const QString& s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == u' ')
        ++b;
    while (e > b && s[e - 1] == u' ')
        --e;
    return s.mid(b, e - b);
}

// rest holds the minimum and the maximum, parted by a blank. A "-" leaves either side open, and so
// does a missing maximum.
bool CheckNumber(const QString& candidate, const QString& rest, int limit, int limit2)
{
    if (!IsNumberText(candidate, limit, limit2))
        return false;
    const QString range = TrimBlanks(rest);
    if (range.isEmpty())
        return true;
    const qsizetype blank = range.indexOf(u' ');
    const QString minText = blank < 0 ? range : range.left(blank);
    QString maxText = blank < 0 ? QString() : range.mid(blank + 1);
    maxText.remove(u' ');
    if (minText == u"-" && maxText == u"+")
        return true;

    const double v = TextToDouble(candidate);
    if (minText != u"-") {
        const double min = TextToDouble(minText);
        if (min > -1e-7) {
            // A positive minimum is not enforced, so that a number can be
            // typed digit by digit; it only keeps negative numbers out.
            if (candidate.startsWith(u'-') || v < 0)
                return false;
        } else if (v < min) {
            return false;
        }
    }
    if (!maxText.isEmpty() && maxText != u"-") {
        const double max = TextToDouble(maxText);
        if (max > 0 && v > max)
            return false;
        // A negative maximum only keeps positive numbers out, the mirror image of a positive
        // minimum: with a maximum of -5, the text -1 still passes.
        if (max < 0 && v > 1e-6)
            return false;
    }
    return true;
}

// The decimal digits of flags switch the parts on: 111 is year, month and day in 8 digits, 110 is
// year and month in 6, 11 is month and day in 4. The sign is ignored.
bool CheckDate(const QString& candidate, int flags, Mode mode)
{
    if (flags < 0)
        flags = -flags;
    const bool hasYear = (flags / 100) % 10 != 0;
    const bool hasMonth = (flags / 10) % 10 != 0;
    const bool hasDay = flags % 10 != 0;
    const int n = 4 * hasYear + 2 * hasMonth + 2 * hasDay;

    if (!IsAllDigits(candidate))
        return false;
    if (n > 0 && candidate.size() > n)
        return false;
    if (mode == Mode::WholeValue && n > 0 && candidate.size() != n)
        return false;

    const qsizetype len = candidate.size();
    const int yearLen = hasYear ? 4 : 0;
    const int monthAt = yearLen;
    const int dayAt = yearLen + (hasMonth ? 2 : 0);

    if (hasYear) {
        if (len >= 4) {
            if (candidate.left(4) < u"1990")
                return false;
        } else {
            // A partial year passes while it can still reach 1990.
            const QString highest = candidate + QString(4 - len, u'9');
            // "19" is filled up to "1999" and passes; "18" becomes "1899" and fails.
            if (highest < u"1990")
                return false;
        }
    }
    // Month and day are checked once they are complete.
    if (hasMonth && len >= monthAt + 2) {
        const QString month = candidate.mid(monthAt, 2);
        if (month < u"01" || month > u"12")
            return false;
    }
    if (hasDay && len >= dayAt + 2) {
        const QString day = candidate.mid(dayAt, 2);
        if (day < u"01" || day > u"31")
            return false;
        if (hasMonth) {
            // Without a year, 2000 stands in; it is a leap year, so 0229 is accepted. The month is
            // already known to lie within 01 to 12 here.
            const int year = hasYear ? ScanInt(QStringView(candidate).left(4)) : 2000;
            const int month = ScanInt(QStringView(candidate).mid(monthAt, 2));
            if (ScanInt(day) > DaysInMonth(year, month))
                return false;
        }
    }
    return true;
}

bool CheckClassCode(QString candidate, const QString& rest, int limit, int limit2,
                    bool appendAtEnd)
{
    // Measured before the helper digit is added below, so that digit does not count towards the
    // limit. A typed "1-" is then tested as "1-1".
    if (limit2 > 0 && Gbk::Width(candidate) > limit2)
        return false;
    QString separators = rest;
    separators.remove(u' ');
    const QChar separator = separators.isEmpty() ? QChar(u'-') : separators[0];
    // While typing, a separator just typed at the end is accepted.
    if (appendAtEnd)
        candidate += u'1';
    return IsClassCodeText(candidate, limit, separator);
}

bool CheckString(const QString& candidate, const QString& typed, const QString& rest, int limit)
{
    if (limit > 0 && Gbk::Width(candidate) > limit)
        return false;
    const QString args = TrimLeadingBlanks(rest);
    const qsizetype blank = args.indexOf(u' ');
    const QString charClass = blank < 0 ? args : args.left(blank);
    const QString forbidden = blank < 0 ? QString() : args.mid(blank + 1);
    // Only the typed text is matched against the classes, while the width above covers the whole
    // result. typed must not be empty: MatchCharClass gives 1 for empty text, which the second
    // test would refuse. Check returns early in that case.
    return MatchCharClass(charClass, typed) == 1 && MatchCharClass(forbidden, typed) == -1;
}

bool Check(const QString& typed, const QString& current, int caret, const QString& maskText,
           int limit, int limit2, Mode mode)
{
    if (typed.isEmpty())
        return true;
    QString mask = TrimLeadingBlanks(maskText);
    // NOT as a class matches every character, so the list after it does the work: these four
    // characters are refused, plus whatever followed the keyword.
    if (mask.startsWith(u"MDBSTRING"))
        mask = QStringLiteral("STRING NOT |[]'") + mask.mid(9);
    if (mask.isEmpty())
        return true;

    const qsizetype at = caret < 0 ? 0 : qMin<qsizetype>(caret, current.size());
    const QString candidate = current.left(at) + typed + current.mid(at);

    if (mask.startsWith(u"NUMBER"))
        return CheckNumber(candidate, mask.mid(6), limit, limit2);
    if (mask.startsWith(u"TIMESTRING"))
        return CheckDate(candidate, limit, mode);
    if (mask.startsWith(u"CLASSNOSTRING")) {
        // The first character of an empty field is tested as it stands, without the helper digit.
        const bool append = mode == Mode::Keystroke && caret >= current.size()
                            && !(current.isEmpty() && caret == 0);
        return CheckClassCode(candidate, mask.mid(13), limit, limit2, append);
    }
    if (mask.startsWith(u"STRING"))
        return CheckString(candidate, typed, mask.mid(6), limit);
    return true;
}

} // namespace

bool IsValidInput(const QString& typed, const QString& current, int caret,
                  const QString& mask, int limit, int limit2)
{
    return Check(typed, current, caret, mask, limit, limit2, Mode::Keystroke);
}

bool IsValidValue(const QString& value, const QString& mask, int limit, int limit2)
{
    return Check(value, QString(), 0, mask, limit, limit2, Mode::WholeValue);
}

bool IsCharInClass(const QString& charClass, QChar ch)
{
    const char16_t u = ch.unicode();
    const bool upper = u >= u'A' && u <= u'Z';
    const bool lower = u >= u'a' && u <= u'z';
    if (charClass.startsWith(u"NOT"))
        return true;
    if (charClass.startsWith(u"UPPERCHAR"))
        return upper;
    if (charClass.startsWith(u"LOWERCHAR"))
        return lower;
    if (charClass.startsWith(u"SPACE"))
        return IsCSpace(ch);
    if (charClass.startsWith(u"DIGIT"))
        return IsCDigit(ch);
    if (charClass.startsWith(u"ASCII"))
        return u < 128;
    // Has to be tested before CHAR, which is a prefix of it.
    if (charClass.startsWith(u"CHAR_DIGIT"))
        return upper || lower || IsCDigit(ch);
    if (charClass.startsWith(u"CHAR"))
        return upper || lower;
    // A class that starts with none of the keywords is a literal list of characters; an empty list
    // matches none.
    return charClass.contains(ch);
}

// Gives 1 when every character matches, -1 when none does and 0 for a mixture; empty text gives 1.
int MatchCharClass(const QString& charClass, const QString& text)
{
    qsizetype matched = 0;
    for (QChar c : text)
        if (IsCharInClass(charClass, c))
            ++matched;
    if (matched == text.size())
        return 1;
    return matched == 0 ? -1 : 0;
}
