/*
 * Stores and finds the headers of goods bills in the table GDDIR, where type (YW) and serial
 * number (GNO) name a bill. One fixed order of fields and columns drives reading, inserting and
 * comparing, followed by as many note columns as the bill type has. Load and LoadAll read through
 * OpenHeaders and ReadRow; Insert refuses a number already stored, so the proposed serial numbers
 * need no reservation. SetKeeper and ChangeMark also cover the bill's lines in P3, and settlement
 * lines are passed on to CSettlementLine.
 */
#include "inventory/bills/goods_bill_header.h"

#include "accounts/settlement_line.h"
#include "core/calendar/local_date.h"
#include "core/coded/code_condition.h"
#include "core/db/dao_database.h"
#include "core/db/dao_exception.h"
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "core/text/number_text.h"

#include <QDate>

#include <algorithm>
#include <iterator>

namespace {
using Field = QString CGoodsBillHeader::*;
// The header fields in the order of the GDDIR columns.
constexpr Field kFieldList[] = {
    &CGoodsBillHeader::m_sYw,  &CGoodsBillHeader::m_sGNo, &CGoodsBillHeader::m_sPtt, &CGoodsBillHeader::m_sPt,
    &CGoodsBillHeader::m_sTt,  &CGoodsBillHeader::m_sT,   &CGoodsBillHeader::m_sCer, &CGoodsBillHeader::m_sStt,
    &CGoodsBillHeader::m_sSt,  &CGoodsBillHeader::m_sSCer, &CGoodsBillHeader::m_sDpy, &CGoodsBillHeader::m_sDNo,
    &CGoodsBillHeader::m_sFNo, &CGoodsBillHeader::m_sOp0, &CGoodsBillHeader::m_sOp1, &CGoodsBillHeader::m_sOp2,
    &CGoodsBillHeader::m_sOp3};
// Follows the list by itself, but a new field also needs its column at the same place in
// ColumnNames: ReadRow and Insert pair the two by position alone.
constexpr int kFields = int(std::size(kFieldList));
// The largest number that fits the six digits of a serial number.
constexpr int kMaxNumber = 999999;

// YW is compared as text, so the type number is passed as a string.
QString Type(int type)
{
    return QString::number(type);
}

// How many bills of the type (as stored) have the number.
long CountBills(const QString& yw, const QString& number, CDaoDatabase* db)
{
    return DaoSelectLong(db, QStringLiteral("Select Count(*) From GDDIR Where YW = ? And GNO = ?"), {yw, number});
}

QString NoteColumn(int i)
{
    return QStringLiteral("NT%1").arg(i);
}

// The filter's conditions, each beginning with " And ".
QString FilterCondition(int type, const CGoodsBillFilter& f, QVariantList* params)
{
    // Each question mark added here needs its value appended in the same step, because values are
    // bound by position. LoadAll has already put the type in front.
    QString where;
    const auto equals = [&](const char* column, const QString& value) {
        if (value.isEmpty())
            return;
        where += QStringLiteral(" And %1 = ?").arg(QLatin1String(column));
        *params << value;
    };
    equals("PTT", f.month);
    equals("OP0", f.biller);
    equals("OP1", f.keeper);
    if (!f.party.isEmpty())
        where += QStringLiteral(" And ")
                 + KvSubtreeCondition(QStringLiteral("FNO"), f.party, QStringLiteral("-"), params);
    if (f.receipt == CGoodsBillFilter::Confirmed)
        where += QStringLiteral(" And coalesce(trim(OP1), '') <> ''");
    else if (f.receipt == CGoodsBillFilter::NotConfirmed)
        where += QStringLiteral(" And coalesce(trim(OP1), '') = ''");
    // A sale is booked on its own voucher (SCER), the other types on CER.
    const QString voucher = QStringLiteral("coalesce(trim(iif(YW = '1', SCER, CER)), '')");
    if (f.voucher == CGoodsBillFilter::WithVoucher)
        where += QStringLiteral(" And ") + voucher + QStringLiteral(" <> ''");
    else if (f.voucher == CGoodsBillFilter::WithoutVoucher)
        where += QStringLiteral(" And ") + voucher + QStringLiteral(" = ''");
    // Must use the same columns as the voucher test above: month and number come from STT and SCER
    // for type 1, from TT and CER otherwise.
    if (f.sameVoucher) {
        where += type == 1 ? QStringLiteral(" And STT = ? And SCER = ?") : QStringLiteral(" And TT = ? And CER = ?");
        *params << f.voucherMonth << f.voucherNumber;
    }
    return where;
}
} // namespace

