/*
 * Reads, filters, numbers, stores and deletes the headers of settlement bills, the rows of
 * MoneySheetDir. Every statement works on the database handed in, and nothing is kept between
 * calls. InitNew prepares a header with a proposed number, and Insert decides whether that number
 * can be taken. Loading and storing share one order of nine columns, given by ColumnNames. InitNew
 * and Delete reduce the kind modulo 6 themselves, while the other functions use it as given.
 */
#include "accounts/settlement_header.h"

#include "core/calendar/local_date.h"
#include "core/coded/code_condition.h"
#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"

#include <QDate>

#include <algorithm>

namespace {
constexpr int kMaxNumber = 999999;

QString Type(int kind)
{
    return QString::number(kind);
}

// The filter's conditions, each beginning with " And ".
QString FilterCondition(const CSettlementFilter& f, QVariantList* params)
{
    // The placeholders are positional, so each value must be appended in the same order as its "?"
    // enters the text. LoadList has already put the type in front.
    QString where;
    if (!f.month.isEmpty()) {
        where += QStringLiteral(" And JTT = ?");
        *params << f.month;
    }
    if (!f.operatorNo.isEmpty()) {
        where += QStringLiteral(" And Op2 = ?");
        *params << f.operatorNo;
    }
    if (!f.party.isEmpty())
        where += QStringLiteral(" And ") + KvSubtreeCondition(QStringLiteral("FNo"), f.party, QStringLiteral("-"), params);
    // A CER that is null, empty or only blanks counts as no voucher, so each bill meets exactly
    // one of these two conditions.
    if (f.voucher == CSettlementFilter::WithVoucher)
        where += QStringLiteral(" And coalesce(rtrim(CER), '') <> ''");
    else if (f.voucher == CSettlementFilter::WithoutVoucher)
        where += QStringLiteral(" And coalesce(rtrim(CER), '') = ''");
    if (f.sameVoucher) {
        where += QStringLiteral(" And TT = ? And CER = ?");
        *params << f.voucherMonth << f.voucherNumber;
    }
    return where;
}
} // namespace

bool CSettlementHeader::operator==(const CSettlementHeader& o) const
{
    return m_sYw == o.m_sYw && m_sJtt == o.m_sJtt && m_sJt == o.m_sJt && m_sJNo == o.m_sJNo && m_sFNo == o.m_sFNo
           && m_sOp2 == o.m_sOp2 && m_sTt == o.m_sTt && m_sCer == o.m_sCer && m_sOp3 == o.m_sOp3;
}

void CSettlementHeader::Clear()
{
    *this = CSettlementHeader();
}

void CSettlementHeader::InitNew(int kind, int dataYear, const QString& operatorNo, const QDate& today,
                                CDaoDatabase* db)
{
    // Clearing first leaves the business month, party and voucher fields empty. InitNew does not
    // fill them, so the caller has to set the month and party.
    Clear();
    m_sYw = Type(kind % 6);
    m_sJt = KvDateInYear(dataYear, today);
    m_sOp2 = operatorNo;
    // The number is looked up here, not reserved. Another bill may take it before Insert runs.
    m_sJNo = NextNumberFree(kind % 6, db);
}

QString CSettlementHeader::FormatNumber(int number)
{
    // The added million supplies the leading zeros and mid(1) drops its 1: 42 becomes 1000042,
    // then "000042". This holds for 0 to 999999.
    return QString::number(1000000 + number).mid(1);
}

QString CSettlementHeader::NextNumberMax(int kind, CDaoDatabase* db)
{
    // JNo is text, but with six digits each the largest text is also the largest number.
    const long largest =
        DaoSelectLong(db, QStringLiteral("Select Val(Max(JNo)) From MoneySheetDir Where Yw = ?"), {Type(kind)});
    // The limit is applied before adding 1: a largest number of 999999 gives 999999 again, which
    // Insert then refuses as taken.
    return FormatNumber(int(std::min<long>(largest, kMaxNumber - 1)) + 1);
}

