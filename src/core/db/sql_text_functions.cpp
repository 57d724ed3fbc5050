/*
 * Gives SQL statements on a SQLite connection the text functions Mid, Len, Instr, Val and Str. The
 * number conversions are plain functions in SqlText, which C++ code can call too; the Fn wrappers
 * read SQLite's arguments, pass NULL through as NULL and hand back the result. Positions count
 * from 1 and lengths are in UTF-16 units, as QString counts them. RegisterSqlTextFunctions works
 * on one connection, so each connection that uses these functions needs its own call.
 */
#include "core/db/sql_text_functions.h"

#include <sqlite3.h>

#include <cctype>
#include <cmath>
#include <cstdlib>

namespace SqlText {

// Reads the number a text begins with and ignores the rest: "1 2.5abc" gives 12.5, "&H1F" gives
// 31, and a text with no leading number gives 0.
double Val(const QString& text)
{
    // Plain digits (a code's segment, most often) make a whole number that a
    // double holds exactly: the value without building the number's text.
    if (const qsizetype n = text.size(); n > 0 && n <= 15) {
        qint64 whole = 0;
        qsizetype i = 0;
        for (; i < n; ++i) {
            const char16_t c = text[i].unicode();
            if (c < u'0' || c > u'9')
                break;
            whole = whole * 10 + (c - u'0');
        }
        // Any other character ended the loop early, and the full parse below starts again from the
        // first character.
        if (i == n)
            return double(whole);
    }
    // Blanks, tabs and line feeds are ignored anywhere in the text.
    QByteArray s;
    s.reserve(text.size());
    for (QChar c : text) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            continue;
        // No number goes on past a character outside ASCII, and the cast to char below needs this
        // limit.
        if (c.unicode() >= 0x80)
            break;
        s.append(char(c.unicode()));
    }
    if (s.size() >= 2 && s[0] == '&') {
        const char kind = char(std::toupper(static_cast<unsigned char>(s[1])));
        // Any other letter leaves base 0 and falls through to the decimal parse, which finds no
        // digit at "&" and gives 0.
        const int base = kind == 'H' ? 16 : (kind == 'O' ? 8 : 0);
        if (base) {
            qint64 v = 0;
            for (int i = 2; i < s.size(); ++i) {
                // 99 is above both bases, so a character that is no digit ends the number; so does
                // a digit too large for the base: "&O18" gives 1.
                const int d = std::isdigit(static_cast<unsigned char>(s[i]))    ? s[i] - '0'
                              : std::isxdigit(static_cast<unsigned char>(s[i])) ? std::toupper(s[i]) - 'A' + 10
                                                                                : 99;
                if (d >= base)
                    break;
                v = v * base + d;
            }
            return double(v);
        }
    }
    int i = 0;
    QByteArray num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        num.append(s[i++]);
    bool digits = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        num.append(s[i++]);
        digits = true;
    }
    if (i < s.size() && s[i] == '.') {
        num.append(s[i++]);
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            num.append(s[i++]);
            digits = true;
        }
    }
    // A sign or a point alone is no number.
    if (!digits)
        return 0.0;
    // "d" marks an exponent as well, but strtod does not know it, so the exponent is rebuilt with
    // "e": "1.5D3" gives 1500.
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        QByteArray exp("e");
        int j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            exp.append(s[j++]);
        bool expDigits = false;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            exp.append(s[j++]);
            expDigits = true;
        }
        // Without digits the exponent is left out: "2e" gives 2.
        if (expDigits)
            num.append(exp);
    }
    return std::strtod(num.constData(), nullptr);
}

// A number that is not negative gets a blank where the minus would stand, and the zero before the
// point is dropped: 0.5 gives " .5", -0.25 gives "-.25", 1e20 gives " 1E+20".
QString Str(double value)
{
    QString t = QString::number(value, 'g', 15);
    if (t.contains(QLatin1Char('e')))
        t = t.toUpper();
    const bool negative = t.startsWith(QLatin1Char('-'));
    QString body = negative ? t.mid(1) : t;
    // The point is part of the test so that a plain 0 keeps its digit.
    if (body.startsWith(QLatin1String("0.")))
        body.remove(0, 1);
    return (negative ? QStringLiteral("-") : QStringLiteral(" ")) + body;
}

} // namespace SqlText

