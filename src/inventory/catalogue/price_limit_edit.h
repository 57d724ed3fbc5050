#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CDaoDatabase;

// The checks and writes of the price and stock-limit dialogs. Each write
// marks the setting in use again and logs (703 sale prices, 704 stock
// limits) after it succeeded.
namespace PriceLimitEdit {

// Which field a failed check names.
enum Field { kNone = 0, kYear, kMonth, kDay, kValue };
struct CheckResult
{
    Field field = kNone;
    int valueIndex = 0; // the value edit of a failed value check
    QString message;
};
// Year 1990 ... 9999, month, day of that month, then the values (limits:
// neither below 0, low not above high; prices: none below 0). On success
// month and day are written back with two digits.
CheckResult Check(int kind, const QString& year, QString* month, QString* day, const QList<double>& values);

// The number of values of the kind: 2 limits, or the sale-price kinds.
int ValueCount(int kind, CDaoDatabase* db);
// "最低储量", "最高储量", or the price-kind captions.
QStringList ValueTitles(int kind, CDaoDatabase* db);

// Stores the item's setting of the date; a modified one (oldDate not
// empty) loses its old date, all in one transaction.
void Save(int kind, const QString& item, const QString& oldDate, const QString& date, const QList<double>& values,
          CDaoDatabase* db);
// One listed setting: its row in the list, item code and date.
struct Listed
{
    int row = 0;
    QString item;
    QString date;
};
// Deletes the settings (in list order), marks the item's latest in use
// and writes one log line listing them ("  code:date", a line feed after
// each whose row is a multiple of 10), all in one transaction.
void Delete(int kind, const QString& item, const QList<Listed>& settings, CDaoDatabase* db);

} // namespace PriceLimitEdit
