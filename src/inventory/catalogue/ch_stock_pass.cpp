#include "inventory/catalogue/ch_stock_pass.h"

#include "core/db/dao_collation.h"
#include "core/db/dao_statement.h"
#include "inventory/catalogue/ch_stock_query.h"

#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>

namespace {

// The columns a question's figure may sum.
constexpr std::array<const char*, 5> kFigureColumns = {"MY", "NU", "MYS", "MYM", "TAX"};

// A question as the pass tests a line: its months as ranks among the pass's
// month texts (the i-th text ranks 2i + 1, a month between two texts the
// even number between), the rest as the question has it.
struct LineTest
{
    int months = 0;
    std::vector<std::pair<int, int>> ranks; // from, to
    int direction = 0;
    bool salesOnly = false;
    int figure = 0; // in kFigureColumns
    bool signedByF = false;
};

// What the tests read of one line, each as the engine compares it.
struct LineFields
{
    int rank = 0;
    bool billLine = false; // ifnull(GNO, '') <> ''
    bool opening = false;  // ifnull(GNO, '') = ''
    int sign = 0;          // 1 where F = 1, -1 where F = -1
    bool sale = false;     // YW = '1'
    bool fNull = true;
    double f = 0;
    std::array<bool, kFigureColumns.size()> null{};
    std::array<double, kFigureColumns.size()> value{};
};

bool Holds(const LineTest& t, const LineFields& line)
{
    if (t.direction != 0 && line.sign != t.direction)
        return false;
    if (t.salesOnly && !line.sale)
        return false;
    switch (t.months) {
    case 0:
        if (!line.billLine)
            return false;
        for (const auto& [from, to] : t.ranks)
            if (line.rank >= from && line.rank <= to)
                return true;
        return false;
    case 1: // before the month, or in it without a bill number
        return line.rank < t.ranks.front().second || (line.rank == t.ranks.front().second && line.opening);
    default: // up to the month
        return line.rank <= t.ranks.front().second;
    }
}

int NoCase(const QByteArray& a, const char* b, int bBytes)
{
    return DaoNoCase::Compare(a.constData(), int(a.size()), b, bBytes);
}

// Where a text ranks among sorted month texts.
int RankOf(const std::vector<QByteArray>& months, const char* text, int bytes)
{
    const auto at = std::partition_point(months.begin(), months.end(),
                                         [&](const QByteArray& m) { return NoCase(m, text, bytes) < 0; });
    const int i = int(at - months.begin());
    return at != months.end() && NoCase(*at, text, bytes) == 0 ? 2 * i + 1 : 2 * i;
}

// 1 or -1 when a value of that type holds that number, else 0.
int SignOf(sqlite3_value* v, int type)
{
    switch (type) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 n = sqlite3_value_int64(v);
        return n == 1 ? 1 : n == -1 ? -1 : 0;
    }
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(v);
        return d == 1 ? 1 : d == -1 ? -1 : 0;
    }
    default: return 0;
    }
}

// The rank of a line's month text; the lines come mostly in month order, so
// the last text's rank is kept.
class CMonthRanker
{
public:
    explicit CMonthRanker(const std::vector<QByteArray>& months) : m_months(months) {}

    int Rank(const char* text, int bytes)
    {
        if (!m_known || bytes != int(m_last.size()) || std::memcmp(text, m_last.data(), size_t(bytes)) != 0) {
            m_known = true;
            m_last.assign(text, size_t(bytes));
            m_rank = RankOf(m_months, text, bytes);
        }
        return m_rank;
    }

private:
    const std::vector<QByteArray>& m_months;
    bool m_known = false;
    std::string m_last;
    int m_rank = 0;
};

// A group's key: each given column's text after its length.
void AppendPart(std::string& key, const char* text, quint32 bytes)
{
    char length[sizeof bytes];
    std::memcpy(length, &bytes, sizeof bytes);
    key.append(length, sizeof length);
    key.append(text, bytes);
}

} // namespace

