#include "inventory/bills/item_ledger.h"

#include "core/calendar/business_months.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"

#include <sqlite3.h>

void LedgerRow::ClearTexts()
{
    kind.clear();
    billNumber.clear();
    businessMonth.clear();
    billDate.clear();
    accountingMonth.clear();
    accountingDate.clear();
    voucher.clear();
    party.clear();
    for (QString& o : operators)
        o.clear();
    warehouse.clear();
    abstract.clear();
}

void LedgerRow::Accumulate(const LedgerRow& o)
{
    inQuantity += o.inQuantity;
    outQuantity += o.outQuantity;
    inAmount += o.inAmount;
    outAmount += o.outAmount;
    income += o.income;
    tax += o.tax;
    balanceQuantity = o.balanceQuantity;
    balanceAmount = o.balanceAmount;
}

namespace ItemLedger {

namespace {

// The SQL form of IsUncosted: 0 for a line counting with no amount, else 1.
const QString kCounted =
    QStringLiteral("(CASE WHEN PTT > ? And trim(YW) In ('1', '2', '3') THEN 0 ELSE 1 END)");
const QString kOpeningRow = QStringLiteral("(CASE WHEN ifnull(trim(GNO), '') = '' THEN 1 ELSE 0 END)");

// The texts and the figures of a bill line, in the order selected.
constexpr int kLineTexts = 14;
constexpr int kLineNumbers = 6;

// A text column as trim() and then a right trim of white space give it:
// spaces off the front, white space off the end; NULL as the null text.
QString TrimmedText(sqlite3_stmt* st, int column)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    if (!p)
        return QString();
    int n = sqlite3_column_bytes(st, column);
    int first = 0;
    while (first < n && p[first] == ' ')
        ++first;
    while (n > first && (p[n - 1] == ' ' || p[n - 1] == '\t' || p[n - 1] == '\r' || p[n - 1] == '\n'
                         || p[n - 1] == '\v' || p[n - 1] == '\f'))
        --n;
    return QString::fromUtf8(p + first, n - first);
}

// ifnull(trim(X), '') = '': NULL, or nothing but spaces.
bool IsBlankText(sqlite3_stmt* st, int column)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    const int n = p ? sqlite3_column_bytes(st, column) : 0;
    for (int i = 0; i < n; ++i)
        if (p[i] != ' ')
            return false;
    return true;
}

// The month-1 opening line summed from its rows as they come with the
// lines: the same figures as the engine's sums while every row has F 1 or
// -1 (F * NU is then the in less the out quantity, exactly) and there are
// at most two (two numbers add up alike in either order).
struct OpeningSums
{
    int count = 0;
    bool exact = true;
    double quantity = 0, amount = 0, income = 0, tax = 0;

    // d: the line's figures as selected; f the column of F.
    void Add(sqlite3_stmt* st, int f, const double* d)
    {
        ++count;
        const qint64 sign = sqlite3_column_int64(st, f);
        if (sqlite3_column_type(st, f) != SQLITE_INTEGER || (sign != 1 && sign != -1)) {
            exact = false;
            return;
        }
        quantity += d[0] - d[2];
        amount += d[1] - d[3];
        income += d[4];
        tax += double(sign) * d[5];
    }
    bool Give(LedgerRow* line, const QString& date) const
    {
        line->Clear();
        if (count <= 0)
            return false;
        line->balanceQuantity = quantity;
        line->balanceAmount = amount;
        line->income = income;
        line->tax = tax;
        line->abstract = kOpeningAbstract;
        line->billDate = date;
        return true;
    }
};

void AddWarehouse(QString& where, QVariantList& params, const QString& warehouse)
{
    if (warehouse.isEmpty())
        return;
    where += QStringLiteral(" And CNO = ?");
    params << warehouse;
}

} // namespace

bool IsUncosted(const QString& kind, const QString& businessMonth, const QString& lastCostedMonth)
{
    const QString k = kind.trimmed();
    return businessMonth > lastCostedMonth &&
           (k == QLatin1String("1") || k == QLatin1String("2") || k == QLatin1String("3"));
}

int GetLedgerOpening(const QString& warehouse, const QString& item, const QString& startMonth, LedgerRow* line,
                     const QString& lastCostedMonth, CDaoDatabase* db)
{
    line->Clear();
    QVariantList params;
    QString sql;
    const bool first = startMonth.toInt() < 2;
    if (first) {
        sql = QStringLiteral("Select Count(*) As N, 0.0 As IQ, 0.0 As IA, 0.0 As OQ, 0.0 As OA, "
                             "Sum(F * NU) As BQ, Sum(F * MY) As BA, Sum(MYS) As IC, Sum(TAX) As TX "
                             "From P3 Where KNO = ? And ifnull(trim(GNO), '') = ''");
        params << item;
    } else {
        sql = QStringLiteral("Select Count(*) As N, "
                             "0.5 * Sum((1 + F) * NU * %1) As IQ, 0.5 * Sum((1 + F) * MY * %1 * %2) As IA, "
                             "0.5 * Sum((1 - F) * NU * %1) As OQ, 0.5 * Sum((1 - F) * MY * %1 * %2) As OA, "
                             "Sum(F * NU) As BQ, Sum(F * MY * %2) As BA, "
                             "Sum(CASE WHEN trim(YW) = '1' THEN MYS ELSE 0 END) As IC, "
                             "Sum(CASE WHEN trim(YW) = '1' THEN F * TAX ELSE 0 END) As TX "
                             "From P3 Where KNO = ? And PTT < ?")
                  .arg(kOpeningRow, kCounted);
        params << lastCostedMonth << lastCostedMonth << lastCostedMonth << item << startMonth;
    }
    AddWarehouse(sql, params, warehouse);
    KV_Dbset rs(1, 8, 0, db);
    rs.SetNames({QStringLiteral("N")},
                {QStringLiteral("IQ"), QStringLiteral("IA"), QStringLiteral("OQ"), QStringLiteral("OA"),
                 QStringLiteral("BQ"), QStringLiteral("BA"), QStringLiteral("IC"), QStringLiteral("TX")},
                {});
    rs.Open(sql, params);
    if (rs.IsEOF() || rs.m_lValues[0] <= 0)
        return 0;
    const std::vector<double>& d = rs.m_dValues;
    line->inQuantity = d[0];
    line->inAmount = d[1];
    line->outQuantity = d[2];
    line->outAmount = d[3];
    line->balanceQuantity = d[4];
    line->balanceAmount = d[5];
    line->income = d[6];
    line->tax = d[7];
    line->abstract = kOpeningAbstract;
    line->billDate = GetDateText(db, startMonth.toInt(), false);
    return 1;
}

