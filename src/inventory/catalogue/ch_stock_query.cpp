#include "inventory/catalogue/ch_stock_query.h"

#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "core/db/fetch_run_cache.h"
#include "core/text/exact_sum.h"
#include "inventory/catalogue/ch_stock_pass.h"

#include <QStringList>

#include <sqlite3.h>

#include <memory>
#include <vector>

const std::array<const char*, StockQuestion::kParts> StockQuestion::kColumns = {"KNO", "CNO", "YW", "FNO"};

QString StockQuestion::Summed() const
{
    return signedByF ? QStringLiteral("F*") + column : column;
}

QString StockQuestion::Condition() const
{
    QStringList conditions;
    if (salesOnly)
        conditions << QStringLiteral("YW='1'");
    conditions << monthCondition;
    if (direction != 0)
        conditions << (direction > 0 ? QStringLiteral("F=1") : QStringLiteral("F=-1"));
    return conditions.join(QStringLiteral(" And "));
}

namespace StockQuery {

namespace {

// Shapes read in one pass at most: a pass sums each one's figure per group.
constexpr size_t kMaxShapesPerPass = 32;

// The kept state of a shape within a run.
struct Shape
{
    StockQuestion question; // as first asked: what a pass needs of it
    int calls = 0;
    std::shared_ptr<CStockPass> pass;
    int slot = -1;
};

// The shapes of a file and of one set of given columns asked once and not
// yet read in a pass.
struct Waiting
{
    std::vector<std::shared_ptr<Shape>> shapes;
};

QString GivenKey(const StockQuestion& q)
{
    QString given;
    for (bool g : q.given)
        given += g ? u'1' : u'0';
    return given;
}

QString ShapeKey(const StockQuestion& q)
{
    QString key = KeptKey({QStringLiteral("ch"), q.Summed(), QString::number(q.months), QString::number(q.direction),
                           q.salesOnly ? QStringLiteral("1") : QStringLiteral("0"), GivenKey(q)});
    for (const auto& [from, to] : q.monthBounds)
        key += KeptKey({from, to});
    return key;
}

double ReadOwnSum(CDaoDatabase* db, const StockQuestion& q)
{
    QStringList conditions;
    QVariantList params;
    for (int k = 0; k < StockQuestion::kParts; ++k)
        if (q.given[k])
            conditions << q.codes[k].Condition(QString::fromLatin1(StockQuestion::kColumns[k]), params);
    // The items' range beside their codes: the month index then reads only
    // the selected items' lines of the month, not every line of it.
    if (q.given[0]) {
        const QString bounds = q.codes[0].Bounds(QString::fromLatin1(StockQuestion::kColumns[0]), params);
        if (!bounds.isEmpty())
            conditions << bounds;
    }
    conditions << q.Condition();
    params += q.params;
    CDaoStatement st(db, QStringLiteral("Select %1 From P3 Where ").arg(q.Summed())
                             + conditions.join(QStringLiteral(" And ")));
    st.Bind(params);
    CExactSum sum;
    while (st.Step())
        if (sqlite3_column_type(st.Handle(), 0) != SQLITE_NULL)
            sum.Add(st.ColumnDouble(0));
    return sum.Value();
}

// Reads the lines once for this shape and the others of its columns still
// waiting.
void ReadPass(CFetchRunCache& cache, CDaoDatabase* db, const std::shared_ptr<Shape>& shape)
{
    std::shared_ptr<Waiting> waiting =
        cache.Find<Waiting>(db, KeptKey({QStringLiteral("ch-waiting"), GivenKey(shape->question)}));
    std::vector<std::shared_ptr<Shape>> read{shape};
    if (waiting) {
        std::vector<std::shared_ptr<Shape>> left;
        for (const std::shared_ptr<Shape>& s : waiting->shapes) {
            if (s == shape)
                continue;
            (read.size() < kMaxShapesPerPass ? read : left).push_back(s);
        }
        waiting->shapes.swap(left);
    }
    std::vector<const StockQuestion*> questions;
    for (const std::shared_ptr<Shape>& s : read)
        questions.push_back(&s->question);
    auto pass = std::make_shared<CStockPass>(db, questions);
    for (size_t i = 0; i < read.size(); ++i) {
        read[i]->pass = pass;
        read[i]->slot = int(i);
    }
}

} // namespace

double Sum(CFetchRunCache& cache, CDaoDatabase* db, const StockQuestion& question)
{
    if (question.monthBounds.isEmpty())
        return ReadOwnSum(db, question);
    const QString key = ShapeKey(question);
    std::shared_ptr<Shape> shape = cache.Find<Shape>(db, key);
    if (!shape) {
        shape = std::make_shared<Shape>();
        shape->question = question;
        cache.Keep(db, key, shape);
    }
    if (++shape->calls == 1) {
        const QString waitingKey = KeptKey({QStringLiteral("ch-waiting"), GivenKey(question)});
        std::shared_ptr<Waiting> waiting = cache.Find<Waiting>(db, waitingKey);
        if (!waiting) {
            waiting = std::make_shared<Waiting>();
            cache.Keep(db, waitingKey, waiting);
        }
        waiting->shapes.push_back(shape);
        return ReadOwnSum(db, question);
    }
    if (!shape->pass)
        ReadPass(cache, db, shape);
    return shape->pass->AddUp(shape->slot, question);
}

} // namespace StockQuery
