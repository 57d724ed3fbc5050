#pragma once

#include <QList>
#include <QString>

class CDaoDatabase;

// The data formats of a year file: how many note columns (or sale-price
// kinds) each kind of record uses, and their captions. Each count is a row
// of SysCsTab group 5 (items below 30 and from 40 on); its item number g is
// the group that holds the captions, items 0 ... count-1.
namespace DataFormat {

struct Count
{
    long item = 0;    // the caption group
    QString caption;  // what is counted
    int count = 0;
};

struct Caption
{
    long item = 0;
    QString text;
};

// The counts in item order.
QList<Count> Counts(CDaoDatabase* db);
// Every caption row of a group in item order.
QList<Caption> Captions(long group, CDaoDatabase* db);

// Sets a count and brings its captions to it in one transaction: captions
// from the count on are deleted, missing ones below it are added as
// "参数 <item>". Logs the change, also an unchanged count.
void SetCount(const Count& count, int newCount, CDaoDatabase* db);

// The longest caption, in characters.
constexpr int kMaxCaption = 50;
// Renames a caption row; a text that is empty or longer than kMaxCaption
// changes nothing and gives false.
bool SetCaption(long group, long item, const QString& oldText, const QString& newText, CDaoDatabase* db);

} // namespace DataFormat
