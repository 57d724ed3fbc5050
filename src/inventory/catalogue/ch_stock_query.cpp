#include "inventory/catalogue/ch_stock_query.h"

#include "core/db/dao_collation.h"
#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "core/db/fetch_run_cache.h"

#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <vector>

const std::array<const char*, StockQuestion::kParts> StockQuestion::kColumns = {"KNO", "CNO", "YW", "FNO"};

namespace StockQuery {

namespace {

// One group of lines of a shape: its texts in the given columns and its sum.
struct Group
{
    std::array<QByteArray, StockQuestion::kParts> texts;
    std::array<bool, StockQuestion::kParts> null{};
    QByteArray lead; // the folded text of the first given column
    double sum = 0;
};

// The kept state of a shape within a run.
struct Shape
{
    int calls = 0;
    bool grouped = false;
    int lead = -1;               // the first given column, -1 for none
    std::vector<Group> groups;   // by lead, nulls first
    std::vector<unsigned> marks; // the call that last took a group
    unsigned call = 0;
};

QString ShapeKey(const StockQuestion& q)
{
    QString key = KeptKey({QStringLiteral("ch"), q.summed, q.condition});
    for (const QVariant& v : q.params)
        key += KeptKey({QString::number(v.typeId()), v.toString()});
    for (bool g : q.given)
        key += g ? u'1' : u'0';
    return key;
}

double ReadOwnSum(CDaoDatabase* db, const StockQuestion& q)
{
    QStringList conditions;
    QVariantList params;
    for (int k = 0; k < StockQuestion::kParts; ++k)
        if (q.given[k])
            conditions << q.codes[k].Condition(QString::fromLatin1(StockQuestion::kColumns[k]), params);
    conditions << q.condition;
    params += q.params;
    CDaoStatement st(db, QStringLiteral("Select Sum(%1) From P3 Where ").arg(q.summed)
                             + conditions.join(QStringLiteral(" And ")));
    st.Bind(params);
    return st.Step() ? st.ColumnDouble(0) : 0;
}

void ReadGroups(CDaoDatabase* db, const StockQuestion& q, Shape& shape)
{
    QStringList columns;
    for (int k = 0; k < StockQuestion::kParts; ++k)
        if (q.given[k])
            columns << QString::fromLatin1(StockQuestion::kColumns[k]);
    const QString list = columns.join(u',');
    const QString sql =
        columns.isEmpty()
            ? QStringLiteral("Select Sum(%1) From P3 Where %2").arg(q.summed, q.condition)
            : QStringLiteral("Select %1, Sum(%2) From P3 Where %3 Group By %1").arg(list, q.summed, q.condition);
    CDaoStatement st(db, sql);
    st.Bind(q.params);
    sqlite3_stmt* h = st.Handle();
    const int sumColumn = int(columns.size());
    while (st.Step()) {
        if (sqlite3_column_type(h, sumColumn) == SQLITE_NULL)
            continue;
        Group g;
        int c = 0;
        for (int k = 0; k < StockQuestion::kParts; ++k) {
            if (!q.given[k])
                continue;
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(h, c));
            g.null[k] = !text;
            if (text)
                g.texts[k] = QByteArray(text, sqlite3_column_bytes(h, c));
            ++c;
        }
        g.sum = sqlite3_column_double(h, sumColumn);
        shape.groups.push_back(std::move(g));
    }
    for (int k = 0; k < StockQuestion::kParts && shape.lead < 0; ++k)
        if (q.given[k])
            shape.lead = k;
    if (shape.lead >= 0) {
        for (Group& g : shape.groups)
            g.lead = DaoNoCase::Key(g.texts[shape.lead].constData(), int(g.texts[shape.lead].size()));
        const int lead = shape.lead;
        std::sort(shape.groups.begin(), shape.groups.end(), [lead](const Group& a, const Group& b) {
            if (a.null[lead] != b.null[lead])
                return a.null[lead];
            return DaoNoCase::Compare(a.lead, b.lead) < 0;
        });
    }
    shape.marks.assign(shape.groups.size(), 0);
    shape.grouped = true;
}

bool Selected(const StockQuestion& q, const Group& g)
{
    for (int k = 0; k < StockQuestion::kParts; ++k)
        if (q.given[k] && (g.null[k] || !q.codes[k].Matches(g.texts[k].constData(), int(g.texts[k].size()))))
            return false;
    return true;
}

double AddUp(Shape& shape, const StockQuestion& q)
{
    double sum = 0;
    ++shape.call;
    const auto take = [&](size_t i) {
        if (shape.marks[i] == shape.call || !Selected(q, shape.groups[i]))
            return;
        shape.marks[i] = shape.call;
        sum += shape.groups[i].sum;
    };
    QList<std::pair<QByteArray, QByteArray>> ranges;
    if (shape.lead < 0 || !q.codes[shape.lead].KeyRanges(&ranges)) {
        for (size_t i = 0; i < shape.groups.size(); ++i)
            take(i);
        return sum;
    }
    const int lead = shape.lead;
    // Null texts sort first and are never selected.
    const auto firstText =
        std::partition_point(shape.groups.begin(), shape.groups.end(), [lead](const Group& g) { return g.null[lead]; });
    for (const auto& [from, to] : ranges) {
        auto it = std::lower_bound(firstText, shape.groups.end(), from, [](const Group& g, const QByteArray& key) {
            return DaoNoCase::Compare(g.lead, key) < 0;
        });
        for (; it != shape.groups.end() && (to.isEmpty() || DaoNoCase::Compare(it->lead, to) < 0); ++it)
            take(size_t(it - shape.groups.begin()));
    }
    return sum;
}

} // namespace

double Sum(CFetchRunCache& cache, CDaoDatabase* db, const StockQuestion& question)
{
    const QString key = ShapeKey(question);
    std::shared_ptr<Shape> shape = cache.Find<Shape>(db, key);
    if (!shape) {
        shape = std::make_shared<Shape>();
        cache.Keep(db, key, shape);
    }
    if (++shape->calls == 1)
        return ReadOwnSum(db, question);
    if (!shape->grouped)
        ReadGroups(db, question, *shape);
    return AddUp(*shape, question);
}

} // namespace StockQuery
