#include "accounts/ledger_cells.h"

#include "accounts/settlement_line.h"
#include "core/text/number_format.h"
#include "forms/kv_doc.h"

namespace LedgerCells {

QString Amount(double value)
{
    return FormatNumber(value, 0, 0, 2).remove(QLatin1Char(',')).trimmed();
}

void Set(const CKvDoc& doc, QStringList& row, int id, const QString& text)
{
    const int position = doc.GetShownColumnIndex(id);
    if (position >= 0 && position < row.size())
        row[position] = text;
}

void FillCommon(const CKvDoc& doc, QStringList& row, const CSettlementHeader& header, const CSettlementLine& line)
{
    const QString& jt = header.m_sJt;
    Set(doc, row, Year, jt.left(4));
    Set(doc, row, Month, jt.mid(4, 2));
    Set(doc, row, Day, jt.mid(6));
    Set(doc, row, BusinessMonth, header.m_sJtt);
    Set(doc, row, Date, jt);
    Set(doc, row, MonthDay, jt.mid(4));
    Set(doc, row, GoodsBill,
        line.m_sPy.isEmpty() ? QString() : QLatin1Char('(') + line.m_sPy + QLatin1Char(')') + line.m_sGNo);
    Set(doc, row, Settlement, header.m_sJNo);
    Set(doc, row, Voucher,
        header.m_sCer.isEmpty() ? QString() : QLatin1Char('(') + header.m_sTt + QLatin1Char(')') + header.m_sCer);
}

int AmountColumnShowMode(int id)
{
    return id == 30 || id == 31 ? 1 : 2;
}

} // namespace LedgerCells
