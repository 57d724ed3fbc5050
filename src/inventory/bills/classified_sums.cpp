#include "inventory/bills/classified_sums.h"

#include "core/db/dao_collation.h"
#include "core/db/dao_statement.h"
#include "core/text/exact_sum.h"
#include "core/text/text_group_index.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

enum Column { kKno, kPt, kYw, kF, kNu, kMy, kMys };

// Whether the UTF-8 byte begins a character.
inline bool Lead(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
}

// The group of a code, as bytes within it: rtrim(KNO), or for a segment
// rtrim(substr(t, 1, instr(t || '-', '-') - 1)) with t = substr(KNO, after + 1).
std::string_view GroupOf(const char* code, int bytes, int segmentAfter)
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
    return std::string_view(code + from, size_t(to - from));
}

// CAST(text As INTEGER): the integer its text begins with, 0 without one.
qint64 LeadingInteger(std::string_view text)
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

} // namespace

QList<ClassifiedSums> SumClassified(CDaoDatabase* db, const QString& where, const QVariantList& params,
                                    const QString& start, const QString& end, int segmentAfter, size_t expectedGroups)
{
    const QByteArray startText = start.toUtf8();
    const QByteArray endText = end.toUtf8();
    CTextGroupIndex groups(expectedGroups);
    std::vector<std::array<CExactSum, 8>> groupSums; // by group number
    groupSums.reserve(expectedGroups);
    bool anyNull = false;
    std::array<CExactSum, 8> nullSums; // the lines without a code
    // The sums are exact, so the engine may read the lines in any order. The
    // end date bounds most of a year's lines: compared here, they come
    // straight through the table, faster than fetched along the date index.
    QString sql = QStringLiteral("Select KNO, PT, YW, F, NU, MY, MYS From P3");
    if (!where.isEmpty())
        sql += QStringLiteral(" Where ") + where;
    CDaoStatement st(db, sql);
    st.Bind(params);
    sqlite3_stmt* h = st.Handle();
    while (st.Step()) {
        // PT <= end as the engine compares it: a number sorts before a text,
        // a blob after; no date, no line.
        const int ptType = sqlite3_column_type(h, kPt);
        bool before = true;
        if (ptType == SQLITE_TEXT) {
            const auto* pt = reinterpret_cast<const char*>(sqlite3_column_text(h, kPt));
            const int ptBytes = sqlite3_column_bytes(h, kPt);
            if (DaoNoCase::Compare(pt, ptBytes, endText.constData(), int(endText.size())) > 0)
                continue;
            before = DaoNoCase::Compare(pt, ptBytes, startText.constData(), int(startText.size())) < 0;
        } else if (ptType == SQLITE_NULL || ptType == SQLITE_BLOB) {
            continue;
        }
        const auto* code = reinterpret_cast<const char*>(sqlite3_column_text(h, kKno));
        std::array<CExactSum, 8>* sums = &nullSums;
        if (!code) {
            anyNull = true;
        } else {
            const quint32 group = groups.Find(GroupOf(code, sqlite3_column_bytes(h, kKno), segmentAfter));
            if (group == groupSums.size())
                groupSums.emplace_back();
            sums = &groupSums[group];
        }
        std::array<CExactSum, 8>& s = *sums;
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
    std::vector<quint32> ordered(groups.Count());
    for (quint32 g = 0; g < groups.Count(); ++g)
        ordered[g] = g;
    std::sort(ordered.begin(), ordered.end(), [&groups, segmentAfter](quint32 a, quint32 b) {
        const std::string_view x = groups.Text(a);
        const std::string_view y = groups.Text(b);
        if (segmentAfter >= 0) {
            const qint64 m = LeadingInteger(x);
            const qint64 n = LeadingInteger(y);
            if (m != n)
                return m < n;
        }
        return x < y;
    });
    QList<ClassifiedSums> out;
    out.reserve(qsizetype(ordered.size()) + (anyNull ? 1 : 0));
    const auto add = [&out](std::string_view code, const std::array<CExactSum, 8>& sums) {
        ClassifiedSums c{QString::fromUtf8(code.data(), qsizetype(code.size())), {}};
        for (size_t i = 0; i < c.sums.size(); ++i)
            c.sums[i] = sums[i].Value();
        out.append(c);
    };
    if (anyNull)
        add(std::string_view(), nullSums);
    for (const quint32 g : ordered)
        add(groups.Text(g), groupSums[g]);
    return out;
}