namespace {

QString ArgText(sqlite3_value* v)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v));
}

void ResultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray b = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes before b goes out of scope.
    sqlite3_result_text(ctx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
}

bool AnyNull(int argc, sqlite3_value** argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

void FnMid(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const QString s = ArgText(argv[0]);
    const qint64 start = sqlite3_value_int64(argv[1]);
    if (start < 1) {
        sqlite3_result_error(ctx, "Mid: start must be 1 or more", -1);
        return;
    }
    qint64 len = s.size();
    if (argc == 3) {
        len = sqlite3_value_int64(argv[2]);
        if (len < 0) {
            sqlite3_result_error(ctx, "Mid: length must not be negative", -1);
            return;
        }
    }
    // Mid("abcdef", 3, 2) gives "cd". A start past the end gives empty text, not an error, and a
    // length beyond the end stops at the end.
    ResultText(ctx, start > s.size() ? QString() : s.mid(start - 1, len));
}

void FnLen(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    // Counted after decoding: a Chinese character of three UTF-8 bytes counts as 1, one outside
    // the basic plane as 2.
    sqlite3_result_int64(ctx, ArgText(argv[0]).size());
}

void FnInstr(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (AnyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    qint64 start = 1;
    int k = 0;
    // The optional start comes first and moves both texts along by one argument.
    if (argc == 3) {
        start = sqlite3_value_int64(argv[0]);
        k = 1;
        if (start < 1) {
            sqlite3_result_error(ctx, "Instr: start must be 1 or more", -1);
            return;
        }
    }
    const QString hay = ArgText(argv[k]);
    const QString needle = ArgText(argv[k + 1]);
    // An empty needle may also stand just behind the last character: in "abc" a start of 4 finds
    // it at 4, while a start of 5 gives 0.
    if (start > hay.size() + (needle.isEmpty() ? 1 : 0)) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    if (needle.isEmpty()) {
        sqlite3_result_int64(ctx, start);
        return;
    }
    // The result counts from the beginning of the text, not from start: Instr(3, "abcABC", "a")
    // gives 4.
    const qsizetype pos = hay.indexOf(needle, start - 1, Qt::CaseInsensitive);
    sqlite3_result_int64(ctx, pos < 0 ? 0 : pos + 1);
}

void FnVal(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const double v = SqlText::Val(ArgText(argv[0]));
    // Whole values go back as SQLite integers, so they turn into text without ".0". The bound
    // stays below 2^53, where a double still holds every whole number, and keeps the cast in
    // range.
    if (std::floor(v) == v && std::fabs(v) < 9.0e15)
        sqlite3_result_int64(ctx, qint64(v));
    else
        sqlite3_result_double(ctx, v);
}

void FnStr(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    ResultText(ctx, SqlText::Str(sqlite3_value_double(argv[0])));
}

void Register(sqlite3* db, const char* name, int args, void (*fn)(sqlite3_context*, int, sqlite3_value**))
{
    // SQLITE_DETERMINISTIC lets SQLite reuse a result for equal arguments, so a function
    // registered here must depend on nothing but its arguments.
    sqlite3_create_function_v2(db, name, args, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, fn,
                               nullptr, nullptr, nullptr);
}

} // namespace

void RegisterSqlTextFunctions(sqlite3* db)
{
    // SQLite chooses by the number of arguments, so each form is registered separately.
    Register(db, "Mid", 2, FnMid);
    Register(db, "Mid", 3, FnMid);
    Register(db, "Len", 1, FnLen);
    // SQLite ignores case in function names, so this replaces its own instr, which does tell upper
    // from lower case, on this connection.
    Register(db, "Instr", 2, FnInstr);
    Register(db, "Instr", 3, FnInstr);
    Register(db, "Val", 1, FnVal);
    Register(db, "Str", 1, FnStr);
}
