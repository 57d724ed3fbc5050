#pragma once

#include "accounts/settlement_line.h"

#include <QList>
#include <QString>
#include <QStringList>

class CDaoDatabase;

// The opening balances of the current accounts: per goods bill of an
// earlier year, what a supplier is still owed (payable, kind 0) or a
// customer still owes (receivable, kind 1). Each is stored like the line a
// goods bill generates, with the earlier year as the goods-bill year.
namespace AccountOpening {

// The entries of a kind, by year and bill number.
int LoadList(int kind, int dataYear, CSettlementHeaderArray& headers, CSettlementLineArray& lines, CDaoDatabase* db);
// The list's texts: year, date as "2025_12_31", bill number, party, amount
// with thousands separators.
QStringList RowTexts(const CSettlementLine& line);
// Deletes one entry; false for an empty number.
bool Delete(int kind, const QString& number, const QString& year, CDaoDatabase* db);

} // namespace AccountOpening

// One entry being added or modified: its typed texts and the checks and
// storing of OK.
class CAccountOpeningEntry
{
public:
    enum class Field { None, Year, Month, Day, Number, Party };
    struct Result
    {
        bool stored = false; // true also for an unchanged entry (nothing written)
        QString message;
        Field focus = Field::None;
    };

    CAccountOpeningEntry(int kind, int dataYear, CDaoDatabase* db);

    // Modify mode on the stored entry of that year and number; false when it
    // has gone.
    bool LoadForModify(const QString& year, const QString& number);
    // The name of a party of the kind with exactly that code; empty when none.
    QString PartyName(const QString& code) const;
    // OK: checks the texts and stores the entry (a modification replaces the
    // entry as it was, in one transaction).
    Result Save();
    // After a stored addition: the next entry keeps date and amount.
    void ClearForNext();

    int m_nKind;
    int m_nDataYear;
    CDaoDatabase* m_pDb;
    bool m_bAdd = true;
    QString m_sYear, m_sMonth, m_sDay, m_sNumber, m_sParty, m_sAmount;
    CSettlementHeader m_Header, m_InitHeader;
    CSettlementLine m_Line, m_InitLine;
};