const QStringList& CGoodsBillHeader::ColumnNames()
{
    static const QStringList names = {
        QStringLiteral("YW"),  QStringLiteral("GNO"), QStringLiteral("PTT"),  QStringLiteral("PT"),
        QStringLiteral("TT"),  QStringLiteral("T"),   QStringLiteral("CER"),  QStringLiteral("STT"),
        QStringLiteral("ST"),  QStringLiteral("SCER"), QStringLiteral("DPY"), QStringLiteral("DNO"),
        QStringLiteral("FNO"), QStringLiteral("OP0"), QStringLiteral("OP1"),  QStringLiteral("OP2"),
        QStringLiteral("OP3")};
    return names;
}

bool CGoodsBillHeader::IsEqual(const CGoodsBillHeader& o) const
{
    for (Field f : kFieldList)
        if (this->*f != o.*f)
            return false;
    // The lists are compared with their lengths, so two headers with different numbers of notes
    // differ even when the extra notes are empty.
    return m_aNotes == o.m_aNotes;
}

void CGoodsBillHeader::Clear()
{
    for (Field f : kFieldList)
        (this->*f).clear();
    // Empties the notes but keeps their number, which InitNew and Load set just before they call
    // Clear.
    for (QString& n : m_aNotes)
        n.clear();
}

int CGoodsBillHeader::GetNoteCount(int type, CDaoDatabase* db)
{
    return CSysCsTab(db).GetInt(SysCsGroup::ListLengths, SysCsGroup::BillCaptionsFirst + type, 0, kMaxNotes);
}

int CGoodsBillHeader::GetNoteCaptions(int type, QStringList& captions, CDaoDatabase* db)
{
    CSysCsTab(db).GetList(SysCsGroup::BillCaptionsFirst + type, captions);
    if (captions.size() > kMaxNotes)
        captions = captions.mid(0, kMaxNotes);
    return int(captions.size());
}

void CGoodsBillHeader::InitNew(int type, int dataYear, const QString& operatorNo, const QDate& today,
                               CDaoDatabase* db)
{
    // The notes are sized first and the fields filled after Clear, which would otherwise wipe
    // them.
    m_aNotes = QStringList(GetNoteCount(type, db));
    Clear();
    // Brings the kind down to the type that is stored: 7 gives "1".
    m_sYw = Type(type % 6);
    m_sPt = KvDateInYear(dataYear, today);
    // Taken from the date just set, so it must follow it.
    m_sDpy = m_sPt.left(4);
    m_sOp0 = operatorNo;
    // Only a proposal: nothing holds the number until Insert, which tests it again.
    m_sGNo = GetFreeSerialNo(type % 6, db);
}

QString CGoodsBillHeader::FormatSerialNo(int number)
{
    // Adding 1000000 supplies the leading zeros and mid(1) drops the 1: 42 gives "1000042" and
    // then "000042". Holds for 0 to 999999.
    return QString::number(1000000 + number).mid(1);
}

QString CGoodsBillHeader::GetFreeSerialNo(int type, CDaoDatabase* db)
{
    KV_Dbset rs(0, 0, 1, db);
    rs.SetNames({}, {}, {QStringLiteral("GNO")});
    rs.Open(QStringLiteral("Select GNO From GDDIR Where YW = ? Order By GNO"), {Type(type)});
    int n = 1;
    // Walks the numbers in order while they match the count and stops at the first gap: with
    // 000001, 000002 and 000004 stored, n is 3 when 4 is read, and the result is "000003". Text
    // order serves as number order because the numbers have one width.
    for (; !rs.IsEOF() && n < kMaxNumber; rs.MoveNext()) {
        const int value = TextToInt(rs.m_sValues[0].trimmed());
        // Numbers below 1 do not take part in the count; without the skip such a row would look
        // like a gap.
        if (value < 1)
            continue;
        if (value != n)
            break;
        ++n;
    }
    return FormatSerialNo(std::min(n, kMaxNumber - 1));
}

