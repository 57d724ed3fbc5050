/*
 * Builds the stock ledger of one item, in one warehouse or in all, as a list of rows ready to
 * show. An opening line comes first if there is one, then the bill lines with a running balance,
 * and after each month its totals and the year to date. BuildLedgerRows takes the opening from
 * GetLedgerOpening and carries its balance from line to line. Issues of months not yet costed keep
 * their quantity but count with no amount, by one rule held both in SQL and in IsUncosted.
 */
#include "inventory/bills/item_ledger.h"

#include "core/calendar/business_months.h"
#include "core/db/kv_dbset.h"

// Leaves the figures alone, so that a copied row can become a totals row without carrying over a
// bill's details.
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

// Movements add up, but a balance is already a running figure and is replaced. In 10 with balance
// 10, then out 4 with balance 6, gives in 10, out 4, balance 6. Rows must therefore be added in
// ledger order.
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

// Adds the condition and its parameter together. It must be called when both end at the same
// point, before any Order By is appended; an empty warehouse means all of them.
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
    // Months compare as text, which works because they have two digits: "10" comes after "09".
    // With an empty last costed month, every line of these kinds that has a month is uncosted.
    return businessMonth > lastCostedMonth &&
           (k == QLatin1String("1") || k == QLatin1String("2") || k == QLatin1String("3"));
}

int GetLedgerOpening(const QString& warehouse, const QString& item, const QString& startMonth, LedgerRow* line,
                     const QString& lastCostedMonth, CDaoDatabase* db)
{
    line->Clear();
    QVariantList params;
    QString sql;
    // "01" gives 1, and so does not look at earlier months: the opening then comes from the rows
    // without a bill number alone. Text that is no number gives 0 and takes the same way.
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
        // Values are bound in the order of the question marks: the costed test stands three times
        // in the select list, ahead of the item and the month.
        params << lastCostedMonth << lastCostedMonth << lastCostedMonth << item << startMonth;
    }
    AddWarehouse(sql, params, warehouse);
    KV_Dbset rs(1, 8, 0, db);
    // The order of the names fixes the indexes read below, IQ at 0 through TX at 7.
    rs.SetNames({QStringLiteral("N")},
                {QStringLiteral("IQ"), QStringLiteral("IA"), QStringLiteral("OQ"), QStringLiteral("OA"),
                 QStringLiteral("BQ"), QStringLiteral("BA"), QStringLiteral("IC"), QStringLiteral("TX")},
                {});
    rs.Open(sql, params);
    // A Count without grouping yields a row even when no line matches, so the count itself has to
    // be tested.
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
    QString sql = QStringLiteral(
        "Select trim(YW) As YW, trim(GNO) As GNO, trim(PTT) As PTT, trim(PT) As PT, trim(TT) As TT, trim(T) As T, "
        "trim(CER) As CER, trim(FNO) As FNO, trim(OP0) As OP0, trim(OP1) As OP1, trim(OP2) As OP2, "
        "trim(OP3) As OP3, trim(CNO) As CNO, trim(MRY) As MRY, "
        "0.5 * (1 + F) * NU As IQ, 0.5 * (1 + F) * MY As IA, 0.5 * (1 - F) * NU As OQ, 0.5 * (1 - F) * MY As OA, "
        "MYS, F * TAX As TX From P3 "
        "Where KNO = ? And PTT >= ? And PTT <= ? And ifnull(trim(GNO), '') <> ''");
    QVariantList params{item, startMonth, endMonth};
    AddWarehouse(sql, params, warehouse);
    // Within a bill, -F puts incoming lines (-1) before outgoing ones (1). The running balance and
    // the month breaks both depend on this order, which has to keep a month's lines together.
    sql += QStringLiteral(" Order By PT, GNO, -F, Rn");

    const CBusinessDates dates(db);
    // One row is reused for all lines, because its balance fields carry the running stock from
    // each line to the next.
    LedgerRow current;
    if (GetLedgerOpening(warehouse, item, startMonth, &current, lastCostedMonth, db))
        rows->append(current);
    // Copied before the movements are zeroed, so the year to date starts from the opening line's
    // figures.
    LedgerRow year = current;
    current.inQuantity = current.outQuantity = current.inAmount = current.outAmount = 0;
    current.income = current.tax = 0;
    LedgerRow month;
    int monthLines = 0;
    QString monthText;

    // Ends the month named by monthText. It relies on month and monthLines describing just that
    // month, and resets both for the next.
    auto closeMonth = [&] {
        const int n = monthText.toInt();
        LedgerRow total = month;
        total.ClearTexts();
        total.billDate = dates.DateText(n, true);
        total.businessMonth = monthText;
        // With a single line the month's total would only repeat it, so just the year-to-date row
        // follows.
        if (monthLines >= 2) {
            total.abstract = kMonthAbstract;
            rows->append(total);
        }
        // Done whether or not a month total was shown, and before the copy below, which must
        // already contain this month.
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

    KV_Dbset rs(0, 6, 14, db);
    rs.SetNames({},
                {QStringLiteral("IQ"), QStringLiteral("IA"), QStringLiteral("OQ"), QStringLiteral("OA"),
                 QStringLiteral("MYS"), QStringLiteral("TX")},
                {QStringLiteral("YW"), QStringLiteral("GNO"), QStringLiteral("PTT"), QStringLiteral("PT"),
                 QStringLiteral("TT"), QStringLiteral("T"), QStringLiteral("CER"), QStringLiteral("FNO"),
                 QStringLiteral("OP0"), QStringLiteral("OP1"), QStringLiteral("OP2"), QStringLiteral("OP3"),
                 QStringLiteral("CNO"), QStringLiteral("MRY")});
    rs.Open(sql, params);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const std::vector<QString>& s = rs.m_sValues;
        const std::vector<double>& d = rs.m_dValues;
        // Must run before monthText takes the new value, since closing labels its rows with the
        // old one. The line count keeps the first row from closing an empty month.
        if (s[2] != monthText && monthLines > 0)
            closeMonth();
        monthText = s[2];
        current.kind = s[0];
        current.billNumber = s[1];
        current.businessMonth = s[2];
        current.billDate = s[3];
        current.accountingMonth = s[4];
        current.accountingDate = s[5];
        current.voucher = s[6];
        current.party = s[7];
        // The four operators stand at positions 8 to 11 of the text columns.
        for (int i = 0; i < 4; ++i)
            current.operators[i] = s[8 + i];
        current.warehouse = s[12];
        current.abstract = s[13];
        current.inQuantity = d[0];
        current.inAmount = d[1];
        current.outQuantity = d[2];
        current.outAmount = d[3];
        // Has to precede the balance. From 10 pieces worth 100, an uncosted issue of 4 with a
        // stored amount of 40 leaves 6 pieces still worth 100.
        if (IsUncosted(current.kind, current.businessMonth, lastCostedMonth))
            current.inAmount = current.outAmount = 0;
        current.balanceQuantity += current.inQuantity - current.outQuantity;
        current.balanceAmount += current.inAmount - current.outAmount;
        // Other kinds show no income or tax. The tax arrives already signed by the direction from
        // the query, the income does not.
        const bool sale = current.kind == QLatin1String("1");
        current.income = sale ? d[4] : 0;
        current.tax = sale ? d[5] : 0;
        rows->append(current);
        month.Accumulate(current);
        ++monthLines;
    }
    // No later row triggers the close of the last month. Without bill lines nothing is closed, and
    // the result is the opening line alone or empty.
    if (monthLines > 0)
        closeMonth();
    return int(rows->size());
}

} // namespace ItemLedger
