#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CDaoDatabase;

// A business month is costed while the year file's parameter table holds
// its cost sheet: a row of SysCsTab group 6 with the month as item, the
// vouchers of the month's costs as caption (empty until booked; then four
// numbers of seven characters: sales cost, internal transfer, requisition
// cost, warehouse-move cost) and the operator who saved it as value. Bills
// of a costed month, and of every month before the last costed one, are
// closed.

// The last costed month: the highest month with a cost sheet, 0 for none.
// Only rows whose month is an integer count.
int GetLastCostedMonth(CDaoDatabase* db);
// The message naming the cost-sheet rows whose month is not an integer (a
// damaged file), or an empty text when there are none.
QString DamagedCostSheetMessage(CDaoDatabase* db);

// Whether the operator may change or delete the month's cost sheet: a month
// without one may be; one booked on vouchers, or saved by another operator,
// may not; with checkLater only the last costed month may be. On false the
// reason holds the message.
bool CheckCostSheetChange(int month, QString& reason, bool checkLater, const QString& operatorNo,
                          CDaoDatabase* db);

// One cost sheet as the list of cost sheets shows it.
struct CCostSheetRow
{
    int m_nMonth = 0;
    QString m_sOperator;
    QStringList m_aVouchers; // the four voucher columns
};

namespace CostSheets {

// Every cost sheet by month.
QList<CCostSheetRow> LoadRows(CDaoDatabase* db);
// The four voucher columns of a caption: its pieces of seven characters,
// right-trimmed, when its length is a multiple of seven (empty ones past
// its end); otherwise the whole caption in each.
QStringList SplitVouchers(const QString& caption);
// The month as the list shows it: the number left-aligned in three
// characters, then "月".
QString MonthText(int month);
// The month a list text starts with (its first two characters).
int MonthOfText(const QString& text);
// Deletes the month's cost sheet when CheckCostSheetChange allows it (only
// the last costed month) and writes the log line; false when refused.
bool Delete(int month, const QString& operatorNo, CDaoDatabase* db);

} // namespace CostSheets
