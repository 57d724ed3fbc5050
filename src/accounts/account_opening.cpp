/*
 * Reads, checks and stores opening balances, each kept as one MoneySheet row that is split into a
 * header and a line in memory. An entry starts in add mode; LoadForModify switches it to modify
 * mode and keeps a second copy of what was read. Save compares against that copy to see whether
 * anything changed and to find the row it replaces. Its checks return at the first refusal with
 * the field to go to, and the database is written only after all of them have passed.
 */
#include "accounts/account_opening.h"

#include "accounts/frd.h"
#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "core/text/date_text.h"
#include "core/text/number_format.h"
#include "core/text/number_text.h"

#include <cmath>

namespace {
// The sign stored in column F. The list query, the check for a taken number and the stored line
// all use it, so they must agree for an entry to be found again.
int Direction(int kind)
{
    return kind == 0 ? -1 : 1;
}
} // namespace

namespace AccountOpening {

int LoadList(int kind, int dataYear, CSettlementHeaderArray& headers, CSettlementLineArray& lines, CDaoDatabase* db)
{
    // One list supplies both the query's columns and the names given to the set, so the two stay
    // in step.
    const QStringList texts = CSettlementHeader::ColumnNames()
                              + QStringList{QStringLiteral("KNo"), QStringLiteral("PY"), QStringLiteral("PTT"),
                                            QStringLiteral("PT"), QStringLiteral("GNo")};
    KV_Dbset rs(1, 1, int(texts.size()), db);
    rs.SetNames({QStringLiteral("F")}, {QStringLiteral("MY")}, texts);
    // PY is a four-character text, so comparing it as text orders years as numbers would: with
    // data year 2026, "2025" is listed and "2026" is not.
    rs.Open(QStringLiteral("Select %1, F, MY From MoneySheet Where Yw = ? And PY < ? And F = ? Order By PY, GNo")
                .arg(texts.join(u',')),
            {QString::number(kind), QString::number(dataYear), Direction(kind)});
    int count = 0;
    for (; !rs.IsEOF(); rs.MoveNext(), ++count) {
        CSettlementHeader h;
        CSettlementLine l;
        l.ReadRow(rs, h);
        // Both arrays grow together, so entries of one call match by position. Neither is cleared
        // first; rows are added to what the caller passes in.
        headers.append(h);
        lines.append(l);
    }
    return count;
}

QStringList RowTexts(const CSettlementLine& line)
{
    const QString date = line.m_sPt.left(4) + QLatin1Char('_') + line.m_sPt.mid(4, 2) + QLatin1Char('_') + line.m_sPt.mid(6);
    return {line.m_sPy, date, line.m_sGNo, line.m_sFNo, FormatNumber(line.m_dMy, 0, 2, 2)};
}

bool Delete(int kind, const QString& number, const QString& year, CDaoDatabase* db)
{
    return CSettlementLine::DeleteOfGoodsBill(kind, number, TextToInt(year), db);
}

} // namespace AccountOpening

CAccountOpeningEntry::CAccountOpeningEntry(int kind, int dataYear, CDaoDatabase* db)
    : m_nKind(kind), m_nDataYear(dataYear), m_pDb(db)
{
}

bool CAccountOpeningEntry::LoadForModify(const QString& year, const QString& number)
{
    if (CSettlementLine::ReadOfGoodsBill(m_nKind, year, number, m_Header, m_Line, m_pDb) <= 0)
        return false;
    m_bAdd = false;
    m_InitHeader = m_Header;
    m_InitLine = m_Line;
    m_sAmount = FormatPlainNumber(m_Line.m_dMy, 0, 2);
    m_sYear = m_Line.m_sPt.left(4);
    m_sMonth = m_Line.m_sPt.mid(4, 2);
    m_sDay = m_Line.m_sPt.mid(6);
    m_sNumber = m_Line.m_sGNo;
    m_sParty = m_Header.m_sFNo;
    return true;
}

