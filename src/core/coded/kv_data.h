#pragma once

#include "core/coded/column_desc.h"
#include "core/coded/kv_reference.h"
#include "core/coded/schema_info.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

class CDaoDatabase;
class CKvData;
class KV_Dbset;

// Coded records held by value: base-class copies carrying the values. Copy an
// element's values into a record of the right class (CopyValues) to use its
// operations.
using CKvDataArray = QList<CKvData>;

// Which rows of the table a record's key selects.
enum KvWhereMode {
    kvWhereSelf = 0,     // the record itself (exact key)
    kvWhereSubtree = 1,  // the record and all its descendants
    kvWhereChildren = 2, // the record's direct children
};

// The base of the records of the hierarchical catalogues (inventory items,
// parties, accounting subjects). A record class describes its table through
// GetSchema (marked column names, see SchemaInfo), sizes its values in
// InitFields and names the tables that refer to a code; this base builds every
// statement from that description and keeps the catalogue's rules:
//   - a child's code is its parent's code, the separator and one segment;
//   - references point at leaves: a record's first child takes over the
//     record's references, and removing a referenced only child gives its
//     references back to the parent;
//   - a change of code carries over to every descendant and every reference.
//
// Codes enter statements only as bound values, after KvIsSafeCode accepted
// them; a code that is not a plain hierarchical code is refused before any
// statement runs. Every change runs in one transaction (nesting as a
// savepoint inside the caller's), rolled back whole on any failure.
//
// Record classes must override Clone so that the base can make further
// records of the same class.
class CKvData
{
public:
    CKvData();
    CKvData(const CKvData& other);
    CKvData& operator=(const CKvData& other);
    virtual ~CKvData();

    // A new record of the same class with the same values.
    virtual std::unique_ptr<CKvData> Clone() const;

    // Copies the four value arrays with their sizes.
    void CopyValues(const CKvData& src);
    // Copies from src only the column values whose key flag equals flag
    // (flag 0: every non-key column).
    void CopyFlaggedValues(const CKvData& src, const QList<int>& keyFlags, int flag);

    // Values by position within their kind.
    int LongCount() const { return int(m_lValues.size()); }
    int DoubleCount() const { return int(m_dValues.size()); }
    int TextCount() const { return int(m_sValues.size()); }
    int ExtraCount() const { return int(m_extra.size()); }
    qint32 Long(int i) const { return m_lValues[i]; }
    double Double(int i) const { return m_dValues[i]; }
    QString Text(int i) const { return m_sValues[i]; }
    qint32 Extra(int i) const { return m_extra[i]; }
    void SetLong(int i, qint32 v) { m_lValues[i] = v; }
    void SetDouble(int i, double v) { m_dValues[i] = v; }
    void SetText(int i, const QString& v) { m_sValues[i] = v; }
    void SetExtra(int i, qint32 v) { m_extra[i] = v; }

    // The parsed schema of this record's class.
    SchemaInfo GetSchemaInfo() const;
    // The code and name columns' values (empty when the class has none).
    // They need the record's class: on a base copy (an element of
    // CKvDataArray) read Text() at the class's column index instead.
    QString Code() const;
    void SetCode(const QString& code);
    QString Name() const;
    void SetName(const QString& name);

    // --- operations a record class may override -----------------------------

    // Longs and doubles to 0, texts to empty; sizes and extra values kept.
    virtual void ClearValues();
    // The table name and one marked column name per value (longs, doubles,
    // texts).
    virtual void GetSchema(QString* table, QStringList* names) const;
    // Sizes the value arrays (see ResizeValues).
    virtual void InitFields();
    // One entry per table referring to this record's code or a code below it
    // (KvSubtreeCondition builds the condition).
    virtual void GetReferenceTables(QList<CKvReference>* list) const;
    // Rewrites, in every referring table, the references to old's code and to
    // the codes below it so that old's code becomes this record's code
    // (KvRenameCodeReferences). old is a record of this class.
    virtual void RenameReferences(CDaoDatabase* db, const CKvData& old);
    // Sets caption, mask and limits of the columns that have rules; the list
    // holds one descriptor per column in schema order, names filled.
    virtual void GetColumnDescs(QList<CColumnDesc>* columns) const;
    // A hook for record classes; the base never calls it.
    virtual void AdjustBeforeSave(CDaoDatabase* db, CKvData* newRecord, CKvData* oldRecord);
    // 0 refuse (message set), 1 free to delete, 2 delete by merging into the
    // parent.
    virtual int CheckDelete(CDaoDatabase* db, QString* message);
    // Every key column equal: longs exactly, doubles within 1e-7, texts exactly.
    virtual bool IsSameKey(const CKvData& other) const;
    // A further check of one column after its mask passed.
    virtual bool CheckColumn(CColumnDesc& column) const;
    // "Where ..." over the key columns for a where mode, with "?" for each
    // value, which is appended to params; empty text when there is no
    // condition.
    virtual QString BuildWhere(const SchemaInfo& info, int whereMode, QVariantList* params) const;
    // "Order By ..." for a where mode: by code for a subtree, by the number
    // in the child's own segment for children; empty for a single record.
    virtual QString BuildOrderBy(const SchemaInfo& info, int whereMode) const;

