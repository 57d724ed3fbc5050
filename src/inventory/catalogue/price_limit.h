#pragma once

#include <QList>
#include <QString>

class CDaoDatabase;

// The two kinds of dated settings of an item.
enum PriceLimitKind {
    kSalePrices = 0,  // GdPrice: one price per sale-price kind
    kStockLimits = 1, // GdNum: low and high stock quantity
};

// One dated sale-price or stock-limit setting of an item. Of the settings of
// one item and kind the one with the latest date is in use (BISUSING "1");
// readers of the settings in force take only that one. Every writer that
// inserts or deletes a setting calls UpdateInUse for the item afterwards.
class CPriceLimit
{
public:
    QString m_sKNo;
    QString m_sState;    // "在使用" or "未使用"
    QString m_sItemText; // the item's name and notes
    QString m_sT;        // date of the setting, yyyymmdd
    qint32 m_nIsUsing = 0;
    QList<double> m_dValues; // limits: low, high; prices: one per kind

    // The settings in use of the code and its subtree (every item with an
    // empty code) when inUse; with allDates and a code that is an item,
    // every setting of that item by date instead. Appends them to out, with
    // state and item text; returns how many.
    static int ReadLimits(const QString& code, bool inUse, bool allDates, QList<CPriceLimit>* out, CDaoDatabase* db);
    static int ReadPrices(const QString& code, bool inUse, bool allDates, QList<CPriceLimit>* out, CDaoDatabase* db);
    // Every setting of the item, date ascending, without state and item text.
    static int ReadItemSettings(int kind, const QString& item, QList<CPriceLimit>* out, CDaoDatabase* db);
    // The setting of that date; zero values and an empty date when none.
    static void ReadSetting(int kind, const QString& item, const QString& date, CPriceLimit* out, CDaoDatabase* db);
    // Stores the record's values as the item's setting of the date,
    // replacing one of the same date, in one transaction. Not in use until
    // UpdateInUse.
    static void InsertSetting(int kind, const QString& item, const QString& date, const CPriceLimit& values,
                              CDaoDatabase* db);
    static bool DeleteSetting(int kind, const QString& item, const QString& date, CDaoDatabase* db);
    // Marks the item's latest setting as the one in use, in one transaction.
    static void UpdateInUse(int kind, const QString& item, CDaoDatabase* db);

    // 1 for an item of the catalogue, 0 for a class, an empty code or a
    // code the catalogue lacks.
    static int IsGoods(const QString& code, CDaoDatabase* db);
    // The item's name followed by a blank and each of its first notes; m
    // blanks for a code the catalogue lacks.
    static QString GetItemText(const QString& item, int notes, CDaoDatabase* db);
    // The number of sale-price kinds (group 5 item 12), 0 ... 10.
    static int PriceKindCount(CDaoDatabase* db);
};