QString CAccountOpeningEntry::PartyName(const QString& code) const
{
    CFrd party(m_nKind, code);
    return !code.isEmpty() && party.Select(m_pDb, kvWhereSelf, false) > 0 ? party.Name() : QString();
}

void CAccountOpeningEntry::ClearForNext()
{
    m_sParty.clear();
    m_sNumber.clear();
}

CAccountOpeningEntry::Result CAccountOpeningEntry::Save()
{
    const auto refuse = [](const char* message, Field focus) {
        return Result{false, QString::fromUtf8(message), focus};
    };
    QString year = m_sYear, month = m_sMonth, day = m_sDay, number = m_sNumber;
    PadNumberText(&year, 4, false);
    PadNumberText(&month, 2, false);
    PadNumberText(&day, 2, false);
    if (!PadNumberText(&number, 6, false) || number.isEmpty())
        return refuse("流水号不能为空，请重输！", Field::Number);
    m_sNumber = number;
    const QString pt = year + month + day;
    m_Line.m_sGNo = number;
    // A modified entry with an unchanged date skips the date checks and keeps the year and month
    // texts it was read with.
    if (m_bAdd || pt != m_InitLine.m_sPt) {
        m_Line.m_sPt = pt;
        m_Header.m_sJt = pt;
        m_Line.m_sPy = year;
        m_Line.m_sPtt = month;
        m_Header.m_sJtt = month;
        const int y = TextToInt(year), m = TextToInt(month), d = TextToInt(day);
        // With data year 2026, the years 1990 to 2025 pass. The month is checked before it is used
        // to find the number of days.
        if (y < 1990 || y >= m_nDataYear)
            return refuse("年度不合适，请重输！", Field::Year);
        if (m < 1 || m > 12)
            return refuse("月份不合适，请重输！", Field::Month);
        if (d < 1 || d > DaysInMonth(y, m))
            return refuse("日期不合适，请重输！", Field::Day);
    }
    m_Header.m_sYw = QString::number(m_nKind);
    m_Line.m_nF = Direction(m_nKind);
    m_Line.m_dMy = TextToDouble(m_sAmount);
    CFrd party(m_nKind, m_sParty);
    if (m_sParty.isEmpty() || party.Select(m_pDb, kvWhereSelf, false) <= 0 || !party.IsParty())
        return refuse("无此客户，请重输！", Field::Party);
    m_Header.m_sFNo = m_sParty;
    m_Line.m_sFNo = m_sParty;
    // Stands after every field is assigned, so a changed date, number, party or amount is seen
    // here.
    if (!m_bAdd && m_Line == m_InitLine && m_Header == m_InitHeader)
        return Result{true, QString(), Field::None};
    // An entry that keeps its year and number is not looked up, since it would count its own row
    // as taken.
    if (m_bAdd || m_Line.m_sPy != m_InitLine.m_sPy || m_Line.m_sGNo != m_InitLine.m_sGNo) {
        const long taken = DaoSelectLong(
            m_pDb, QStringLiteral("Select Count(*) From MoneySheet Where Yw = ? And PY = ? And GNo = ? And F = ?"),
            {m_Header.m_sYw, m_Line.m_sPy, m_Line.m_sGNo, m_Line.m_nF});
        if (taken > 0)
            return refuse("该流水号已存在，请重输！", Field::Number);
    }
    CDaoTransaction tr(m_pDb, true);
    // Deletes by the number and year first read, because the typed ones may differ by now.
    if (!m_bAdd)
        AccountOpening::Delete(m_nKind, m_InitLine.m_sGNo, m_InitLine.m_sPy, m_pDb);
    // An amount that is practically zero gets no row: changing an entry to 0 removes it, and
    // adding one with 0 reports success without storing anything.
    if (std::fabs(m_Line.m_dMy) >= 0.000001)
        CSettlementLine::Insert(m_Header, m_Line, m_pDb);
    tr.Commit();
    return Result{true, QString(), Field::None};
}