CStockPass::CStockPass(CDaoDatabase* db, const std::vector<const StockQuestion*>& questions)
    : m_slots(int(questions.size()))
{
    const StockQuestion& first = *questions.front();
    for (int k = 0; k < StockQuestion::kParts; ++k)
        if (first.given[k])
            m_given.push_back(k);
    m_lead = m_given.empty() ? -1 : m_given.front();

    // The month texts of every question, sorted as the engine compares them.
    std::vector<QByteArray> months;
    for (const StockQuestion* q : questions)
        for (const auto& [from, to] : q->monthBounds)
            months.insert(months.end(), {from.toUtf8(), to.toUtf8()});
    const auto less = [](const QByteArray& a, const QByteArray& b) {
        return NoCase(a, b.constData(), int(b.size())) < 0;
    };
    std::sort(months.begin(), months.end(), less);
    months.erase(std::unique(months.begin(), months.end(),
                             [&less](const QByteArray& a, const QByteArray& b) { return !less(a, b); }),
                 months.end());

    std::vector<LineTest> tests;
    bool kind = false, direction = false, sales = false, allMonths = true;
    std::array<bool, kFigureColumns.size()> figures{};
    for (const StockQuestion* q : questions) {
        LineTest t;
        t.months = q->months;
        for (const auto& [from, to] : q->monthBounds) {
            const QByteArray a = from.toUtf8();
            const QByteArray b = to.toUtf8();
            t.ranks.emplace_back(RankOf(months, a.constData(), int(a.size())),
                                 RankOf(months, b.constData(), int(b.size())));
        }
        t.direction = q->direction;
        t.salesOnly = q->salesOnly;
        t.signedByF = q->signedByF;
        for (size_t c = 0; c < kFigureColumns.size(); ++c)
            if (q->column.compare(QLatin1String(kFigureColumns[c]), Qt::CaseInsensitive) == 0)
                t.figure = int(c);
        kind = kind || t.months != 2;
        direction = direction || t.direction != 0 || t.signedByF;
        sales = sales || t.salesOnly;
        allMonths = allMonths && t.months == 0;
        figures[size_t(t.figure)] = true;
        tests.push_back(std::move(t));
    }

    // The columns read: the given ones, the month, what the tests and the
    // figures need. The lines come straight through the table: a month's
    // lines are spread over it, and fetched along the month index each
    // costs a look-up.
    QStringList columns;
    for (int k : m_given)
        columns << QString::fromLatin1(StockQuestion::kColumns[k]);
    const int pttAt = int(columns.size());
    columns << QStringLiteral("PTT");
    const auto read = [&columns](bool needed, const char* name) {
        if (!needed)
            return -1;
        columns << QString::fromLatin1(name);
        return int(columns.size() - 1);
    };
    const int gnoAt = read(kind, "GNO");
    const int fAt = read(direction, "F");
    const int ywAt = read(sales, "YW");
    std::array<int, kFigureColumns.size()> figureAt{};
    for (size_t c = 0; c < kFigureColumns.size(); ++c)
        figureAt[c] = read(figures[c], kFigureColumns[c]);
    QString sql = QStringLiteral("Select %1 From P3 Where +PTT <= ?").arg(columns.join(u','));
    QVariantList params{QString::fromUtf8(months.back())};
    if (allMonths) {
        sql += QStringLiteral(" And +PTT >= ?");
        params << QString::fromUtf8(months.front());
    }
    CDaoStatement st(db, sql);
    st.Bind(params);
    sqlite3_stmt* h = st.Handle();

    // The row's values are read straight (the statement and its values stay
    // on this thread): a column read through the statement costs more than
    // the engine's step of a short line.
    LineFields line;
    CMonthRanker ranker(months);
    std::vector<char> holds(tests.size());
    std::string key;
    const int given = int(m_given.size());
    while (st.Step()) {
        sqlite3_value* ptt = sqlite3_column_value(h, pttAt);
        if (sqlite3_value_type(ptt) != SQLITE_TEXT)
            continue;
        line.rank = ranker.Rank(reinterpret_cast<const char*>(sqlite3_value_text(ptt)), sqlite3_value_bytes(ptt));
        if (gnoAt >= 0) {
            sqlite3_value* gno = sqlite3_column_value(h, gnoAt);
            const int type = sqlite3_value_type(gno);
            line.opening = type == SQLITE_NULL || (type == SQLITE_TEXT && sqlite3_value_bytes(gno) == 0);
            line.billLine = !line.opening && type != SQLITE_NULL;
        }
        if (fAt >= 0) {
            sqlite3_value* f = sqlite3_column_value(h, fAt);
            const int type = sqlite3_value_type(f);
            line.sign = SignOf(f, type);
            line.fNull = type == SQLITE_NULL;
            line.f = sqlite3_value_double(f);
        }
        if (ywAt >= 0) {
            sqlite3_value* yw = sqlite3_column_value(h, ywAt);
            line.sale =
                sqlite3_value_type(yw) == SQLITE_TEXT && sqlite3_value_bytes(yw) == 1 && *sqlite3_value_text(yw) == '1';
        }
        bool any = false;
        for (size_t i = 0; i < tests.size(); ++i)
            any = (holds[i] = Holds(tests[i], line)) || any;
        if (!any)
            continue;
        // A line without a text in a given column is selected by no code.
        key.clear();
        bool texts = true;
        for (int i = 0; i < given && texts; ++i) {
            sqlite3_value* part = sqlite3_column_value(h, i);
            texts = sqlite3_value_type(part) == SQLITE_TEXT;
            if (texts)
                AppendPart(key, reinterpret_cast<const char*>(sqlite3_value_text(part)),
                           quint32(sqlite3_value_bytes(part)));
        }
        if (!texts)
            continue;
        const quint32 group = m_groups.Find(key);
        if (size_t(group) * m_slots == m_sums.size())
            m_sums.resize(m_sums.size() + size_t(m_slots));
        for (size_t c = 0; c < kFigureColumns.size(); ++c) {
            if (figureAt[c] < 0)
                continue;
            sqlite3_value* figure = sqlite3_column_value(h, figureAt[c]);
            line.null[c] = sqlite3_value_type(figure) == SQLITE_NULL;
            line.value[c] = sqlite3_value_double(figure);
        }
        CExactSum* sums = &m_sums[size_t(group) * m_slots];
        for (size_t i = 0; i < tests.size(); ++i) {
            const LineTest& t = tests[i];
            if (!holds[i] || line.null[size_t(t.figure)] || (t.signedByF && line.fNull))
                continue;
            const double value = line.value[size_t(t.figure)];
            sums[i].Add(t.signedByF ? line.f * value : value);
        }
    }

    const quint32 count = m_groups.Count();
    m_marks.assign(count, 0);
    m_order.resize(count);
    m_keys.resize(count);
    for (quint32 g = 0; g < count; ++g) {
        m_order[g] = g;
        if (m_lead >= 0) {
            const std::string_view lead = Part(g, m_lead);
            m_keys[g] = DaoNoCase::Key(lead.data(), int(lead.size()));
        }
    }
    std::sort(m_order.begin(), m_order.end(),
              [this](quint32 a, quint32 b) { return DaoNoCase::Compare(m_keys[a], m_keys[b]) < 0; });
}

