#include "inventory/bills/classified_sums.h"

#include "core/db/dao_collation.h"
#include "core/db/dao_statement.h"
#include "core/text/exact_sum.h"

#include <sqlite3.h>

#include <algorithm>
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

struct Group
{
    quint32 codeAt = 0; // its code in the table's codes
    quint32 codeBytes = 0;
    std::array<CExactSum, 8> sums{};
};

// The groups in the order met, their codes end to end in one text, and an
// open-addressing index of (hash, group) pairs: a line finds its group with
// a probe or two into a small table and one comparison of the code's bytes,
// the sums of all groups side by side.
class GroupTable
{
public:
    explicit GroupTable(size_t expected)
    {
        m_groups.reserve(expected);
        size_t slots = 1024;
        while (slots < expected * 2)
            slots *= 2;
        m_slots.resize(slots);
    }

    Group& Find(std::string_view code)
    {
        const quint64 hash = Hash(code);
        const quint32 tag = quint32(hash >> 32) | 1; // never 0, the empty slot's
        size_t i = size_t(hash) & (m_slots.size() - 1);
        for (;; i = (i + 1) & (m_slots.size() - 1)) {
            const Slot slot = m_slots[i];
            if (slot.tag == 0)
                break;
            if (slot.tag == tag && Code(m_groups[slot.group]) == code)
                return m_groups[slot.group];
        }
        m_groups.push_back(Group{quint32(m_codes.size()), quint32(code.size()), {}});
        m_codes.append(code);
        m_slots[i] = Slot{tag, quint32(m_groups.size() - 1)};
        if (m_groups.size() * 2 > m_slots.size())
            Grow();
        return m_groups.back();
    }
    std::string_view Code(const Group& g) const { return std::string_view(m_codes).substr(g.codeAt, g.codeBytes); }
    const std::vector<Group>& Groups() const { return m_groups; }

private:
    struct Slot
    {
        quint32 tag = 0;
        quint32 group = 0;
    };
    // FNV-1a, its high half folded into the low one that picks the slot.
    static quint64 Hash(std::string_view code)
    {
        quint64 h = 14695981039346656037ULL;
        for (char c : code)
            h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        return h ^ (h >> 29);
    }
    void Grow()
    {
        std::vector<Slot> slots(m_slots.size() * 2);
        for (const Slot& slot : m_slots) {
            if (slot.tag == 0)
                continue;
            size_t i = size_t(Hash(Code(m_groups[slot.group]))) & (slots.size() - 1);
            while (slots[i].tag != 0)
                i = (i + 1) & (slots.size() - 1);
            slots[i] = slot;
        }
        m_slots.swap(slots);
    }

    std::vector<Group> m_groups;
    std::string m_codes;
    std::vector<Slot> m_slots;
};

} // namespace

QList<ClassifiedSums> SumClassified(CDaoDatabase* db, const QString& where, const QVariantList& params,
                                    const QString& start, const QString& end, int segmentAfter, size_t expectedGroups)
{
    const QByteArray startText = start.toUtf8();
    const QByteArray endText = end.toUtf8();
    GroupTable groups(expectedGroups);
    bool anyNull = false;
    Group nulls; // the lines without a code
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
        Group* group;
        if (!code) {
            group = &nulls;
            anyNull = true;
        } else {
            group = &groups.Find(GroupOf(code, sqlite3_column_bytes(h, kKno), segmentAfter));
        }
        std::array<CExactSum, 8>& s = group->sums;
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
    std::vector<const Group*> ordered;
    ordered.reserve(groups.Groups().size());
    for (const Group& g : groups.Groups())
        ordered.push_back(&g);
    std::sort(ordered.begin(), ordered.end(), [&groups, segmentAfter](const Group* a, const Group* b) {
        const std::string_view x = groups.Code(*a);
        const std::string_view y = groups.Code(*b);
        if (segmentAfter >= 0) {
            const qint64 m = LeadingInteger(x);
            const qint64 n = LeadingInteger(y);
            if (m != n)
                return m < n;
        }
        return x < y;
    });
    if (anyNull)
        ordered.insert(ordered.begin(), &nulls);
    QList<ClassifiedSums> out;
    out.reserve(qsizetype(ordered.size()));
    for (const Group* g : ordered) {
        const std::string_view code = g == &nulls ? std::string_view() : groups.Code(*g);
        ClassifiedSums c{QString::fromUtf8(code.data(), qsizetype(code.size())), {}};
        for (size_t i = 0; i < c.sums.size(); ++i)
            c.sums[i] = g->sums[i].Value();
        out.append(c);
    }
    return out;
}
