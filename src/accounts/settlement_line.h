#pragma once

#include "accounts/settlement_header.h"

#include <QList>
#include <QString>

class CDaoDatabase;
class KV_Dbset;

class CSettlementLine;
using CSettlementLineArray = QList<CSettlementLine>;

// The line part of one MoneySheet row: a movement on a party's current
// account. Two kinds share the table: the lines of settlement bills (a
// serial number and a money account) and the payable or receivable line a
// purchase or sale bill generates (no serial number, no account); opening
// balances are generated lines of an earlier year. A row is always written
// from a header and a line together; read back, the row's party code is in
// both.
//
// Direction F: +1 debit, -1 credit of the party's account. A purchase bill's
// line is -1, a sale bill's +1; for a goods bill of kind t the lines with
// the bill's own direction (-1 for t = 0, else +1) are what is due on it,
// all others what has been settled.
class CSettlementLine
{
public:
    QString m_sFNo;  // party (not stored from the line: the header's is)
    QString m_sKNo;  // money account; empty on a generated line
    QString m_sPy;   // year of the goods bill settled, 4 digits
    QString m_sPtt;  // business month of that goods bill
    QString m_sPt;   // date of that goods bill
    QString m_sGNo;  // serial number of that goods bill
    int m_nF = 0;
    double m_dMy = 0.0;

    // Equal texts and direction, amounts within 0.0000001.
    bool operator==(const CSettlementLine& o) const;
    bool operator!=(const CSettlementLine& o) const { return !(*this == o); }

    void Clear();

    // What a generated line is made from: the header of a purchase or sale
    // bill and the year of its data file.
    struct GoodsBill
    {
        QString yw;   // bill type "0" purchase, "1" sale
        QString gno;  // serial number
        QString ptt;  // business month
        QString pt;   // date
        QString fno;  // party
        QString op0;  // operator who entered it
        int year = 0; // the data year
    };
    // A goods bill not settled at a date.
    struct UnsettledBill
    {
        QString year;
        QString number;
        double due = 0.0;
        double settled = 0.0;
    };

    // --- Reading; each appends matching rows to the arrays given ---------------
    // Every row of a money account, of any type, by date and number.
    static int LoadOfAccount(const QString& account, CSettlementHeaderArray& headers, CSettlementLineArray& lines,
                             CDaoDatabase* db);
    // Every row of a party of type kind mod 6: by date and number when
    // byDate, else by goods bill (year, number), then date and number.
    static int LoadOfParty(int kind, const QString& party, bool byDate, CSettlementHeaderArray& headers,
                           CSettlementLineArray& lines, CDaoDatabase* db);
    // Empties lines and reads the lines of one settlement bill by goods-bill number.
    static int LoadOfBill(int kind, const QString& number, CSettlementLineArray& lines, CDaoDatabase* db);
    // The generated line of a goods bill: 1 with both records filled, or 0
    // with the line cleared.
    static int ReadOfGoodsBill(int kind, const QString& year, const QString& number, CSettlementHeader& header,
                               CSettlementLine& line, CDaoDatabase* db);

    // --- Writing ---------------------------------------------------------------
    // One row from a header and a line; the amount is stored with two decimals.
    static void Insert(const CSettlementHeader& header, const CSettlementLine& line, CDaoDatabase* db);
    static void InsertLines(const CSettlementHeader& header, const CSettlementLineArray& lines, CDaoDatabase* db);
    // Deletes the lines of one settlement bill of type kind mod 6. An empty
    // number is refused (false, nothing deleted): it would name every
    // generated line and opening balance of the type.
    static bool DeleteOfBill(int kind, const QString& number, CDaoDatabase* db);
    // Deletes the generated line of a goods bill of that year; an empty
    // number is refused as above.
    static bool DeleteOfGoodsBill(int kind, const QString& number, int year, CDaoDatabase* db);
    // Writes the payable (purchase) or receivable (sale) line of a goods bill
    // from its stored P3 rows: the cost, or for a sale the sale amount, with
    // the tax added when the accounting options keep it apart. Nothing for a
    // bill without rows; returns whether a line was written.
    static bool CreateForGoodsBill(const GoodsBill& bill, CDaoDatabase* db);

    // --- Sums --------------------------------------------------------------------
    // What is due on a goods bill and what has been settled of it up to a
    // date (of that party only, when given); returns the rows summed.
    static int GetPaidOfGoodsBill(int kind, const QString& year, const QString& number, const QString& date,
                                  double& due, double& settled, const QString& party, CDaoDatabase* db);
    // Appends the goods bills of a party not settled at a date, by year and
    // number (a difference up to 0.000001 counts as settled); returns how
    // many were appended.
    static int ListUnsettledGoodsBills(int kind, QList<UnsettledBill>& out, const QString& date,
                                       const QString& party, CDaoDatabase* db);

    // The current MoneySheet row of a recordset opened on SelectText.
    void ReadRow(const KV_Dbset& rs, CSettlementHeader& header);
};
