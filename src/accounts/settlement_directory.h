#pragma once

#include "accounts/settlement_header.h"
#include "core/session/kv_session.h"

#include <QList>
#include <QString>
#include <QStringList>

class CDaoDatabase;

// The list of stored settlement bills of one type from which a bill is
// opened or deleted: its filters (business month, operator, party or group,
// voucher state, and the one-shot "same voucher" filter), the rows it
// shows, the rule of which bills may be changed and the deletion of bills.
// The filters come from and go back to the settlement bill's five query
// strings.
class CSettlementDirectory
{
public:
    // The bills of the session's year file; the session's operator is the
    // one CanChange lets change a bill.
    CSettlementDirectory(int type, const QStringList& strings, const CKvSession& session);

    // The bills meeting the filters, by number; the one-shot filter is used
    // once and then forgotten.
    CSettlementHeaderArray Fill();
    // The six texts of a row: number, date, party, operator, accountant and
    // voucher ("TT_CER", empty without a voucher month).
    static QStringList RowTexts(const CSettlementHeader& h);

    // The month list's item (0 every month, 1..12); false when unchanged.
    bool SetMonthItem(int item);
    // The operator list's item text ("102_出纳", empty for every operator);
    // false when the filter is unchanged.
    bool SetOperatorItem(const QString& text);
    // A party or group code of the type, or empty; false when unchanged.
    bool SetParty(const QString& code);
    void SwitchWithVoucher();
    void SwitchWithoutVoucher();
    // The bills booked on the voucher of that bill, for the next fill only;
    // false when the bill is not stored.
    bool ShowSameVoucher(const QString& number);

    // Only the operator who entered a bill changes it, and only before an
    // accounting voucher month is recorded.
    bool CanChange(const QString& number) const;
    // Who chose the bill: its header; false when it has gone.
    bool Choose(const QString& number);

    struct DeleteResult
    {
        int deleted = 0;
        QString refused; // "下列单据不能删除：\n" and the numbers, when some were refused
        QString log;     // "删除：" and the deleted numbers
    };
    // Deletes the selected bills (row position in the list and number), each
    // header with its lines in one transaction, and writes one log line.
    DeleteResult Delete(const QList<QPair<int, QString>>& selected);

    // The filters back into the five query strings (the chosen bill's
    // number first).
    void WriteBack(QStringList& strings) const;

    int m_nType = 0;
    CDaoDatabase* m_pDb = nullptr;
    int m_nMonth = 0;        // 0 every month
    QString m_sMonth;        // "01".."12", empty for every month
    QString m_sOperator;     // operator number or empty
    QString m_sParty;        // party or group code or empty
    QString m_sPartyText;    // code, a blank and the name
    QString m_sSelect;       // the number to select
    bool m_bWithVoucher = false;
    bool m_bWithoutVoucher = false;
    CSettlementHeader m_Chosen;

private:
    void NameParty();

    CKvSession m_session;

    bool m_bSameVoucher = false;
    QString m_sVoucherMonth;
    QString m_sVoucherNumber;
};
