#pragma once

#include "core/calendar/business_month.h"

#include <QList>

// The business-month calendar of a year file as the business-month dialog
// edits it: its entries in item order.
class CBusinessMonthArray
{
public:
    int GetSize() const { return int(m_items.size()); }
    // A copy of the entry.
    CBusinessMonth GetAt(int index) const { return m_items.at(index); }
    void SetAt(int index, const CBusinessMonth& entry) { m_items[index] = entry; }
    void Add(const CBusinessMonth& entry) { m_items.append(entry); }
    void RemoveAll() { m_items.clear(); }

    // The business month of a date (8-character text): the number k of
    // boundary dates not after it while k is below 13 (0: before the year);
    // with all 13 not after it, 12 when the date is a stored date (the
    // year-end date) and 13 (after the year) otherwise.
    int GetMonthOfDate(const QString& date) const;

private:
    QList<CBusinessMonth> m_items;
};
