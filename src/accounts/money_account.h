#pragma once

#include <QList>
#include <QString>

class CDaoDatabase;

// One money account (a cash box or a bank account), a row of MONEYDIR.
// Settlement lines refer to it by its code (MoneySheet.KNo).
class CMoneyAccount
{
public:
    static constexpr int kCodeWidth = 4;   // "0001" .. "9999"
    static constexpr int kNameWidth = 50;  // characters

    QString m_sCode;  // KNO
    QString m_sName;  // NA
    QString m_sBank;  // MNO: kept and copied, never edited here

    // The account of that code (texts right-trimmed); the number of rows
    // found, 0 when none (out unchanged).
    static int Read(const QString& code, CMoneyAccount& out, CDaoDatabase* db);
    // Every account ordered by code, then bank text; returns the count.
    static int LoadAll(QList<CMoneyAccount>& out, CDaoDatabase* db);
    // Position of the code in the list; 0 when absent (the first row).
    static int FindIndex(const QString& code, const QList<CMoneyAccount>& list);
    // The code a new account gets: "1" for the first, else the largest
    // numeric code plus one, never above 9999 (callers pad it).
    static QString NextCode(CDaoDatabase* db);
    // The typed code as four digits; empty for an empty or zero code.
    static QString PadCode(const QString& typed);

    // Stores the account; false (nothing stored) when the code is taken.
    bool Insert(CDaoDatabase* db) const;
    // Replaces the account of oldCode by this one (its bank text kept); a
    // new code follows into the settlement lines. False, with nothing
    // changed, when the new code is taken.
    bool Modify(const QString& oldCode, CDaoDatabase* db) const;
    // False, with nothing changed, when a settlement line refers to the code.
    static bool Delete(const QString& code, CDaoDatabase* db);
};
