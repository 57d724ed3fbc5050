#pragma once

#include <QList>
#include <QString>

class CDaoDatabase;
class CGoodsBillHeader;

class CGoodsBillLine;
using CGoodsBillLineArray = QList<CGoodsBillLine>;

// One line of a goods bill: the line part of a P3 row. The row's other
// columns repeat the bill's header; its line number Rn is the line's
// position in the bill from 1.
class CGoodsBillLine
{
public:
    QString m_sCNo;  // warehouse code, two digits
    QString m_sKNo;  // item code
    QString m_sFNo;  // party code as read; rows are written with the header's
    QString m_sMry;  // summary
    double m_dNu = 0.0;        // quantity
    int m_nF = 0;              // +1 into warehouse CNo, -1 out of it
    double m_dMy = 0.0;        // cost amount
    double m_dMym = 0.0;       // sale amount before discount
    double m_dMyPercent = 0.0; // discount rate in percent
    double m_dMys = 0.0;       // sale amount after discount
    double m_dTax = 0.0;       // tax amount

    // Texts and direction equal, numbers within 0.000001.
    bool IsEqual(const CGoodsBillLine& o) const;
    bool operator==(const CGoodsBillLine& o) const { return IsEqual(o); }
    bool operator!=(const CGoodsBillLine& o) const { return !IsEqual(o); }

    void Clear();
    // The line as a row stores it: amounts with two decimals, quantity and
    // discount rate with six.
    CGoodsBillLine Stored() const;

    // Appends the lines of the bill of that type and number in line order;
    // returns how many.
    static int LoadLines(int type, const QString& number, CGoodsBillLineArray& lines, CDaoDatabase* db);
    // Writes one P3 row per line, numbered 1, 2, ... in array order, with
    // the header's columns and numbers as Stored gives them.
    static void InsertLines(const CGoodsBillHeader& header, const CGoodsBillLineArray& lines, CDaoDatabase* db);
    static void DeleteLines(int type, const QString& number, CDaoDatabase* db);
};
