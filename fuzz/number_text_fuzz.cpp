// Numbers typed or read as text, and the number shown again: the checks and
// readers of number text, codes and dates, then the formatting of what they
// read, as cells, totals and amounts in figures show it.
//
// Input: two limits (one byte each, signed), then the text (UTF-8).
#include "fuzz_support.h"

#include "core/text/c_format.h"
#include "core/text/chinese_figures.h"
#include "core/text/date_text.h"
#include "core/text/number_format.h"
#include "core/text/number_text.h"

#include <cmath>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KvFuzz::StartCoreApplication();
    return 0;
}

KV_FUZZ_TARGET(data, size)
{
    KvFuzz::Input in{data, size};
    const int a = qint8(in.Byte());
    const int b = qint8(in.Byte());
    const QString text = QString::fromUtf8(in.Rest());

    const bool number = IsNumberText(text, a, b);
    const double d = TextToDouble(text);
    const int i = TextToInt(text);
    const long l = TextToLong(text);
    // A text that is no number reads as 0.
    if (!IsNumberText(text, 0, 0))
        KV_FUZZ_CHECK(d == 0 && i == 0 && l == 0, text);
    IsAllDigits(text);
    IsClassCodeText(text, a, text.isEmpty() ? QChar(u'-') : text.back());
    CheckDateText(text);
    bool ok = false;
    const int scannedInt = ScanInt(text, &ok);
    const double scanned = ScanDouble(text, &ok);

    // Widths and decimals as a stored column may give them.
    const int width = a & 0x7f;
    const int less = b & 15;
    const int more = (b >> 4) & 15;
    for (double v : {d, scanned, double(scannedInt), double(l)}) {
        FormatNumber(v, width, less, more);
        FormatPlainNumber(v, less, more);
        NumberToShortText(v, less, number);
        RoundTo(v, b);
        PrintFixed(v, more);
        MoneyToChinese(v);
        if (std::isfinite(v) && std::fabs(v) < 1e18)
            NumberToChineseDigits(qint64(v));
    }
    FormatIntNumber(i, width, less, more);
    QString out;
    FormatZeroPadded(i, &out, width, b & 1);
    QString padded = text;
    PadNumberText(&padded, width, b & 1);
}
