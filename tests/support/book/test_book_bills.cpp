/*
 * Builds goods bills and costed months for a test, in the database behind m_db. BillHeader and
 * Line only fill structures; Bill stores them through the inventory types, while GoodsRow writes a
 * P3 row with plain SQL. CostedMonth records no more than a month's parameter row, whereas
 * CostMonth computes prices from what is stored and closes the month with them, so the bills have
 * to go in first.
 */
#include "test_book.h"

#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "inventory/bills/issue_cost.h"
#include "inventory/bills/month_costing.h"

// The date is cut by position, year first without separators: "20260315" gives m_sPtt "03" and
// m_sDpy "2026".
CGoodsBillHeader TestBook::BillHeader(int type, const QString& number, const QString& date, const QString& party,
                                      const QString& op0)
{
    CGoodsBillHeader h;
    h.m_sYw = QString::number(type);
    h.m_sGNo = number;
    h.m_sPtt = date.mid(4, 2);
    h.m_sPt = date;
    h.m_sDpy = date.left(4);
    h.m_sFNo = party;
    h.m_sOp0 = op0;
    return h;
}

CGoodsBillLine TestBook::Line(const QString& warehouse, const QString& item, int f, double quantity, double amount,
                              double saleAmount, double saleNetAmount, double tax, const QString& summary)
{
    CGoodsBillLine l;
    l.m_sCNo = warehouse;
    l.m_sKNo = item;
    l.m_sMry = summary;
    l.m_dNu = quantity;
    l.m_nF = f;
    l.m_dMy = amount;
    l.m_dMym = saleAmount;
    l.m_dMys = saleNetAmount;
    l.m_dTax = tax;
    return l;
}

TestBook& TestBook::Bill(const CGoodsBillHeader& header, const CGoodsBillLineArray& lines, bool dueLine)
{
    // Throwing here keeps the lines from being written for a header that was not stored.
    if (!header.Insert(m_db))
        throw CDaoException(QStringLiteral("单据 %1-%2 重号").arg(header.m_sYw, header.m_sGNo));
    CGoodsBillLine::InsertLines(header, lines, m_db);
    // An empty m_sDpy falls back to the first four characters of m_sPt, since toInt would turn an
    // empty text into year 0.
    if (dueLine)
        header.CreateSettlementLine((header.m_sDpy.isEmpty() ? header.m_sPt.left(4) : header.m_sDpy).toInt(), m_db);
    return *this;
}

// Values are bound by position, so a new column needs its place in the names, the marks and the
// list alike.
TestBook& TestBook::GoodsRow(const TestGoodsRow& r)
{
    // The columns in the order the bill store writes them.
    m_db->Execute(QStringLiteral("Insert Into P3 (YW, GNO, PTT, PT, TT, T, CER, FNO, OP0, OP1, OP2, OP3, Rn, CNO, "
                                 "KNO, MRY, F, NU, MY, MYM, MYPERCENT, MYS, TAX) "
                                 "Values (?, ?, ?, ?, '', '', '', ?, ?, ?, '', '', ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)"),
                  {r.type, r.number, r.date.mid(4, 2), r.date, r.party, r.maker, r.keeper, r.line, r.warehouse, r.item,
                   r.summary, r.f, r.quantity, r.amount, r.saleAmount, r.saleNetAmount, r.tax});
    return *this;
}

TestBook& TestBook::CostedMonth(int month, const QString& operatorNo, const QString& vouchers)
{
    CSysCsTab row;
    row.SetValues(SysCsGroup::CostedMonths, month, vouchers, operatorNo);
    CSysCsTab(m_db).InsertRow(row, nullptr, dbFailOnError);
    return *this;
}

TestBook& TestBook::CostMonth(int month, const QString& operatorNo)
{
    CAccountingMethod method;
    method.Load(m_db);
    // The same flag goes to the summary and to Close, so that prices are computed and applied on
    // the same basis.
    const bool perWarehouse = method.IsOn(CAccountingMethod::CostPerWarehouse);
    QList<IssueCostRow> rows;
    ComputeIssueCostSummary(perWarehouse, IssueCostMonthText(month), false, rows, m_db);
    QList<MonthCosting::Price> prices;
    for (const IssueCostRow& r : rows)
        prices.append({r.warehouse, r.item, r.issueUnitCost.toDouble()});
    MonthCosting::Close(perWarehouse, month, prices, operatorNo, m_db);
    return *this;
}
