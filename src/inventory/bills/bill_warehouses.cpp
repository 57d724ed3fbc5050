/*
 * Reads the warehouse table with a fresh query on every call and keeps nothing between calls.
 * DefaultCode can also write: it creates the first warehouse when the table is empty.
 */
#include "inventory/bills/bill_warehouses.h"

#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"

namespace BillWarehouses {

long Count(CDaoDatabase* db)
{
    return DaoSelectLong(db, QStringLiteral("Select Count(*) From GDLIB"));
}

QString DefaultCode(CDaoDatabase* db)
{
    const long count = Count(db);
    if (count > 1)
        return QString();
    if (count == 0) {
        db->Execute(QStringLiteral("Insert Into GDLIB (KNO, NA) Values (?, ?)"),
                    {QStringLiteral("01"), QStringLiteral("仓库一")});
        return QStringLiteral("01");
    }
    // Several and none have both returned above, so this select without a filter has one row to
    // read.
    return DaoSelectString(db, QStringLiteral("Select trim(KNO) From GDLIB"));
}

bool ReadName(const QString& code, QString* name, CDaoDatabase* db)
{
    KV_Dbset rs(0, 0, 1, db);
    rs.SetNames({}, {}, {QStringLiteral("NA")});
    rs.Open(QStringLiteral("Select NA From GDLIB Where KNO = ?"), {code});
    if (rs.IsEOF())
        return false;
    *name = rs.m_sValues[0];
    return true;
}

} // namespace BillWarehouses
