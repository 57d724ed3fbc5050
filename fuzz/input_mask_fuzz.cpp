// Masked input: the mask, the two limits that travel with it, a typed text
// and the field's current text with a caret, as a field checks a keystroke
// or a pasted text, and a final value before it is stored.
//
// Input: limit and limit2 (two bytes each, little-endian, signed), the caret
// (one byte), then UTF-8 lines: the mask, the typed text, the current text.
#include "fuzz_support.h"

#include "core/mask/input_mask.h"

#include <QStringList>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    KvFuzz::StartCoreApplication();
    return 0;
}

KV_FUZZ_TARGET(data, size)
{
    KvFuzz::Input in{data, size};
    const auto word = [&in] {
        const int low = in.Byte();
        return int(qint16(low | (in.Byte() << 8)));
    };
    const int limit = word();
    const int limit2 = word();
    const int caret = in.Byte();
    const QStringList lines = QString::fromUtf8(in.Rest()).split(QLatin1Char('\n'));
    const QString mask = lines.value(0);
    const QString typed = lines.value(1);
    const QString current = lines.value(2);

    IsValidInput(typed, current, caret, mask, limit, limit2);
    // An empty typed text is always accepted, and a whole value that may be
    // stored may also be typed.
    KV_FUZZ_CHECK(IsValidInput(QString(), current, caret, mask, limit, limit2), mask);
    if (IsValidValue(typed, mask, limit, limit2))
        KV_FUZZ_CHECK(IsValidInput(typed, QString(), 0, mask, limit, limit2), mask + u'|' + typed);
    MatchCharClass(mask, typed);
    if (!typed.isEmpty())
        IsCharInClass(mask, typed.front());
}