QString CGoodsBillHeader::GetNewSerialNo(int type, CDaoDatabase* db)
{
    const double largest = DaoSelectDouble(db, QStringLiteral("Select Max(Val(GNO)) From GDDIR Where YW = ?"),
                                           {Type(type)});
    // Limited as a double before the cast, so a very large value cannot overflow int. The result
    // never passes 999999; when that number is itself stored it is proposed again, and Insert
    // refuses it.
    return FormatSerialNo(int(std::min<double>(largest, kMaxNumber - 1)) + 1);
}

// The recordset must have been opened by OpenHeaders with the same number of notes, since they are
// read from index kFields on.
void CGoodsBillHeader::ReadRow(const KV_Dbset& rs, int notes)
{
    for (int i = 0; i < kFields; ++i)
        this->*kFieldList[i] = rs.m_sValues[i];
    m_aNotes = QStringList(notes);
    for (int i = 0; i < notes; ++i)
        m_aNotes[i] = rs.m_sValues[kFields + i];
}

namespace {
// A recordset over GDDIR with the header columns and the first notes.
void OpenHeaders(KV_Dbset& rs, int notes, const QString& where, const QVariantList& params)
{
    QStringList texts = CGoodsBillHeader::ColumnNames();
    for (int i = 0; i < notes; ++i)
        texts << NoteColumn(i);
    // The same list names the values and forms the Select, so their positions agree. The where
    // text goes into the statement as it stands; values belong in params.
    rs.SetNames({}, {}, texts);
    rs.Open(QStringLiteral("Select %1 From GDDIR Where %2").arg(texts.join(u','), where), params);
}
} // namespace

bool CGoodsBillHeader::Load(int type, const QString& number, CDaoDatabase* db)
{
    const int notes = GetNoteCount(type, db);
    KV_Dbset rs(0, 0, kFields + notes, db);
    OpenHeaders(rs, notes, QStringLiteral("YW = ? And GNO = ?"), {Type(type), number});
    if (rs.IsEOF()) {
        // A header used again must not keep the previous bill's fields, so a missing bill leaves
        // it empty with the right number of notes.
        m_aNotes = QStringList(notes);
        Clear();
        return false;
    }
    ReadRow(rs, notes);
    return true;
}

bool CGoodsBillHeader::IsStored(int type, const QString& number, CDaoDatabase* db)
{
    return CountBills(Type(type), number, db) > 0;
}

int CGoodsBillHeader::LoadAll(int type, const CGoodsBillFilter& filter, CGoodsBillHeaderArray& out,
                              CDaoDatabase* db)
{
    const int notes = GetNoteCount(type, db);
    // The type answers the first question mark of the condition; FilterCondition appends the rest
    // behind it.
    QVariantList params{Type(type)};
    const QString where = QStringLiteral("YW = ?") + FilterCondition(type, filter, &params)
                          + QStringLiteral(" Order By GNO");
    KV_Dbset rs(0, 0, kFields + notes, db);
    OpenHeaders(rs, notes, where, params);
    int appended = 0;
    for (; !rs.IsEOF(); rs.MoveNext()) {
        CGoodsBillHeader h;
        h.ReadRow(rs, notes);
        // Appends to what the array already holds; the return value counts only the bills added by
        // this call.
        out.append(h);
        ++appended;
    }
    return appended;
}

bool CGoodsBillHeader::Insert(CDaoDatabase* db) const
{
    const int type = TextToInt(m_sYw);
    const int notes = GetNoteCount(type, db);
    QStringList columns = ColumnNames();
    QVariantList values;
    for (Field f : kFieldList)
        values << this->*f;
    for (int i = 0; i < notes; ++i) {
        columns << NoteColumn(i);
        // Notes missing from the list are stored empty, and those beyond the type's number are not
        // stored.
        values << (i < m_aNotes.size() ? m_aNotes[i] : QString());
    }
    // One question mark per column: 17 fields and 2 notes give 18 times "?," and a last "?".
    const QString marks = QStringLiteral("?,").repeated(columns.size() - 1) + QLatin1Char('?');
    const QString insert = QStringLiteral("Insert Into GDDIR (%1) Values (%2)").arg(columns.join(u','), marks);

    // Inside the caller's transaction the count and the insert see one state
    // of the file, so a stored number is refused before the row goes in.
    if (db->TransactionDepth() > 0) {
        if (CountBills(m_sYw, m_sGNo, db) != 0)
            return false;
        db->Execute(insert, values);
        return true;
    }
    // Alone, the insert takes the write lock first and the count then sees
    // whatever another program stored before it.
    CDaoTransaction tr(db);
    db->Execute(insert, values);
    // The count includes the row just inserted, so 1 means the number was free and 2 that another
    // bill had it.
    if (CountBills(m_sYw, m_sGNo, db) != 1)
        return false; // rolled back
    tr.Commit();
    return true;
}

