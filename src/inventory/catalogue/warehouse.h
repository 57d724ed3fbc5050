#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class CDaoDatabase;

// One warehouse, a row of GDLIB: a two-digit code "01" ... "99", a name and
// the first n of its ten note texts, n being the warehouse-note count of the
// data formats. Bill lines and opening balances name it by its code
// (P3.CNO).
class CWarehouse
{
public:
    static constexpr int kMaxCode = 99;
    static constexpr int kCodeWidth = 2;
    static constexpr int kTextWidth = 50; // characters of the name and of each note

    QString m_sCode;      // KNO
    QString m_sName;      // NA
    QStringList m_aNotes; // NT0 ... NT(n-1)

    // Code, name, note count and every note equal.
    bool IsSame(const CWarehouse& other) const;

    // The number of notes in use (the warehouse-note count, 0 ... 10; a
    // missing or negative count is 0) and their captions.
    static int NoteCount(CDaoDatabase* db);
    static QStringList NoteCaptions(CDaoDatabase* db);
    // A code number as the stored two-digit text ("07").
    static QString CodeText(int number);
    // The code a new warehouse is offered: one more than the largest stored
    // code ("01" for the first; "100" once "99" is taken).
    static QString NextCode(CDaoDatabase* db);

    // The warehouse of that code (name right-trimmed, n notes); false when
    // there is none.
    static bool Read(const QString& code, CWarehouse& out, CDaoDatabase* db);
    // The name Read gives, without reading the notes; false when there is
    // no such warehouse.
    static bool ReadName(const QString& code, QString* name, CDaoDatabase* db);
    // Every warehouse ordered by code; returns the count.
    static int ReadAll(QList<CWarehouse>& out, CDaoDatabase* db);
    // The code of the only warehouse; with none, warehouse "01" "仓库一" is
    // made and its code given; with two or more, an empty code.
    static QString GetDefaultCode(CDaoDatabase* db);
    // Position of the code in the list ordered by code: the number of codes
    // not above it, minus one; -1 when there is none.
    static int GetListIndex(const QString& code, CDaoDatabase* db);

    // Stores a new warehouse (notes beyond its count empty); false, with
    // nothing stored, when the code is taken.
    static bool Insert(const CWarehouse& w, CDaoDatabase* db);
    // False, with nothing changed, while a bill line or opening balance
    // names the warehouse.
    static bool Delete(const QString& code, CDaoDatabase* db);
    // Replaces old by now in one transaction: a new code follows into the
    // bill lines and opening balances (and BenToZw when the file has it);
    // false, with nothing changed, when the new code is taken.
    static bool Modify(const CWarehouse& old, const CWarehouse& now, CDaoDatabase* db);
};
