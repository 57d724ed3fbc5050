#pragma once

#include "core/db/dao_database.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <vector>

class CDaoStatement;

// A read-only recordset over one select. The caller states how many long,
// double and text columns it wants, names the result columns (by the name the
// select yields; an expression without an alias is "Expr1000" plus its
// 0-based position in the select list), opens the recordset and reads the
// current row from the three value arrays while moving through the rows.
// Texts come back right-trimmed. NULL reads as 0, 0.0 or empty text.
class KV_Dbset
{
public:
    KV_Dbset(int nLongs, int nDoubles, int nTexts, CDaoDatabase* db);
    ~KV_Dbset();
    KV_Dbset(const KV_Dbset&) = delete;
    KV_Dbset& operator=(const KV_Dbset&) = delete;

    // Fills the three name arrays at once (each must match its count).
    void SetNames(const QStringList& longs, const QStringList& doubles, const QStringList& texts);

    // Runs the select with its values bound in order and moves to the first row.
    void Open(const QString& sql, const QVariantList& params = {});
    void Close();
    bool IsOpen() const { return m_stmt != nullptr; }

    bool IsEOF() const { return m_eof; }
    bool IsBOF() const { return m_bof; }
    void MoveNext();
    void MoveFirst();
    void MoveLast();
    // Rows visited so far: exact after MoveLast.
    int GetRecordCount() const { return m_count; }

    std::vector<qint32> m_lValues;
    std::vector<double> m_dValues;
    std::vector<QString> m_sValues;
    QStringList m_lNames;
    QStringList m_dNames;
    QStringList m_sNames;

private:
    void BindColumns();
    void Fetch();
    void Step();

    CDaoDatabase* m_db;
    std::unique_ptr<CDaoStatement> m_stmt;
    std::vector<int> m_lCols, m_dCols, m_sCols;
    bool m_eof = true;
    bool m_bof = true;
    bool m_atEnd = false; // MoveLast stepped past the last row
    int m_count = 0;
    int m_position = -1;
};

// One value from a select of one unnamed expression: 0, 0.0 or empty text
// when there is no row; the first row's value otherwise.
long DaoSelectLong(CDaoDatabase* db, const QString& sql, const QVariantList& params = {});
double DaoSelectDouble(CDaoDatabase* db, const QString& sql, const QVariantList& params = {});
QString DaoSelectString(CDaoDatabase* db, const QString& sql, const QVariantList& params = {});
// Every value of every row of a select, in order, each with its type and
// length, and the number of rows: two selects give the same bytes exactly
// when they give the same rows.
QByteArray DaoSelectRowBytes(CDaoDatabase* db, const QString& sql, const QVariantList& params = {});
// A digest of DaoSelectRowBytes: two selects that give the same rows give the
// same digest.
QByteArray DaoSelectDigest(CDaoDatabase* db, const QString& sql, const QVariantList& params = {});

bool DaoTableExists(CDaoDatabase* db, const QString& table);
// Raises CDaoException when the table does not exist.
bool DaoFieldExists(CDaoDatabase* db, const QString& table, const QString& field);

// Copies the rows of a table from src into the table of the same name in dst.
// With key columns, a row whose key values already occur in dst is skipped.
// progress, when given, is called before each row with the row's key values
// (each followed by two blanks). Returns false when the table is missing on
// either side, when it has a column of a type other than integer, double or
// text (nothing is written then), or when reading or inserting fails (rows
// already inserted stay).
bool DaoCopyTableRows(CDaoDatabase* src, CDaoDatabase* dst, const QString& table,
                      const std::function<void(const QString&)>& progress = {},
                      const QStringList& keys = {});

// Removes trailing blanks, tabs, carriage returns, line feeds, vertical tabs
// and form feeds.
QString KvRightTrim(const QString& s);