QString CSettlementHeader::NextNumberFree(int kind, CDaoDatabase* db)
{
    KV_Dbset rs(1, 0, 0, db);
    rs.SetNames({QStringLiteral("Expr1000")}, {}, {});
    rs.Open(QStringLiteral("Select Val(JNo) From MoneySheetDir Where Yw = ? Order By JNo"), {Type(kind)});
    int last = 0;
    // Stops at the first gap: with 1, 2 and 4 stored, last ends at 2 and the result is "000003".
    // With no bills it stays 0 and gives "000001".
    for (int i = 1; !rs.IsEOF() && rs.m_lValues[0] == i; ++i, rs.MoveNext())
        last = i;
    return FormatNumber(std::min(last, kMaxNumber - 1) + 1);
}

QStringList CSettlementHeader::ColumnNames()
{
    return {QStringLiteral("Yw"),  QStringLiteral("JTT"), QStringLiteral("JT"),
            QStringLiteral("JNo"), QStringLiteral("FNo"), QStringLiteral("Op2"),
            QStringLiteral("TT"),  QStringLiteral("Cer"), QStringLiteral("Op3")};
}

void CSettlementHeader::ReadRow(const KV_Dbset& rs)
{
    // These pointers must stand in the order of ColumnNames, because the values are matched by
    // position alone.
    QString* fields[] = {&m_sYw, &m_sJtt, &m_sJt, &m_sJNo, &m_sFNo, &m_sOp2, &m_sTt, &m_sCer, &m_sOp3};
    for (int i = 0; i < 9; ++i)
        *fields[i] = rs.m_sValues[i];
}

int CSettlementHeader::Load(int kind, const QString& number, CDaoDatabase* db)
{
    KV_Dbset rs(0, 0, 9, db);
    rs.SetNames({}, {}, ColumnNames());
    rs.Open(QStringLiteral("Select %1 From MoneySheetDir Where Yw = ? And JNo = ?").arg(ColumnNames().join(u',')),
            {Type(kind), number});
    if (rs.IsEOF())
        return 0;
    ReadRow(rs);
    return 1;
}

QByteArray CSettlementHeader::ChangeMark(int kind, const QString& number, CDaoDatabase* db)
{
    // The sort by GNo and rowid gives the lines a fixed order, so an unchanged bill yields the
    // same digest each time.
    const QVariantList key{Type(kind), number};
    return DaoSelectDigest(db, QStringLiteral("Select * From MoneySheetDir Where Yw = ? And JNo = ?"), key)
           + DaoSelectDigest(
               db, QStringLiteral("Select * From MoneySheet Where Yw = ? And JNo = ? Order By GNo, rowid"), key);
}

int CSettlementHeader::LoadList(int kind, const CSettlementFilter& filter, CSettlementHeaderArray& out,
                                CDaoDatabase* db)
{
    out.clear();
    QVariantList params{Type(kind)};
    const QString where = FilterCondition(filter, &params);
    KV_Dbset rs(0, 0, 9, db);
    rs.SetNames({}, {}, ColumnNames());
    rs.Open(QStringLiteral("Select %1 From MoneySheetDir Where Yw = ?%2 Order By JNo")
                .arg(ColumnNames().join(u','), where),
            params);
    for (; !rs.IsEOF(); rs.MoveNext()) {
        CSettlementHeader h;
        h.ReadRow(rs);
        out.append(h);
    }
    return int(out.size());
}

bool CSettlementHeader::Insert(CDaoDatabase* db) const
{
    CDaoTransaction tr(db);
    db->Execute(QStringLiteral("Insert Into MoneySheetDir (%1) Values (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                    .arg(ColumnNames().join(u',')),
                {m_sYw, m_sJtt, m_sJt, m_sJNo, m_sFNo, m_sOp2, m_sTt, m_sCer, m_sOp3});
    // Counting after the insert reveals a duplicate: a count of 2 returns before Commit, and the
    // new row goes with the abandoned transaction.
    const long rows = DaoSelectLong(db, QStringLiteral("Select Count(*) From MoneySheetDir Where Yw = ? And JNo = ?"),
                                    {m_sYw, m_sJNo});
    if (rows != 1)
        return false;
    tr.Commit();
    return true;
}

void CSettlementHeader::Delete(int kind, const QString& number, CDaoDatabase* db)
{
    // Only the header goes; the bill's lines are deleted separately by
    // CSettlementLine::DeleteOfBill.
    db->Execute(QStringLiteral("Delete From MoneySheetDir Where Yw = ? And JNo = ?"), {Type(kind % 6), number});
}