// Removes the header alone. The lines and the settlement line are deleted by separate calls, which
// DeleteBills joins in one transaction.
void CGoodsBillHeader::Delete(int type, const QString& number, CDaoDatabase* db)
{
    db->Execute(QStringLiteral("Delete From GDDIR Where YW = ? And GNO = ?"), {Type(type), number});
}

void CGoodsBillHeader::SetKeeper(int type, const QString& number, bool confirm, const QString& operatorNo,
                                 CDaoDatabase* db)
{
    // Both statements take their values in this order: OP1, type, number. Cancelling writes an
    // empty OP1.
    const QVariantList params{confirm ? operatorNo : QString(), Type(type), number};
    // OP1 is kept in the header and again in each line; the transaction keeps the two from
    // differing. Whether the change is allowed is not tested here, so callers ask MayChangeReceipt
    // first.
    CDaoTransaction tr(db);
    db->Execute(QStringLiteral("Update GDDIR Set OP1 = ? Where YW = ? And GNO = ?"), params);
    db->Execute(QStringLiteral("Update P3 Set OP1 = ? Where YW = ? And GNO = ?"), params);
    tr.Commit();
}

QByteArray CGoodsBillHeader::ChangeMark(int type, const QString& number, CDaoDatabase* db)
{
    // The rows themselves: a mark is held only while its bill is open, and
    // comparing a few kilobytes costs less than hashing them.
    const QVariantList key{Type(type), number};
    const QByteArray header = DaoSelectRowBytes(db, QStringLiteral("Select * From GDDIR Where YW = ? And GNO = ?"), key);
    // Ordered by Rn so that unchanged lines give the same bytes each time.
    const QByteArray lines =
        DaoSelectRowBytes(db, QStringLiteral("Select * From P3 Where YW = ? And GNO = ? Order By Rn"), key);
    const qint64 headerSize = header.size();
    QByteArray mark;
    mark.reserve(qsizetype(sizeof headerSize) + header.size() + lines.size());
    // The header's length goes in front to fix where the lines begin. Without it, header "ab" with
    // lines "c" and header "a" with lines "bc" would give the same mark.
    mark.append(reinterpret_cast<const char*>(&headerSize), sizeof headerSize);
    return mark.append(header).append(lines);
}

bool CGoodsBillHeader::HasSettlementLine() const
{
    // Only types 0 and 1 with a party have one. Creating and deleting both ask here, so they agree
    // on which bills are concerned.
    return (m_sYw == QLatin1String("0") || m_sYw == QLatin1String("1")) && !m_sFNo.isEmpty();
}

void CGoodsBillHeader::CreateSettlementLine(int dataYear, CDaoDatabase* db) const
{
    if (HasSettlementLine())
        CSettlementLine::CreateForGoodsBill({m_sYw, m_sGNo, m_sPtt, m_sPt, m_sFNo, m_sOp0, dataYear}, db);
}

void CGoodsBillHeader::DeleteSettlementLine(int dataYear, CDaoDatabase* db) const
{
    if (HasSettlementLine())
        CSettlementLine::DeleteOfGoodsBill(TextToInt(m_sYw), m_sGNo, dataYear, db);
}

long CGoodsBillHeader::CountUnconfirmed(const QString& month, const QString& column, CDaoDatabase* db)
{
    const QStringList& known = ColumnNames();
    const auto it = std::find_if(known.begin(), known.end(),
                                 [&](const QString& c) { return c.compare(column, Qt::CaseInsensitive) == 0; });
    // A column name cannot be bound as a parameter and goes into the statement text, so only a
    // name from ColumnNames is let through, in that list's own spelling: "op1" is used as "OP1".
    if (it == known.end())
        throw CDaoException(QStringLiteral("单据表没有“%1”栏！").arg(column));
    return DaoSelectLong(db,
                         QStringLiteral("Select Count(*) From GDDIR Where PTT = ? And coalesce(trim(%1), '') = ''")
                             .arg(*it),
                         {month});
}
