#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class CDaoDatabase;
struct DaoTableDef;

// One row of the parameter table SysCsTab (group, item, caption, value) with
// the accessors that read and write rows of a database. The accessors take an
// optional database that overrides the member database; with neither they do
// nothing and report so by value. Engine failures arrive as CDaoException.
class CSysCsTab
{
public:
    CSysCsTab() = default;
    explicit CSysCsTab(CDaoDatabase* db) : m_db(db) {}
    // Copies carry the values, never the database.
    CSysCsTab(const CSysCsTab& o) : Cs(o.Cs), CsN(o.CsN), CsNa(o.CsNa), CsVal(o.CsVal) {}
    CSysCsTab& operator=(const CSysCsTab& o);

    // The table's definition: CS, CSN long; CSNA, CSVAL text of 200; an index on CS.
    static DaoTableDef TableDef();

    void ClearValues();
    void SetValues(long group, long item, const QString& caption, const QString& value);

    // Value of the row (right-trimmed); empty when there is none.
    QString GetValue(long group, long item) const;
    // -1 for an empty value or a missing row; else the leading decimal number
    // of the value, 0 when it does not start with one.
    double GetNumber(long group, long item) const;
    // The leading decimal number of a text after ASCII blanks (sign, digits,
    // a point, digits: "12.", ".5", "-3"), 0 when it does not start with one.
    static double LeadingNumber(QStringView text);
    // GetNumber as an int: brought into [min, max] while it is still a
    // number, so that any stored text gives a usable count or option.
    int GetInt(long group, long item, int min, int max) const;
    // The description list of a group: its length is group 5's value for the
    // group (at most kMaxList); entries beyond the stored rows read "未定义".
    // Returns the length.
    int GetList(long group, QStringList& out) const;
    static constexpr int kMaxList = 1000;

    void DeleteRow(long group, long item, CDaoDatabase* db = nullptr) const;
    // Inserts one row; a row the engine rejects is skipped unless options
    // asks for failure on error.
    void InsertRow(const CSysCsTab& row, CDaoDatabase* db = nullptr, int options = 0) const;
    // Replaces a row (delete then insert) in one transaction, failing on error.
    void ReplaceRow(const CSysCsTab& row, CDaoDatabase* db = nullptr) const;
    // -1 without a database, 0 when no row, 1 when found (out filled).
    int SelectRow(long group, long item, CSysCsTab* out, CDaoDatabase* db = nullptr) const;
    // The value of the row with that caption; empty when there is none;
    // no value at all when there is no database.
    std::optional<QString> GetValueByName(long group, long item, const QString& caption,
                                          CDaoDatabase* db = nullptr) const;
    // Appends the rows of a group in item order; -1 without a database.
    int SelectRows(long group, QList<CSysCsTab>* out, CDaoDatabase* db = nullptr) const;
    // Replaces the value of existing rows; creates no row.
    void SetValue(long group, long item, const QString& value, CDaoDatabase* db = nullptr) const;

    // Named lists: ordered texts under one group and item, told apart by the
    // caption (the list number). At most kMaxNamedList entries.
    static constexpr int kMaxNamedList = 1000;
    int GetNamedList(long group, long item, int list, QStringList& out, CDaoDatabase* db = nullptr) const;
    void InsertNamedList(long group, long item, int list, const QStringList& values, CDaoDatabase* db) const;
    void DeleteNamedList(long group, long item, int list, CDaoDatabase* db = nullptr) const;
    // Delete and insert in one transaction.
    void ReplaceNamedList(long group, long item, int list, const QStringList& values, CDaoDatabase* db) const;

    CDaoDatabase* Database() const { return m_db; }
    void SetDatabase(CDaoDatabase* db) { m_db = db; }

    long Cs = 0;
    long CsN = 0;
    QString CsNa;
    QString CsVal;

private:
    CDaoDatabase* Pick(CDaoDatabase* db) const { return db ? db : m_db; }

    CDaoDatabase* m_db = nullptr;
};

using CSysCsTabArray = QList<CSysCsTab>;