int BuildLedgerRows(const QString& warehouse, const QString& item, const QString& startMonth,
                    const QString& endMonth, QList<LedgerRow>* rows, const QString& lastCostedMonth,
                    CDaoDatabase* db)
{
    rows->clear();
    // The texts come as stored and are trimmed here (TrimmedText): the
    // engine sorts by the two trimmed keys only. From month 1 the opening
    // rows (no bill number, of any month) come in the same pass.
    const bool first = startMonth.toInt() < 2;
    QString sql = QStringLiteral(
        "Select YW, GNO, PTT, PT, TT, T, CER, FNO, OP0, OP1, OP2, OP3, CNO, MRY, "
        "0.5 * (1 + F) * NU, 0.5 * (1 + F) * MY, 0.5 * (1 - F) * NU, 0.5 * (1 - F) * MY, MYS, F * TAX, F "
        "From P3 Where KNO = ? And ");
    sql += first ? QStringLiteral("(PTT >= ? And PTT <= ? And ifnull(trim(GNO), '') <> '' Or "
                                  "ifnull(trim(GNO), '') = '')")
                 : QStringLiteral("PTT >= ? And PTT <= ? And ifnull(trim(GNO), '') <> ''");
    QVariantList params{item, startMonth, endMonth};
    AddWarehouse(sql, params, warehouse);
    sql += QStringLiteral(" Order By trim(PT), trim(GNO), -F, Rn");

    const CBusinessDates dates(db);
    QList<LedgerRow> lines;
    OpeningSums opening;
    {
        CDaoStatement st(db, sql);
        st.Bind(params);
        sqlite3_stmt* h = st.Handle();
        while (st.Step()) {
            double d[kLineNumbers];
            for (int i = 0; i < kLineNumbers; ++i)
                d[i] = sqlite3_column_double(h, kLineTexts + i);
            if (first && IsBlankText(h, 1)) {
                opening.Add(h, kLineTexts + kLineNumbers, d);
                continue;
            }
            QString s[kLineTexts];
            for (int i = 0; i < kLineTexts; ++i)
                s[i] = TrimmedText(h, i);
            LedgerRow& l = lines.emplace_back();
            l.kind = s[0];
            l.billNumber = s[1];
            l.businessMonth = s[2];
            l.billDate = s[3];
            l.accountingMonth = s[4];
            l.accountingDate = s[5];
            l.voucher = s[6];
            l.party = s[7];
            for (int i = 0; i < 4; ++i)
                l.operators[i] = s[8 + i];
            l.warehouse = s[12];
            l.abstract = s[13];
            l.inQuantity = d[0];
            l.inAmount = d[1];
            l.outQuantity = d[2];
            l.outAmount = d[3];
            l.income = d[4];
            l.tax = d[5];
        }
    }

    LedgerRow current;
    // Sums of more than two rows depend on their order: those the engine
    // adds up itself.
    const bool found = first && opening.exact && opening.count <= 2
                           ? opening.Give(&current, dates.DateText(startMonth.toInt(), false))
                           : GetLedgerOpening(warehouse, item, startMonth, &current, lastCostedMonth, db) != 0;
    if (found)
        rows->append(current);
    LedgerRow year = current;
    current.inQuantity = current.outQuantity = current.inAmount = current.outAmount = 0;
    current.income = current.tax = 0;
    LedgerRow month;
    int monthLines = 0;
    QString monthText;

    auto closeMonth = [&] {
        const int n = monthText.toInt();
        LedgerRow total = month;
        total.ClearTexts();
        total.billDate = dates.DateText(n, true);
        total.businessMonth = monthText;
        if (monthLines >= 2) {
            total.abstract = kMonthAbstract;
            rows->append(total);
        }
        year.Accumulate(month);
        LedgerRow toDate = year;
        toDate.ClearTexts();
        toDate.abstract = kYearAbstract;
        toDate.billDate = total.billDate;
        toDate.businessMonth = monthText;
        rows->append(toDate);
        month.Clear();
        monthLines = 0;
    };

    for (LedgerRow& l : lines) {
        if (l.businessMonth != monthText && monthLines > 0)
            closeMonth();
        monthText = l.businessMonth;
        if (IsUncosted(l.kind, l.businessMonth, lastCostedMonth))
            l.inAmount = l.outAmount = 0;
        const bool sale = l.kind == QLatin1String("1");
        if (!sale)
            l.income = l.tax = 0;
        l.balanceQuantity = current.balanceQuantity + (l.inQuantity - l.outQuantity);
        l.balanceAmount = current.balanceAmount + (l.inAmount - l.outAmount);
        current = l;
        rows->append(current);
        month.Accumulate(current);
        ++monthLines;
    }
    if (monthLines > 0)
        closeMonth();
    return int(rows->size());
}

} // namespace ItemLedger