std::string_view CStockPass::Part(quint32 g, int k) const
{
    std::string_view key = m_groups.Text(g);
    for (int given : m_given) {
        quint32 bytes = 0;
        std::memcpy(&bytes, key.data(), sizeof bytes);
        key.remove_prefix(sizeof bytes);
        if (given == k)
            return key.substr(0, bytes);
        key.remove_prefix(bytes);
    }
    return {};
}

bool CStockPass::Selected(const StockQuestion& q, quint32 g) const
{
    for (int k : m_given) {
        const std::string_view text = Part(g, k);
        if (!q.codes[k].Matches(text.data(), int(text.size())))
            return false;
    }
    return true;
}

double CStockPass::AddUp(int slot, const StockQuestion& q)
{
    CExactSum sum;
    ++m_call;
    const auto take = [&](quint32 g) {
        if (m_marks[g] == m_call || !Selected(q, g))
            return;
        m_marks[g] = m_call;
        sum.Add(m_sums[size_t(g) * m_slots + slot]);
    };
    QList<std::pair<QByteArray, QByteArray>> ranges;
    if (m_lead < 0 || !q.codes[m_lead].KeyRanges(&ranges)) {
        for (quint32 g = 0; g < m_groups.Count(); ++g)
            take(g);
        return sum.Value();
    }
    for (const auto& range : ranges) {
        const QByteArray& from = range.first;
        const QByteArray& to = range.second;
        auto it = std::partition_point(m_order.begin(), m_order.end(),
                                       [&](quint32 g) { return DaoNoCase::Compare(m_keys[g], from) < 0; });
        for (; it != m_order.end() && (to.isEmpty() || DaoNoCase::Compare(m_keys[*it], to) < 0); ++it)
            take(*it);
    }
    return sum.Value();
}
