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
        if (!withBuiltIn && rs.m_sValues[0] == kAdministrator)
            continue;
        COperator op;
        op.m_sNumber = rs.m_sValues[0];
        op.m_sName = rs.m_sValues[1];
        op.m_sPassword = rs.m_sValues[2];
        list->append(op);
    }
    return int(list->size());
}

long COperator::QueryRight(const QString& number, const QString& code, CDaoDatabase* db)
{
    return DaoSelectLong(db, QStringLiteral("SELECT count(*) FROM PWR WHERE Trim(OPNO) = ? AND Trim(PWR) = ?"),
                         {number, code});
}

bool COperator::EnsurePasswordColumn(CDaoDatabase* db)
{
    if (!db->TableExists(QStringLiteral("OPR")))
        return false;
    QList<DaoFieldDef> fields = db->GetFields(QStringLiteral("OPR"));
    bool found = false;
    bool narrow = false;
    for (DaoFieldDef& f : fields) {
        if (f.name.compare(QLatin1String("PSD"), Qt::CaseInsensitive) != 0)
            continue;
        found = true;
        if (f.type == DaoFieldType::Text && f.size < PasswordWidth) {
            f.size = PasswordWidth;
            narrow = true;
        }
    }
    if (!found)
        return false;
    if (!narrow)
        return true;
    // The width is part of the column's definition, so the table is rebuilt
    // with the rows copied over, all in one transaction.
    const QString temp = QStringLiteral("OPR_WIDE");
    CDaoTransaction tr(db);
    if (db->TableExists(temp))
        db->Execute(QStringLiteral("DROP TABLE %1").arg(DaoQuoteName(temp)));
    db->CreateTable(DaoTableDef{temp, fields, {}});
    db->Execute(QStringLiteral("INSERT INTO %1 SELECT * FROM OPR").arg(DaoQuoteName(temp)));
    db->Execute(QStringLiteral("DROP TABLE OPR"));
    db->Execute(QStringLiteral("ALTER TABLE %1 RENAME TO OPR").arg(DaoQuoteName(temp)));
    tr.Commit();
    return true;
}

int COperator::StorePassword(const QString& number, const QString& verifier, CDaoDatabase* db)
{
    EnsurePasswordColumn(db);
    const QVariant value = verifier.isEmpty() ? QVariant() : QVariant(verifier);
    return db->Execute(QStringLiteral("UPDATE OPR SET PSD = ? WHERE RTrim(OPNO) = ?"), {value, number});
}
