/*
 * Walks the goods lines of P3 once and adds each into the in-memory sums of its group, keeping the
 * order of the rows because floating-point sums depend on it. SumThroughMonth finds a line's group
 * by its folded key, files its figures under opening, receipts or issues, and separately puts the
 * line either into the group's rest or into its list of lines to be priced. The groups are sorted
 * once the pass is over. SumHistory makes a smaller set of sums from a statement its caller has
 * prepared and bound.
 */
#include "inventory/bills/issue_cost_scan.h"

#include "core/db/dao_collation.h"
#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"

#include <QHash>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

namespace IssueCostScan {

namespace {

// The positions follow the select list of SumThroughMonth; the two must change together.
enum Column { kCno, kKno, kPtt, kYw, kF, kNu, kMy };

struct Text
{
    // Points into SQLite's own buffer, which the next step of the statement invalidates, so a text
    // needed for a later row must be copied.
    const char* data = nullptr; // null for NULL
    int bytes = 0;
};

Text ReadText(sqlite3_stmt* st, int column)
{
    // The text is fetched before its length, so that the byte count is that of the UTF-8 form just
    // produced.
    Text t;
    t.data = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    t.bytes = t.data ? sqlite3_column_bytes(st, column) : 0;
    return t;
}

Code CodeOf(const Text& t)
{
    return t.data ? Code{false, DaoNoCase::Key(t.data, t.bytes)} : Code{};
}

// Compares raw bytes without folding, which is cheap enough for each row. A spelling that differs
// only in case fails here and then finds the same group through its folded key.
bool SameText(const Text& a, const QByteArray& raw, bool rawNull)
{
    if (!a.data)
        return rawNull;
    return !rawNull && a.bytes == raw.size() && std::memcmp(a.data, raw.constData(), size_t(a.bytes)) == 0;
}

// YW = 'c' under NOCASE, for a digit c.
bool Is(const Text& type, char c)
{
    return type.data && type.bytes == 1 && type.data[0] == c;
}

// coalesce(trim(YW), '') = ''
bool IsBlank(const Text& type)
{
    if (!type.data)
        return true;
    // Only the space character counts as blank, as in SQLite's one-argument trim; a tab makes the
    // text non-blank.
    for (int i = 0; i < type.bytes; ++i)
        if (type.data[i] != ' ')
            return false;
    return true;
}

// A number column: null, or its value as the engine reads it for arithmetic.
struct Number
{
    bool null = true;
    double value = 0;
};

Number ReadNumber(sqlite3_stmt* st, int column)
{
    if (sqlite3_column_type(st, column) == SQLITE_NULL)
        return {};
    return {false, sqlite3_column_double(st, column)};
}

// F * X added to a sum unless either is null (Total skips nulls).
void AddSigned(double& sum, const Number& f, const Number& x)
{
    if (!f.null && !x.null)
        sum += f.value * x.value;
}

void Add(double& sum, const Number& x)
{
    if (!x.null)
        sum += x.value;
}

// trim(text): the text without the blanks at either end.
Text TrimmedOfBlanks(Text t)
{
    while (t.bytes > 0 && t.data[0] == ' ') {
        ++t.data;
        --t.bytes;
    }
    while (t.bytes > 0 && t.data[t.bytes - 1] == ' ')
        --t.bytes;
    return t;
}

// The sign of a text's binary comparison with another (the shorter first when
// one starts the other).
int CompareBytes(const Text& a, const QByteArray& b)
{
    // Needs non-null data in a. "1" against "01" is positive, since the first byte decides, while
    // "0" against "01" is negative by length.
    const int c = std::memcmp(a.data, b.constData(), size_t(std::min<qsizetype>(a.bytes, b.size())));
    if (c != 0)
        return c;
    return a.bytes < b.size() ? -1 : a.bytes > b.size() ? 1 : 0;
}

} // namespace

bool operator<(const Code& a, const Code& b)
{
    if (a.null != b.null)
        return a.null;
    return DaoNoCase::Compare(a.key, b.key) < 0;
}

QByteArray GroupKey(const Code& warehouse, const Code& item)
{
    // The marker bytes keep a null apart from an empty text, and the zero between the parts keeps
    // warehouse "a" with item "bc" apart from "ab" with "c".
    QByteArray key;
    key.reserve(warehouse.key.size() + item.key.size() + 3);
    key += warehouse.null ? '\0' : '\1';
    key += warehouse.key;
    key += '\0';
    key += item.null ? '\0' : '\1';
    key += item.key;
    return key;
}

bool IsPricedType(bool warehouseMode, const char* type, int bytes)
{
    // YW >= '1' And YW <= '3' (or '4') under NOCASE.
    const char top = warehouseMode ? '3' : '4';
    // This is a text range, not a list of digits: "12" lies between "1" and "3", "31" does not. A
    // null type is never priced.
    return type && DaoNoCase::Compare(type, bytes, "1", 1) >= 0 && DaoNoCase::Compare(type, bytes, &top, 1) <= 0;
}

QList<Group> SumThroughMonth(bool warehouseMode, const QString& month, CDaoDatabase* db)
{
    const QByteArray monthText = month.toUtf8();
    QList<Group> groups;
    // Holds positions rather than pointers, because appending to the list may move the groups.
    QHash<QByteArray, qsizetype> index;
    // The statement walks the month index (the month, the item, the row), the
    // order the grouped sums of the engine add the lines in.
    CDaoStatement st(db,
                     QStringLiteral("Select CNO, KNO, PTT, YW, F, NU, MY From P3 Where PTT <= ?1 Order By PTT, KNO"));
    st.Bind({month});
    sqlite3_stmt* h = st.Handle();
    // The group of the row before, for a run of rows of one group.
    QByteArray lastCno, lastKno;
    bool lastCnoNull = true, lastKnoNull = true;
    Group* group = nullptr;
    while (st.Step()) {
        // In company mode the warehouse stays null, so an item's lines from all warehouses share
        // one group.
        const Text cno = warehouseMode ? ReadText(h, kCno) : Text{};
        const Text kno = ReadText(h, kKno);
        // Rows come ordered by month and item, so neighbours often share a group; the key is built
        // and looked up only when the raw texts change.
        if (!group || !SameText(kno, lastKno, lastKnoNull) || !SameText(cno, lastCno, lastCnoNull)) {
            const Code warehouseKey = CodeOf(cno);
            const Code itemKey = CodeOf(kno);
            const QByteArray key = GroupKey(warehouseKey, itemKey);
            auto found = index.constFind(key);
            if (found == index.constEnd()) {
                // The first spelling met supplies the names shown; later ones differing only in
                // case join this group.
                Group g;
                g.warehouseKey = warehouseKey;
                g.itemKey = itemKey;
                if (cno.data)
                    g.warehouse = KvRightTrim(QString::fromUtf8(cno.data, cno.bytes));
                if (kno.data)
                    g.item = KvRightTrim(QString::fromUtf8(kno.data, kno.bytes));
                groups.append(g);
                found = index.insert(key, groups.size() - 1);
            }
            // Taken anew after a possible append, which would leave the former pointer dangling.
            group = &groups[*found];
            lastCno = cno.data ? QByteArray(cno.data, cno.bytes) : QByteArray();
            lastKno = kno.data ? QByteArray(kno.data, kno.bytes) : QByteArray();
            lastCnoNull = !cno.data;
            lastKnoNull = !kno.data;
        }
        const Text ptt = ReadText(h, kPtt);
        const Text type = ReadText(h, kYw);
        const Number f = ReadNumber(h, kF);
        const Number nu = ReadNumber(h, kNu);
        const Number my = ReadNumber(h, kMy);
        const bool inMonth = DaoNoCase::Compare(ptt.data, ptt.bytes, monthText.constData(), int(monthText.size())) == 0;
        const bool priced = inMonth && IsPricedType(warehouseMode, type.data, type.bytes);
        const bool fIs1 = !f.null && f.value == 1;
        const bool fIsMinus1 = !f.null && f.value == -1;
        if (priced)
            ++group->priced;
        IssueCostLine* line = nullptr;
        if (priced) {
            // The reference stays good for the rest of this row, since nothing more is added to
            // the list before the next one.
            line = &group->pricedLines.emplace_back();
            line->hasDirection = !f.null;
            line->direction = f.value;
            line->hasQuantity = !nu.null;
            line->quantity = nu.value;
        }
        // A line can match none of these branches: an outgoing "4" in warehouse mode is neither
        // receipt nor issue, yet still counts in the rest below.
        if (!inMonth || IsBlank(type)) {
            AddSigned(group->openingQuantity, f, nu);
            AddSigned(group->openingValue, f, my);
        } else if (Is(type, '0') || Is(type, '5') || (warehouseMode && Is(type, '4') && fIs1)) {
            AddSigned(group->receiptQuantity, f, nu);
            AddSigned(group->receiptValue, f, my);
        } else if (Is(type, '1') || Is(type, '2') || Is(type, '3') || (!warehouseMode && Is(type, '4') && fIsMinus1)) {
            // Issues are added without their direction: an outgoing line of 5 adds 5 here, where
            // the signed sums would take -5.
            Add(group->issueQuantity, nu);
            Add(group->issueValue, my);
            if (line)
                line->issue = true;
        }
        // Independent of the branches above. Opening 10, a receipt of 5 and an outgoing move of 2
        // in warehouse mode leave a rest of 13; priced lines are added later by the pricing.
        if (!priced) {
            AddSigned(group->restQuantity, f, nu);
            AddSigned(group->restValue, f, my);
        }
    }
    // The list is in order of first appearance until here. Sorting moves the groups, so neither
    // the index nor the group pointer may be used afterwards.
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        if (!(a.warehouseKey == b.warehouseKey))
            return a.warehouseKey < b.warehouseKey;
        return a.itemKey < b.itemKey;
    });
    return groups;
}

