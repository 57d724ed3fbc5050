/*
 * Reads, writes and sums the rows of MoneySheet, where settlement lines and the lines generated by
 * goods bills lie side by side. The loading functions pass a condition and an order to SelectRows,
 * which splits each row into a header and a line through ReadRow. All writing ends in Insert,
 * which joins the two again. The direction F separates what is due on a goods bill from what has
 * been settled, and the lookups, deletions and sums for goods bills rest on it. No function here
 * opens a transaction, so a caller that needs several steps to hold together must provide one.
 */
#include "accounts/settlement_line.h"

#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "core/text/number_format.h"

#include <cmath>

namespace {

// Options of the accounting options group: are stored costs and sale prices
// with tax? 0 means without.
constexpr long kCostWithTax = 2;
constexpr long kSalePriceWithTax = 3;
// Due and settled are sums of floating-point amounts, so they are compared with this margin and
// not for equality.
constexpr double kSettledMargin = 0.000001;

QString Type(int kind)
{
    return QString::number(kind);
}

// The direction of what is due on a goods bill of that kind.
int DueDirection(int kind)
{
    return kind == 0 ? -1 : 1;
}

QStringList LineColumnNames()
{
    return {QStringLiteral("KNo"), QStringLiteral("PY"), QStringLiteral("PTT"), QStringLiteral("PT"),
            QStringLiteral("GNo")};
}

// Reads the MoneySheet rows meeting the condition in that order, appending
// them to the arrays; returns how many.
int SelectRows(const QString& where, const QVariantList& params, const QString& orderBy,
               CSettlementHeaderArray* headers, CSettlementLineArray& lines, CDaoDatabase* db)
{
    // The nine header columns must come first and the five line columns after them, because
    // ReadRow takes the line's texts from position 9 on.
    const QStringList texts = CSettlementHeader::ColumnNames() + LineColumnNames();
    KV_Dbset rs(1, 1, int(texts.size()), db);
    rs.SetNames({QStringLiteral("F")}, {QStringLiteral("MY")}, texts);
    rs.Open(QStringLiteral("Select %1, F, MY From MoneySheet Where %2 Order By %3")
                .arg(texts.join(u','), where, orderBy),
            params);
    int count = 0;
    for (; !rs.IsEOF(); rs.MoveNext(), ++count) {
        CSettlementHeader header;
        CSettlementLine line;
        line.ReadRow(rs, header);
        // Without a headers array only the lines are kept, as LoadOfBill does. With one, both
        // arrays grow together, so entries appended by the same call correspond by position.
        if (headers)
            headers->append(header);
        lines.append(line);
    }
    return count;
}

bool IsEmptyNumber(const QString& number)
{
    // A number of blanks alone is treated as empty too, so the deletions refuse it as well.
    return number.trimmed().isEmpty();
}

} // namespace

bool CSettlementLine::operator==(const CSettlementLine& o) const
{
    return m_sFNo == o.m_sFNo && m_sKNo == o.m_sKNo && m_sPy == o.m_sPy && m_sPtt == o.m_sPtt && m_sPt == o.m_sPt
           && m_sGNo == o.m_sGNo && m_nF == o.m_nF && std::fabs(m_dMy - o.m_dMy) < 0.0000001;
}

void CSettlementLine::Clear()
{
    *this = CSettlementLine();
}

void CSettlementLine::ReadRow(const KV_Dbset& rs, CSettlementHeader& header)
{
    header.ReadRow(rs);
    // The party is stored once in the row, among the header columns, and is copied so that the
    // line can be used without its header.
    m_sFNo = header.m_sFNo;
    QString* fields[] = {&m_sKNo, &m_sPy, &m_sPtt, &m_sPt, &m_sGNo};
    for (int i = 0; i < 5; ++i)
        *fields[i] = rs.m_sValues[9 + i];
    m_nF = rs.m_lValues[0];
    m_dMy = rs.m_dValues[0];
}

int CSettlementLine::LoadOfAccount(const QString& account, CSettlementHeaderArray& headers,
                                   CSettlementLineArray& lines, CDaoDatabase* db)
{
    // There is no condition on Yw, so payable and receivable rows come back mixed. The arrays are
    // not emptied first.
    return SelectRows(QStringLiteral("KNo = ?"), {account}, QStringLiteral("JT, JNo"), &headers, lines, db);
}

