#include "inventory/bills/issue_cost_pricing.h"

#include "core/db/dao_collation.h"
#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "inventory/bills/issue_cost_scan.h"

#include <QHash>

#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

namespace IssueCostPricing {

namespace {

constexpr double kNoQuantity = 0.000001;

using IssueCostScan::Code;
using IssueCostScan::SixDecimals;

Code TextCode(sqlite3_stmt* st, int column)
{
    const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return t ? Code{false, DaoNoCase::Key(t, sqlite3_column_bytes(st, column))} : Code{};
}

Code CodeOf(const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return Code{false, DaoNoCase::Key(utf8.constData(), int(utf8.size()))};
}

// An optional number: a null column stays null through the arithmetic.
struct Value
{
    bool null = true;
    double value = 0;
};

Value ReadValue(sqlite3_stmt* st, int column)
{
    if (sqlite3_column_type(st, column) == SQLITE_NULL)
        return {};
    return {false, sqlite3_column_double(st, column)};
}

// Where a line sorts in "Order By YW Desc, GNO Desc, Rn Desc".
struct LineOrder
{
    Code type;
    Code number;
    Value row;
};

// True when a comes after b in that order (a is "later").
bool Later(const LineOrder& a, const LineOrder& b)
{
    if (!(a.type == b.type))
        return b.type < a.type;
    if (!(a.number == b.number))
        return b.number < a.number;
    if (a.row.null != b.row.null)
        return b.row.null;
    return a.row.value > b.row.value;
}

// One group to price.
struct Target
{
    double unitCost = 0;
    double quantity = 0; // the stock through the month, the priced lines added
    double value = 0;
    qsizetype lastOutgoing = -1; // the line that takes the remainder
    LineOrder lastOrder;
};

// One priced line.
struct Line
{
    sqlite3_int64 rowid = 0;
    Value stored;
    Value amount;
};

bool SameValue(const Value& a, const Value& b)
{
    return a.null == b.null && (a.null || std::memcmp(&a.value, &b.value, sizeof(double)) == 0);
}

} // namespace

double LineAmount(double quantity, double unitCost)
{
    const double x = quantity * unitCost;
    const qint64 sign = x < 0 ? -1 : x > 0 ? 1 : 0;
    const double scaled = 100 * std::fabs(x) + 0.5;
    // The engine's cast saturates beyond the integer range.
    const qint64 cents = scaled >= 9223372036854775807.0 ? std::numeric_limits<qint64>::max() : qint64(scaled);
    return double(sign * cents) / 100.0;
}

double UsedUpRemainder(double quantity, double value)
{
    if (std::fabs(quantity) > kNoQuantity || std::fabs(value) < kNoQuantity)
        return 0;
    return SixDecimals(value);
}

double BookedIssueAmount(const QList<IssueCostLine>& lines, double restQuantity, double restValue, double unitCost)
{
    const double cost = SixDecimals(unitCost);
    double quantity = restQuantity;
    double value = restValue;
    double issued = 0;
    bool outgoing = false;
    for (const IssueCostLine& line : lines) {
        if (!line.hasQuantity)
            continue; // no amount: nothing booked, nothing counted
        const double amount = LineAmount(line.quantity, cost);
        if (line.hasDirection) {
            quantity += line.direction * line.quantity;
            value += line.direction * amount;
            outgoing = outgoing || line.direction == -1;
        }
        if (line.issue)
            issued += amount;
    }
    // The last outgoing line is one of the issues.
    return outgoing ? issued + UsedUpRemainder(quantity, value) : issued;
}

void PriceMonth(bool warehouseMode, const QString& month, const QList<IssueLinePrice>& prices, CDaoDatabase* db)
{
    // The groups to price, the last entry of a group deciding its cost.
    QHash<QByteArray, Target> targets;
    bool restMissing = false;
    for (const IssueLinePrice& p : prices) {
        const QByteArray key = IssueCostScan::GroupKey(warehouseMode ? CodeOf(p.warehouse) : Code{}, CodeOf(p.item));
        Target& t = targets[key];
        t.unitCost = SixDecimals(p.unitCost);
        t.quantity = p.restQuantity;
        t.value = p.restValue;
        restMissing = restMissing || !p.hasRest;
    }
    if (targets.isEmpty())
        return;
    if (restMissing) {
        // Without the sheet's summary the stock comes from the lines.
        for (Target& t : targets)
            t.quantity = t.value = 0;
        for (const IssueCostScan::Group& g : IssueCostScan::SumThroughMonth(warehouseMode, month, db)) {
            const auto found =
                targets.find(IssueCostScan::GroupKey(warehouseMode ? g.warehouseKey : Code{}, g.itemKey));
            if (found != targets.end()) {
                found->quantity = g.restQuantity;
                found->value = g.restValue;
            }
        }
    }

    // The month's lines to be priced, in one pass.
    std::vector<Line> lines;
    {
        CDaoStatement st(db, QStringLiteral("Select rowid, CNO, KNO, YW, GNO, Rn, F, NU, MY From P3 "
                                            "Where PTT = ?1 And YW >= '1' And YW <= ?2"));
        st.Bind({month, warehouseMode ? QStringLiteral("3") : QStringLiteral("4")});
        sqlite3_stmt* h = st.Handle();
        while (st.Step()) {
            const QByteArray key = IssueCostScan::GroupKey(warehouseMode ? TextCode(h, 1) : Code{}, TextCode(h, 2));
            const auto found = targets.find(key);
            if (found == targets.end())
                continue;
            Target& t = *found;
            Line line;
            line.rowid = sqlite3_column_int64(h, 0);
            line.stored = ReadValue(h, 8);
            const Value f = ReadValue(h, 6);
            const Value nu = ReadValue(h, 7);
            if (!nu.null)
                line.amount = {false, LineAmount(nu.value, t.unitCost)};
            if (!f.null && !nu.null)
                t.quantity += f.value * nu.value;
            if (!f.null && !line.amount.null)
                t.value += f.value * line.amount.value;
            if (!f.null && f.value == -1) {
                LineOrder order{TextCode(h, 3), TextCode(h, 4), ReadValue(h, 5)};
                if (t.lastOutgoing < 0 || Later(order, t.lastOrder)) {
                    t.lastOutgoing = qsizetype(lines.size());
                    t.lastOrder = order;
                }
            }
            lines.push_back(line);
        }
    }

    // An item used up with a value left puts it onto its last outgoing line.
    for (const Target& t : std::as_const(targets)) {
        if (t.lastOutgoing < 0)
            continue;
        Value& amount = lines[size_t(t.lastOutgoing)].amount;
        if (const double remainder = UsedUpRemainder(t.quantity, t.value); !amount.null && remainder != 0)
            amount.value += remainder;
    }

    CDaoStatement update(db, QStringLiteral("Update P3 Set MY = ?1 Where rowid = ?2"));
    for (const Line& line : lines) {
        if (SameValue(line.stored, line.amount))
            continue;
        update.Bind({line.amount.null ? QVariant() : QVariant(line.amount.value), qint64(line.rowid)});
        while (update.Step()) {
        }
        update.Reset();
    }
}

} // namespace IssueCostPricing