double SixDecimals(double value)
{
    // Rounds by way of decimal text, so the number equals what reading its written form gives: 2.0
    // / 3 becomes 0.666667.
    return QString::number(value, 'f', 6).toDouble();
}

History SumHistory(CDaoStatement& lines, const QByteArray& month)
{
    // Hides the file's column names of the same spelling: here the month comes first, with no
    // warehouse or item before it.
    enum { kPtt, kYw, kF, kNu, kMy };
    History h;
    sqlite3_stmt* st = lines.Handle();
    while (lines.Step()) {
        // Counted before any line is skipped, so a group whose lines are all unusable differs from
        // one without lines.
        ++h.lines;
        const Text ptt = ReadText(st, kPtt);
        if (!ptt.data) // a null month is neither earlier nor this month
            continue;
        const int order = CompareBytes(TrimmedOfBlanks(ptt), month);
        // Drops later months and the month's own typed lines, leaving earlier months and the
        // month's rows without a type.
        if (order > 0 || (order == 0 && !IsBlank(ReadText(st, kYw))))
            continue;
        const Number f = ReadNumber(st, kF);
        const Number nu = ReadNumber(st, kNu);
        const Number my = ReadNumber(st, kMy);
        const bool quantity = !f.null && !nu.null;
        const double fnu = quantity ? f.value * nu.value : 0;
        // An earlier month's line counts on both sides; a line of the month,
        // on the side of its quantity (none when it has no quantity).
        const bool up = order < 0 || (quantity && fnu >= 0);
        const bool down = order < 0 || (quantity && fnu <= 0);
        if (up) {
            AddSigned(h.quantityUp, f, nu);
            AddSigned(h.valueUp, f, my);
        }
        if (down) {
            AddSigned(h.quantityDown, f, nu);
            AddSigned(h.valueDown, f, my);
        }
    }
    return h;
}

} // namespace IssueCostScan
