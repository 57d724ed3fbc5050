/*
 * Maintains the list of warehouses in GDLIB and keeps the codes that other tables hold in step
 * with it. Reads share one helper that returns rows by code with as many notes as are configured.
 * GDLIB has no unique key, so Insert and Modify make their change inside a transaction, count the
 * rows with the resulting code and leave without a commit when it is taken. P3 refers to
 * warehouses by code, which is why Delete refuses a used one and Modify renames it there as well.
 */
#include "inventory/catalogue/warehouse.h"

#include "core/db/dao_database.h"
#include "core/db/dao_statement.h"
#include "core/db/kv_dbset.h"
#include "core/param/sys_cs_groups.h"
#include "core/param/sys_cs_tab.h"
#include "inventory/catalogue/inventory_tables.h"

#include <algorithm>

namespace {

QString NoteColumn(int i)
{
    return QStringLiteral("NT%1").arg(i);
}

long CountWithCode(const QString& code, CDaoDatabase* db)
{
    return DaoSelectLong(db, QStringLiteral("Select Count(*) From GDLIB Where KNO = ?"), {code});
}

// Reads code, name and n notes of the rows a select on GDLIB yields.
int ReadRows(const QString& where, const QVariantList& params, int notes, QList<CWarehouse>& out, CDaoDatabase* db)
{
    // Code and name hold positions 0 and 1, so note i is read back from position 2 + i.
    QStringList columns{QStringLiteral("KNO"), QStringLiteral("NA")};
    for (int i = 0; i < notes; ++i)
        columns << NoteColumn(i);
    KV_Dbset rs(0, 0, int(columns.size()), db);
    rs.SetNames({}, {}, columns);
    rs.Open(QStringLiteral("Select ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" From GDLIB ") + where
                + QStringLiteral(" Order By KNO"),
            params);
    int count = 0;
    for (; !rs.IsEOF(); rs.MoveNext(), ++count) {
        CWarehouse w;
        w.m_sCode = rs.m_sValues[0];
        w.m_sName = rs.m_sValues[1];
        for (int i = 0; i < notes; ++i)
            w.m_aNotes << rs.m_sValues[2 + i];
        out.append(w);
    }
    return count;
}

} // namespace

bool CWarehouse::IsSame(const CWarehouse& other) const
{
    // Lists of different length differ even when the extra notes are empty, so both records should
    // carry the same number of notes.
    return m_sCode == other.m_sCode && m_sName == other.m_sName && m_aNotes == other.m_aNotes;
}

int CWarehouse::NoteCount(CDaoDatabase* db)
{
    return CSysCsTab(db).GetInt(SysCsGroup::ListLengths, SysCsGroup::WarehouseCaptions, 0,
                                InventoryTables::kValueColumns);
}

QStringList CWarehouse::NoteCaptions(CDaoDatabase* db)
{
    QStringList captions;
    CSysCsTab(db).GetList(SysCsGroup::WarehouseCaptions, captions);
    return captions.mid(0, NoteCount(db));
}

QString CWarehouse::CodeText(int number)
{
    // Pads to kCodeWidth with zeros, so that codes compared as text sort by number. A longer
    // number is not cut.
    return QStringLiteral("%1").arg(number, kCodeWidth, 10, QLatin1Char('0'));
}

QString CWarehouse::NextCode(CDaoDatabase* db)
{
    // Val makes the maximum numeric: as text "9" would rank above "10" and the next code would
    // collide.
    return CodeText(int(DaoSelectLong(db, QStringLiteral("Select Max(Val(KNO)) From GDLIB"))) + 1);
}

bool CWarehouse::Read(const QString& code, CWarehouse& out, CDaoDatabase* db)
{
    QList<CWarehouse> found;
    // Since no key forbids duplicates, more than one row may come back; the first one is taken. On
    // failure out keeps its old content.
    if (ReadRows(QStringLiteral("Where KNO = ?"), {code}, NoteCount(db), found, db) == 0)
        return false;
    out = found.first();
    return true;
}

bool CWarehouse::ReadName(const QString& code, QString* name, CDaoDatabase* db)
{
    // The first row Read takes, its name trimmed as Read trims it.
    CDaoStatement st(db, QStringLiteral("Select NA From GDLIB Where KNO = ? Order By KNO"));
    st.Bind({code});
    if (!st.Step())
        return false;
    *name = KvRightTrim(st.ColumnText(0));
    return true;
}

int CWarehouse::ReadAll(QList<CWarehouse>& out, CDaoDatabase* db)
{
    // ReadRows appends, so the list is cleared first.
    out.clear();
    return ReadRows(QString(), {}, NoteCount(db), out, db);
}

QString CWarehouse::GetDefaultCode(CDaoDatabase* db)
{
    // Several warehouses give an empty code because there is no obvious choice. A single one is
    // the default, and an empty table gets a first warehouse, so this call can write to the file.
    const long count = DaoSelectLong(db, QStringLiteral("Select Count(*) From GDLIB"));
    if (count > 1)
        return QString();
    if (count == 1)
        return DaoSelectString(db, QStringLiteral("Select KNO From GDLIB"));
    CWarehouse first;
    first.m_sCode = CodeText(1);
    first.m_sName = QStringLiteral("仓库一");
    for (int i = NoteCount(db); i > 0; --i)
        first.m_aNotes << QString();
    Insert(first, db);
    return first.m_sCode;
}

int CWarehouse::GetListIndex(const QString& code, CDaoDatabase* db)
{
    // Gives the zero-based position in a list sorted by code: with 01, 02 and 05, code 05 counts 3
    // rows and yields 2. A code below all others yields -1, and a missing one such as 03 yields
    // the row before it, 1.
    return int(DaoSelectLong(db, QStringLiteral("Select Count(*) From GDLIB Where KNO <= ?"), {code})) - 1;
}

bool CWarehouse::Insert(const CWarehouse& w, CDaoDatabase* db)
{
    QStringList columns{QStringLiteral("KNO"), QStringLiteral("NA")};
    QVariantList values{w.m_sCode, w.m_sName};
    // All ten note columns are written; value(i) supplies an empty text where the record has fewer
    // notes.
    for (int i = 0; i < InventoryTables::kValueColumns; ++i) {
        columns << NoteColumn(i);
        values << w.m_aNotes.value(i);
    }
    CDaoTransaction tr(db);
    db->Execute(QStringLiteral("Insert Into GDLIB (%1) Values (%2)")
                    .arg(columns.join(QStringLiteral(", ")), QStringList(columns.size(), QStringLiteral("?")).join(u',')),
                values);
    // The new row is already counted, so 2 means the code existed before. Returning without Commit
    // drops the insert.
    if (CountWithCode(w.m_sCode, db) >= 2)
        return false;
    tr.Commit();
    return true;
}

bool CWarehouse::Delete(const QString& code, CDaoDatabase* db)
{
    // Opening balances are P3 rows too, so a warehouse with nothing but an opening balance cannot
    // be deleted either.
    if (DaoSelectLong(db, QStringLiteral("Select Count(*) From P3 Where CNO = ?"), {code}) > 0)
        return false;
    db->Execute(QStringLiteral("Delete From GDLIB Where KNO = ?"), {code});
    return true;
}

bool CWarehouse::Modify(const CWarehouse& old, const CWarehouse& now, CDaoDatabase* db)
{
    if (old.IsSame(now))
        return true;
    CDaoTransaction tr(db);
    if (now.m_sCode != old.m_sCode) {
        // New code first, old code second: the three updates share this order of parameters.
        const QVariantList codes{now.m_sCode, old.m_sCode};
        db->Execute(QStringLiteral("Update P3 Set CNO = ? Where CNO = ?"), codes);
        // An older file may hold BenToZw, whose CNo names warehouses.
        if (db->TableExists(QStringLiteral("BenToZw")))
            db->Execute(QStringLiteral("Update BenToZw Set CNo = ? Where CNo = ?"), codes);
        db->Execute(QStringLiteral("Update GDLIB Set KNO = ? Where KNO = ?"), codes);
        // Tested after the rename, when a second row with the code means it belonged to another
        // warehouse. The return leaves the changes to P3 and BenToZw uncommitted as well, so bill
        // lines of the two warehouses are not merged.
        if (CountWithCode(now.m_sCode, db) > 1)
            return false;
    }
    QStringList sets{QStringLiteral("NA = ?")};
    QVariantList values{now.m_sName};
    // Notes beyond those in the record are left as stored, unlike Insert, which fills all ten
    // columns.
    for (int i = 0; i < std::min<int>(int(now.m_aNotes.size()), InventoryTables::kValueColumns); ++i) {
        sets << NoteColumn(i) + QStringLiteral(" = ?");
        values << now.m_aNotes[i];
    }
    // The row already carries the new code at this point, so the old one would no longer find it.
    values << now.m_sCode;
    db->Execute(QStringLiteral("Update GDLIB Set ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" Where KNO = ?"),
                values);
    tr.Commit();
    return true;
}