int CSettlementLine::LoadOfParty(int kind, const QString& party, bool byDate, CSettlementHeaderArray& headers,
                                 CSettlementLineArray& lines, CDaoDatabase* db)
{
    return SelectRows(QStringLiteral("Yw = ? And FNo = ?"), {Type(kind % 6), party},
                      byDate ? QStringLiteral("JT, JNo") : QStringLiteral("PY, GNo, JT, JNo"), &headers, lines, db);
}

int CSettlementLine::LoadOfBill(int kind, const QString& number, CSettlementLineArray& lines, CDaoDatabase* db)
{
    // Unlike the other loading functions this one starts from an empty array. The kind is compared
    // as given, without the reduction modulo 6.
    lines.clear();
    return SelectRows(QStringLiteral("Yw = ? And JNo = ?"), {Type(kind), number}, QStringLiteral("GNo"), nullptr,
                      lines, db);
}

int CSettlementLine::ReadOfGoodsBill(int kind, const QString& year, const QString& number,
                                     CSettlementHeader& header, CSettlementLine& line, CDaoDatabase* db)
{
    // Reduced before the direction is derived, because DueDirection tests for exactly 0: kind 6
    // becomes type 0 with direction -1.
    const int type = kind % 6;
    CSettlementHeaderArray headers;
    CSettlementLineArray lines;
    SelectRows(QStringLiteral("Yw = ? And PY = ? And GNo = ? And F = ?"), {Type(type), year, number, DueDirection(type)},
               QStringLiteral("JT, JNo"), &headers, lines, db);
    // When nothing is found only the line is cleared; the caller's header keeps its former
    // content. When several rows match, the earliest by date and number is taken.
    if (lines.isEmpty()) {
        line.Clear();
        return 0;
    }
    header = headers.first();
    line = lines.first();
    return 1;
}

