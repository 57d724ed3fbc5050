#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

class CFormTemplate;
class CKvDoc;
class CSettlementHeader;
class CSettlementLine;

// The cells the account-current and money-account ledgers fill alike from
// one settlement row.
namespace LedgerCells {

// Column ids both ledgers share.
enum Column { Year = 1, Month = 2, Day = 3, BusinessMonth = 4, Date = 5, MonthDay = 6, GoodsBill = 10,
              Settlement = 11, Voucher = 12 };

// A column of a ledger's default layout: the type (the column id, plus 100
// when shown at first), the width, the decimals and the column's spec.
struct ColumnDef
{
    int type;
    int fact;
    int decimals;
    const char* spec;
};
// A head (tail 0) or tail (1) note of a ledger's default layout, in row 0.
struct NoteDef
{
    int tail;
    int position;
    const char* note;
    const char* words;
};

// The default columns of a settlement ledger: the common ones above (the
// date, the goods bill, the settlement and the voucher), then its own.
void AddColumns(CFormTemplate& t, std::initializer_list<ColumnDef> own);
// Appends the default head and tail notes in order.
void AddNotes(CFormTemplate& t, std::initializer_list<NoteDef> notes);

// Up to two decimals, trailing zeros dropped, no group separators; empty
// for a value within 1e-7 of zero.
QString Amount(double value);
// Writes the text into the row's cell of the column id when it is shown.
void Set(const CKvDoc& doc, QStringList& row, int id, const QString& text);
// The parts of the date, the business month, the goods bill "(year)number",
// the settlement number and the voucher "(month)number".
void FillCommon(const CKvDoc& doc, QStringList& row, const CSettlementHeader& header, const CSettlementLine& line);
// The shown mode of a ledger column: the debit (30) and credit (31) columns
// are always shown (1), every other keeps its stored state (2).
int AmountColumnShowMode(int id);

} // namespace LedgerCells
