#pragma once

#include <QList>
#include <QString>

class CDaoDatabase;

// One item's stock quantity against its stock limits in use.
class CStockStatus
{
public:
    QString m_sKNo;
    QString m_sStatus; // "偏低", "正常" or "偏高"
    double m_dLow = 0;
    double m_dHigh = 0;
    double m_dQuantity = 0;

    // One record per stock-limit setting in use, of every item (empty code)
    // or of the code and its subtree, by code; appended to out. Returns how
    // many. Below the low limit is "偏低" (tested first), above the high
    // one "偏高", anything else, a limit itself included, "正常".
    static int ReadAll(const QString& classCode, QList<CStockStatus>* out, CDaoDatabase* db);
    // The item's stock over every warehouse, date and bill kind, opening
    // balances included.
    static double GetStockQuantity(const QString& item, CDaoDatabase* db);
};
