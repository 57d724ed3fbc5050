/*
 * Decides which inventory bills a directory list shows and which of them an operator may delete or
 * confirm, then carries out the deletion or receipt change bill by bill. The query strings become
 * a State, whose Filter gives the conditions for the list. DeleteBills and ChangeReceipts load
 * each header afresh, put it to MayDelete or MayChangeReceipt, and gather the refused numbers in a
 * RefusalText. Nothing is kept between calls; the result comes back in an Outcome.
 */
#include "inventory/bills/goods_bill_directory.h"

#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "inventory/bills/cost_sheet.h"
#include "inventory/bills/goods_bill_kind.h"
#include "inventory/bills/goods_bill_line.h"

namespace GoodsBillDirectory {

namespace {
// Tests the kind as given, not StoredType(kind), because the cost views must be told apart from
// the bills they show.
bool IsStoredKind(int kind)
{
    return kind >= BILL_PURCHASE && kind < BILL_SALE_COST;
}
} // namespace

State State::FromStrings(int kind, const QStringList& strings)
{
    State s;
    s.kind = kind;
    // value() gives an empty string past the end, so a short or empty list yields open filters
    // instead of an index error.
    s.number = strings.value(0);
    const int month = strings.value(1).toInt();
    // A number outside 1 to 12, or text that is no number (toInt gives 0), leaves the month empty:
    // "3" becomes "03", "13" becomes "".
    if (month >= 1 && month <= 12)
        s.month = QString::asprintf("%02d", month);
    s.biller = strings.value(2);
    s.keeper = strings.value(3);
    s.party = HasParty(kind) ? strings.value(4) : QString();
    const QString receipt = strings.value(5);
    s.receipt = receipt == QLatin1String("1")   ? CGoodsBillFilter::Confirmed
                : receipt == QLatin1String("2") ? CGoodsBillFilter::NotConfirmed
                                                : CGoodsBillFilter::AnyReceipt;
    const QString voucher = strings.value(6);
    if (HasVoucher(kind))
        s.voucher = voucher == QLatin1String("1")   ? CGoodsBillFilter::WithVoucher
                    : voucher == QLatin1String("2") ? CGoodsBillFilter::WithoutVoucher
                                                    : CGoodsBillFilter::AnyVoucher;
    return s;
}

void State::ToStrings(QStringList& strings, const QString& chosen) const
{
    // Pads to seven entries so that the indexed writes below exist; entries from [7] on stay as
    // they were.
    while (strings.size() < 7)
        strings.append(QString());
    strings[0] = chosen;
    strings[1] = month;
    strings[2] = biller;
    strings[3] = keeper;
    strings[4] = party;
    strings[5] = receipt == CGoodsBillFilter::Confirmed      ? QStringLiteral("1")
                 : receipt == CGoodsBillFilter::NotConfirmed ? QStringLiteral("2")
                                                             : QStringLiteral("0");
    strings[6] = voucher == CGoodsBillFilter::WithVoucher      ? QStringLiteral("1")
                 : voucher == CGoodsBillFilter::WithoutVoucher ? QStringLiteral("2")
                                                               : QStringLiteral("0");
}

CGoodsBillFilter State::Filter() const
{
    CGoodsBillFilter f;
    f.month = month;
    f.biller = biller;
    f.keeper = keeper;
    if (HasParty(kind))
        f.party = party;
    f.receipt = receipt;
    if (HasVoucher(kind))
        f.voucher = voucher;
    return f;
}

bool HasParty(int kind)
{
    return GoodsBill::HasParty(GoodsBill::StoredType(kind));
}

bool HasVoucher(int kind)
{
    return kind == BILL_PURCHASE || kind == BILL_SALE || kind == BILL_LOSSGAIN;
}

bool MayDelete(const CGoodsBillHeader& bill, const QString& operatorNo)
{
    return bill.m_sOp0 == operatorNo && bill.m_sOp1.isEmpty() && bill.m_sOp2.isEmpty() && bill.m_sTt.isEmpty() &&
           bill.m_sStt.isEmpty();
}

bool MayChangeReceipt(const CGoodsBillHeader& bill, const QString& operatorNo, bool costAfterWarehouse)
{
    if (bill.m_sOp1.isEmpty())
        return true;
    return bill.m_sOp2.isEmpty() && !(costAfterWarehouse && !bill.m_sOp3.isEmpty()) && bill.m_sOp1 == operatorNo;
}

bool IsDeleteOpen(int kind, int monthFilter, int lastCosted)
{
    // A filter of 0 names no month and leaves the command open; the month test on each bill in
    // DeleteBills then decides. With lastCosted 3, filter 3 is closed and 4 is open.
    return IsStoredKind(kind) && !(monthFilter > 0 && monthFilter <= lastCosted);
}

bool IsReceiptOpen(int kind, int monthFilter, int lastCosted, bool costAfterWarehouse)
{
    return IsStoredKind(kind) && !(costAfterWarehouse && monthFilter > 0 && monthFilter <= lastCosted);
}

void RefusalText::Add(int position, int doneBefore, const QString& number)
{
    // Position minus bills done is the number refused so far, so a row holds seven: at position 9
    // with 2 done, seven were refused and the eighth starts a new row.
    if ((position - doneBefore) % 7 == 0)
        m_text += QStringLiteral("\n\t");
    m_text += QStringLiteral("  ") + number;
    ++m_count;
}

Outcome DeleteBills(int kind, const QStringList& numbers, const QString& operatorNo, int dataYear, CDaoDatabase* db)
{
    Outcome out;
    const int type = GoodsBill::StoredType(kind);
    const int lastCosted = GetLastCostedMonth(db);
    RefusalText refused(QStringLiteral("下列单据不能删除：\n"));
    QString log = QStringLiteral("删除：");
    for (int i = 0; i < numbers.size(); ++i) {
        CGoodsBillHeader bill;
        bool deleted = false;
        // Load must come before the month test and MayDelete, which read the header it fills. With
        // lastCosted 3 a bill of month "03" is refused and "04" goes on.
        if (IsStoredKind(kind) && bill.Load(type, numbers[i], db) && bill.m_sPtt.toInt() > lastCosted &&
            MayDelete(bill, operatorNo)) {
            try {
                // The three deletions stand or fall together: an exception leaves this block
                // before Commit, and the uncommitted transaction is rolled back.
                CDaoTransaction tr(db, true);
                CGoodsBillHeader::Delete(type, bill.m_sGNo, db);
                CGoodsBillLine::DeleteLines(type, bill.m_sGNo, db);
                bill.DeleteSettlementLine(dataYear, db);
                tr.Commit();
                deleted = true;
            } catch (const CDaoException&) {
                deleted = false;
            }
        }
        if (deleted) {
            log += bill.m_sGNo + QStringLiteral(" ");
            out.lastDone = bill.m_sGNo;
            ++out.done;
        } else {
            refused.Add(i, out.done, numbers[i]);
        }
    }
    if (!refused.IsEmpty())
        out.refusal = refused.Text();
    if (out.done > 0)
        out.log = log;
    return out;
}

Outcome ChangeReceipts(int kind, const QStringList& numbers, const QString& operatorNo, bool costAfterWarehouse,
                       CDaoDatabase* db)
{
    Outcome out;
    const int type = GoodsBill::StoredType(kind);
    RefusalText refused(QStringLiteral("下列单据不能变动：\n"));
    for (int i = 0; i < numbers.size(); ++i) {
        CGoodsBillHeader bill;
        if (IsStoredKind(kind) && bill.Load(type, numbers[i], db) &&
            MayChangeReceipt(bill, operatorNo, costAfterWarehouse)) {
            // One command toggles the receipt: an empty OP1 is confirmed with the operator's
            // number; a filled one, which MayChangeReceipt has matched to the operator, is
            // cleared.
            CGoodsBillHeader::SetKeeper(type, bill.m_sGNo, bill.m_sOp1.isEmpty(), operatorNo, db);
            out.lastDone = bill.m_sGNo;
            ++out.done;
        } else {
            refused.Add(i, out.done, numbers[i]);
        }
    }
    if (!refused.IsEmpty())
        out.refusal = refused.Text();
    return out;
}

} // namespace GoodsBillDirectory
