/*
 * Reads operators and their rights from a year file and writes the password verifier back. The
 * functions are static and work on the database they are given; numbers are compared trimmed, so
 * padding in the stored columns does not matter. Storing a verifier goes through the column
 * widening first.
 */
#include "core/session/operator.h"

#include "core/db/dao_database.h"
#include "core/db/kv_dbset.h"
#include "core/session/operator_array.h"

bool COperator::LoadByNumber(const QString& number, COperator* op, CDaoDatabase* db)
{
    op->m_sNumber = number;
    KV_Dbset rs(0, 0, 2, db);
    rs.SetNames({}, {}, {QStringLiteral("Expr1000"), QStringLiteral("Expr1001")});
    rs.Open(QStringLiteral("SELECT RTrim(NA), RTrim(PSD) FROM OPR WHERE RTrim(OPNO) = ?"), {number});
    if (rs.IsEOF())
        return false;
    op->m_sName = rs.m_sValues[0];
    op->m_sPassword = rs.m_sValues[1];
    return true;
}

int COperator::LoadList(COperatorArray* list, CDaoDatabase* db, bool withBuiltIn)
{
    KV_Dbset rs(0, 0, 3, db);
    rs.SetNames({}, {}, {QStringLiteral("Expr1000"), QStringLiteral("Expr1001"), QStringLiteral("Expr1002")});
    rs.Open(QStringLiteral("SELECT RTrim(Opno), RTrim(Na), RTrim(Psd) FROM Opr ORDER BY Opno"));
    for (; !rs.IsEOF(); rs.MoveNext()) {
        // Compares the number already trimmed by the query.
        if (!withBuiltIn && rs.m_sValues[0] == kAdministrator)
            continue;
        COperator op;
        op.m_sNumber = rs.m_sValues[0];
        op.m_sName = rs.m_sValues[1];
        op.m_sPassword = rs.m_sValues[2];
        list->append(op);
    }
    // Records the list held before the call are counted too.
    return int(list->size());
}

long COperator::QueryRight(const QString& number, const QString& code, CDaoDatabase* db)
{
    // Trims both ends, whereas the lookups in OPR trim only the right one.
    return DaoSelectLong(db, QStringLiteral("SELECT count(*) FROM PWR WHERE Trim(OPNO) = ? AND Trim(PWR) = ?"),
                         {number, code});
}

bool COperator::EnsurePasswordColumn(CDaoDatabase* db)
{
    // The table is tested first, so the column is looked up only in a table that exists.
    if (!db->TableExists(QStringLiteral("OPR")) || !db->FieldExists(QStringLiteral("OPR"), QStringLiteral("PSD")))
        return false;
    db->WidenTextFields(QStringLiteral("OPR"), {{QStringLiteral("PSD"), PasswordWidth}});
    return true;
}

int COperator::StorePassword(const QString& number, const QString& verifier, CDaoDatabase* db)
{
    EnsurePasswordColumn(db);
    // An invalid QVariant is bound as NULL, so "no password" is not stored as an empty text.
    const QVariant value = verifier.isEmpty() ? QVariant() : QVariant(verifier);
    return db->Execute(QStringLiteral("UPDATE OPR SET PSD = ? WHERE RTrim(OPNO) = ?"), {value, number});
}
