#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class CDaoDatabase;
class KV_Dbset;
class QDate;

// Which stored bills of one type a list shows. Each part that is set narrows
// the list; every value enters the statement bound.
struct CGoodsBillFilter
{
    enum Receipt { AnyReceipt, Confirmed, NotConfirmed };
    enum Voucher { AnyVoucher, WithVoucher, WithoutVoucher };

    QString month{};   // business month "01".."12" (PTT); empty: every month
    QString biller{};  // Op0; empty: every one
    QString keeper{};  // Op1; empty: every one
    QString party{};   // a party or group code: its bills and those below it
    Receipt receipt = AnyReceipt; // the warehouse keeper confirmed (Op1 set) or not
    Voucher voucher = AnyVoucher; // booked on an accounting voucher or not
    // Only the bills booked on one voucher: (STT, SCER) of a sale, (TT, CER)
    // of the other types equal to these.
    bool sameVoucher = false;
    QString voucherMonth{};
    QString voucherNumber{};
};

class CGoodsBillHeader;
using CGoodsBillHeaderArray = QList<CGoodsBillHeader>;

// The header of one goods bill, a row of GDDIR; each line of the bill in P3
// repeats part of it. Operations take the stored business type ("type",
// the bill kind modulo 6). The voucher fields, DNo, Op2 and Op3 are written
// by nothing here: they are read and written back as loaded.
class CGoodsBillHeader
{
public:
    // At most this many header notes (NT0 ... NT9).
    static constexpr int kMaxNotes = 10;

    QString m_sYw;   // business type "0".."5"
    QString m_sGNo;  // serial number, six digits, unique within the type
    QString m_sPtt;  // business month of PT, "01".."12"
    QString m_sPt;   // bill date, yyyymmdd
    QString m_sTt;   // voucher month (types other than sale)
    QString m_sT;    // voucher date
    QString m_sCer;  // voucher number
    QString m_sStt;  // voucher month of a sale
    QString m_sSt;   // voucher date of a sale
    QString m_sSCer; // voucher number of a sale
    QString m_sDpy;  // year of the bill
    QString m_sDNo;  // kept as stored
    QString m_sFNo;  // party code (types 0..3)
    QString m_sOp0;  // operator who made the bill
    QString m_sOp1;  // warehouse keeper who confirmed it; empty until then
    QString m_sOp2;  // later accounting steps
    QString m_sOp3;
    QStringList m_aNotes; // the type's header notes

    // The 17 fields equal and the notes equal in count and text.
    bool IsEqual(const CGoodsBillHeader& o) const;
    bool operator==(const CGoodsBillHeader& o) const { return IsEqual(o); }
    bool operator!=(const CGoodsBillHeader& o) const { return !IsEqual(o); }

    // Empties the fields and every note; the notes keep their count.
    void Clear();

    // The number of header notes of a type (group 5 item 40 + type, 0 ... 10)
    // and their captions (group 40 + type).
    static int GetNoteCount(int type, CDaoDatabase* db);
    static int GetNoteCaptions(int type, QStringList& captions, CDaoDatabase* db);

    // A new bill of the type dated today's month and day in the data year,
    // made by the operator, with the first free serial number.
    void InitNew(int type, int dataYear, const QString& operatorNo, const QDate& today, CDaoDatabase* db);

    // The first number missing from the stored run 1, 2, 3, ... (stored
    // numbers below 1 are skipped), at most 999998.
    static QString GetFreeSerialNo(int type, CDaoDatabase* db);
    // One more than the largest stored number, at most 999999.
    static QString GetNewSerialNo(int type, CDaoDatabase* db);
    // A serial number as six digits with leading zeros.
    static QString FormatSerialNo(int number);

    // Reads the bill of that type and number; false, with the header
    // emptied, when it is not stored.
    bool Load(int type, const QString& number, CDaoDatabase* db);
    // Whether a bill of that type and number is stored.
    static bool IsStored(int type, const QString& number, CDaoDatabase* db);
    // Appends the bills of the type meeting the filter, by serial number;
    // returns how many.
    static int LoadAll(int type, const CGoodsBillFilter& filter, CGoodsBillHeaderArray& out, CDaoDatabase* db);

    // Stores the header as a new row, in one transaction (the caller's when
    // one is open): false, with nothing stored, when a bill of its type and
    // number is stored already. Any other failure arrives as CDaoException.
    bool Insert(CDaoDatabase* db) const;
    static void Delete(int type, const QString& number, CDaoDatabase* db);
    // Sets Op1 of the header and of every line to the operator (confirm) or
    // empties it, in one transaction.
    static void SetKeeper(int type, const QString& number, bool confirm, const QString& operatorNo,
                          CDaoDatabase* db);
    // The bills of a business month ("01".."12") whose named header column
    // is empty, such as "Op1" for the bills the warehouse keeper has not
    // confirmed. A name that is not a GDDIR header column is refused with
    // CDaoException.
    static long CountUnconfirmed(const QString& month, const QString& column, CDaoDatabase* db);

    // The change mark of a stored bill: its header and lines as stored, every
    // value with its type; another as soon as anything of them changes.
    static QByteArray ChangeMark(int type, const QString& number, CDaoDatabase* db);

    // A purchase or sale with a party has a payable or receivable line.
    bool HasSettlementLine() const;
    // Writes that line from the bill's stored lines (the bill of the data
    // year); nothing for other bills.
    void CreateSettlementLine(int dataYear, CDaoDatabase* db) const;
    // Deletes that line; nothing for other bills.
    void DeleteSettlementLine(int dataYear, CDaoDatabase* db) const;

    // The 17 header columns of GDDIR in stored order.
    static const QStringList& ColumnNames();

private:
    void ReadRow(const KV_Dbset& rs, int notes);
};
