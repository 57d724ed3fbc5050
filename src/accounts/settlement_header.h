#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class CDaoDatabase;
class KV_Dbset;
class QDate;

// Which settlement bills a list shows. Each part that is set narrows the
// list; every value enters the statement bound.
struct CSettlementFilter
{
    enum Voucher { AnyVoucher, WithVoucher, WithoutVoucher };

    QString month{};       // business month "01".."12" (JTT); empty: every month
    QString operatorNo{};  // the operator who entered the bill (Op2); empty: every one
    QString party{};       // a party or group code: its bills and those below it; empty: every party
    Voucher voucher = AnyVoucher; // booked on an accounting voucher (CER not empty) or not
    // Only the bills booked on one voucher: TT and CER equal to these.
    bool sameVoucher = false;
    QString voucherMonth{};
    QString voucherNumber{};
};

class CSettlementHeader;
using CSettlementHeaderArray = QList<CSettlementHeader>;

// The header of one settlement bill, a row of MoneySheetDir; each line of
// the bill in MoneySheet repeats it. "kind" is the caller's business type:
// the settlement type (0 payable, 1 receivable) or a goods bill's kind.
class CSettlementHeader
{
public:
    QString m_sYw;   // settlement type "0" or "1"; a goods bill's type on a generated line
    QString m_sJtt;  // business month of JT, "01".."12"
    QString m_sJt;   // settlement date, 8 digits
    QString m_sJNo;  // serial number, 6 digits, counted per type; empty on a generated line
    QString m_sFNo;  // party code (a FRD row of the same type)
    QString m_sOp2;  // operator who entered the bill
    QString m_sTt;   // month of the accounting voucher that books the bill; empty while none
    QString m_sCer;  // number of that voucher
    QString m_sOp3;  // operator who made that voucher

    bool operator==(const CSettlementHeader& o) const;
    bool operator!=(const CSettlementHeader& o) const { return !(*this == o); }

    void Clear();
    // A new bill of kind mod 6 dated today within the data year, entered by
    // the operator, with the first free serial number.
    void InitNew(int kind, int dataYear, const QString& operatorNo, const QDate& today, CDaoDatabase* db);

    // The number after the largest stored one, at most 999999.
    static QString NextNumberMax(int kind, CDaoDatabase* db);
    // The first number missing from the stored run 1, 2, 3, ..., at most 999999.
    static QString NextNumberFree(int kind, CDaoDatabase* db);
    // Six digits with leading zeros.
    static QString FormatNumber(int number);

    // Reads the bill of that type and number: 1 when it exists, 0 when not
    // (the header keeps its content).
    int Load(int kind, const QString& number, CDaoDatabase* db);
    // Empties out and appends the bills of that type meeting the filter,
    // ordered by number; returns how many.
    static int LoadList(int kind, const CSettlementFilter& filter, CSettlementHeaderArray& out, CDaoDatabase* db);
    // Stores the header; false, with nothing stored, when its number is
    // already taken for its type.
    bool Insert(CDaoDatabase* db) const;
    // Deletes the header of type kind mod 6 and that number.
    static void Delete(int kind, const QString& number, CDaoDatabase* db);

    // The change mark of a stored bill: a digest of its header and lines as
    // stored, another as soon as anything of them changes.
    static QByteArray ChangeMark(int kind, const QString& number, CDaoDatabase* db);

    // The nine header columns, the first nine texts of a recordset's
    // current row (named by ColumnNames).
    void ReadRow(const KV_Dbset& rs);
    static QStringList ColumnNames();
};
