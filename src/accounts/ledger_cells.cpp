/*
 * Builds the default columns and notes of a settlement ledger and fills the cells its rows have in
 * common. AddColumns and AddNotes append to the form template when the layout is set up. Later
 * FillCommon cuts the texts of one settlement header and line into cells, each written through
 * Set, which looks up where the document currently shows that column.
 */
#include "accounts/ledger_cells.h"

#include "accounts/settlement_line.h"
#include "core/text/number_format.h"
#include "forms/form_column.h"
#include "forms/form_head_note.h"
#include "forms/form_template.h"
#include "forms/kv_doc.h"

namespace LedgerCells {

namespace {

void AddColumn(CFormTemplate& t, const ColumnDef& d)
{
    CFormColumn c;
    c.Set(d.type, d.fact, d.decimals, d.decimals, QString::fromUtf8(d.spec));
    t.m_aColumns.append(c);
}

} // namespace

void AddColumns(CFormTemplate& t, std::initializer_list<ColumnDef> own)
{
    static const ColumnDef common[] = {
        {Year, 404, 0, "年/STRING DIGIT/MID"},
        {100 + Month, 202, 0, "月/STRING DIGIT/MID"},
        {100 + Day, 202, 0, "日/STRING DIGIT/MID"},
        {BusinessMonth, 202, 0, "业务月/STRING DIGIT/MID"},
        {Date, 808, 0, "年月日/STRING DIGIT/MID"},
        {MonthDay, 404, 0, "月日/STRING DIGIT/MID"},
        {100 + GoodsBill, 1212, 0, "货单/STRING DIGIT/MID"},
        {100 + Settlement, 606, 0, "结算单/STRING DIGIT/MID"},
        {Voucher, 808, 0, "会计凭证/STRING DIGIT/MID"},
    };
    // The shared columns go in first, so a ledger's own columns stand to the right of them by
    // default.
    for (const ColumnDef& d : common)
        AddColumn(t, d);
    for (const ColumnDef& d : own)
        AddColumn(t, d);
}

void AddNotes(CFormTemplate& t, std::initializer_list<NoteDef> notes)
{
    for (const NoteDef& d : notes) {
        CFormHeadNote n;
        n.Set(d.tail, 0, d.position, 1, 0, QString::fromUtf8(d.note), QString::fromUtf8(d.words));
        t.m_aHeadNotes.append(n);
    }
}

QString Amount(double value)
{
    return FormatUngroupedNumber(value, 0, 2);
}

void Set(const CKvDoc& doc, QStringList& row, int id, const QString& text)
{
    // A column that is not shown gives no usable position, and its text is dropped, so callers can
    // set every cell without asking first.
    const int position = doc.GetShownColumnIndex(id);
    if (position >= 0 && position < row.size())
        row[position] = text;
}

void FillCommon(const CKvDoc& doc, QStringList& row, const CSettlementHeader& header, const CSettlementLine& line)
{
    // The date is cut by position as yyyymmdd: "20240315" gives "2024", "03", "15" and the
    // month-day "0315".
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
    // 30 and 31 must stay equal to Debit and Credit in the ledger's column enum.
    return id == 30 || id == 31 ? 1 : 2;
}

} // namespace LedgerCells
