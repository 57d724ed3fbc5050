#include "inventory/bills/classified_sums.h"

#include "core/db/dao_collation.h"
#include "core/db/dao_statement.h"
#include "core/text/exact_sum.h"

#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace {

enum Column { kKno, kPt, kYw, kF, kNu, kMy, kMys };

// Whether the UTF-8 byte begins a character.
inline bool Lead(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// The group of a code, as bytes within it: rtrim(KNO), or for a segment
// rtrim(substr(t, 1, instr(t || '-', '-') - 1)) with t = substr(KNO, after + 1).
QByteArray GroupOf(const char* code, int bytes, int segmentAfter)
{
    int from = 0;
    int to = bytes;
    if (segmentAfter >= 0) {
        for (int skipped = 0; from < bytes && skipped < segmentAfter; ++skipped)
            do
                ++from;
            while (from < bytes && !Lead(code[from]));
        to = from;
        while (to < bytes && code[to] != '-')
            ++to;
    }
    while (to > from && code[to - 1] == ' ')
        --to;
    return QByteArray::fromRawData(code + from, to - from);
}

// CAST(text As INTEGER): the integer its text begins with, 0 without one.
qint64 LeadingInteger(const QByteArray& text)
{
    int i = 0;
    const int n = int(text.size());
    while (i < n
           && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' || text[i] == '\f'
               || text[i] == '\v'))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+'))
        negative = text[i++] == '-';
    qint64 v = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        if (v > (std::numeric_limits<qint64>::max() - digit) / 10)
            return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        v = v * 10 + digit;
    }
    return negative ? -v : v;
}

struct Group
{
    bool null = false;
    QByteArray key;
    std::array<CExactSum, 8> sums{};
};

} // namespace

QList<ClassifiedSums> SumClassified(CDaoDatabase* db, const QString& where, const QVariantList& params,
                                    const QString& start, int segmentAfter)
{
    const QByteArray startText = start.toUtf8();
    QList<Group> groups;
    QHash<QByteArray, qsizetype> index;
    qsizetype nullGroup = -1;
    // The sums are exact, so the engine may read the lines in any order.
    CDaoStatement st(db, QStringLiteral("Select KNO, PT, YW, F, NU, MY, MYS From P3 Where ") + where);
    st.Bind(params);
    sqlite3_stmt* h = st.Handle();
    while (st.Step()) {
        const auto* code = reinterpret_cast<const char*>(sqlite3_column_text(h, kKno));
        qsizetype at;
        if (!code) {
            if (nullGroup < 0) {
                groups.append(Group{true, QByteArray(), {}});
                nullGroup = groups.size() - 1;
            }
            at = nullGroup;
        } else {
            const QByteArray key = GroupOf(code, sqlite3_column_bytes(h, kKno), segmentAfter);
            auto found = index.constFind(key);
            if (found == index.constEnd()) {
                groups.append(Group{false, QByteArray(key.constData(), key.size()), {}});
                found = index.insert(groups.last().key, groups.size() - 1);
            }
            at = *found;
        }
        std::array<CExactSum, 8>& s = groups[at].sums;
        const auto* pt = reinterpret_cast<const char*>(sqlite3_column_text(h, kPt));
        const bool before =
            DaoNoCase::Compare(pt, sqlite3_column_bytes(h, kPt), startText.constData(), int(startText.size())) < 0;
        const bool typed = sqlite3_column_type(h, kYw) != SQLITE_NULL && sqlite3_column_bytes(h, kYw) > 0;
        const bool fNull = sqlite3_column_type(h, kF) == SQLITE_NULL;
        const double f = sqlite3_column_double(h, kF);
        const bool nuNull = sqlite3_column_type(h, kNu) == SQLITE_NULL;
        const bool myNull = sqlite3_column_type(h, kMy) == SQLITE_NULL;
        const double nu = sqlite3_column_double(h, kNu);
        const double my = sqlite3_column_double(h, kMy);
        if (before || !typed) {
            if (!fNull && !nuNull)
                s[0].Add(f * nu);
            if (!fNull && !myNull)
                s[1].Add(f * my);
        } else if (!fNull && (f == 1 || f == -1)) {
            const int k = f == 1 ? 2 : 4;
            if (!nuNull)
                s[k].Add(nu);
            if (!myNull)
                s[k + 1].Add(my);
        }
        if (!before && typed && sqlite3_column_bytes(h, kYw) == 1
            && *reinterpret_cast<const char*>(sqlite3_column_text(h, kYw)) == '1') {
            if (!nuNull)
                s[6].Add(nu);
            if (sqlite3_column_type(h, kMys) != SQLITE_NULL)
                s[7].Add(sqlite3_column_double(h, kMys));
        }
    }

    // Order By G (items), or By CAST(G As INTEGER), G (segments); nulls first.
    std::sort(groups.begin(), groups.end(), [segmentAfter](const Group& a, const Group& b) {
        if (a.null != b.null)
            return a.null;
        if (segmentAfter >= 0) {
            const qint64 x = LeadingInteger(a.key);
            const qint64 y = LeadingInteger(b.key);
            if (x != y)
                return x < y;
        }
        return a.key < b.key;
    });
    QList<ClassifiedSums> out;
    out.reserve(groups.size());
    for (const Group& g : groups) {
        ClassifiedSums c{QString::fromUtf8(g.key), {}};
        for (size_t i = 0; i < c.sums.size(); ++i)
            c.sums[i] = g.sums[i].Value();
        out.append(c);
    }
    return out;
}
