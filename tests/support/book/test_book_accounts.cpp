/*
 * Stores parties, money accounts and settlement lines for a test book through the program's own
 * record classes. Parties and party groups share one helper, and a due line is a settlement row
 * with some fields left empty. A settlement stores its header first and then one line per payment,
 * looking up each goods bill's due line for its dates. So due lines must be added before the
 * settlement that pays them if it is to take their dates.
 */
#include "test_book.h"

#include "accounts/frd.h"
#include "accounts/money_account.h"
#include "accounts/settlement_header.h"
#include "accounts/settlement_line.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"

namespace {

void StoreParty(int type, const QString& code, const QString& name, bool isParty, CDaoDatabase* db)
{
    CFrd entry(type, code);
    entry.SetName(name);
    entry.SetParty(isParty);
    // Anything but one inserted row counts as a taken code and stops the test.
    if (entry.InsertRow(dbFailOnError, db) != 1)
        throw CDaoException(QStringLiteral("客户 %1-%2 重码").arg(type).arg(code));
}

CSettlementHeader Header(const QString& type, const QString& date, const QString& party, const QString& operatorNo)
{
    CSettlementHeader h;
    h.m_sYw = type;
    // Characters 4 and 5 of yyyymmdd are the month: "20260105" gives "01".
    h.m_sJtt = date.mid(4, 2);
    h.m_sJt = date;
    h.m_sFNo = party;
    h.m_sOp2 = operatorNo;
    return h;
}

} // namespace

TestBook& TestBook::Party(int type, const QString& code, const QString& name)
{
    StoreParty(type, code, name, true, m_db);
    return *this;
}

TestBook& TestBook::PartyGroup(int type, const QString& code, const QString& name)
{
    StoreParty(type, code, name, false, m_db);
    return *this;
}

TestBook& TestBook::MoneyAccount(const QString& code, const QString& name)
{
    CMoneyAccount account;
    account.m_sCode = code;
    account.m_sName = name;
    if (!account.Insert(m_db))
        throw CDaoException(QStringLiteral("账户 %1 未能存入").arg(code));
    return *this;
}

TestBook& TestBook::DueLine(int kind, const QString& number, const QString& date, const QString& party, double amount,
                            const QString& year, const QString& operatorNo)
{
    // Number and account stay empty, which marks the line as a goods bill's. The bill date stays
    // empty too, so SettlementRow uses the date given here.
    TestSettlementRow row;
    row.type = QString::number(kind);
    row.date = date;
    row.party = party;
    row.billYear = year.isEmpty() ? date.left(4) : year;
    row.billNumber = number;
    // A payable is credited (-1), a receivable debited (1).
    row.f = kind == 0 ? -1 : 1;
    row.amount = amount;
    row.operatorNo = operatorNo;
    return SettlementRow(row);
}

TestBook& TestBook::Settlement(int kind, const QString& number, const QString& date, const QString& party,
                               const QString& operatorNo, const QList<std::pair<QString, double>>& payments,
                               const QString& account, const QString& voucherMonth)
{
    CSettlementHeader h = Header(QString::number(kind), date, party, operatorNo);
    h.m_sJNo = number;
    h.m_sTt = voucherMonth;
    // The header goes in before any line, so a taken number leaves no lines behind.
    if (!h.Insert(m_db))
        throw CDaoException(QStringLiteral("结算单 %1-%2 重号").arg(kind).arg(number));
    for (const auto& [bill, amount] : payments) {
        CSettlementLine l;
        l.m_sKNo = account;
        // The paid bills are looked up in the year of the settlement's own date.
        l.m_sPy = date.left(4);
        l.m_sGNo = bill;
        CSettlementHeader billHeader;
        CSettlementLine due;
        // Without a stored due line the line is still written, with its bill dates left unset.
        if (CSettlementLine::ReadOfGoodsBill(kind, l.m_sPy, l.m_sGNo, billHeader, due, m_db) > 0) {
            l.m_sPtt = due.m_sPtt;
            l.m_sPt = due.m_sPt;
        }
        // The opposite sign of the due line: a payable of 100 with 40 paid sums to -100 + 40 =
        // -60.
        l.m_nF = kind == 0 ? 1 : -1;
        l.m_dMy = amount;
        CSettlementLine::Insert(h, l, m_db);
    }
    return *this;
}

TestBook& TestBook::SettlementRow(const TestSettlementRow& r)
{
    // This header is never inserted itself; it only carries the fields that the line's row takes
    // from it.
    CSettlementHeader h = Header(r.type, r.date, r.party, r.operatorNo);
    h.m_sJNo = r.number;
    h.m_sTt = r.voucherMonth;
    h.m_sCer = r.voucherNumber;
    const QString billDate = r.billDate.isEmpty() ? r.date : r.billDate;
    CSettlementLine l;
    l.m_sKNo = r.account;
    l.m_sPy = r.billYear;
    l.m_sPtt = billDate.mid(4, 2);
    l.m_sPt = billDate;
    l.m_sGNo = r.billNumber;
    l.m_nF = r.f;
    l.m_dMy = r.amount;
    CSettlementLine::Insert(h, l, m_db);
    return *this;
}