void CSettlementLine::Insert(const CSettlementHeader& h, const CSettlementLine& line, CDaoDatabase* db)
{
    // This order must match the value list below: nine header columns, five line columns, then F
    // and MY, 16 in all. The marks are counted from it, but the values are written out by hand.
    const QStringList columns = CSettlementHeader::ColumnNames() + LineColumnNames()
                                + QStringList{QStringLiteral("F"), QStringLiteral("MY")};
    QStringList marks;
    for (int i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    // The party comes from the header; line.m_sFNo is not written. Rounding happens only here, so
    // a line in memory may differ slightly from its stored row.
    db->Execute(QStringLiteral("Insert Into MoneySheet (%1) Values (%2)").arg(columns.join(u','), marks.join(u',')),
                {h.m_sYw, h.m_sJtt, h.m_sJt, h.m_sJNo, h.m_sFNo, h.m_sOp2, h.m_sTt, h.m_sCer, h.m_sOp3, line.m_sKNo,
                 line.m_sPy, line.m_sPtt, line.m_sPt, line.m_sGNo, line.m_nF, RoundTo(line.m_dMy, 2)});
}

void CSettlementLine::InsertLines(const CSettlementHeader& header, const CSettlementLineArray& lines,
                                  CDaoDatabase* db)
{
    for (const CSettlementLine& line : lines)
        Insert(header, line, db);
}

bool CSettlementLine::DeleteOfBill(int kind, const QString& number, CDaoDatabase* db)
{
    if (IsEmptyNumber(number))
        return false;
    db->Execute(QStringLiteral("Delete From MoneySheet Where Yw = ? And JNo = ?"), {Type(kind % 6), number});
    return true;
}

bool CSettlementLine::DeleteOfGoodsBill(int kind, const QString& number, int year, CDaoDatabase* db)
{
    if (IsEmptyNumber(number))
        return false;
    // The condition on F limits the deletion to one direction; rows of the same goods bill with
    // the opposite direction stay.
    db->Execute(QStringLiteral("Delete From MoneySheet Where Yw = ? And PY = ? And GNo = ? And F = ?"),
                {Type(kind % 6), QString::number(year), number, DueDirection(kind)});
    return true;
}

bool CSettlementLine::CreateForGoodsBill(const GoodsBill& bill, CDaoDatabase* db)
{
    const int type = bill.yw.toInt() % 6;
    const bool sale = type == 1;
    // Only type 1 uses the sale option and the column MYS; every other type takes the cost option
    // and MY.
    const double withTax = CSysCsTab(db).GetNumber(SysCsGroup::AccountingOptions,
                                                   sale ? kSalePriceWithTax : kCostWithTax);
    // Each part is made non-null by itself, since a null in either would make the row's whole
    // expression null and Sum would skip it. With MY 100 and TAX 13, option 0 gives 113 and any
    // other value gives 100.
    QString amount = sale ? QStringLiteral("coalesce(MYS, 0)") : QStringLiteral("coalesce(MY, 0)");
    if (withTax == 0)
        amount += QStringLiteral(" + coalesce(TAX, 0)");
    double sum = 0;
    {
        // Count(*) tells a bill without rows, which writes nothing, from one whose rows add up to
        // 0, which still gets its line. The block ends the statement before Insert writes.
        CDaoStatement st(db, QStringLiteral("Select Count(*), Sum(%1) From P3 Where YW = ? And GNO = ?").arg(amount));
        st.Bind({Type(type), bill.gno});
        if (!st.Step() || st.ColumnInt(0) <= 0)
            return false;
        sum = st.ColumnDouble(1);
    }

    // The serial number, voucher fields and money account stay empty, which is how a generated
    // line differs from one of a settlement bill.
    CSettlementHeader header;
    header.m_sYw = bill.yw;
    header.m_sJtt = bill.ptt;
    header.m_sJt = bill.pt;
    header.m_sFNo = bill.fno;
    header.m_sOp2 = bill.op0;
    CSettlementLine line;
    line.m_sPy = QString::number(bill.year);
    line.m_sPtt = bill.ptt;
    line.m_sPt = bill.pt;
    line.m_sGNo = bill.gno;
    line.m_nF = type == 0 ? -1 : 1;
    line.m_dMy = sum;
    Insert(header, line, db);
    return true;
}

int CSettlementLine::GetPaidOfGoodsBill(int kind, const QString& year, const QString& number, const QString& date,
                                        double& due, double& settled, const QString& party, CDaoDatabase* db)
{
    const int f = DueDirection(kind);
    // The direction is bound twice at the front because both iif marks stand before the Where
    // clause. The optional party comes last for the same reason.
    QVariantList params{f, f, Type(kind), year, number, date};
    // For kind 1, rows of +1 with 500 and -1 with 200 give 500 due and 200 settled. JT is compared
    // as text, which follows the calendar because dates have eight digits.
    QString sql = QStringLiteral("Select Count(*), Sum(iif(F = ?, MY, 0)), Sum(iif(F = ?, 0, MY)) From MoneySheet "
                                 "Where Yw = ? And PY = ? And GNo = ? And JT <= ?");
    if (!party.isEmpty()) {
        sql += QStringLiteral(" And FNo = ?");
        params << party;
    }
    KV_Dbset rs(1, 2, 0, db);
    rs.SetNames({QStringLiteral("Expr1000")}, {QStringLiteral("Expr1001"), QStringLiteral("Expr1002")}, {});
    rs.Open(sql, params);
    // A sum without grouping returns a row even when nothing matches, with a count of 0 and null
    // sums; the count then decides that both results are 0.
    const int rows = rs.IsEOF() ? 0 : rs.m_lValues[0];
    due = rows > 0 ? rs.m_dValues[0] : 0.0;
    settled = rows > 0 ? rs.m_dValues[1] : 0.0;
    return rows;
}

int CSettlementLine::ListUnsettledGoodsBills(int kind, QList<UnsettledBill>& out, const QString& date,
                                             const QString& party, CDaoDatabase* db)
{
    const int f = DueDirection(kind);
    KV_Dbset rs(0, 2, 2, db);
    rs.SetNames({}, {QStringLiteral("Expr1002"), QStringLiteral("Expr1003")},
                {QStringLiteral("Expr1000"), QStringLiteral("Expr1001")});
    rs.Open(QStringLiteral("Select trim(PY), trim(GNo), Sum(iif(F = ?, MY, 0)), Sum(iif(F = ?, 0, MY)) "
                           "From MoneySheet Where Yw = ? And FNo = ? And JT <= ? Group By PY, GNo Order By PY, GNo"),
            {f, f, Type(kind), party, date});
    int appended = 0;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        const double due = rs.m_dValues[0];
        const double settled = rs.m_dValues[1];
        // The absolute difference also keeps bills settled beyond what was due: due 100 and
        // settled 120 is listed.
        if (std::fabs(due - settled) <= kSettledMargin)
            continue;
        out.append({rs.m_sValues[0], rs.m_sValues[1], due, settled});
        ++appended;
    }
    return appended;
}
