#pragma once

#include <QString>

class CDaoDatabase;

// The checks of the balance query dialog of the payables and receivables
// tables, apart from the widgets.
namespace BalanceQuery {

// Control ids of the dialog the checks put the focus on.
enum Control { StartYear = 1096, StartMonth = 1097, StartDay = 1098, EndYear = 1099, EndMonth = 1100,
               EndDay = 1101, PartyCode = 1095 };

// What the user typed.
struct Input
{
    QString startYear, startMonth, startDay;
    QString endYear, endMonth, endDay;
    QString partyCode;
};

// The outcome: on success the two dates as "yyyymmdd"; on failure the
// message and the control to put the focus on.
struct Result
{
    bool ok = false;
    QString message;
    int focus = 0;
    QString start;
    QString end;
};

// Dates inside the open year file's business year, the start not after the
// end, and a party code (when given) that is a group of the party type.
Result Check(const Input& in, const QString& partyType, CDaoDatabase* db);

} // namespace BalanceQuery
