#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>

class CDaoDatabase;

// The balance and turnover of the inventory over a date range, computed
// from the goods lines (P3: bill lines, opening and carried-forward rows).
// The classified query gives per item, or per next level of the catalogue,
// the opening balance, receipts, issues, sales and closing balance; the
// dated query an opening row and one row per day or business month with a
// running balance. Nothing is written.

// The conditions of one query. Dates are "yyyymmdd".
struct BalanceQuery
{
    int type = -1; // -1 every business type, 0 purchase ... 5 loss or gain
    QString warehouse;
    QString item;  // the item or class and everything below it
    QString party; // used only for types 0 to 3
    QString start;
    QString end;
};

// Per row: five triples (quantity, unit price, amount): opening, receipts,
// issues (at cost), sales (amount = income), closing.
struct ClassifiedBalanceRow
{
    enum { Opening = 0, Receipts = 3, Issues = 6, Sales = 9, Closing = 12, Count = 15 };
    QString code;
    std::array<double, Count> values{};
    bool hasData = false;
};

// The catalogue node of a classified row: what the table shows of it.
struct ClassifiedNode
{
    QString name;
    double referenceCost = 0;
    double taxRate = 0;
    QStringList notes; // the first notes, as many as asked for
};

// Per row: four triples (quantity, unit price, amount): receipts, issues,
// sales, balance.
struct DatedTurnoverRow
{
    enum { Receipts = 0, Issues = 3, Sales = 6, Balance = 9, Count = 12 };
    QString label;
    std::array<double, Count> values{};
};

namespace BalanceQueries {

// The name of a code that the catalogue does not hold.
inline const QString kUndefinedName = QStringLiteral("未定义");
// The label of the opening row.
inline const QString kOpeningLabel = QStringLiteral("期初");

// The conjunction of the set filters on P3 (without a leading "And"), or an
// empty text; the values are appended to params. The party filter applies
// only to business types 0 to 3.
QString BuildLineFilter(const BalanceQuery& q, QVariantList* params);

// One row per catalogue node: goods mode lists the items of the subtree of
// the query's item in code order, the lower-level mode the direct children
// of the item (the top level without one) in the numeric order of their
// segment. Lines whose code is not among them come after them as rows of
// their own, named "未定义" in their node. With removeEmpty the rows no line
// reached are left out. rows and nodes stay parallel; each node holds its
// first `notes` notes.
int QueryClassifiedBalances(CDaoDatabase* db, const BalanceQuery& q, bool removeEmpty, bool goodsMode,
                            QList<ClassifiedBalanceRow>* rows, QList<ClassifiedNode>* nodes, int notes = 0);

// Appends the "期初" row (balance before the start date, the opening and
// carried-forward rows included) when there is one; true when appended.
bool QueryOpeningBalance(CDaoDatabase* db, const BalanceQuery& q, QList<DatedTurnoverRow>* out);

// The opening row, then one row per day (daily) or business month with a
// running balance. Returns the number of rows in out.
int QueryDatedTurnover(CDaoDatabase* db, const BalanceQuery& q, bool daily, QList<DatedTurnoverRow>* out);

// Unit price of a triple: amount / quantity when |quantity| > 1e-6, else 0.
double UnitPrice(double quantity, double amount);

} // namespace BalanceQueries
