#include "core/text/gbk_pairs.h"

#include <QString>
#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace GbkPairs {

namespace {

constexpr int kFirstLead = 0x81;
constexpr int kLeads = 0xFE - kFirstLead + 1;
constexpr int kFirstTrail = 0x40;
constexpr int kTrails = 0xFE - kFirstTrail + 1;

// The unit a pair decodes to, 0 for a pair the table leaves to the
// converter (no pair decodes to U+0000).
using Table = std::array<char16_t, kLeads * kTrails>;

bool IsTableUnit(QChar c)
{
    return !c.isSurrogate() && c != QChar::ReplacementCharacter && c != QChar(0);
}

// What the converter makes of bytes on its own: its units and whether it
// refused any byte.
QString Converted(QByteArrayView bytes, bool* error)
{
    QStringDecoder decoder("GB18030");
    const QString decoded = decoder.decode(bytes);
    *error = decoder.hasError();
    return decoded;
}

std::unique_ptr<Table> MakeTable()
{
    auto table = std::make_unique<Table>();
    table->fill(0);
    for (int lead = 0; lead < kLeads; ++lead) {
        // The lead's characters in one conversion when each gives one unit
        // (trail 0x7F makes no character); else each on its own.
        QByteArray row;
        for (int trail = 0; trail < kTrails; ++trail)
            if (kFirstTrail + trail != 0x7F)
                row.append(char(kFirstLead + lead)).append(char(kFirstTrail + trail));
        bool error = false;
        const QString units = Converted(row, &error);
        const bool whole = !error && units.size() == row.size() / 2 && std::all_of(units.begin(), units.end(), IsTableUnit);
        qsizetype next = 0;
        for (int trail = 0; trail < kTrails; ++trail) {
            if (kFirstTrail + trail == 0x7F)
                continue;
            char16_t& unit = (*table)[lead * kTrails + trail];
            if (whole) {
                unit = units.at(next++).unicode();
                continue;
            }
            const char pair[2] = {char(kFirstLead + lead), char(kFirstTrail + trail)};
            const QString one = Converted(QByteArrayView(pair, 2), &error);
            if (!error && one.size() == 1 && IsTableUnit(one.at(0)))
                unit = one.at(0).unicode();
        }
    }
    return table;
}

const Table& Pairs()
{
    static const std::unique_ptr<Table> table = MakeTable();
    return *table;
}

} // namespace

qsizetype Decode(QByteArrayView bytes, char16_t* out)
{
    const Table& table = Pairs();
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    char16_t* start = out;
    while (p < end) {
        // Eight ASCII bytes at a time.
        quint64 word;
        if (end - p >= 8 && (std::memcpy(&word, p, 8), (word & 0x8080808080808080ULL) == 0)) {
            for (int i = 0; i < 8; ++i)
                out[i] = char16_t(p[i]);
            out += 8;
            p += 8;
            continue;
        }
        const unsigned b = *p;
        if (b < 0x80) {
            *out++ = char16_t(b);
            ++p;
            continue;
        }
        if (end - p < 2 || b < kFirstLead || p[1] < kFirstTrail || b >= kFirstLead + kLeads
            || p[1] >= kFirstTrail + kTrails)
            return -1;
        const char16_t c = table[(b - kFirstLead) * kTrails + (p[1] - kFirstTrail)];
        if (c == 0)
            return -1;
        *out++ = c;
        p += 2;
    }
    return out - start;
}

} // namespace GbkPairs
