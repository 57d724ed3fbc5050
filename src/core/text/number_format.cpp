#include "core/text/number_format.h"

#include "core/text/c_format.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

double RoundTo(double value, int decimals)
{
    if (decimals < 0 || !std::isfinite(value))
        return value;
    // Written with "%.*lf" and read back; beyond 1100 decimals every double
    // is written exactly, so more change nothing.
    if (decimals > 1100)
        decimals = 1100;
    const double nudged = value + 1e-10 * (value >= 0 ? 1.0 : -1.0);
    char buf[320 + 1100];
    const auto w = std::to_chars(buf, buf + sizeof buf, nudged, std::chars_format::fixed, decimals);
    double v = 0.0;
    std::from_chars(buf, w.ptr, v, std::chars_format::fixed);
    return v;
}

namespace {

// Drops the zeros after the decimal point beyond keepDecimals, and the point
// itself when no decimal is left.
void DropTrailingZeros(QString& t, int keepDecimals)
{
    const qsizetype point = t.indexOf(u'.');
    if (point < 0)
        return;
    while (t.size() - point - 1 > keepDecimals && t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
}

} // namespace

QString FormatNumber(double value, int width, int minDecimals, int maxDecimals)
{
    width = std::abs(width);
    if (minDecimals < 0)
        minDecimals = 0;
    if (maxDecimals < minDecimals)
        maxDecimals = minDecimals;

    const double v = RoundTo(value, maxDecimals);
    const bool negative = v < -1e-7;
    if (AbsDouble(v) <= 1e-7)
        return QString(width, u' ');

    QString t = PrintFixed(AbsDouble(v), maxDecimals);
    const qsizetype point = t.indexOf(u'.');
    DropTrailingZeros(t, minDecimals);
    const qsizetype d = point >= 0 ? point : t.size();
    const int sign = negative ? 1 : 0;

    if (width > 0 && t.size() + sign > width)
        return QString(width, u'*');

    const qsizetype groups = (d - 1) / 3;
    if (width > 0 && t.size() + groups + sign > width) {
        QString r = QString(width - t.size(), u' ') + t;
        if (negative)
            r[width - t.size() - 1] = u'-';
        return r;
    }

    QString r;
    r.reserve(t.size() + groups + sign);
    if (negative)
        r += u'-';
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (i > 0 && i < d && (d - i) % 3 == 0)
            r += u',';
        r += t[i];
    }
    if (r.size() < width)
        r = QString(width - r.size(), u' ') + r;
    return r;
}

QString FormatIntNumber(int value, int width, int minDecimals, int maxDecimals)
{
    return FormatNumber(double(value), width, minDecimals, maxDecimals);
}

QString NumberToShortText(double value, int decimals, bool bKeepDecimals)
{
    int d = decimals < 0 ? 0 : decimals;
    if (d > 4)
        d = 4;
    QString t = (d > 0 && bKeepDecimals) ? PrintFixed(value, d) : PrintFixed(value, 4);
    DropTrailingZeros(t, d);
    return t;
}

bool FormatZeroPadded(int value, QString* out, int width, bool bShowZero)
{
    if (value == 0 && !bShowZero) {
        out->clear();
        return false;
    }
    const long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    QString s = QString::number(magnitude);
    bool ok = value >= 0;
    const int w = width < 0 ? 0 : width;
    if (s.size() > w) {
        s = s.right(w);
        ok = false;
    } else if (s.size() < w) {
        s = QString(w - s.size(), u'0') + s;
    }
    *out = s;
    return ok;
}

bool PadNumberText(QString* text, int width, bool bShowZero)
{
    return FormatZeroPadded(ScanInt(*text), text, width, bShowZero);
}

int SignWithTolerance(double x)
{
    if (x > 1e-7)
        return 1;
    if (x < -1e-7)
        return -1;
    return 0;
}

QString FormatPlainNumber(double value, int minDecimals, int maxDecimals)
{
    if (minDecimals < 0)
        minDecimals = 0;
    if (maxDecimals < minDecimals)
        maxDecimals = minDecimals;
    // Beyond this no double that is not written as the empty text has digits
    // left to show.
    if (maxDecimals > 340)
        maxDecimals = 340;
    if (minDecimals > maxDecimals)
        minDecimals = maxDecimals;
    if (!std::isfinite(value))
        return QString();
    const double v = RoundTo(value, maxDecimals);
    if (std::fabs(v) <= 1e-7)
        return QString();
    // v lies beyond 1e-7 of zero here, so its sign is the text's.
    QString t = PrintFixed(v, maxDecimals);
    const qsizetype point = t.indexOf(u'.');
    if (point >= 0) {
        qsizetype keep = t.size();
        while (keep > point + 1 + minDecimals && t[keep - 1] == u'0')
            --keep;
        if (keep == point + 1)
            keep = point;
        t.truncate(keep);
    }
    return t;
}
