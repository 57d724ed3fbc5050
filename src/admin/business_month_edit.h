#pragma once

#include "core/calendar/business_month_array.h"

#include <QString>

class CDaoDatabase;
class CKvApp;

// The business-month calendar of the open year file as the administrator
// changes it: one date at a time, checked against the year and both
// neighbouring dates, offered to every module, stored with the modules'
// follow-up changes in one transaction, and logged.
class CBusinessMonthEdit
{
public:
    enum LoadState { Complete, Damaged, Empty };

    CBusinessMonthEdit(CKvApp& app, CDaoDatabase* db, int year);
    virtual ~CBusinessMonthEdit() = default;

    // Reads the calendar: complete with 13 entries, damaged with 1 to 12 (or
    // more than 13), empty with none.
    LoadState Reload();
    // Rewrites the calendar as the calendar months of the year and reloads.
    void Reset();
    const CBusinessMonthArray& Months() const { return m_months; }
    int Year() const { return m_nYear; }

    // Checks and applies a new date for the entry at index; every refusal
    // is a message (none for an unchanged date) and leaves everything as it
    // was. True when the date was stored.
    bool SetMonthStart(int index, const QString& date);

    // The database side of a change: the modules' consent, then their
    // follow-up changes and the calendar row in one transaction. False when
    // a module refused or the change failed (then reported, nothing stored).
    virtual bool ChangeMonthStart(int entry, const QString& newDate, const QString& oldDate);

private:
    // The refusal text of a date for the entry at index; empty when it passes.
    QString CheckDate(int index, const QString& date) const;

    CKvApp& m_app;
    CDaoDatabase* m_pDb;
    int m_nYear;
    CBusinessMonthArray m_months;
};
