#pragma once

#include "core/db/dao_database.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class CKvApp;

// One item the modules offer for the year-end carry-forward. The code is
// the module's own item code plus 1000 times the module's id; tables lists
// the year-file tables the item fills, separated by blanks.
struct CYearEndItem
{
    int code = 0;
    QString name;
    QString tables;
};

// The year-end carry-forward: finds the previous year's file, lists what
// the registered modules can carry from it into the open year file, and
// carries the chosen items. The previous year's file is opened read-only;
// each item is carried in one transaction of the open year file, so an item
// that fails leaves that file as it was.
class CYearEndCarry
{
public:
    using Progress = std::function<void(const QString&)>;

    explicit CYearEndCarry(CKvApp& app);

    // The first file "<folder>/<y>.<ext>" for y from year - 1 down to
    // year - 10 that opens as a year file; empty when there is none.
    static QString FindPreviousYearFile(const QString& folder, int year, const QString& ext);

    // Finds and opens the previous year's file of the session's year file;
    // false when there is none within ten years.
    bool OpenPreviousYear();
    CDaoDatabase* PreviousDatabase() { return &m_previous; }
    int PreviousYear() const { return m_nPreviousYear; }
    int CurrentYear();

    // The modules' items in module order. An item whose own code is 100 or
    // more is left out when an earlier item already has the same code mod 100.
    QList<CYearEndItem> ListItems() const;

    // True when every existing table of the blank-separated list is empty in
    // the database (a table it lacks counts as empty).
    static bool TablesEmpty(CDaoDatabase* db, const QString& tableList);

    // Carries the items one by one, each in its own transaction; returns the
    // names of the items that failed, each with the reason when one is known.
    // Writes the log line of the items carried.
    QStringList Carry(const QList<CYearEndItem>& items, const Progress& progress);

private:
    CKvApp& m_app;
    CDaoDatabase m_previous;
    int m_nPreviousYear = 0;
};