    // --- operations ---------------------------------------------------------

    // Number of rows matching this record under whereMode; the record takes
    // the values of the first (in the built order when bOrder). 0 leaves the
    // record unchanged (also for a code that is not safe).
    int Select(CDaoDatabase* db, int whereMode, bool bOrder);
    // Select's number of rows, counted by the engine: the record is not
    // changed and no row is read. 0 for a code that is not safe; a failing
    // count is shown as Select's failure is.
    int Count(CDaoDatabase* db, int whereMode) const;
    // Appends every matching row to out and returns how many were read; the
    // record is left holding the last. A non-empty where (with its values in
    // whereParams) or orderBy, complete with its "Where " or "Order By ",
    // replaces the built one.
    int SelectAll(CDaoDatabase* db, CKvDataArray* out, int whereMode, const QString& where = {},
                  const QString& orderBy = {}, const QVariantList& whereParams = {});
    // The given text values (positions among the texts) of every row
    // matching whereMode, one list per row, in no particular order: a reader
    // that needs a few columns of many rows and sorts them itself. A failing
    // select is shown to the user as SelectAll's is, and gives no rows.
    QList<QStringList> SelectTexts(CDaoDatabase* db, int whereMode, const QList<int>& texts) const;
    // For many codes at once, the given text values (positions among the
    // texts) of the one row that a record of that code finds under
    // kvWhereSelf, by code, from one select (a list of hundreds in a few):
    // each code is sought by the record's own condition. A code that
    // is not safe, that no row or several rows have, is absent, and so is
    // every code when the select fails (without a message) or the record
    // has keys besides its code: Select on its own tells those apart.
    QHash<QString, QStringList> SelectTextsOfCodes(CDaoDatabase* db, const QStringList& codes,
                                                   const QList<int>& texts) const;
    bool IsReferenced(CDaoDatabase* db) const;
    bool Validate(bool bShowMessage);
    bool Insert(CDaoDatabase* db, bool bShowMessage);
    // Replaces the stored record old by this record.
    bool Modify(CDaoDatabase* db, const CKvData& old, bool bShowMessage);
    bool Delete(CDaoDatabase* db, bool bShowMessage);
    // Copies source and its subtree from src (possibly another data file) to
    // this record's code in dst.
    bool Paste(CDaoDatabase* dst, CDaoDatabase* src, const CKvData& source, bool bShowMessage);
    // Appends the descendants of this record, depth first, each name indented
    // by two blanks per level below the top.
    void LoadSubtree(CDaoDatabase* db, CKvDataArray* out) const;
    // The longest code of this record's subtree; 0 without a code column.
    int GetMaxCodeLength(CDaoDatabase* db) const;
    // The code the next child of this record gets (01-8 after 01-7, 11 at the
    // top after 10); empty without a code column.
    void GetNextChildCode(QString* out, CDaoDatabase* db) const;

    // --- lower steps --------------------------------------------------------

    // Sets the level from the code, inserts the row with the given execute
    // options and returns how many rows now have this key (1: inserted and
    // unique; 0: not inserted; 2 or more: duplicate key).
    int InsertRow(int options, CDaoDatabase* db);
    void DeleteRows(int options, int whereMode, CDaoDatabase* db) const;
    // Gives every row of old's selection (whereMode) this record's key, with
    // this record's code in place of old's code prefix and the level shifted.
    void RenameDescendants(CDaoDatabase* db, const CKvData& old, int whereMode);
    // "Set ..." of a rename from old to this record, values appended to params.
    QString BuildSetClause(const SchemaInfo& info, const CKvData& old, QVariantList* params) const;

protected:
    // For InitFields.
    void ResizeValues(int longs, int doubles, int texts, int extras = 0);

    QList<qint32> m_lValues;
    QList<double> m_dValues;
    QStringList m_sValues;
    QList<qint32> m_extra; // values that are not columns

private:
    // Clone, checked to be of this record's class.
    std::unique_ptr<CKvData> Twin() const;
    void LoadRow(const KV_Dbset& rs);
    // LoadSubtree with one query; false when the table's keys need the
    // level-by-level reading.
    bool LoadSubtreeAtOnce(CDaoDatabase* db, const SchemaInfo& info, CKvDataArray* out) const;
    QString SelectText(const SchemaInfo& info, const QString& where, const QString& orderBy) const;
    // Rows matching a copy of this record with the given code (the record
    // itself is not changed).
    int CountWithCode(CDaoDatabase* db, const QString& code, int whereMode) const;
    QList<CColumnDesc> MakeColumnDescs(const SchemaInfo& info) const;
};
